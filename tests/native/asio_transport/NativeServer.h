/*
 * Lets tests run the native transport server through its C functions and look at what it reported.
 * A test constructs the server, calls Listen, and then calls Drain again and again, usually as an
 * update of PollUntil; each drained event goes to an optional callback first and then into lists
 * sorted by type. Nothing reaches those lists between calls to Drain.
 */
#pragma once
#ifndef ASIO_STANDALONE
#define ASIO_STANDALONE
#endif
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "native/asio_transport/AsioTransportApi.h"
#include "tests/support/Pattern.h"

namespace testing_support {

// A port that is free for TCP and UDP alike, the library listening on both.
inline uint16_t FreePort() {
  asio::io_context io;
  for (int attempt = 0; attempt < 50; ++attempt) {
    // Port 0 lets the system choose a free TCP port, and the UDP socket then tries the same
    // number. If that fails, both sockets close at the end of the pass and the next one asks
    // again; after 50 passes the result is 0.
    asio::ip::tcp::acceptor tcp(io, asio::ip::tcp::endpoint(asio::ip::tcp::v4(), 0));
    const uint16_t port = tcp.local_endpoint().port();
    asio::error_code error;
    asio::ip::udp::socket udp(io);
    udp.open(asio::ip::udp::v4(), error);
    if (!error) udp.bind(asio::ip::udp::endpoint(asio::ip::udp::v4(), port), error);
    if (!error) return port;
  }
  return 0;
}

struct NativeEvent {
  uint32_t connectionId;
  uint8_t type;
  std::vector<uint8_t> data;
  std::string Text() const {
    // The first byte of a log event is its severity, which Logged compares, so the text starts at
    // the second. A log event therefore needs at least one byte.
    return type == MASIOT_EVENT_LOG ? std::string(data.begin() + 1, data.end())
                                    : std::string(data.begin(), data.end());
  }
};

// One server of the library through its C entry points, with every event it queued kept.
struct NativeServer {
  explicit NativeServer(uint32_t maxMessageSize = 32768, uint32_t maxReceiveQueue = 0,
                        uint32_t maxSendQueue = 0, uint32_t timeoutMs = 10000, bool kcp = true,
                        uint32_t threads = 2)
      : handle(masiot_server_new(threads, maxMessageSize, maxReceiveQueue, maxSendQueue, timeoutMs,
                                 0)),
        buffer(std::max<uint32_t>(maxMessageSize, 1024)) {
    if (kcp) masiot_server_set_kcp_options(handle, 1, 10, 2, 0, 4096, 4096);
  }
  ~NativeServer() { masiot_server_stop(handle); }
  // The destructor stops the handle, so a copy would stop the same server twice.
  NativeServer(const NativeServer&) = delete;
  NativeServer& operator=(const NativeServer&) = delete;

  bool Listen() {
    port = FreePort();
    return masiot_server_listen(handle, port) != 0;
  }

  // Takes everything queued; `onEvent` may answer at once (an echo).
  void Drain() {
    uint32_t id = 0, written = 0;
    uint8_t type = 0;
    while (masiot_server_get_data(handle, &id, &type, buffer.data(),
                                  static_cast<uint32_t>(buffer.size()), &written)) {
      // The bytes are copied out because the next pass writes into the same buffer.
      NativeEvent event{id, type, {buffer.begin(), buffer.begin() + written}};
      // The callback runs before the event is recorded, so the lists it can see end with the
      // previous event.
      if (onEvent) onEvent(event);
      if (type == MASIOT_EVENT_CONNECTED) connected.push_back(event);
      if (type == MASIOT_EVENT_DISCONNECTED) disconnected.push_back(id);
      if (type == MASIOT_EVENT_DATA || type == MASIOT_EVENT_UNRELIABLE_DATA) data.push_back(event);
      if (type == MASIOT_EVENT_LOG) logs.push_back(event);
      if (type == MASIOT_EVENT_UDP_SOCKET_STATS) stats.push_back(event);
      // Every event lands here whatever its type, which keeps the sequence across types that the
      // separate lists lose.
      order.push_back(event);
    }
  }

  void Send(uint32_t id, const std::vector<uint8_t>& bytes, bool reliable) {
    masiot_server_send(handle, id, bytes.data(), static_cast<uint32_t>(bytes.size()),
                       reliable ? 1 : 0);
  }

  // Searches all logs drained so far and needs the exact severity, not a minimum one; the text may
  // be any part of the message.
  bool Logged(uint8_t severity, const std::string& text) const {
    for (const auto& log : logs)
      if (log.data[0] == severity && log.Text().find(text) != std::string::npos) return true;
    return false;
  }

  void* handle;
  uint16_t port = 0;
  std::vector<uint8_t> buffer;
  std::function<void(const NativeEvent&)> onEvent;
  std::vector<NativeEvent> connected, data, logs, stats, order;
  std::vector<uint32_t> disconnected;
};

// Runs the updates every millisecond until done, for at most about ten seconds.
inline bool PollUntil(const std::function<bool()>& done,
                      const std::vector<std::function<void()>>& updates, int maxMs = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (std::chrono::steady_clock::now() < end) {
    // Updates come before the check, so a condition that already holds still gets one round of
    // them. Their own running time counts towards maxMs, but a slow update is not interrupted.
    for (auto& update : updates) update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The deadline can pass during the sleep, so the condition gets a last look, without another
  // round of updates.
  return done();
}

}  // namespace testing_support
