#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace engine::net {

// The native library could not be loaded or lacks an entry point.
class NativeLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The entry points of the native server library "AsioTransport", resolved with dlopen. A loaded
// library stays loaded for the rest of the process: its worker threads and handles may outlive
// any one user.
struct AsioTransportLibrary {
  void* (*serverNew)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
  void (*setKcpOptions)(void*, uint32_t, uint32_t, int32_t, uint32_t, uint32_t, uint32_t) = nullptr;
  uint32_t (*loadSslCerts)(void*, const char*, uint32_t, const char*, uint32_t, const char*,
                           uint32_t, const char*, uint32_t) = nullptr;
  uint32_t (*listen)(void*, uint32_t) = nullptr;
  uint32_t (*localEndpoint)(void*, char*, uint32_t, uint32_t*) = nullptr;
  uint32_t (*getData)(void*, uint32_t*, uint8_t*, uint8_t*, uint32_t, uint32_t*) = nullptr;
  void (*send)(void*, uint32_t, const uint8_t*, uint32_t, uint32_t) = nullptr;
  void (*sendMulti)(void*, const uint32_t*, uint32_t, const uint8_t*, uint32_t, uint32_t) = nullptr;
  void (*disconnectClient)(void*, uint32_t) = nullptr;
  void (*setPerClientThresholds)(void*, uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
  void (*stop)(void*) = nullptr;

  std::string path;  // what was loaded

  static constexpr const char* kName = "AsioTransport";
  static std::string FileName() { return std::string("lib") + kName + ".so"; }

  // Loads the library (once per location) and resolves every entry point. Without an explicit
  // location it is looked for in the executable's folder, then on the library path. Throws
  // NativeLibraryError naming the file or the entry point that is missing.
  static const AsioTransportLibrary& Load();
  // Where Load takes the library from instead of searching; empty to search again.
  static void SetPath(std::string path);
};

}  // namespace engine::net
