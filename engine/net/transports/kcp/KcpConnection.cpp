#include "engine/net/transports/kcp/KcpConnection.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/Transport.h"
#include "engine/net/transports/kcp/KcpBytes.h"

namespace engine::net {
namespace {

using namespace kcp_bytes;

constexpr uint32_t kConversation = 0;
constexpr uint32_t kMaxPingIntervalMs = 1000;

// Room for the headers and at least a kind byte and one byte of payload.
uint32_t EffectiveMtu(const KcpOptions& options) {
  return std::max<uint32_t>(options.mtu, KcpConnection::kHeaderSize + Kcp::kHeaderSize + 2);
}

bool Elapsed(uint32_t nowMs, uint32_t sinceMs, uint32_t spanMs) {
  return static_cast<int32_t>(nowMs - sinceMs) >= static_cast<int32_t>(spanMs);
}

// Far enough for "nothing due"; near enough to compare times by their signed distance.
constexpr int64_t kMaxWaitMs = int64_t{1} << 30;

// The time from which Elapsed(time, sinceMs, spanMs) holds.
uint32_t ElapsesAt(uint32_t nowMs, uint32_t sinceMs, uint32_t spanMs) {
  const int64_t wait = int64_t{static_cast<int32_t>(spanMs)} -
                       static_cast<int32_t>(nowMs - sinceMs);
  return nowMs + static_cast<uint32_t>(std::clamp<int64_t>(wait, 0, kMaxWaitMs));
}

uint32_t Earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0 ? a : b; }

}  // namespace

KcpConnection::KcpConnection(Role role, const KcpOptions& options, uint32_t cookie,
                             Callbacks callbacks, uint32_t nowMs, std::string label)
    : role_(role),
      options_(options),
      cookie_(role == Role::Server ? cookie : 0),
      callbacks_(std::move(callbacks)),
      label_(std::move(label)),
      kcp_(NewKcp(nowMs)),
      timeoutMs_(std::max<uint32_t>(options.timeoutMs, 1)),
      // Several pings per time-out, so that one lost ping does not close the connection.
      pingIntervalMs_(std::clamp<uint32_t>(options.timeoutMs / 4, 1, kMaxPingIntervalMs)),
      mtu_(EffectiveMtu(options)),
      createdMs_(nowMs),
      now_(nowMs),
      lastReceived_(nowMs),
      lastSent_(nowMs) {
  if (role_ == Role::Client) {
    SendReliable(kHello, {});
    kcp_.Flush(nowMs);
  }
}

Kcp KcpConnection::NewKcp(uint32_t nowMs) {
  Kcp kcp(kConversation,
          [this](std::span<const uint8_t> segments) { Emit(kChannelReliable, segments); });
  kcp.SetNoDelay(options_.noDelay, options_.intervalMs,
                 static_cast<uint32_t>(std::max(options_.fastResend, 0)),
                 options_.congestionWindow);
  kcp.SetWindowSize(options_.sendWindowSize, options_.receiveWindowSize);
  kcp.SetMtu(EffectiveMtu(options_) - static_cast<uint32_t>(kHeaderSize));
  // A client flushes every frame, and its moves leave then: the acks of what the server sent
  // wait to go with them, instead of in datagrams of their own that the server must read too.
  if (role_ == Role::Client) kcp.SetAckDelay(kClientAckDelayMs);
  kcp.Update(nowMs);
  return kcp;
}

std::size_t KcpConnection::MaxPacketSize(const KcpOptions& options, int channel) {
  const uint32_t mtu = EffectiveMtu(options);
  if (channel != kReliable) return mtu - kHeaderSize - 1;
  const std::size_t fragmented =
      Kcp::MaxMessageSize(mtu - static_cast<uint32_t>(kHeaderSize), options.receiveWindowSize);
  return std::min<std::size_t>(options.maxMessageSize, fragmented - 1);
}

bool KcpConnection::IsClientHello(std::span<const uint8_t> datagram) {
  if (datagram.size() < kHeaderSize || datagram[0] != kChannelReliable || Read32(datagram, 1) != 0)
    return false;
  // Look for the hello itself: the first push of the conversation, one fragment, kind hello.
  const auto segments = datagram.subspan(kHeaderSize);
  for (std::size_t at = 0; segments.size() - at >= Kcp::kHeaderSize;) {
    const uint32_t length = Read32(segments, at + 20);
    if (length > segments.size() - at - Kcp::kHeaderSize) return false;
    if (Read32(segments, at) == kConversation && segments[at + 4] == Kcp::kCmdPush &&
        segments[at + 5] == 0 && Read32(segments, at + 12) == 0 && length == 1 &&
        segments[at + Kcp::kHeaderSize] == kHello)
      return true;
    at += Kcp::kHeaderSize + length;
  }
  return false;
}

