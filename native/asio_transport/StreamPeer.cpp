/*
 * Carries one TCP connection, plain or under TLS, from its first bytes to its close. Reads go
 * through Sniff until the client's opening bytes, or its silence, settle the format, and from then
 * on to that format's reader, whose packets Deliver puts into the server's event queue. Outgoing
 * messages wait in early_ while there is no format to encode them in, then move through queue_
 * into a single write at a time. A repeating timer watches for silence and stalled writes. Apart
 * from Abort, every ending goes through Close, which retires the connection if it was announced.
 */
#include "native/asio_transport/StreamPeer.h"

#include <array>
#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/net/transports/tcp/TcpFrame.h"
#include "engine/net/transports/websocket/WebSocketProtocol.h"
#include "native/asio_transport/Server.h"

namespace masiot {
namespace websocket = engine::net::websocket;
namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// Time-outs are looked at on this beat, so one of 5000 ms may fire about 100 ms late.
constexpr auto kTickInterval = std::chrono::milliseconds(100);
// A WebSocket client opens with an HTTP GET; our framing opens with a small little-endian length,
// whose fourth byte is 0 for any message we accept.
constexpr std::string_view kHttpGet = "GET ";
// A WebSocket client speaks first, at once; a connection silent this long uses our framing.
constexpr double kSniffWindowMs = 500;

// On a socket serving both families an IPv4 client appears as an IPv4-mapped IPv6 address, which
// is turned back into its usual form. The endpoint cannot be read once the client is gone, hence
// the fallback text.
std::string AddressText(const tcp::socket& socket) {
  asio::error_code error;
  const auto endpoint = socket.remote_endpoint(error);
  if (error) return "unknown";
  const asio::ip::address address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

double MillisecondsSince(Clock::time_point then) {
  return std::chrono::duration<double, std::milli>(Clock::now() - then).count();
}

// Handlers and posted calls run on the stream's executor, the strand the socket was accepted with,
// so they never overlap. Each pending operation holds a shared pointer to the peer; it can go when
// the last of them has finished and the server's table has let go.
template <class Stream>
class StreamPeer final : public Peer, public std::enable_shared_from_this<StreamPeer<Stream>> {
 public:
  static constexpr bool kTls = !std::is_same_v<Stream, tcp::socket>;

  // The WebSocket reader is allowed one byte more because each message there begins with its
  // channel: a packet of 1000 bytes arrives as 1001. stream_ and maxMessageSize_ must stay
  // declared ahead of the members built from them.
  StreamPeer(Server& server, uint32_t id, Stream stream, std::string address)
      : Peer(id, server.settings().limits),
        server_(server),
        stream_(std::move(stream)),
        timer_(stream_.get_executor()),
        address_(std::move(address)),
        maxMessageSize_(server.settings().maxMessageSize),
        framed_(maxMessageSize_),
        webSocket_(maxMessageSize_ + 1) {}

  // Separate from the constructor because shared_from_this needs a shared_ptr that already owns
  // the object. The timer starts before the TLS handshake, so a client that stalls in it is timed
  // out as well; the handshake itself does not renew lastReceive_.
  void Start() {
    lastReceive_ = lastSend_ = lastWriteProgress_ = Clock::now();
    Tick();
    if constexpr (kTls) {
      stream_.async_handshake(asio::ssl::stream_base::server, [self = this->shared_from_this()](
                                                                  const asio::error_code& error) {
        if (self->closed_) return;
        // Not announced yet at this point, so Close logs the failure but raises no disconnected
        // event.
        if (error) return self->Close(Severity::Info, "TLS handshake failed: " + error.message());
        self->Begin();
      });
    } else {
      Begin();
    }
  }

  void Send(SharedBytes message, bool reliable) override {
    asio::post(stream_.get_executor(),
               [self = this->shared_from_this(), message = std::move(message), reliable] {
                 self->SendNow(*message, reliable);
               });
  }

  // Takes the same way as Send, so messages a thread sent before this call are queued ahead of the
  // close and still written.
  void Disconnect() override {
    asio::post(stream_.get_executor(), [self = this->shared_from_this()] {
      self->CloseAfterSending(websocket::kCloseNormal, "");
    });
  }

  void Abort() override {
    // Set without posting, which is sound only after the worker threads have ended. Retire is not
    // called, so no event follows.
    closed_ = true;
    asio::error_code ignored;
    stream_.lowest_layer().close(ignored);
  }

 private:
  enum class Mode { Unknown, Framed, WebSocketHandshake, WebSocket };

  void Begin() {
    begun_ = Clock::now();
    // Set before the first read, so that any later Close retires the connection. Announcing before
    // reading puts the connected event ahead of the first data.
    announced_ = true;
    server_.Announce(this->shared_from_this(), address_);
    Read();
  }

  void Read() {
    stream_.async_read_some(
        asio::buffer(readBuffer_),
        [self = this->shared_from_this()](const asio::error_code& error, std::size_t size) {
          if (self->closed_) return;
          if (error) {
            // The peer going away is the usual end, not worth a line.
            const bool ordinary = error == asio::error::eof ||
                                  error == asio::error::connection_reset ||
                                  error == asio::error::operation_aborted ||
                                  error == asio::ssl::error::stream_truncated;
            return self->Close(Severity::Info, ordinary ? "" : "read failed: " + error.message());
          }
          self->lastReceive_ = Clock::now();
          self->OnBytes(std::span<const uint8_t>(self->readBuffer_.data(), size));
          // OnBytes may have closed the connection. While it is merely closing, reading goes on
          // and the bytes are dropped, which still lets the peer's hang-up be noticed.
          if (!self->closed_) self->Read();
        });
  }

  void OnBytes(std::span<const uint8_t> bytes) {
    if (closing_) return;  // asked to close: what the peer still sends is not wanted
    switch (mode_) {
      case Mode::Unknown:
      case Mode::WebSocketHandshake:
        head_.insert(head_.end(), bytes.begin(), bytes.end());
        return Sniff();
      case Mode::Framed:
        return FeedFramed(bytes);
      case Mode::WebSocket:
        return FeedWebSocket(bytes);
    }
  }

  // Compares only as many bytes as have come. "GE" fits so far and waits for more, "GX" or a first
  // byte of 5 means framing at once, and a full "GET " moves on to the handshake, which is read
  // again from its start as each further piece arrives.
  void Sniff() {
    if (mode_ == Mode::Unknown) {
      const std::size_t compared = std::min(head_.size(), kHttpGet.size());
      const bool get =
          std::equal(head_.begin(), head_.begin() + static_cast<long>(compared), kHttpGet.begin());
      if (get && head_.size() < kHttpGet.size()) return;
      if (!get) {
        // The mode comes first because Encode goes by it.
        mode_ = Mode::Framed;
        SendEarly();
        std::vector<uint8_t> bytes;
        bytes.swap(head_);
        return FeedFramed(bytes);
      }
      mode_ = Mode::WebSocketHandshake;
    }
    const std::string_view text(reinterpret_cast<const char*>(head_.data()), head_.size());
    const websocket::Handshake handshake = websocket::ReadHandshake(text);
    switch (handshake.status) {
      case websocket::Handshake::Status::Incomplete:
        return;
      case websocket::Handshake::Status::Refused:
        server_.Log(Severity::Warning,
                    Name() + ": WebSocket handshake refused: " + handshake.error);
        Enqueue({handshake.response.begin(), handshake.response.end()}, true);
        // Stops further input and sends. The answer is already being written; when that completes,
        // WriteQueued finds the queue empty and closes.
        closing_ = true;
        closeWhenSent_ = true;
        return WriteQueued();
      case websocket::Handshake::Status::Accepted: {
        mode_ = Mode::WebSocket;
        // Queued ahead of the held messages, since the client expects the HTTP answer before any
        // frame.
        Enqueue({handshake.response.begin(), handshake.response.end()}, true);
        SendEarly();
        // Frames may follow the request in the same read: of 230 bytes with a request of 200, the
        // last 30 go to the frame reader.
        std::vector<uint8_t> rest(head_.begin() + static_cast<long>(handshake.consumed),
                                  head_.end());
        head_.clear();
        head_.shrink_to_fit();
        if (!rest.empty()) FeedWebSocket(rest);
        return;
      }
    }
  }

  // Hands a packet to the main thread's queue. If it is not taken, the connection closes after
  // writing what is queued, and the false goes back to the frame reader that called.
  bool Deliver(std::span<const uint8_t> packet, bool reliable) {
    if (server_.events().PushData(id(), packet, MaxReceiveQueue(), reliable)) return true;
    CloseAfterSending(websocket::kCloseTooBig,
                      "receive queue over " + std::to_string(MaxReceiveQueue()) + " messages");
    return false;
  }

  void FeedFramed(std::span<const uint8_t> bytes) {
    const bool ok = framed_.Feed(bytes, [this](std::span<const uint8_t> packet, int channel) {
      return Deliver(packet, channel == 0);
    });
    // Feed may also fail because Deliver refused a packet. closing_ is set by then and the reason
    // logged, so it is not reported as a bad frame.
    if (!ok && !closing_) Close(Severity::Warning, "bad frame: " + framed_.error());
  }

  void FeedWebSocket(std::span<const uint8_t> bytes) {
    websocket::FrameReader::Handlers handlers;
    // The first byte is the channel, 0 for reliable and 1 for unreliable: the bytes 0, 65, 66 are
    // delivered as the reliable packet 65, 66.
    handlers.message = [this](std::span<const uint8_t> message) {
      if (message.empty()) return true;  // keep-alive
      if (message[0] > 1) {
        CloseAfterSending(websocket::kCloseProtocolError,
                          "message names unknown channel " + std::to_string(message[0]));
        return false;
      }
      return Deliver(message.subspan(1), message[0] == 0);
    };
    handlers.ping = [this](std::span<const uint8_t> payload) {
      // A peer that pings without reading must not grow the queue past its limit.
      Enqueue(websocket::EncodeFrame(websocket::kPong, payload), false);
    };
    // 1005 and 1006 stand for a missing code and a lost connection and may not appear in a close
    // frame, so they are answered with a normal close; other codes are echoed.
    handlers.close = [this](uint16_t code) {
      // Answer the closing handshake, then hang up.
      CloseAfterSending(code == 1005 || code == 1006 ? websocket::kCloseNormal : code, "");
    };
    if (!webSocket_.Feed(bytes, handlers) && !closing_)
      CloseAfterSending(webSocket_.closeCode(), "bad WebSocket frame: " + webSocket_.error());
  }

  void SendNow(const std::vector<uint8_t>& message, bool reliable) {
    if (closed_ || closing_) return;
    // An oversized message is dropped with a warning and the connection lives on, unlike a full
    // send queue, which ends it.
    if (message.size() > maxMessageSize_) {
      server_.Log(Severity::Warning, Name() + ": message of " + std::to_string(message.size()) +
                                         " bytes is over the limit of " +
                                         std::to_string(maxMessageSize_) + "; not sent");
      return;
    }
    if (mode_ == Mode::Unknown || mode_ == Mode::WebSocketHandshake) {
      // The format is not known yet: hold the message until the client's first bytes tell it.
      if (MaxSendQueue() != 0 && early_.size() >= MaxSendQueue())
        return Close(Severity::Warning,
                     "send queue over " + std::to_string(MaxSendQueue()) + " messages");
      early_.emplace_back(message, reliable);
      return;
    }
    Enqueue(Encode(message, reliable), false);
  }

  // Goes by mode_, so it may be called only once the format is settled; any mode but WebSocket
  // gives the TCP framing. Both channels travel over the same stream, and the number only tells
  // the receiver which one was meant.
  std::vector<uint8_t> Encode(std::span<const uint8_t> message, bool reliable) const {
    const uint8_t channel = reliable ? 0 : 1;
    if (mode_ == Mode::WebSocket)
      return websocket::EncodeFrame(websocket::kBinary, message, std::span(&channel, 1));
    return engine::net::EncodeTcpFrame(message, channel);
  }

  void SendEarly() {
    // If a message closes the connection, Enqueue ignores the rest. A full early_ still fits: with
    // a limit of 100, the last message finds at most 99 in queue_.
    for (auto& [message, reliable] : early_) Enqueue(Encode(message, reliable), false);
    early_.clear();
    early_.shrink_to_fit();
  }

  // Control frames and handshake answers go past the limit: the peer is owed them.
  void Enqueue(std::vector<uint8_t> bytes, bool control) {
    if (closed_) return;
    // Counts only what waits in queue_, not the batch being written. With a limit of 100 and a
    // full batch of 64 in flight, 164 messages can be held before the next one closes the
    // connection.
    if (!control && MaxSendQueue() != 0 && queue_.size() >= MaxSendQueue())
      return Close(Severity::Warning,
                   "send queue over " + std::to_string(MaxSendQueue()) + " messages");
    queue_.push_back(std::move(bytes));
    WriteQueued();
  }

  void WriteQueued() {
    // A non-empty writing_ marks a write in flight. A second async_write on the stream would mix
    // its bytes with the first, so this one waits for the completion handler to call again.
    if (closed_ || !writing_.empty()) return;
    if (queue_.empty()) {
      if (closeWhenSent_) Close(Severity::Info, "");
      return;
    }
    constexpr std::size_t kMaxBatch = 64;
    // Joins waiting messages into one write: 150 queued behind a running write leave as 64, 64 and
    // 22.
    while (!queue_.empty() && writing_.size() < kMaxBatch) {
      writing_.push_back(std::move(queue_.front()));
      queue_.pop_front();
    }
    buffers_.clear();
    // These buffers only point into writing_, which must therefore stay untouched until the write
    // completes.
    for (const auto& bytes : writing_) buffers_.push_back(asio::buffer(bytes));
    lastWriteProgress_ = Clock::now();
    asio::async_write(
        stream_, buffers_,
        [self = this->shared_from_this()](const asio::error_code& error, std::size_t) {
          if (self->closed_) return;
          // Cleared before WriteQueued is called, which would otherwise take the write for still
          // running and never send again.
          self->writing_.clear();
          if (error) return self->Close(Severity::Info, "");
          self->lastSend_ = self->lastWriteProgress_ = Clock::now();
          self->WriteQueued();
        });
  }

  void Tick() {
    timer_.expires_after(kTickInterval);
    timer_.async_wait([self = this->shared_from_this()](const asio::error_code& error) {
      if (error || self->closed_) return;
      self->CheckTimes();
      if (!self->closed_) self->Tick();
    });
  }

  void CheckTimes() {
    // Only worth guessing when the server has something to say first.
    if (mode_ == Mode::Unknown && head_.empty() && !early_.empty() &&
        MillisecondsSince(begun_) > kSniffWindowMs) {
      // Final: if the client sends an HTTP request after this, it is read as framing.
      mode_ = Mode::Framed;
      SendEarly();
    }
    // Read afresh on each tick, so a changed threshold applies from the next one. With 0 the stall
    // check and the keep-alives are off too.
    const uint32_t timeout = TimeoutMs();
    if (timeout == 0) return;
    if (MillisecondsSince(lastReceive_) > timeout)
      return Close(Severity::Info,
                   "timed out after " + std::to_string(timeout) + " ms without a byte");
    if (!writing_.empty() && MillisecondsSince(lastWriteProgress_) > timeout)
      return Close(Severity::Info, "sending stalled for " + std::to_string(timeout) + " ms");
    // Quiet connections hear from us often enough that the client's own time-out spares them.
    if (!closing_ && writing_.empty() && queue_.empty() &&
        MillisecondsSince(lastSend_) > timeout / 3.0) {
      // With a time-out of 9000 ms this goes out after some 3000 ms without a finished write.
      // Nothing is sent while the format is unknown.
      if (mode_ == Mode::Framed) Enqueue(engine::net::EncodeTcpKeepAlive(), true);
      if (mode_ == Mode::WebSocket) Enqueue(websocket::EncodeFrame(websocket::kBinary, {}), true);
    }
  }

  // Writes what is queued (and, on WebSocket, a close frame), then closes.
  void CloseAfterSending(uint16_t code, const std::string& reason) {
    if (closed_ || closing_) return;
    closing_ = true;
    if (!reason.empty()) server_.Log(Severity::Warning, Name() + ": closing: " + reason);
    // Without a format nothing can be encoded, so messages still held in early_ are dropped.
    if (mode_ != Mode::Framed && mode_ != Mode::WebSocket) return Close(Severity::Info, "");
    if (mode_ == Mode::WebSocket) Enqueue(websocket::EncodeClose(code, reason), true);
    closeWhenSent_ = true;
    // Needed when nothing is being written: no completion handler would come to notice
    // closeWhenSent_, so this call closes at once.
    WriteQueued();
  }

  // Takes effect once; later calls return at the first line. Closing the socket makes pending
  // operations finish, and their handlers see closed_, do nothing and release the peer.
  void Close(Severity severity, const std::string& reason) {
    if (closed_) return;
    closed_ = true;
    timer_.cancel();
    asio::error_code ignored;
    stream_.lowest_layer().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.lowest_layer().close(ignored);
    if (!reason.empty()) server_.Log(severity, Name() + ": closed: " + reason);
    if (announced_) server_.Retire(id());
  }

  std::string Name() const { return "Connection #" + std::to_string(id()) + " (" + address_ + ")"; }

  Server& server_;
  Stream stream_;
  asio::steady_timer timer_;
  std::string address_;
  uint32_t maxMessageSize_;
  Mode mode_ = Mode::Unknown;
  std::vector<uint8_t> head_;  // first bytes, until the format is known
  engine::net::TcpFrameReader framed_;
  websocket::FrameReader webSocket_;
  std::array<uint8_t, 16 * 1024> readBuffer_{};
  // Unencoded messages, each with its reliable flag, held until the format is known.
  std::vector<std::pair<std::vector<uint8_t>, bool>> early_;
  std::deque<std::vector<uint8_t>> queue_;
  std::vector<std::vector<uint8_t>> writing_;
  std::vector<asio::const_buffer> buffers_;
  Clock::time_point lastReceive_, lastSend_, lastWriteProgress_, begun_;
  // True once the server's table has been given this peer; only then does Close retire it.
  bool announced_ = false;
  bool closing_ = false;
  bool closeWhenSent_ = false;
  bool closed_ = false;
};

}  // namespace

void StartStreamPeer(Server& server, tcp::socket socket, asio::ssl::context* ssl) {
  asio::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  // Read before the socket is moved into the stream below.
  std::string address = AddressText(socket);
  const uint32_t id = server.NewConnectionId();
  if (ssl) {
    using TlsStream = asio::ssl::stream<tcp::socket>;
    std::make_shared<StreamPeer<TlsStream>>(server, id, TlsStream(std::move(socket), *ssl),
                                            std::move(address))
        ->Start();
  } else {
    std::make_shared<StreamPeer<tcp::socket>>(server, id, std::move(socket), std::move(address))
        ->Start();
  }
}

}  // namespace masiot
