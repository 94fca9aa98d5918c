#pragma once
#include <asio.hpp>
#include <asio/ssl.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "native/asio_transport/EventQueue.h"
#include "native/asio_transport/Peer.h"

namespace masiot {

class KcpListener;

struct KcpSettings {
  bool noDelay = true;
  uint32_t intervalMs = 10;
  int32_t fastResend = 2;
  bool congestionWindow = false;
  uint32_t sendWindowSize = 4096;
  uint32_t receiveWindowSize = 4096;
};

struct ServerSettings {
  uint32_t threads = 1;
  uint32_t maxMessageSize = 0;
  Limits limits;
  uint32_t udpSocketBufferSize = 0;  // 0: the system's default
};

// One listening server: worker threads running one io_context, a TCP acceptor and, with KCP on,
// a UDP listener on the same port. Every public call but the peers' own comes from the caller's
// main thread.
class Server {
 public:
  explicit Server(const ServerSettings& settings);
  // Drops every connection and joins the worker threads.
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void SetKcpOptions(const KcpSettings& settings);
  bool LoadSslCerts(std::string_view key, std::string_view password, std::string_view chain,
                    std::string_view dhParams);
  bool Listen(uint16_t port);
  // Where the TCP socket is bound (the UDP one shares its port); port 0 before listening.
  const asio::ip::tcp::endpoint& LocalEndpoint() const { return bound_; }

  void Send(uint32_t connectionId, SharedBytes message, bool reliable);
  void Disconnect(uint32_t connectionId);
  void SetThresholds(uint32_t connectionId, uint32_t timeoutMs, uint32_t maxReceiveQueue,
                     uint32_t maxSendQueue);
  EventQueue& events() { return events_; }

  // For the connections, from the worker threads.
  const ServerSettings& settings() const { return settings_; }
  uint32_t NewConnectionId() { return nextId_.fetch_add(1, std::memory_order_relaxed); }
  // A connection is known here from its connected event to its disconnected one.
  void Announce(std::shared_ptr<Peer> peer, std::string_view address);
  void Retire(uint32_t connectionId);
  void Log(Severity severity, std::string_view text) { events_.PushLog(severity, text); }

 private:
  void Accept();

  ServerSettings settings_;
  std::optional<KcpSettings> kcp_;
  // Declared before the io_context: TLS streams still waiting in its handlers refer to it.
  std::optional<asio::ssl::context> ssl_;
  asio::io_context io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::vector<std::thread> threads_;
  std::optional<asio::ip::tcp::acceptor> acceptor_;
  asio::ip::tcp::endpoint bound_{asio::ip::tcp::v4(), 0};
  asio::steady_timer acceptRetry_;
  std::shared_ptr<KcpListener> udp_;
  EventQueue events_;
  std::atomic<uint32_t> nextId_{1};
  std::mutex peersMutex_;
  std::unordered_map<uint32_t, std::shared_ptr<Peer>> peers_;
};

}  // namespace masiot