void KcpConnection::WriteHeader(uint8_t channel, std::vector<uint8_t>& out) const {
  out.push_back(channel);
  Put32(out, cookie_);
}

bool KcpConnection::IsWellFormedBundle(std::span<const uint8_t> parts) {
  if (parts.empty()) return false;
  std::size_t count = 0;
  for (std::size_t at = 0; at < parts.size();) {
    if (parts.size() - at < kPartHeaderSize || ++count > kMaxBundleParts) return false;
    const uint8_t channel = parts[at];
    const std::size_t length = Read16(parts, at + 1);
    if (channel != kChannelReliable && channel != kChannelUnreliable) return false;
    if (length == 0 || length > parts.size() - at - kPartHeaderSize) return false;
    at += kPartHeaderSize + length;
  }
  return true;
}

void KcpConnection::OnDatagram(std::span<const uint8_t> datagram, uint32_t nowMs) {
  if (state_ == State::Closed || datagram.size() < kHeaderSize) return;
  now_ = nowMs;
  const uint8_t channel = datagram[0];
  if (channel != kChannelReliable && channel != kChannelUnreliable && channel != kChannelBundle)
    return;
  // A bundle is refused whole: none of its parts is applied unless all of them are sound.
  if (channel == kChannelBundle && !IsWellFormedBundle(datagram.subspan(kHeaderSize))) return;
  const uint32_t cookie = Read32(datagram, 1);
  if (role_ == Role::Server) {
    if (cookie == cookie_ && helloReplies_ > 0) {
      if (state_ == State::Handshake) BecomeConnected();
    } else {
      // Before the cookie comes back, a hello is answered and anything else is ignored: KCP is
      // not even run, as its acknowledgements would outweigh what the sender spent.
      if (cookie == 0 && state_ == State::Handshake && helloReplies_ < kHelloReplies &&
          IsClientHello(datagram)) {
        ++helloReplies_;
        SendUnreliable(kHello, {});
      }
      return;
    }
  } else if ((state_ == State::Connected || state_ == State::Closing) && cookie != cookie_) {
    return;
  }
  // Only datagrams that passed the cookie keep the connection alive.
  lastReceived_ = nowMs;
  const auto payload = datagram.subspan(kHeaderSize);
  if (channel != kChannelBundle) return OnPayload(channel, payload, cookie);
  for (std::size_t at = 0; at < payload.size() && state_ != State::Closed;) {
    const std::size_t length = Read16(payload, at + 1);
    OnPayload(payload[at], payload.subspan(at + kPartHeaderSize, length), cookie);
    at += kPartHeaderSize + length;
  }
}

void KcpConnection::OnPayload(uint8_t channel, std::span<const uint8_t> payload, uint32_t cookie) {
  if (channel == kChannelUnreliable) return OnUnreliable(payload, cookie);

  if (!kcp_.Input(payload, now_)) return;
  if (state_ == State::Closing) {
    // Only the acknowledgements matter now; what the peer still sends is not delivered.
    while (kcp_.Receive(message_)) {
    }
    if (kcp_.WaitingToSend() == 0) SayGoodbye();
    return;
  }
  while (state_ != State::Closed) {
    const int size = kcp_.PeekSize();
    if (size < 0) break;
    if (static_cast<std::size_t>(size) > MaxPacketSize(kReliable) + 1)
      return Fail("reliable message of " + std::to_string(size) + " bytes is over the limit");
    kcp_.Receive(message_);
    OnReliableMessage(message_);
  }
}

void KcpConnection::OnReliableMessage(std::span<const uint8_t> message) {
  if (message.empty()) return Fail("empty reliable message");
  const uint8_t kind = message[0];
  const auto payload = message.subspan(1);
  switch (kind) {
    case kHello:
      // The client's own hello reaching the server again, once the cookie came back.
      return;
    case kData:
      if (state_ != State::Connected) return Fail("data before the handshake");
      if (callbacks_.data) callbacks_.data(payload, kReliable);
      return;
    default:
      return Fail("unknown reliable message kind " + std::to_string(kind));
  }
}

