/*
 * Carries channel-tagged messages over libwebsockets, on a loop thread that Run starts after
 * Listen or Connect has set up the context. Server connections arrive as raw sockets, and the
 * handshake and framing are done here with the websocket helpers; a client link leaves both to the
 * library. Send and Close change links_ and wantWrite_ under mutex_ and then wake the loop, where
 * Wake requests writable callbacks and Writeable sends one message per callback. Received packets,
 * connects and disconnects go out through queue_. Stop asks the links to close, joins the thread
 * and destroys the context.
 */
#include "engine/net/transports/websocket/WebSocketService.h"

#include <arpa/inet.h>
#include <libwebsockets.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/transports/tcp/PeerEventQueue.h"

namespace engine::net {
namespace {

int Trampoline(lws* wsi, lws_callback_reasons reason, void* user, void* in, std::size_t len) {
  return WebSocketService::Callback(wsi, reason, user, in, len);
}

// Big enough that a maximum-size game packet usually arrives in one piece.
constexpr std::size_t kRxBufferSize = 64 * 1024;

// The sizeof(int) is per-connection storage, which the library hands to Callback as `user`. It
// holds the link's id, and zero there means no link.
const lws_protocols kProtocols[] = {
    {"emberveil", Trampoline, sizeof(int), kRxBufferSize, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

void RouteLibraryLog() {
  // The library's log level and sink are process-wide, so they are set once however many services
  // exist.
  static std::once_flag once;
  std::call_once(once, [] {
    lws_set_log_level(LLL_ERR | LLL_WARN, [](int, const char* line) {
      std::string_view text(line);
      while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
      Log::Warning("libwebsockets: {}", text);
    });
  });
}

std::string PeerAddress(lws* wsi) {
  sockaddr_storage storage{};
  socklen_t size = sizeof storage;
  if (getpeername(lws_get_socket_fd(wsi), reinterpret_cast<sockaddr*>(&storage), &size) != 0)
    return "unknown";
  char ip[INET6_ADDRSTRLEN] = {};
  if (storage.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(storage);
    inet_ntop(AF_INET, &v4.sin_addr, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(ntohs(v4.sin_port));
  }
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(storage);
  inet_ntop(AF_INET6, &v6.sin6_addr, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(ntohs(v6.sin6_port));
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Bytes for a raw link's outbox: room for the library's header, then the bytes.
std::vector<uint8_t> WithRoom(std::span<const uint8_t> bytes) {
  // lws_write may write its header into the LWS_PRE bytes before the payload, so they must belong
  // to the buffer. Writeable subtracts them again to get the length.
  std::vector<uint8_t> out(LWS_PRE + bytes.size());
  std::copy(bytes.begin(), bytes.end(), out.begin() + LWS_PRE);
  return out;
}

// Only a view: the text must outlive the returned span.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Seconds a raw link on its way out has to take its last bytes before it is cut off.
constexpr int kCloseGraceSeconds = 2;
// Seconds a new connection has to finish its upgrade request.
constexpr int kUpgradeSeconds = 5;

// This only records the status and reason. The link closes when the calling callback then returns
// -1.
void CloseWith(lws* wsi, lws_close_status status, const std::string& why) {
  // A close frame's reason is limited to 123 bytes.
  const std::size_t n = std::min<std::size_t>(why.size(), 123);
  lws_close_reason(wsi, status, reinterpret_cast<unsigned char*>(const_cast<char*>(why.data())), n);
}

}  // namespace

struct WebSocketService::Ticker {
  lws_sorted_usec_list_t sul;  // first, so that the library's pointer is also ours
  WebSocketService* owner;
  lws_usec_t interval;
};

WebSocketService::WebSocketService(WebSocketLimits limits, PeerEventQueue& queue)
    : limits_(limits), queue_(queue), ticker_(std::make_unique<Ticker>()) {
  // The library treats this as a list node, and zeroes mean it is not in any list yet.
  std::memset(&ticker_->sul, 0, sizeof ticker_->sul);
  ticker_->owner = this;
}

WebSocketService::~WebSocketService() { Stop(); }

bool WebSocketService::CreateContext(bool listen, bool secure) {
  RouteLibraryLog();
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.options = secure ? LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT : 0;
  if (listen) {
    // With explicit vhosts the context starts without one, and Listen adds it with the port and
    // certificate. A client uses the default vhost, which does not listen.
    info.options |= LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
  } else {
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = kProtocols;
  }
  // Minus one leaves the process's group and user as they are.
  info.gid = -1;
  info.uid = -1;
  // Callback gets back to this object through the context's user pointer.
  info.user = this;
  context_ = lws_create_context(&info);
  if (!context_) Log::Error("WebSocket: cannot create the library's context");
  return context_ != nullptr;
}

bool WebSocketService::Listen(uint16_t port, bool secure, const std::string& certificatePath,
                              const std::string& privateKeyPath, uint16_t& boundPort) {
  if (!CreateContext(true, secure)) return false;
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = port;
  info.protocols = kProtocols;
  // Raw-only delivers accepted sockets through the RAW callbacks, so the library does not parse
  // the HTTP request and Upgrade sees its bytes.
  info.options = LWS_SERVER_OPTION_DISABLE_IPV6 | LWS_SERVER_OPTION_ONLY_RAW;
  if (secure) {
    info.options |= LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT;
    info.ssl_cert_filepath = certificatePath.c_str();
    info.ssl_private_key_filepath = privateKeyPath.c_str();
  }
  lws_vhost* vhost = lws_create_vhost(context_, &info);
  if (!vhost) {
    Log::Error("WebSocket: cannot listen on port {}{}", port,
               secure ? " (or load the certificate and key)" : "");
    // No thread is running yet, so this merely destroys the context. It also sets stopping_, which
    // is not reset: a new attempt needs a new service.
    Stop();
    return false;
  }
  // Read back from the library because a requested port of 0 lets the system choose one.
  boundPort = static_cast<uint16_t>(lws_get_vhost_listen_port(vhost));
  return true;
}

// False means only that the context could not be created. A connection that fails, at once or
// later, is reported through the queue while this returns true.
bool WebSocketService::Connect(const std::string& host, uint16_t port, const std::string& path,
                               bool secure, bool allowSelfSigned) {
  client_ = true;
  if (!CreateContext(false, secure)) return false;
  lws_client_connect_info info;
  std::memset(&info, 0, sizeof info);
  info.context = context_;
  info.address = host.c_str();
  info.port = port;
  info.path = path.c_str();
  info.host = host.c_str();
  info.origin = host.c_str();
  if (secure) {
    info.ssl_connection = LCCSCF_USE_SSL;
    if (allowSelfSigned)
      info.ssl_connection |= LCCSCF_ALLOW_SELFSIGNED | LCCSCF_SKIP_SERVER_CERT_HOSTNAME_CHECK |
                             LCCSCF_ALLOW_EXPIRED | LCCSCF_ALLOW_INSECURE;
  }
  // The library may report a failure through the callback before returning; either way the
  // queue hears of it once.
  if (!lws_client_connect_via_info(&info)) ClientFailed("cannot start connecting");
  return true;
}

void WebSocketService::Run() {
  // Ticks at a quarter of the shortest enabled limit, so that a timeout is noticed soon after it
  // expires. Limits of 10 s and 0.5 s give 125 ms; zero means disabled and is skipped. Starting
  // from 1 s caps the interval at 250 ms, and the clamp keeps it at 1 ms or more.
  const auto intervalMs = [&] {
    double shortest = 1;
    for (double t : {limits_.sendTimeout, limits_.receiveTimeout, limits_.keepAliveInterval})
      if (t > 0) shortest = std::min(shortest, t);
    return std::clamp(static_cast<long>(shortest * 1000 / 4), 1L, 250L);
  }();
  ticker_->interval = static_cast<lws_usec_t>(intervalMs) * LWS_US_PER_MS;
  // Scheduled before the thread exists, because the library's timer list may not be touched while
  // another thread services the context.
  lws_sul_schedule(
      context_, 0, &ticker_->sul,
      [](lws_sorted_usec_list_t* sul) { reinterpret_cast<Ticker*>(sul)->owner->Tick(); },
      ticker_->interval);
  thread_ = std::thread([this] {
    // lws_service sleeps until something happens, so whoever sets stopping_ must also call
    // lws_cancel_service for the loop to see it.
    while (!stopping_)
      if (lws_service(context_, 0) < 0) break;
  });
}

void WebSocketService::Stop() {
  if (!context_) return;
  if (thread_.joinable()) {
    // Closing the links in the loop first gives each peer a close frame instead of a bare
    // hang-up; a peer that does not answer is cut off after a moment.
    {
      std::lock_guard lock(mutex_);
      for (auto& [id, link] : links_) {
        // Writeable looks at closeRequested only when the outbox is empty, so waiting messages are
        // thrown away to let the close go out at once.
        link.outbox.clear();
        link.closeRequested = true;
        wantWrite_.push_back(id);
      }
    }
    lws_cancel_service(context_);
    // Waits for Remove to empty links_, for 200 sleeps of a millisecond at least. The lock is
    // released between checks because the loop thread needs it to finish the links.
    for (int i = 0; i < 200; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (links_.empty()) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  stopping_ = true;
  lws_cancel_service(context_);
  if (thread_.joinable()) thread_.join();
  // Must follow the join, since it runs the close callbacks here. mutex_ must not be held either,
  // because those callbacks reach Remove, which locks it.
  lws_context_destroy(context_);  // closes what is left, on this thread now
  context_ = nullptr;
}

// The caller holds mutex_. A full outbox drops the link, not just the message: with a limit of 3,
// a fourth message while three wait ends the connection. A limit of zero or less means no limit.
void WebSocketService::Queue(Link& link, int id, std::vector<uint8_t> message) {
  if (limits_.sendQueueLimit > 0 &&
      link.outbox.size() >= static_cast<std::size_t>(limits_.sendQueueLimit))
    return Drop(link, id,
                "send queue over " + std::to_string(limits_.sendQueueLimit) + " messages");
  // The stall clock restarts only when the outbox was empty; otherwise idle time would count as
  // stalled sending, or steady sending would hide a real stall.
  if (link.outbox.empty()) link.lastWriteProgress = Clock::now();
  link.outbox.push_back(std::move(message));
  wantWrite_.push_back(id);
}

// The caller holds mutex_. This only marks the link, and Writeable does the closing on the loop
// thread. The first reason is kept, so repeated calls from Tick change nothing.
void WebSocketService::Drop(Link& link, int id, std::string reason) {
  if (!link.dropReason.empty()) return;
  link.dropReason = std::move(reason);
  wantWrite_.push_back(id);
}

void WebSocketService::Send(int linkId, std::span<const uint8_t> packet, int channel) {
  const uint8_t lead = static_cast<uint8_t>(channel);
  std::vector<uint8_t> message;
  // The library frames a client's message, so the buffer holds just the channel byte and the
  // packet after the reserved room. A server's buffer must hold the complete frame.
  if (client_) {
    message.resize(LWS_PRE + 1 + packet.size());
    message[LWS_PRE] = lead;
    std::copy(packet.begin(), packet.end(), message.begin() + LWS_PRE + 1);
  } else {
    message = WithRoom(websocket::EncodeFrame(websocket::kBinary, packet, std::span(&lead, 1)));
  }
  {
    std::lock_guard lock(mutex_);
    auto it = links_.find(linkId);
    // Messages for a link that is gone or on its way out are discarded without an error.
    if (it == links_.end() || it->second.closeRequested || it->second.closing ||
        !it->second.dropReason.empty())
      return;
    Queue(it->second, linkId, std::move(message));
  }
  lws_cancel_service(context_);
}

void WebSocketService::Close(int linkId) {
  {
    std::lock_guard lock(mutex_);
    auto it = links_.find(linkId);
    if (it == links_.end()) return;
    // Messages queued earlier are still sent, since Writeable acts on this flag once the outbox is
    // empty.
    it->second.closeRequested = true;
    wantWrite_.push_back(linkId);
  }
  lws_cancel_service(context_);
}

int WebSocketService::Add(lws* wsi, const std::string& address) {
  int id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    Link& link = links_[id];
    link.wsi = wsi;
    link.name = client_ ? "server" : "connection " + std::to_string(id) + " (" + address + ")";
    link.lastReceive = link.lastSend = link.lastWriteProgress = Clock::now();
  }
  // Pushed after the link is in links_, so a Send made in answer to the event finds it.
  queue_.Push(PeerEventQueue::Event::Connected(id, address));
  return id;
}

int WebSocketService::AddRaw(lws* wsi, const std::string& address) {
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  Link& link = links_[id];
  link.wsi = wsi;
  link.raw = true;
  // Not announced yet: Upgrade sets open and pushes Connected once the handshake is accepted.
  link.open = false;
  link.address = address;
  link.name = "connection " + std::to_string(id) + " (" + address + ")";
  link.lastReceive = link.lastSend = link.lastWriteProgress = Clock::now();
  // Upgrade cancels this timer on success and Finish replaces it on refusal. If it expires, the
  // library closes the socket.
  lws_set_timeout(wsi, PENDING_TIMEOUT_HTTP_CONTENT, kUpgradeSeconds);
  return id;
}

void WebSocketService::Remove(int id) {
  bool open = false;
  {
    std::lock_guard lock(mutex_);
    // Must be read before the erase, as it decides whether a Disconnected event is owed.
    if (auto it = links_.find(id); it != links_.end()) open = it->second.open;
    links_.erase(id);
  }
  // Keeps ClientFailed from reporting a second end for the same connection.
  if (client_) clientEnded_ = true;
  // A connection that never finished its upgrade was never announced.
  if (open) queue_.Push(PeerEventQueue::Event::Disconnected(id));
}

void WebSocketService::ClientFailed(const char* why) {
  if (clientEnded_) return;
  clientEnded_ = true;
  queue_.Push(PeerEventQueue::Event::Error(0, std::string("cannot connect: ") + why));
  queue_.Push(PeerEventQueue::Event::Disconnected());
}

// Handles client-side data that the library has already unframed, possibly in several pieces per
// message. Returning -1 makes the library close the link with the reason set by refuse.
int WebSocketService::Receive(int id, lws* wsi, const uint8_t* data, std::size_t len) {
  std::lock_guard lock(mutex_);
  auto it = links_.find(id);
  if (it == links_.end()) return -1;
  Link& link = it->second;
  link.lastReceive = Clock::now();
  auto refuse = [&](lws_close_status status, const std::string& why) {
    Log::Warning("WebSocket: dropping {}: {}", link.name, why);
    CloseWith(wsi, status, why);
    return -1;
  };
  if (!link.midMessage) {
    link.incoming.clear();
    if (!lws_frame_is_binary(wsi))
      return refuse(LWS_CLOSE_STATUS_UNACCEPTABLE_OPCODE, "text message");
  }
  const std::size_t remaining = lws_remaining_packet_payload(wsi);
  // Counts the bytes of this frame still to come, so an oversized message is refused before it is
  // buffered. With a maximum of 1000, a first piece of 600 with 500 remaining totals 1100; that is
  // over 1001, the packet plus its channel byte, and is reported as 1099 bytes.
  const std::size_t total = link.incoming.size() + len + remaining;
  if (total > limits_.maxPacketSize + 1)
    return refuse(LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, "message of " + std::to_string(total - 1) +
                                                          " bytes exceeds the maximum of " +
                                                          std::to_string(limits_.maxPacketSize));
  link.incoming.insert(link.incoming.end(), data, data + len);
  // A message ends only when its last fragment has been delivered to the last byte; either
  // condition alone would cut it short.
  link.midMessage = !(lws_is_final_fragment(wsi) && remaining == 0);
  if (link.midMessage || link.incoming.empty()) return 0;  // more to come, or a keep-alive
  const uint8_t channel = link.incoming[0];
  if (channel > 1)
    return refuse(LWS_CLOSE_STATUS_INVALID_PAYLOAD,
                  "message names unknown channel " + std::to_string(channel));
  if (!queue_.PushData(id, {link.incoming.begin() + 1, link.incoming.end()}, channel,
                       limits_.receiveQueueLimit))
    return refuse(LWS_CLOSE_STATUS_POLICY_VIOLATION, "receive queue limit reached");
  link.incoming.clear();
  return 0;
}

int WebSocketService::ReceiveRaw(int id, std::span<const uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  auto it = links_.find(id);
  if (it == links_.end()) return -1;
  Link& link = it->second;
  if (link.closing || !link.dropReason.empty()) return 0;  // on its way out: nothing more is read
  link.lastReceive = Clock::now();
  if (link.open)
    ReadFrames(link, id, bytes);
  else
    Upgrade(link, id, bytes);
  // Zero even after a refusal or fault: returning -1 would close the socket before the answer or
  // close frame queued by Finish is written. Writeable ends the link afterwards.
  return 0;
}

void WebSocketService::Upgrade(Link& link, int id, std::span<const uint8_t> bytes) {
  // The request may arrive in pieces, so they are collected and read again from the start each
  // time.
  link.head.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const websocket::Handshake handshake = websocket::ReadHandshake(link.head);
  switch (handshake.status) {
    case websocket::Handshake::Status::Incomplete:
      return;
    case websocket::Handshake::Status::Refused: {
      Log::Warning("WebSocket: refusing {}: {}", link.name, handshake.error);
      const auto answer = AsBytes(handshake.response);
      return Finish(link, {answer.begin(), answer.end()});
    }
    case websocket::Handshake::Status::Accepted:
      break;
  }
  lws_set_timeout(link.wsi, NO_PENDING_TIMEOUT, 0);
  // Queued first, ahead of any frame. mutex_ is held throughout, so a Send from another thread
  // cannot slip in before the upgrade response.
  link.outbox.push_back(WithRoom(AsBytes(handshake.response)));
  lws_callback_on_writable(link.wsi);
  link.open = true;
  link.reader.emplace(limits_.maxPacketSize + 1);  // the channel byte and the packet
  // The client's first frames may arrive together with the end of its request. They are copied out
  // before head is released.
  const std::string rest = link.head.substr(handshake.consumed);
  // Swapping with a temporary frees the memory, which clear() need not do.
  std::string().swap(link.head);
  // Must precede ReadFrames, which may push data for this id.
  queue_.Push(PeerEventQueue::Event::Connected(id, link.address));
  if (!rest.empty()) ReadFrames(link, id, AsBytes(rest));
}

// Runs with mutex_ held, which Queue relies on in the ping handler. The handlers record why
// reading stopped, and the code after Feed turns that into a single closing frame.
void WebSocketService::ReadFrames(Link& link, int id, std::span<const uint8_t> bytes) {
  uint16_t faultCode = 0;
  std::string fault;
  bool peerClosed = false;
  uint16_t peerCode = 0;
  websocket::FrameReader::Handlers handlers;
  handlers.message = [&](std::span<const uint8_t> message) {
    if (message.empty()) return true;  // a keep-alive
    // The first byte is the channel and the rest the packet: bytes 1, 7, 8 are packet 7, 8 on
    // channel 1.
    const uint8_t channel = message[0];
    if (channel > 1) {
      faultCode = websocket::kCloseInvalidPayload;
      fault = "message names unknown channel " + std::to_string(channel);
      return false;
    }
    if (!queue_.PushData(id, {message.begin() + 1, message.end()}, channel,
                         limits_.receiveQueueLimit)) {
      faultCode = websocket::kClosePolicyViolation;
      fault = "receive queue limit reached";
      return false;
    }
    return true;
  };
  // A pong waits in the send queue like any message, and counts against its limit.
  handlers.ping = [&](std::span<const uint8_t> payload) {
    Queue(link, id, WithRoom(websocket::EncodeFrame(websocket::kPong, payload)));
  };
  handlers.close = [&](uint16_t code) {
    peerClosed = true;
    peerCode = code;
  };
  if (link.reader->Feed(bytes, handlers)) return;
  // The peer's close is answered with its own code, so 1001 gets 1001. The codes 1005 and 1006 are
  // reserved and may not be sent in a frame, so they become 1000.
  if (peerClosed)
    return Finish(link, websocket::EncodeClose(
                            peerCode == 1005 || peerCode == 1006 ? websocket::kCloseNormal
                                                                 : peerCode));
  // An empty fault means that no handler refused the message, so the reader itself found the
  // error.
  if (fault.empty()) {
    faultCode = link.reader->closeCode();
    // The reader's limit counts the channel byte; the packet limit is what the peer knows.
    fault = faultCode == websocket::kCloseTooBig
                ? "message exceeds the maximum of " + std::to_string(limits_.maxPacketSize)
                : link.reader->error();
  }
  Log::Warning("WebSocket: dropping {}: {}", link.name, fault);
  Finish(link, websocket::EncodeClose(faultCode, fault));
}

// Makes `last` the final bytes of a raw link, in place of anything still waiting. The caller holds
// mutex_, and Writeable closes the socket on the turn after these bytes are written.
void WebSocketService::Finish(Link& link, std::vector<uint8_t> last) {
  link.outbox.clear();
  link.outbox.push_back(WithRoom(last));
  link.closing = true;
  lws_callback_on_writable(link.wsi);
  // Armed once, so a later call cannot extend the peer's time.
  if (!link.deadlineSet) {
    link.deadlineSet = true;
    lws_set_timeout(link.wsi, PENDING_TIMEOUT_CLOSE_SEND, kCloseGraceSeconds);
  }
}

int WebSocketService::Writeable(int id, lws* wsi) {
  std::vector<uint8_t> message;
  bool raw = false;
  {
    std::lock_guard lock(mutex_);
    auto it = links_.find(id);
    if (it == links_.end()) return -1;
    Link& link = it->second;
    raw = link.raw;
    // Without the check on closing, a dropped raw link would queue a new close frame on every turn
    // and never reach its end.
    if (!link.dropReason.empty() && !link.closing) {
      Log::Warning("WebSocket: dropping {}: {}", link.name, link.dropReason);
      if (!raw) {
        CloseWith(wsi, LWS_CLOSE_STATUS_POLICY_VIOLATION, link.dropReason);
        return -1;
      }
      Finish(link, websocket::EncodeClose(websocket::kClosePolicyViolation, link.dropReason));
    }
    if (link.outbox.empty()) {
      // The final bytes went out on an earlier turn, so the socket can go now.
      if (link.closing) return -1;
      if (!link.closeRequested) return 0;
      // The library sends the close frame for its own links, and a raw link still waiting for its
      // upgrade cannot be sent one. An open raw link needs its frame built here.
      if (!raw || !link.open) {
        CloseWith(wsi, LWS_CLOSE_STATUS_NORMAL, {});
        return -1;
      }
      Finish(link, websocket::EncodeClose(websocket::kCloseNormal));
    }
    // Moved out so that lws_write runs without the lock and does not hold up Send.
    message = std::move(link.outbox.front());
    link.outbox.pop_front();
    link.lastWriteProgress = link.lastSend = Clock::now();
  }
  const std::size_t n = message.size() - LWS_PRE;
  // Raw links hold bytes ready for the wire; for client links the library adds the frame header
  // and mask.
  if (lws_write(wsi, message.data() + LWS_PRE, n, raw ? LWS_WRITE_RAW : LWS_WRITE_BINARY) < 0)
    return -1;
  std::lock_guard lock(mutex_);
  auto it = links_.find(id);
  // A closing link needs another turn even with an empty outbox, because the -1 that closes it is
  // returned there.
  if (it != links_.end() &&
      (!it->second.outbox.empty() || it->second.closeRequested || it->second.closing))
    lws_callback_on_writable(wsi);
  return 0;
}

// Runs on the loop thread, where lws_callback_on_writable may be called; other threads leave ids
// in wantWrite_ instead. An id may be listed twice or already be removed, and both are harmless.
void WebSocketService::Wake() {
  std::lock_guard lock(mutex_);
  for (int id : wantWrite_) {
    auto it = links_.find(id);
    if (it == links_.end()) continue;
    Link& link = it->second;
    lws_callback_on_writable(link.wsi);
    // A dropped peer that stops reading never makes the socket writable for its close frame.
    if (link.raw && !link.dropReason.empty() && !link.deadlineSet) {
      link.deadlineSet = true;
      lws_set_timeout(link.wsi, PENDING_TIMEOUT_CLOSE_SEND, kCloseGraceSeconds);
    }
  }
  wantWrite_.clear();
}

void WebSocketService::Tick() {
  const auto now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    // At most one action per link and tick, with timeouts ahead of keep-alives. A keep-alive is a
    // buffer of reserved room alone, hence an empty message, and is queued only if nothing else
    // waits.
    for (auto& [id, link] : links_) {
      if (limits_.receiveTimeout > 0 && Seconds(now - link.lastReceive) > limits_.receiveTimeout)
        Drop(link, id, fmt::format("nothing received for {} s", limits_.receiveTimeout));
      else if (limits_.sendTimeout > 0 && !link.outbox.empty() &&
               Seconds(now - link.lastWriteProgress) > limits_.sendTimeout)
        Drop(link, id, fmt::format("sending stalled for {} s", limits_.sendTimeout));
      else if (client_ && limits_.keepAliveInterval > 0 && link.outbox.empty() &&
               Seconds(now - link.lastSend) >= limits_.keepAliveInterval)
        Queue(link, id, std::vector<uint8_t>(LWS_PRE));
    }
  }
  // Wake locks mutex_ itself, so the lock above must be released first.
  Wake();
  // A scheduled timer fires once, so each tick sets up the next with the callback given in Run.
  lws_sul_schedule(context_, 0, &ticker_->sul, ticker_->sul.cb, ticker_->interval);
}

int WebSocketService::Callback(lws* wsi, int reason, void* user, void* in, std::size_t len) {
  auto* self = static_cast<WebSocketService*>(lws_context_user(lws_get_context(wsi)));
  int* id = static_cast<int*>(user);
  switch (reason) {
    case LWS_CALLBACK_ESTABLISHED:
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
      if (!id) return -1;
      *id = self->Add(wsi, reason == LWS_CALLBACK_ESTABLISHED ? PeerAddress(wsi) : std::string());
      return 0;
    case LWS_CALLBACK_RECEIVE:
    case LWS_CALLBACK_CLIENT_RECEIVE:
      return id && *id ? self->Receive(*id, wsi, static_cast<const uint8_t*>(in), len) : -1;
    case LWS_CALLBACK_SERVER_WRITEABLE:
    case LWS_CALLBACK_CLIENT_WRITEABLE:
      return id && *id ? self->Writeable(*id, wsi) : 0;
    case LWS_CALLBACK_CLOSED:
    case LWS_CALLBACK_CLIENT_CLOSED:
    case LWS_CALLBACK_RAW_CLOSE:
      // The id is zeroed as it is taken, so a further callback for this connection finds no link
      // and Remove runs once.
      if (id && *id) self->Remove(std::exchange(*id, 0));
      return 0;
    case LWS_CALLBACK_RAW_ADOPT:
      if (!id) return -1;
      *id = self->AddRaw(wsi, PeerAddress(wsi));
      return 0;
    case LWS_CALLBACK_RAW_RX:
      return id && *id ? self->ReceiveRaw(*id, {static_cast<const uint8_t*>(in), len}) : -1;
    case LWS_CALLBACK_RAW_WRITEABLE:
      return id && *id ? self->Writeable(*id, wsi) : 0;
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      self->ClientFailed(in ? static_cast<const char*>(in) : "connection failed");
      return 0;
    // Result of lws_cancel_service, delivered on the loop thread: this is how Send, Close and Stop
    // get their requests noticed.
    case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
      if (self) self->Wake();
      return 0;
    case LWS_CALLBACK_HTTP:
      return -1;  // only WebSocket upgrades are served
    default:
      return lws_callback_http_dummy(wsi, static_cast<lws_callback_reasons>(reason), user, in, len);
  }
}

}  // namespace engine::net
