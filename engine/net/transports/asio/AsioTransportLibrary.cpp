/*
 * Finds the native transport library, opens it with dlopen and fills a table of function pointers
 * that callers then use directly. Load takes the current explicit path as a key and returns the
 * table already opened for it, or has Open choose a file and Resolve fetch the entry points one by
 * one. SetPath only changes the key that later Loads use. One mutex guards both the path and the
 * map of tables.
 */
#include "engine/net/transports/asio/AsioTransportLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "native/asio_transport/AsioTransportApi.h"

namespace engine::net {
namespace {

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& ExplicitPath() {
  static std::string path;
  return path;
}
// Keyed by the explicit location, or empty for the searched one.
std::map<std::string, std::unique_ptr<AsioTransportLibrary>>& Loaded() {
  static std::map<std::string, std::unique_ptr<AsioTransportLibrary>> loaded;
  return loaded;
}

// Empty when the link cannot be read, which makes Open skip the folder and go straight to the
// library path.
std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}

// The library's own declarations fix the pointer types, so that a changed signature fails here.
template <typename Declared, typename Pointer>
void Resolve(void* handle, const std::string& path, const char* name, Pointer& out) {
  static_assert(std::is_same_v<Pointer, Declared>, "entry point signature differs");
  dlerror();
  void* symbol = dlsym(handle, name);
  if (!symbol)
    throw NativeLibraryError("AsioTransport: the native library '" + path +
                             "' has no entry point '" + name +
                             "' (is it an older or foreign build?)");
  out = reinterpret_cast<Pointer>(symbol);
}

std::unique_ptr<AsioTransportLibrary> Open(const std::string& explicitPath) {
  std::string path = explicitPath;
  std::string searched;
  if (path.empty()) {
    const auto folder = ExecutableFolder();
    const auto candidate = folder / AsioTransportLibrary::FileName();
    std::error_code error;
    if (!folder.empty() && std::filesystem::exists(candidate, error)) {
      path = candidate.string();
    } else {
      // A bare file name makes dlopen search the library path.
      path = AsioTransportLibrary::FileName();
      searched = " (not in " +
                 (folder.empty() ? std::string("the executable's folder") : folder.string()) +
                 ", nor on the library path)";
    }
  }
  // RTLD_NOW makes undefined functions in the library fail here and not at some later call;
  // RTLD_LOCAL keeps its symbols out of the lookup of libraries loaded afterwards.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw NativeLibraryError("AsioTransport: cannot load the native library '" + path + "'" +
                             searched + ": " + (why ? why : "unknown error"));
  }
  auto library = std::make_unique<AsioTransportLibrary>();
// decltype only names the declared type and #name supplies the text for dlsym, so these lines need
// no linking against the native library.
#define RESOLVE(field, name) Resolve<decltype(&name)>(handle, path, #name, library->field)
  library->path = path;
  try {
    RESOLVE(serverNew, masiot_server_new);
    RESOLVE(setKcpOptions, masiot_server_set_kcp_options);
    RESOLVE(loadSslCerts, masiot_server_load_ssl_certs);
    RESOLVE(listen, masiot_server_listen);
    RESOLVE(localEndpoint, masiot_server_local_endpoint);
    RESOLVE(getData, masiot_server_get_data);
    RESOLVE(send, masiot_server_send);
    RESOLVE(sendMulti, masiot_server_send_multi);
    RESOLVE(disconnectClient, masiot_server_disconnect_client);
    RESOLVE(setPerClientThresholds, masiot_server_set_per_client_thresholds);
    RESOLVE(stop, masiot_server_stop);
  } catch (...) {
    // An incomplete table is not handed out; closing the handle gives back the reference dlopen
    // took.
    dlclose(handle);
    throw;
  }
#undef RESOLVE
  return library;
}

}  // namespace

const AsioTransportLibrary& AsioTransportLibrary::Load() {
  std::lock_guard lock(Mutex());
  const std::string key = ExplicitPath();
  auto& slot = Loaded()[key];
  // Open may throw and leave the slot null, so the next Load with the same key tries again. The
  // mutex is held meanwhile, so two threads cannot open one key twice.
  if (!slot) slot = Open(key);
  return *slot;
}

void AsioTransportLibrary::SetPath(std::string path) {
  std::lock_guard lock(Mutex());
  ExplicitPath() = std::move(path);
}

}  // namespace engine::net
