/*
 * Carries the C entry points over to masiot::Server. The handle is a plain pointer to a Server
 * that masiot_server_new allocates and the caller owns until masiot_server_stop. The functions in
 * between test the handle, and those that take buffers test these too, before turning the C
 * arguments into C++ ones. Where Guarded wraps the call, an exception becomes a logged error and a
 * zero result.
 */
#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <string_view>

#include "native/asio_transport/AsioTransportApi.h"
#include "native/asio_transport/Server.h"

namespace {

masiot::Server* AsServer(void* handle) { return static_cast<masiot::Server*>(handle); }

// The length decides, not a terminator, and an absent text (null or length 0) becomes an empty
// view. The view does not own its bytes, so it is good only while the caller's buffer is, that is
// during the call.
std::string_view Text(const char* text, uint32_t length) {
  return text && length != 0 ? std::string_view(text, length) : std::string_view();
}

// Nothing may unwind into the caller, which is not C++.
template <typename F>
auto Guarded(masiot::Server* server, F&& body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception& error) {
    if (server) server->Log(masiot::Severity::Error, error.what());
  } catch (...) {
    if (server) server->Log(masiot::Severity::Error, "unknown failure");
  }
  // Reached only after an exception. For a uint32_t body this is 0, the API's value for failure;
  // for a void body it is void(), which is a valid return.
  return decltype(body())();
}

// The shared, constant copy lets a send outlive the caller's buffer. A null buffer is allowed with
// size 0 and gives an empty message.
masiot::SharedBytes Copy(const uint8_t* buffer, uint32_t size) {
  return std::make_shared<const std::vector<uint8_t>>(buffer, buffer + size);
}

}  // namespace

