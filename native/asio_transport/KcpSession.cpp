#include "native/asio_transport/KcpSession.h"

#include <algorithm>

namespace masiot {
namespace {

constexpr uint32_t kConversation = 0;
constexpr uint32_t kMaxPingIntervalMs = 1000;

uint32_t Read32(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool Elapsed(uint32_t nowMs, uint32_t sinceMs, uint32_t spanMs) {
  return static_cast<int32_t>(nowMs - sinceMs) >= static_cast<int32_t>(spanMs);
}

}  // namespace

KcpSession::KcpSession(const KcpSettings& settings, uint32_t maxMessageSize, uint32_t cookie,
                       Callbacks callbacks, uint32_t nowMs)
    : cookie_(cookie),
      callbacks_(std::move(callbacks)),
      kcp_(kConversation,
           [this](std::span<const uint8_t> segments) {
             WriteHeader(kChannelReliable);
             outgoing_.insert(outgoing_.end(), segments.begin(), segments.end());
             callbacks_.send(outgoing_);
           }),
      createdMs_(nowMs),
      lastReceived_(nowMs),
      lastPing_(nowMs) {
  kcp_.SetNoDelay(settings.noDelay, settings.intervalMs,
                  static_cast<uint32_t>(std::max(settings.fastResend, 0)),
                  settings.congestionWindow);
  kcp_.SetWindowSize(settings.sendWindowSize, settings.receiveWindowSize);
  kcp_.SetMtu(kMtu - static_cast<uint32_t>(kHeaderSize));
  // A reliable message is a kind byte and the packet.
  maxReliable_ = std::min<std::size_t>(
      maxMessageSize, engine::net::Kcp::MaxMessageSize(kMtu - static_cast<uint32_t>(kHeaderSize),
                                                       settings.receiveWindowSize) -
                          1);
  kcp_.Update(nowMs);
}

bool KcpSession::IsClientHello(std::span<const uint8_t> datagram) {
  if (datagram.size() < kHeaderSize || datagram[0] != kChannelReliable || Read32(datagram, 1) != 0)
    return false;
  // The first push of the conversation, in one fragment, of kind hello.
  const auto segments = datagram.subspan(kHeaderSize);
  for (std::size_t at = 0; segments.size() - at >= engine::net::Kcp::kHeaderSize;) {
    const uint32_t length = Read32(segments, at + 20);
    if (length > segments.size() - at - engine::net::Kcp::kHeaderSize) return false;
    if (Read32(segments, at) == kConversation && segments[at + 4] == engine::net::Kcp::kCmdPush &&
        segments[at + 5] == 0 && Read32(segments, at + 12) == 0 && length == 1 &&
        segments[at + engine::net::Kcp::kHeaderSize] == kHello)
      return true;
    at += engine::net::Kcp::kHeaderSize + length;
  }
  return false;
}

void KcpSession::WriteHeader(uint8_t channel) {
  outgoing_.clear();
  outgoing_.push_back(channel);
  Put32(outgoing_, cookie_);
}

void KcpSession::OnDatagram(std::span<const uint8_t> datagram, uint32_t nowMs) {
  if (state_ == State::Closed || datagram.size() < kHeaderSize) return;
  const uint8_t channel = datagram[0];
  if (channel != kChannelReliable && channel != kChannelUnreliable) return;
  const uint32_t cookie = Read32(datagram, 1);
  // The cookie coming back proves the client receives where it sends from; until then only
  // cookie-less handshake datagrams count.
  if (cookie == cookie_ && helloReplies_ > 0) {
    if (state_ == State::Handshake) {
      state_ = State::Connected;
      if (callbacks_.connected) callbacks_.connected();
    }
  } else {
    // Each hello is answered, a few times at most, by a datagram smaller than it; nothing else
    // is read, not even as KCP, until the cookie comes back.
    if (cookie == 0 && state_ == State::Handshake && helloReplies_ < kHelloReplies &&
        IsClientHello(datagram)) {
      ++helloReplies_;
      SendUnreliable(kHello, {});
    }
    return;
  }
  lastReceived_ = nowMs;
  const auto payload = datagram.subspan(kHeaderSize);
  if (channel == kChannelUnreliable) {
    if (payload.empty() || state_ != State::Connected) return;
    if (payload[0] == kData) {
      if (!callbacks_.data(payload.subspan(1), false)) state_ = State::Closed;
    } else if (payload[0] == kDisconnect) {
      Close(Severity::Info, "");
    }
    return;
  }
  if (!kcp_.Input(payload)) return;
  while (state_ != State::Closed) {
    const int size = kcp_.PeekSize();
    if (size < 0) break;
    if (static_cast<std::size_t>(size) > maxReliable_ + 1)
      return Close(Severity::Warning,
                   "reliable message of " + std::to_string(size) + " bytes is over the limit");
    kcp_.Receive(message_);
    OnReliableMessage(message_);
  }
}

void KcpSession::OnReliableMessage(std::span<const uint8_t> message) {
  if (message.empty()) return Close(Severity::Warning, "empty reliable message");
  const auto payload = message.subspan(1);
  switch (message[0]) {
    case kHello:  // the client's hello again, once the cookie came back
      return;
    case kData:
      if (state_ != State::Connected) return Close(Severity::Warning, "data before the handshake");
      if (!callbacks_.data(payload, true)) state_ = State::Closed;
      return;
    default:
      return Close(Severity::Warning,
                   "unknown reliable message kind " + std::to_string(message[0]));
  }
}

bool KcpSession::Send(std::span<const uint8_t> packet, bool reliable) {
  if (state_ != State::Connected) return false;
  if (packet.size() > (reliable ? maxReliable_ : kMaxUnreliable)) return false;
  if (reliable)
    SendReliable(kData, packet);
  else
    SendUnreliable(kData, packet);
  return true;
}

void KcpSession::SendReliable(uint8_t kind, std::span<const uint8_t> payload) {
  sending_.clear();
  sending_.push_back(kind);
  sending_.insert(sending_.end(), payload.begin(), payload.end());
  kcp_.Send(sending_);
}

void KcpSession::SendUnreliable(uint8_t kind, std::span<const uint8_t> payload) {
  WriteHeader(kChannelUnreliable);
  outgoing_.push_back(kind);
  outgoing_.insert(outgoing_.end(), payload.begin(), payload.end());
  callbacks_.send(outgoing_);
}

void KcpSession::Tick(uint32_t nowMs, uint32_t timeoutMs, uint32_t maxSendQueue) {
  if (state_ == State::Closed) return;
  if (state_ == State::Handshake) {
    if (Elapsed(nowMs, createdMs_,
                std::min(timeoutMs == 0 ? kHandshakeTimeoutMs : timeoutMs, kHandshakeTimeoutMs)))
      Close(Severity::Info, "handshake not finished");
    return;
  }
  kcp_.Update(nowMs);
  if (kcp_.Dead()) return Close(Severity::Info, "dead link: a segment was never acknowledged");
  if (maxSendQueue != 0 && kcp_.WaitingToSend() > maxSendQueue)
    return Close(Severity::Warning,
                 "send queue over " + std::to_string(maxSendQueue) + " segments");
  if (timeoutMs != 0 && Elapsed(nowMs, lastReceived_, timeoutMs))
    return Close(Severity::Info,
                 "timed out after " + std::to_string(timeoutMs) + " ms without a datagram");
  // Several pings per time-out, so that one lost ping does not end the connection.
  const uint32_t pingInterval = std::clamp<uint32_t>(
      timeoutMs == 0 ? kMaxPingIntervalMs : timeoutMs / 4, 1, kMaxPingIntervalMs);
  if (state_ == State::Connected && Elapsed(nowMs, lastPing_, pingInterval)) {
    lastPing_ = nowMs;
    SendUnreliable(kPing, {});
  }
}

void KcpSession::Disconnect(uint32_t nowMs) {
  if (state_ == State::Closed) return;
  if (state_ == State::Connected) {
    kcp_.Flush(nowMs);  // what was sent last goes out ahead of the goodbye
    // Unreliable, so said several times.
    for (int i = 0; i < 5; ++i) SendUnreliable(kDisconnect, {});
  }
  state_ = State::Closed;
}

void KcpSession::Close(Severity severity, std::string_view reason) {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  if (callbacks_.closed) callbacks_.closed(severity, reason);
}

}  // namespace masiot
