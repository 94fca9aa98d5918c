#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::net {

struct AsioTransportLibrary;

// A call that the binding's state does not allow, or that the native library refused.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Thin binding to one server of the native library "AsioTransport", loaded on the first
// Initialize. Main thread only.
class AsioTransportNativeServer {
 public:
  enum class Types : uint8_t {
    None = 0,
    Connected = 1,
    Disconnected = 2,
    Data = 3,
    Log = 4,
    UdpSocketStats = 5,
    UnreliableData = 6
  };
  enum class LogSeverity : uint8_t { Info = 1, Warning = 2, Error = 3 };

  // A window into a byte buffer that someone else owns.
  struct ByteWindow {
    uint8_t* Buffer = nullptr;
    std::size_t Offset = 0;
    std::size_t Count = 0;
    std::span<const uint8_t> View() const { return {Buffer + Offset, Count}; }
  };

  // One event as the library hands it out. Before GetData, DataBuffer is the space the library
  // may fill; after it, the same buffer and offset with Count = the bytes written.
  struct Event {
    uint32_t ConnectionId = 0;
    Types Type = Types::None;
    ByteWindow DataBuffer;
  };

  AsioTransportNativeServer();
  ~AsioTransportNativeServer();
  AsioTransportNativeServer(const AsioTransportNativeServer&) = delete;
  AsioTransportNativeServer& operator=(const AsioTransportNativeServer&) = delete;

  bool Started() const { return _handle != 0; }

  // Throws InvalidOperationError while running, NativeLibraryError when the library cannot be
  // loaded. False when the library gave no server.
  bool Initialize(uint32_t threads, uint32_t maxMessageSize, uint32_t clientMaxReceiveQueue,
                  uint32_t clientMaxSendQueue, uint32_t connectionTimeout,
                  uint32_t udpSocketBufferSize);

  // Each of these throws InvalidOperationError "Server is not running" without a server.
  void SetKcpOptions(bool noDelay, uint32_t interval, int32_t fastResend, bool congestionWindow,
                     uint32_t sendWindowSize, uint32_t receiveWindowSize);
  // On refusal: the library's reason as an InvalidOperationError, and the server disposed.
  void LoadSslCerts(const std::string& privKey, const std::optional<std::string>& privKeyPassword,
                    const std::string& chainCert, const std::optional<std::string>& dhParam);
  void Listen(uint16_t port);
  // The address listened on, and in `port` its port; empty and 0 before listening.
  std::string LocalEndpoint(uint16_t& port) const;
  // False when nothing is pending (the event is left as it was). Throws std::invalid_argument
  // when the event's window has no buffer.
  bool GetData(Event& event);
  void DisconnectClient(uint32_t connectionId);
  // 0, 0, 0 returns the connection to the server-wide limits.
  void SetPerClientThreshold(uint32_t connectionId, uint32_t timeout, uint32_t maxReceiveQueue,
                             uint32_t maxSendQueue);
  void Send(uint32_t connectionId, std::span<const uint8_t> segment, bool reliable);
  void SendMulti(std::span<const uint32_t> connectionIds, std::span<const uint8_t> segment,
                 bool reliable);
  void Stop();
  // Stops a running server; never fails.
  void Dispose();

 private:
  void RequireRunning() const;
  // The reason of a refused call: the first pending log line, raised after disposing.
  void ThrowError();

  const AsioTransportLibrary* library_ = nullptr;
  uintptr_t _handle = 0;
  std::vector<uint8_t> _errorLog;
};

}  // namespace engine::net
