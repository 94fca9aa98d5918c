/*
 * Drives one native server through the function table from AsioTransportLibrary. Initialize
 * obtains the table and a server, whose address is kept as an integer in _handle; zero means there
 * is none. Events come only by polling GetData, which fills a buffer the caller supplies. When the
 * library refuses certificates or a port, ThrowError reads the pending events for a log line and
 * then stops the server, so a new Initialize is needed before it can be used again.
 */
#include "engine/net/transports/asio/AsioTransportNativeServer.h"

#include <optional>

#include "engine/net/transports/asio/AsioTransportLibrary.h"

namespace engine::net {
namespace {

constexpr std::size_t kErrorLogSize = 1024;

void* AsHandle(uintptr_t handle) { return reinterpret_cast<void*>(handle); }

// An absent text goes over as "" with length 0, the same as an empty one, so the library gets no
// null pointer for it.
uint32_t Length(const std::optional<std::string>& text) {
  return text ? static_cast<uint32_t>(text->size()) : 0;
}
const char* Chars(const std::optional<std::string>& text) { return text ? text->c_str() : ""; }

}  // namespace

AsioTransportNativeServer::AsioTransportNativeServer() : _errorLog(kErrorLogSize) {}

AsioTransportNativeServer::~AsioTransportNativeServer() { Dispose(); }

void AsioTransportNativeServer::RequireRunning() const {
  if (!Started()) throw InvalidOperationError("Server is not running");
}

bool AsioTransportNativeServer::Initialize(uint32_t threads, uint32_t maxMessageSize,
                                           uint32_t clientMaxReceiveQueue,
                                           uint32_t clientMaxSendQueue, uint32_t connectionTimeout,
                                           uint32_t udpSocketBufferSize) {
  if (Started())
    throw InvalidOperationError("Server is already running, call Stop before Start()-ing again");
  // The table is kept for the life of this object, also across Stop, so a later SetPath does not
  // affect a restart.
  if (!library_) library_ = &AsioTransportLibrary::Load();
  // A null server becomes 0, which leaves the object not started, and Initialize may be called
  // again.
  _handle = reinterpret_cast<uintptr_t>(
      library_->serverNew(threads, maxMessageSize, clientMaxReceiveQueue, clientMaxSendQueue,
                          connectionTimeout, udpSocketBufferSize));
  return Started();
}

void AsioTransportNativeServer::SetKcpOptions(bool noDelay, uint32_t interval, int32_t fastResend,
                                              bool congestionWindow, uint32_t sendWindowSize,
                                              uint32_t receiveWindowSize) {
  RequireRunning();
  library_->setKcpOptions(AsHandle(_handle), noDelay ? 1 : 0, interval, fastResend,
                          congestionWindow ? 1 : 0, sendWindowSize, receiveWindowSize);
}

void AsioTransportNativeServer::LoadSslCerts(const std::string& privKey,
                                             const std::optional<std::string>& privKeyPassword,
                                             const std::string& chainCert,
                                             const std::optional<std::string>& dhParam) {
  RequireRunning();
  const uint32_t accepted = library_->loadSslCerts(
      AsHandle(_handle), privKey.c_str(), static_cast<uint32_t>(privKey.size()),
      Chars(privKeyPassword), Length(privKeyPassword), chainCert.c_str(),
      static_cast<uint32_t>(chainCert.size()), Chars(dhParam), Length(dhParam));
  if (!accepted) ThrowError();
}

void AsioTransportNativeServer::Listen(uint16_t port) {
  RequireRunning();
  if (!library_->listen(AsHandle(_handle), port)) ThrowError();
}

std::string AsioTransportNativeServer::LocalEndpoint(uint16_t& port) const {
  port = 0;
  if (!Started()) return {};
  char address[64] = {};
  uint32_t written = 0;
  // The return value is the port; the address text comes back through the buffer and its length
  // through written.
  port = static_cast<uint16_t>(
      library_->localEndpoint(AsHandle(_handle), address, sizeof address, &written));
  return std::string(address, written);
}

bool AsioTransportNativeServer::GetData(Event& event) {
  RequireRunning();
  ByteWindow& window = event.DataBuffer;
  if (!window.Buffer) throw std::invalid_argument("ArraySegment needs to be set");
  uint32_t connectionId = 0;
  uint8_t type = 0;
  uint32_t written = 0;
  // Count goes in as the room available and comes out as the bytes written, so a caller that
  // reuses an event must set it back before the next call.
  if (!library_->getData(AsHandle(_handle), &connectionId, &type, window.Buffer + window.Offset,
                         static_cast<uint32_t>(window.Count), &written))
    return false;
  event.ConnectionId = connectionId;
  event.Type = static_cast<Types>(type);
  window.Count = written;
  return true;
}

void AsioTransportNativeServer::DisconnectClient(uint32_t connectionId) {
  RequireRunning();
  library_->disconnectClient(AsHandle(_handle), connectionId);
}

void AsioTransportNativeServer::SetPerClientThreshold(uint32_t connectionId, uint32_t timeout,
                                                      uint32_t maxReceiveQueue,
                                                      uint32_t maxSendQueue) {
  RequireRunning();
  library_->setPerClientThresholds(AsHandle(_handle), connectionId, timeout, maxReceiveQueue,
                                   maxSendQueue);
}

void AsioTransportNativeServer::Send(uint32_t connectionId, std::span<const uint8_t> segment,
                                     bool reliable) {
  RequireRunning();
  library_->send(AsHandle(_handle), connectionId, segment.data(),
                 static_cast<uint32_t>(segment.size()), reliable ? 1 : 0);
}

void AsioTransportNativeServer::SendMulti(std::span<const uint32_t> connectionIds,
                                          std::span<const uint8_t> segment, bool reliable) {
  RequireRunning();
  library_->sendMulti(AsHandle(_handle), connectionIds.data(),
                      static_cast<uint32_t>(connectionIds.size()), segment.data(),
                      static_cast<uint32_t>(segment.size()), reliable ? 1 : 0);
}

void AsioTransportNativeServer::Stop() { Dispose(); }

// Does nothing without a server, so Stop followed by the destructor stops the server once.
void AsioTransportNativeServer::Dispose() {
  if (!Started()) return;
  library_->stop(AsHandle(_handle));
  _handle = 0;
}

void AsioTransportNativeServer::ThrowError() {
  std::optional<std::string> reason;
  try {
    Event event;
    // Anything but a log line is of no use here and is lost to the drain.
    while (true) {
      // GetData shrinks Count to the size of the event it read: without this reset, an event of 12
      // bytes would leave only 12 of the 1024 bytes on offer to the next.
      event.DataBuffer = {_errorLog.data(), 0, _errorLog.size()};
      if (!GetData(event)) break;
      if (event.Type != Types::Log) continue;
      const auto data = event.DataBuffer.View();
      // The first byte is not part of the text: a log event of 21 bytes gives a reason of 20
      // characters. An empty event gives an empty reason, which is still thrown.
      reason = data.empty()
                   ? std::string()
                   : std::string(reinterpret_cast<const char*>(data.data()) + 1, data.size() - 1);
      break;
    }
  } catch (...) {
    Dispose();
    throw;
  }
  // The drain needs a running server, so disposing comes after it. With no log line pending
  // nothing is thrown, but the server is stopped all the same.
  Dispose();
  if (reason) throw InvalidOperationError(*reason);
}

}  // namespace engine::net