void KcpConnection::OnUnreliable(std::span<const uint8_t> payload, uint32_t cookie) {
  if (role_ == Role::Client && state_ == State::Handshake) {
    if (payload.size() != 1 || payload[0] != kHello || cookie == 0) return;
    cookie_ = cookie;
    // The server never read the hello as KCP: both streams start afresh from here.
    kcp_ = NewKcp(lastReceived_);
    BecomeConnected();
    SendUnreliable(kPing, {});  // brings the cookie back without waiting for a retransmission
    return;
  }
  if (state_ == State::Closing) {
    if (!payload.empty() && payload[0] == kDisconnect) state_ = State::Closed;  // both said goodbye
    return;
  }
  // Unreliable datagrams are easy to forge or to replay late; before the handshake they count
  // for nothing, and unknown kinds are dropped.
  if (payload.empty() || state_ != State::Connected) return;
  switch (payload[0]) {
    case kData:
      if (callbacks_.data) callbacks_.data(payload.subspan(1), kUnreliable);
      return;
    case kDisconnect:
      return Close("the peer disconnected");
    default:
      return;
  }
}

bool KcpConnection::Send(std::span<const uint8_t> packet, int channel) {
  if (state_ != State::Connected || packet.size() > MaxPacketSize(channel)) return false;
  if (channel == kReliable)
    SendReliable(kData, packet);
  else
    SendUnreliable(kData, packet);
  return true;
}

void KcpConnection::SendReliable(uint8_t kind, std::span<const uint8_t> payload) {
  sending_.clear();
  sending_.push_back(kind);
  sending_.insert(sending_.end(), payload.begin(), payload.end());
  kcp_.Send(sending_);
}

void KcpConnection::SendUnreliable(uint8_t kind, std::span<const uint8_t> payload) {
  payload_.clear();
  payload_.push_back(kind);
  payload_.insert(payload_.end(), payload.begin(), payload.end());
  Emit(kChannelUnreliable, payload_);
}

void KcpConnection::Emit(uint8_t channel, std::span<const uint8_t> payload) {
  // Before the peer has the cookie a datagram must stand alone: the server reads a hello only
  // from a reliable datagram of its own.
  const bool bundles = state_ == State::Connected || state_ == State::Closing;
  if (holds_ == 0 || !bundles || payload.size() > 0xFFFF) {
    SendHeld();  // whatever waits goes first
    outgoing_.clear();
    WriteHeader(channel, outgoing_);
    outgoing_.insert(outgoing_.end(), payload.begin(), payload.end());
    SendNow(outgoing_);
    return;
  }
  if (heldParts_ == kMaxBundleParts ||
      (!held_.empty() && kHeaderSize + held_.size() + kPartHeaderSize + payload.size() > mtu_))
    SendHeld();
  held_.push_back(channel);
  Put16(held_, static_cast<uint16_t>(payload.size()));
  held_.insert(held_.end(), payload.begin(), payload.end());
  ++heldParts_;
}

void KcpConnection::SendHeld() {
  if (heldParts_ == 0) return;
  outgoing_.clear();
  if (heldParts_ == 1) {
    WriteHeader(held_[0], outgoing_);
    outgoing_.insert(outgoing_.end(), held_.begin() + kPartHeaderSize, held_.end());
  } else {
    WriteHeader(kChannelBundle, outgoing_);
    outgoing_.insert(outgoing_.end(), held_.begin(), held_.end());
  }
  held_.clear();
  heldParts_ = 0;
  SendNow(outgoing_);
}

void KcpConnection::SendNow(std::span<const uint8_t> datagram) {
  lastSent_ = now_;
  callbacks_.send(datagram);
}

void KcpConnection::Release() {
  if (holds_ > 0 && --holds_ == 0) SendHeld();
}

void KcpConnection::Tick(uint32_t nowMs) {
  if (state_ == State::Closed) return;
  now_ = nowMs;
  // A tick's acks, resends and ping leave together.
  Hold();
  TickHeld(nowMs);
  Release();
}