extern "C" {

void* masiot_server_new(uint32_t threads, uint32_t maxMessageSize, uint32_t clientMaxReceiveQueue,
                        uint32_t clientMaxSendQueue, uint32_t connectionTimeout,
                        uint32_t udpSocketBufferSize) {
  constexpr uint32_t kMaxThreads = 256;
  // 1 to 256 threads are accepted; 0 or 257 gives null.
  if (threads == 0 || threads > kMaxThreads || maxMessageSize == 0) return nullptr;
  masiot::ServerSettings settings;
  settings.threads = threads;
  settings.maxMessageSize = maxMessageSize;
  // The time-out comes first in limits, unlike in the parameter list, where it follows the two
  // queue sizes.
  settings.limits = {connectionTimeout, clientMaxReceiveQueue, clientMaxSendQueue};
  settings.udpSocketBufferSize = udpSocketBufferSize;
  try {
    return new masiot::Server(settings);
  } catch (...) {
    // No server exists yet to log through, so null is the only sign of failure.
    return nullptr;
  }
}

void masiot_server_set_kcp_options(void* handle, uint32_t noDelay, uint32_t interval,
                                   int32_t fastResend, uint32_t congestionWindow,
                                   uint32_t sendWindowSize, uint32_t receiveWindowSize) {
  if (masiot::Server* server = AsServer(handle)) {
    masiot::KcpSettings settings;
    settings.noDelay = noDelay != 0;
    settings.intervalMs = interval;
    settings.fastResend = fastResend;
    settings.congestionWindow = congestionWindow != 0;
    settings.sendWindowSize = sendWindowSize;
    settings.receiveWindowSize = receiveWindowSize;
    server->SetKcpOptions(settings);
  }
}

uint32_t masiot_server_load_ssl_certs(void* handle, const char* privKey, uint32_t privKeyLen,
                                      const char* privKeyPassword, uint32_t privKeyPasswordLen,
                                      const char* cert, uint32_t certLen, const char* dhParam,
                                      uint32_t dhParamLen) {
  masiot::Server* server = AsServer(handle);
  if (!server) return 0;
  // The stated return type matters: Guarded takes its own from the body, and the bare 1 and 0
  // would make it int.
  return Guarded(server, [&]() -> uint32_t {
    return server->LoadSslCerts(Text(privKey, privKeyLen),
                                Text(privKeyPassword, privKeyPasswordLen), Text(cert, certLen),
                                Text(dhParam, dhParamLen))
               ? 1
               : 0;
  });
}

uint32_t masiot_server_listen(void* handle, uint32_t port) {
  masiot::Server* server = AsServer(handle);
  if (!server) return 0;
  // Tested before the cast, which would otherwise wrap: 70000 would become port 4464.
  if (port > 65535) {
    server->Log(masiot::Severity::Error, "Port " + std::to_string(port) + " is out of range");
    return 0;
  }
  return Guarded(server,
                 [&]() -> uint32_t { return server->Listen(static_cast<uint16_t>(port)) ? 1 : 0; });
}

uint32_t masiot_server_local_endpoint(void* handle, char* buffer, uint32_t buffer_size,
                                      uint32_t* written) {
  masiot::Server* server = AsServer(handle);
  // Cleared ahead of the other tests, so the count reads 0 even when the call fails.
  if (written) *written = 0;
  if (!server || !written || (!buffer && buffer_size != 0)) return 0;
  return Guarded(server, [&]() -> uint32_t {
    const auto& local = server->LocalEndpoint();
    const std::string address = local.address().to_string();
    *written = static_cast<uint32_t>(std::min<std::size_t>(address.size(), buffer_size));
    std::copy_n(address.data(), *written, buffer);
    return local.port();
  });
}

uint32_t masiot_server_get_data(void* handle, uint32_t* connectionId, uint8_t* type,
                                uint8_t* buffer, uint32_t buffer_size, uint32_t* buffer_written) {
  masiot::Server* server = AsServer(handle);
  // Pop receives these as references, so each pointer must be tested before it is dereferenced. A
  // null buffer passes only with size 0.
  if (!server || !connectionId || !type || !buffer_written || (!buffer && buffer_size != 0))
    return 0;
  return Guarded(server, [&]() -> uint32_t {
    return server->events().Pop(*connectionId, *type, buffer, buffer_size, *buffer_written) ? 1 : 0;
  });
}

void masiot_server_send(void* handle, uint32_t connectionId, const uint8_t* buffer, uint32_t size,
                        uint32_t reliable) {
  masiot::Server* server = AsServer(handle);
  if (!server || (!buffer && size != 0)) return;
  // The copy is made inside the guarded body, so that running out of memory is logged too.
  Guarded(server, [&] { server->Send(connectionId, Copy(buffer, size), reliable != 0); });
}

void masiot_server_send_multi(void* handle, const uint32_t* connectionIds,
                              uint32_t connectionIdCount, const uint8_t* buffer, uint32_t size,
                              uint32_t reliable) {
  masiot::Server* server = AsServer(handle);
  if (!server || !connectionIds || (!buffer && size != 0)) return;
  Guarded(server, [&] {
    // One copy of the bytes, shared by every connection's send.
    const masiot::SharedBytes message = Copy(buffer, size);
    // An id listed twice is sent the message twice.
    for (uint32_t i = 0; i < connectionIdCount; ++i)
      server->Send(connectionIds[i], message, reliable != 0);
  });
}

void masiot_server_disconnect_client(void* handle, uint32_t connectionId) {
  masiot::Server* server = AsServer(handle);
  if (server) Guarded(server, [&] { server->Disconnect(connectionId); });
}

void masiot_server_set_per_client_thresholds(void* handle, uint32_t connectionId, uint32_t timeout,
                                             uint32_t maxReceiveQueue, uint32_t maxSendQueue) {
  if (masiot::Server* server = AsServer(handle))
    server->SetThresholds(connectionId, timeout, maxReceiveQueue, maxSendQueue);
}

// Deleting null does nothing, so a null handle is accepted. After this call the handle is dangling
// and must not be passed to any function here.
void masiot_server_stop(void* handle) { delete AsServer(handle); }

}  // extern "C"
