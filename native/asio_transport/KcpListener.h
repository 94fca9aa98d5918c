#pragma once
#include <array>
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "native/asio_transport/KcpSession.h"
#include "native/asio_transport/Server.h"

namespace masiot {

// KCP over UDP: one socket, every session and the traffic counters, all on one strand.
class KcpListener : public std::enable_shared_from_this<KcpListener> {
 public:
  KcpListener(Server& server, const KcpSettings& settings, asio::io_context& io);

  bool Open(uint16_t port, std::string& error);
  void Start();
  // Closes the socket at once; only once the worker threads have ended.
  void Abort();

  // From any thread.
  void Send(uint32_t connectionId, SharedBytes message, bool reliable);
  void Disconnect(uint32_t connectionId);

 private:
  class SessionPeer;
  struct Entry {
    uint32_t id = 0;
    std::string address;
    std::shared_ptr<SessionPeer> peer;
    std::unique_ptr<KcpSession> session;
    bool announced = false;
    bool handshaking = true;
  };
  using Sessions = std::map<asio::ip::udp::endpoint, Entry>;

  uint32_t NowMs() const;
  void Receive();
  void OnDatagram(std::span<const uint8_t> datagram);
  Sessions::iterator Accept(const asio::ip::udp::endpoint& from);
  // Unfinished handshakes are capped per address, where a newcomer is refused, and overall,
  // where the oldest gives way: forged senders cannot keep real clients out for long.
  bool RoomForHandshake(const asio::ip::address& address);
  void HandshakeEnded(Entry& entry, const asio::ip::udp::endpoint& from);
  // Forgets a closed session, telling the main thread when it knew of it.
  void Sweep(Sessions::iterator it);
  void SendTo(const asio::ip::udp::endpoint& to, std::span<const uint8_t> datagram);
  void Tick();
  void ReportStats();
  void FlushSoon();
  Entry* Find(uint32_t connectionId);

  Server& server_;
  KcpSettings settings_;
  asio::strand<asio::io_context::executor_type> strand_;
  asio::ip::udp::socket socket_;
  asio::steady_timer tickTimer_;
  asio::steady_timer statsTimer_;
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
  Sessions sessions_;
  std::unordered_map<uint32_t, asio::ip::udp::endpoint> byId_;
  std::size_t handshaking_ = 0;
  std::map<asio::ip::address, std::size_t> handshakesFrom_;
  std::deque<uint32_t> handshakeOrder_;  // ids in the order their handshakes began
  std::vector<uint32_t> toFlush_;
  bool flushPosted_ = false;
  std::array<uint8_t, 64 * 1024> buffer_{};
  asio::ip::udp::endpoint from_;
  uint64_t packetsIn_ = 0, packetsOut_ = 0, bytesIn_ = 0, bytesOut_ = 0;
};

}  // namespace masiot