void KcpConnection::TickHeld(uint32_t nowMs) {
  if (state_ == State::Closing) {
    kcp_.Update(nowMs);
    if (kcp_.WaitingToSend() == 0 || kcp_.Dead() ||
        Elapsed(nowMs, closingSince_, options_.lingerMs) ||
        Elapsed(nowMs, lastReceived_, timeoutMs_))
      SayGoodbye();
    return;
  }
  if (state_ == State::Handshake && role_ == Role::Server) {
    if (Elapsed(nowMs, createdMs_, std::min(timeoutMs_, kHandshakeTimeoutMs)))
      Close("handshake not finished");
    return;
  }
  kcp_.Update(nowMs);
  if (kcp_.Dead()) return Fail("dead link: a segment was never acknowledged");
  if (options_.sendQueueLimit != 0 && kcp_.WaitingToSend() > options_.sendQueueLimit)
    return Fail("send queue over " + std::to_string(options_.sendQueueLimit) + " segments");
  if (Elapsed(nowMs, lastReceived_, timeoutMs_))
    return Close("timed out after " + std::to_string(timeoutMs_) + " ms without a datagram");
  // Any datagram keeps the peer's time-out away; a ping is only for a link with nothing to say.
  if (state_ == State::Connected && heldParts_ == 0 && Elapsed(nowMs, lastSent_, pingIntervalMs_))
    SendUnreliable(kPing, {});
}

uint32_t KcpConnection::TickDue(uint32_t nowMs) const {
  // Each of TickHeld's tests, as the time from which it holds.
  switch (state_) {
    case State::Closed:
      return nowMs + static_cast<uint32_t>(kMaxWaitMs);
    case State::Closing:
      if (kcp_.WaitingToSend() == 0 || kcp_.Dead()) return nowMs;
      return kcp_.UpdateDue(nowMs, Earlier(ElapsesAt(nowMs, closingSince_, options_.lingerMs),
                                           ElapsesAt(nowMs, lastReceived_, timeoutMs_)));
    case State::Handshake:
      if (role_ == Role::Server)
        return ElapsesAt(nowMs, createdMs_, std::min(timeoutMs_, kHandshakeTimeoutMs));
      break;
    case State::Connected:
      break;
  }
  if (kcp_.Dead()) return nowMs;
  if (options_.sendQueueLimit != 0 && kcp_.WaitingToSend() > options_.sendQueueLimit)
    return nowMs;
  uint32_t due = ElapsesAt(nowMs, lastReceived_, timeoutMs_);
  if (state_ == State::Connected) due = Earlier(due, ElapsesAt(nowMs, lastSent_, pingIntervalMs_));
  return kcp_.UpdateDue(nowMs, due);
}

uint32_t KcpConnection::FlushDue(uint32_t nowMs) const {
  const uint32_t never = nowMs + static_cast<uint32_t>(kMaxWaitMs);
  return state_ == State::Closed ? never : kcp_.FlushDue(nowMs, never);
}

void KcpConnection::Flush(uint32_t nowMs) {
  now_ = nowMs;
  // A client's frame with nothing of its own to send leaves its acks for the next that has.
  if (state_ != State::Closed) kcp_.Flush(nowMs, heldParts_ == 0);
}

void KcpConnection::Disconnect(uint32_t nowMs) {
  now_ = nowMs;
  if (state_ != State::Connected) {
    if (state_ == State::Handshake) state_ = State::Closed;
    return;
  }
  kcp_.Flush(nowMs);  // what was sent last should go out ahead of the goodbye
  if (kcp_.WaitingToSend() == 0 || options_.lingerMs == 0) return SayGoodbye();
  state_ = State::Closing;
  closingSince_ = nowMs;
}

void KcpConnection::SayGoodbye() {
  // The repeats are against loss: each leaves in a datagram of its own, after what waits.
  const int holds = std::exchange(holds_, 0);
  for (int i = 0; i < kDisconnectRepeats; ++i) SendUnreliable(kDisconnect, {});
  holds_ = holds;
  state_ = State::Closed;
}

void KcpConnection::BecomeConnected() {
  state_ = State::Connected;
  if (callbacks_.connected) callbacks_.connected();
}

void KcpConnection::Fail(std::string_view reason) {
  Log::Warning("KCP {}: closing: {}", label_, reason);
  Close(reason);
}

void KcpConnection::Close(std::string_view reason) {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  if (callbacks_.closed) callbacks_.closed(reason);
}

}  // namespace engine::net
