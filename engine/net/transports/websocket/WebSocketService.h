#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/transports/websocket/WebSocketProtocol.h"

struct lws;
struct lws_context;

namespace engine::net {

class PeerEventQueue;

struct WebSocketLimits {
  std::size_t maxPacketSize = 0;
  int sendQueueLimit = 0;
  int receiveQueueLimit = 0;
  double sendTimeout = 0;
  double receiveTimeout = 0;
  double keepAliveInterval = 0;
};

// One libwebsockets context with its service thread and the links it carries, shared by the
// server and the client transport. The links' events go to the queue; Send and Close may be
// called from the main thread, everything else runs on the service thread.
// The server takes its connections as raw sockets and speaks WebSocket itself: the library's own
// server accepts unmasked client frames and echoes malformed close frames.
class WebSocketService {
 public:
  WebSocketService(WebSocketLimits limits, PeerEventQueue& queue);
  ~WebSocketService();
  WebSocketService(const WebSocketService&) = delete;
  WebSocketService& operator=(const WebSocketService&) = delete;

  // Each false return is logged. Call one of them, once, before Run.
  bool Listen(uint16_t port, bool secure, const std::string& certificatePath,
              const std::string& privateKeyPath, uint16_t& boundPort);
  bool Connect(const std::string& host, uint16_t port, const std::string& path, bool secure,
               bool allowSelfSigned);
  void Run();
  // Ends the thread and the context; events raised on the way are left in the queue.
  void Stop();

  void Send(int linkId, std::span<const uint8_t> packet, int channel);
  // Writes what is queued, then closes.
  void Close(int linkId);

  // The library's protocol callback; `reason` is its lws_callback_reasons.
  static int Callback(lws* wsi, int reason, void* user, void* in, std::size_t len);

 private:
  using Clock = std::chrono::steady_clock;
  struct Ticker;
  struct Link {
    lws* wsi = nullptr;
    std::string name, address;
    bool raw = false;   // a server link: our framing, not the library's
    bool open = true;   // a raw link is open once its upgrade request was answered
    // Service thread only.
    std::vector<uint8_t> incoming;
    bool midMessage = false;
    std::string head;  // a raw link's upgrade request so far
    std::optional<websocket::FrameReader> reader;
    Clock::time_point lastReceive, lastSend;
    // Under mutex_.
    std::deque<std::vector<uint8_t>> outbox;  // each with room for the library's header
    Clock::time_point lastWriteProgress;
    bool closeRequested = false;
    bool closing = false;    // a raw link's last bytes are queued; close once they are written
    bool deadlineSet = false;  // a raw link on its way out is cut off if it stops reading
    std::string dropReason;  // non-empty: close now and say why
  };

  bool CreateContext(bool listen, bool secure);
  int Add(lws* wsi, const std::string& address);
  int AddRaw(lws* wsi, const std::string& address);
  void ClientFailed(const char* why);
  void Remove(int id);
  int Receive(int id, lws* wsi, const uint8_t* data, std::size_t len);
  int ReceiveRaw(int id, std::span<const uint8_t> bytes);
  void Upgrade(Link& link, int id, std::span<const uint8_t> bytes);  // with mutex_ held
  void ReadFrames(Link& link, int id, std::span<const uint8_t> bytes);  // with mutex_ held
  void Finish(Link& link, std::vector<uint8_t> last);                 // with mutex_ held
  int Writeable(int id, lws* wsi);
  void Wake();
  void Tick();
  void Queue(Link& link, int id, std::vector<uint8_t> message);  // with mutex_ held
  void Drop(Link& link, int id, std::string reason);             // with mutex_ held

  WebSocketLimits limits_;
  PeerEventQueue& queue_;
  lws_context* context_ = nullptr;
  std::unique_ptr<Ticker> ticker_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  bool client_ = false;
  bool clientEnded_ = false;  // the client's one link has reported its end

  std::mutex mutex_;
  std::unordered_map<int, Link> links_;
  std::vector<int> wantWrite_;
  int nextId_ = 1;
};

}  // namespace engine::net
