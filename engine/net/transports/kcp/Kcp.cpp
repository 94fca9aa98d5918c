/*
 * Turns messages into numbered segments that are resent until acknowledged, and arriving segments
 * back into whole messages in order. Send only queues; Flush, called directly or through Update,
 * numbers what the window lets out and writes acks, probes, new and overdue segments into
 * datagrams for output_. Input takes the peer's datagrams, clears acknowledged segments and sorts
 * data into receiveBuffer_, from where unbroken runs move to receiveQueue_ for Receive. The caller
 * supplies the time in milliseconds, kept in now_; FlushDue and UpdateDue tell when the next call
 * is worth making.
 */
#include "engine/net/transports/kcp/Kcp.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/net/transports/kcp/KcpBytes.h"

namespace engine::net {
namespace {

using namespace kcp_bytes;

constexpr uint32_t kMaxRto = 60000;
constexpr uint32_t kMinRtoNormal = 100;
constexpr uint32_t kMinRtoNoDelay = 30;
// The first probe of a closed window goes out after 7 seconds, then each wait is half as long
// again: 7000, 10500, 15750, up to the limit.
constexpr uint32_t kProbeInitial = 7000;
constexpr uint32_t kProbeLimit = 120000;
constexpr uint32_t kMinSlowStartThreshold = 2;

// Serial numbers and timestamps wrap; compare them by their signed distance.
int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

}  // namespace

Kcp::Kcp(uint32_t conversation, Output output)
    : conversation_(conversation), output_(std::move(output)) {}

void Kcp::SetNoDelay(bool noDelay, uint32_t intervalMs, uint32_t fastResend,
                     bool congestionWindow) {
  noDelay_ = noDelay;
  minRto_ = noDelay ? kMinRtoNoDelay : kMinRtoNormal;
  interval_ = std::clamp<uint32_t>(intervalMs, 10, 5000);
  fastResend_ = fastResend;
  useCongestionWindow_ = congestionWindow;
}

void Kcp::SetWindowSize(uint32_t sendWindow, uint32_t receiveWindow) {
  sendWindow_ = std::max<uint32_t>(sendWindow, 1);
  // The window is advertised in 16 bits.
  receiveWindow_ = std::clamp<uint32_t>(receiveWindow, 1, std::numeric_limits<uint16_t>::max());
}

bool Kcp::SetMtu(uint32_t mtu) {
  if (mtu <= kHeaderSize) return false;
  mtu_ = mtu;
  mss_ = mtu - kHeaderSize;
  return true;
}

std::size_t Kcp::MaxMessageSize(uint32_t mtu, uint32_t receiveWindow) {
  if (mtu <= kHeaderSize) return 0;
  // The peer must hold every fragment of a message in its receive queue at once; its window is
  // taken to be ours.
  const uint32_t window =
      std::clamp<uint32_t>(receiveWindow, 1, std::numeric_limits<uint16_t>::max());
  return std::size_t{std::min(kMaxFragments, window)} * (mtu - kHeaderSize);
}

bool Kcp::Send(std::span<const uint8_t> message) {
  if (message.size() > MaxMessageSize()) return false;
  // With an mss_ of 1000, 2500 bytes become three segments with fragment 2, 1 and 0, the last
  // holding 500 bytes. The number counts the fragments still to follow, so 0 marks the end of a
  // message. An empty message still takes one segment, or the peer would never see it.
  const std::size_t count = message.empty() ? 1 : (message.size() + mss_ - 1) / mss_;
  for (std::size_t i = 0; i < count; ++i) {
    Segment segment;
    const std::size_t begin = i * mss_;
    const std::size_t end = std::min(message.size(), begin + mss_);
    segment.data = TakeBuffer();
    segment.data.assign(message.begin() + begin, message.begin() + end);
    segment.fragment = static_cast<uint8_t>(count - i - 1);
    sendQueue_.push_back(std::move(segment));
  }
  return true;
}

// Size of the first message once all its fragments are here, otherwise -1. Zero is a real, empty
// message.
int Kcp::PeekSize() const {
  if (receiveQueue_.empty()) return -1;
  const Segment& front = receiveQueue_.front();
  if (front.fragment == 0) return static_cast<int>(front.data.size());
  if (receiveQueue_.size() < std::size_t{front.fragment} + 1) return -1;
  std::size_t size = 0;
  for (const Segment& segment : receiveQueue_) {
    size += segment.data.size();
    if (segment.fragment == 0) return static_cast<int>(size);
  }
  return -1;  // fragments that do not count down to a last one
}

bool Kcp::Receive(std::vector<uint8_t>& message) {
  const int size = PeekSize();
  if (size < 0) return false;
  const bool wasFull = receiveQueue_.size() >= receiveWindow_;
  message.clear();
  message.reserve(static_cast<std::size_t>(size));
  while (!receiveQueue_.empty()) {
    Segment& segment = receiveQueue_.front();
    message.insert(message.end(), segment.data.begin(), segment.data.end());
    const bool last = segment.fragment == 0;
    Recycle(std::move(segment.data));
    receiveQueue_.pop_front();
    if (last) break;
  }
  // Taking a message made room, so segments held back by a full queue can follow, which also moves
  // receiveNext_ on.
  MoveReadyToReceiveQueue();
  // The peer stopped sending when our window closed; tell it rather than wait for its probe.
  if (wasFull && receiveQueue_.size() < receiveWindow_) tellWindow_ = true;
  return true;
}

bool Kcp::Input(std::span<const uint8_t> datagram, uint32_t nowMs) {
  now_ = nowMs;
  return Input(datagram);
}

// The whole datagram is checked before any of its segments is applied, so a bad one at the end
// does not leave the earlier ones half processed. The second loop relies on this and reads lengths
// without checking them again.
bool Kcp::Input(std::span<const uint8_t> datagram) {
  if (datagram.size() < kHeaderSize) return false;
  for (std::size_t at = 0; at < datagram.size();) {
    if (datagram.size() - at < kHeaderSize) return false;
    const uint8_t command = datagram[at + 4];
    const uint32_t length = Read32(datagram, at + 20);
    if (Read32(datagram, at) != conversation_) return false;
    if (command < kCmdPush || command > kCmdWindowTell) return false;
    if (length > datagram.size() - at - kHeaderSize) return false;
    // No segment of ours is longer; a longer one would let a peer park a datagram's worth of
    // bytes in every slot of the receive window.
    if (command == kCmdPush && length > mss_) return false;
    at += kHeaderSize + length;
  }

  const uint32_t unaBefore = sendUna_;
  bool haveAck = false;
  uint32_t highestAck = 0;
  for (std::size_t at = 0; at < datagram.size();) {
    const uint8_t command = datagram[at + 4];
    const uint8_t fragment = datagram[at + 5];
    const uint16_t window = Read16(datagram, at + 6);
    const uint32_t timestamp = Read32(datagram, at + 8);
    const uint32_t serial = Read32(datagram, at + 12);
    const uint32_t una = Read32(datagram, at + 16);
    const uint32_t length = Read32(datagram, at + 20);
    const std::size_t dataAt = at + kHeaderSize;
    at = dataAt + length;

    remoteWindow_ = window;
    // una confirms everything below it, so one later segment makes up for lost acks.
    AcceptUna(una);
    UpdateSendUna();
    switch (command) {
      case kCmdAck:
        // The peer echoes the timestamp of the transmission it answers, so the sample holds for
        // resent segments as well. One that lies ahead of now_ is ignored.
        if (Diff(now_, timestamp) >= 0) SampleRtt(Diff(now_, timestamp));
        AcceptAck(serial);
        UpdateSendUna();
        if (!haveAck || Diff(serial, highestAck) > 0) highestAck = serial;
        haveAck = true;
        break;
      case kCmdPush:
        // With receiveNext_ 10 and a window of 128, serials 10 to 137 are acked and stored. Serial
        // 9 is acked but not stored, since its earlier ack may have been lost. Serial 138 gets no
        // ack, so the peer has to send it again.
        if (Diff(serial, receiveNext_ + receiveWindow_) < 0) {
          if (acks_.empty()) acksSince_ = now_;
          acks_.push_back({serial, timestamp});
          // A gap, or a segment sent again, is news the sender should have at once: what it
          // resends, and how soon, hangs on these acks.
          if (serial != receiveNext_) acksAtOnce_ = true;
          if (Diff(serial, receiveNext_) >= 0) {
            Segment segment;
            segment.fragment = fragment;
            segment.serial = serial;
            segment.data = TakeBuffer();
            segment.data.assign(datagram.begin() + static_cast<std::ptrdiff_t>(dataAt),
                                datagram.begin() + static_cast<std::ptrdiff_t>(at));
            AcceptPush(std::move(segment));
          }
        }
        break;
      case kCmdWindowAsk:
        tellWindow_ = true;
        break;
      default:  // a window tell carries nothing beyond the header's window
        break;
    }
  }
  // Done once per datagram with its highest serial, so a datagram full of acks counts as one skip
  // for each older open segment.
  if (haveAck) CountSkippedAcks(highestAck);
  // Growth counts the segments that una passed, not the acks: acks above a gap add nothing until
  // the gap closes.
  if (Diff(sendUna_, unaBefore) > 0) GrowCongestionWindow(sendUna_ - unaBefore);
  return true;
}

void Kcp::AcceptUna(uint32_t una) {
  while (!sendBuffer_.empty() && Diff(una, sendBuffer_.front().serial) > 0) {
    if (sendBuffer_.front().acked) --ackedInBuffer_;
    Recycle(std::move(sendBuffer_.front().data));
    sendBuffer_.pop_front();
  }
  DropAckedFront();
}

// The buffers need no recycling here, as AcceptAck gave them back when it marked the segments.
// Keeping the front unacked is what lets UpdateSendUna read the oldest open serial from it.
void Kcp::DropAckedFront() {
  while (!sendBuffer_.empty() && sendBuffer_.front().acked) {
    --ackedInBuffer_;
    sendBuffer_.pop_front();
  }
}

void Kcp::AcceptAck(uint32_t serial) {
  if (Diff(serial, sendUna_) < 0 || Diff(serial, sendNext_) >= 0) return;
  // Serials in the buffer rise one by one from its front, with gaps where acks came early:
  // a whole window of acks must not cost a scan each. Acked segments are only marked, so that
  // nothing in the middle has to move.
  auto it = std::lower_bound(
      sendBuffer_.begin(), sendBuffer_.end(), serial,
      [](const Segment& segment, uint32_t wanted) { return Diff(segment.serial, wanted) < 0; });
  if (it == sendBuffer_.end() || it->serial != serial || it->acked) return;
  it->acked = true;
  Recycle(std::move(it->data));
  ++ackedInBuffer_;
  DropAckedFront();
}

// Counts, for each open segment, the datagrams that acked something newer. With 4 and 5 open, an
// ack for 6 adds one to both; at fastResend_ skips the next Flush may resend them without waiting
// for the time-out.
void Kcp::CountSkippedAcks(uint32_t highestAcked) {
  if (Diff(highestAcked, sendUna_) < 0 || Diff(highestAcked, sendNext_) >= 0) return;
  for (Segment& segment : sendBuffer_) {
    if (Diff(segment.serial, highestAcked) >= 0) break;
    if (segment.acked) continue;
    ++segment.skippedAcks;
    if (fastResend_ > 0 && segment.skippedAcks >= fastResend_ &&
        segment.transmissions <= fastResendLimit_)
      fastResendDue_ = true;
  }
}

void Kcp::SampleRtt(int32_t rtt) {
  // An echoed timestamp is the peer's word; a round trip past the largest time-out is noise.
  rtt = std::clamp<int32_t>(rtt, 0, static_cast<int32_t>(kMaxRto));
  // A first sample of 100 gives variance 50 and rto_ 100 + 200 = 300. A second of 60 gives
  // variance (150 + 40) / 4 = 47, average (700 + 60) / 8 = 95 and rto_ 95 + 188 = 283, as long as
  // interval_ is no larger than 188.
  if (!haveRtt_) {
    smoothedRtt_ = rtt;
    rttVariance_ = rtt / 2;
    haveRtt_ = true;
  } else {
    // The deviation is taken from the old average, so it has to be computed before smoothedRtt_
    // changes.
    const int32_t delta = std::abs(rtt - smoothedRtt_);
    rttVariance_ = (3 * rttVariance_ + delta) / 4;
    smoothedRtt_ = std::max((7 * smoothedRtt_ + rtt) / 8, 1);
  }
  const int64_t rto =
      int64_t{smoothedRtt_} + std::max<int64_t>(interval_, int64_t{4} * rttVariance_);
  rto_ = static_cast<uint32_t>(std::clamp<int64_t>(rto, minRto_, kMaxRto));
}

std::vector<uint8_t> Kcp::TakeBuffer() {
  if (spare_.empty()) return {};
  std::vector<uint8_t> buffer = std::move(spare_.back());
  spare_.pop_back();
  return buffer;
}

void Kcp::Recycle(std::vector<uint8_t>&& buffer) {
  if (buffer.capacity() == 0) return;
  if (spare_.size() >= kSpareBuffers) {
    std::vector<uint8_t>().swap(buffer);  // a burst's room is not kept
    return;
  }
  buffer.clear();
  spare_.push_back(std::move(buffer));
}

void Kcp::UpdateSendUna() {
  sendUna_ = sendBuffer_.empty() ? sendNext_ : sendBuffer_.front().serial;
}

void Kcp::AcceptPush(Segment segment) {
  const uint32_t serial = segment.serial;
  if (Diff(serial, receiveNext_ + receiveWindow_) >= 0 || Diff(serial, receiveNext_) < 0)
    return Recycle(std::move(segment.data));
  // Arrivals are mostly in order: search from the back.
  auto it = receiveBuffer_.end();
  while (it != receiveBuffer_.begin()) {
    auto previous = std::prev(it);
    if (previous->serial == serial) return Recycle(std::move(segment.data));  // a duplicate
    if (Diff(serial, previous->serial) > 0) break;
    it = previous;
  }
  receiveBuffer_.insert(it, std::move(segment));
  MoveReadyToReceiveQueue();
}

// receiveNext_ moves only when a segment enters the queue, so a reader that falls behind holds
// back both the una and the window told to the peer.
void Kcp::MoveReadyToReceiveQueue() {
  while (!receiveBuffer_.empty() && receiveBuffer_.front().serial == receiveNext_ &&
         receiveQueue_.size() < receiveWindow_) {
    receiveQueue_.push_back(std::move(receiveBuffer_.front()));
    receiveBuffer_.pop_front();
    ++receiveNext_;
  }
}

void Kcp::GrowCongestionWindow(uint32_t newlyAcked) {
  if (congestionWindow_ >= remoteWindow_) return;
  if (congestionWindow_ < slowStartThreshold_) {
    congestionWindow_ += newlyAcked;
  } else {
    // Additive increase: one more segment per window's worth of acks.
    ackedThisRound_ += newlyAcked;
    // From a window of 4, five newly acked segments make it 5 and carry 1 over to the next round.
    while (ackedThisRound_ >= congestionWindow_) {
      ackedThisRound_ -= congestionWindow_;
      ++congestionWindow_;
    }
  }
  congestionWindow_ = std::min(congestionWindow_, remoteWindow_);
}

uint32_t Kcp::SendWindowNow() const {
  uint32_t window = std::min(sendWindow_, remoteWindow_);
  // The congestion window counts as at least one, so it alone cannot stop sending; a remote window
  // of 0 can.
  if (useCongestionWindow_) window = std::min(window, std::max<uint32_t>(congestionWindow_, 1));
  return window;
}

// Only segments waiting for the reader count; those parked behind a gap in receiveBuffer_ do not.
uint16_t Kcp::FreeReceiveWindow() const {
  if (receiveQueue_.size() >= receiveWindow_) return 0;
  return static_cast<uint16_t>(receiveWindow_ - receiveQueue_.size());
}

void Kcp::Emit(std::vector<uint8_t>& datagram, std::size_t needed) {
  if (!datagram.empty() && datagram.size() + needed > mtu_) {
    output_(datagram);
    datagram.clear();
  }
}

void Kcp::Write(const Segment& segment, std::vector<uint8_t>& datagram) {
  Emit(datagram, kHeaderSize + segment.data.size());
  uint8_t header[kHeaderSize];
  Store32(header, conversation_);
  header[4] = segment.command;
  header[5] = segment.fragment;
  Store16(header + 6, segment.window);
  Store32(header + 8, segment.timestamp);
  Store32(header + 12, segment.serial);
  Store32(header + 16, segment.una);
  Store32(header + 20, static_cast<uint32_t>(segment.data.size()));
  datagram.insert(datagram.end(), header, header + kHeaderSize);
  datagram.insert(datagram.end(), segment.data.begin(), segment.data.end());
}

void Kcp::WriteControl(uint8_t command, uint32_t serial, uint32_t timestamp,
                       std::vector<uint8_t>& datagram) {
  Segment control;
  control.command = command;
  control.window = FreeReceiveWindow();
  control.timestamp = timestamp;
  control.serial = serial;
  control.una = receiveNext_;
  Write(control, datagram);
}

void Kcp::Update(uint32_t nowMs) {
  now_ = nowMs;
  if (!updated_) {
    updated_ = true;
    nextFlush_ = now_;
  }
  int32_t late = Diff(now_, nextFlush_);
  if (late >= 10000 || late < -10000) {  // the clock jumped
    nextFlush_ = now_;
    late = 0;
  }
  if (late < 0) return;
  // With an interval of 10 and a flush due at 100, a call at 103 sets the next to 110, keeping the
  // rhythm. A call at 125 would also give 110, already past, so it becomes 135 and missed flushes
  // are not made up.
  nextFlush_ += interval_;
  if (Diff(now_, nextFlush_) >= 0) nextFlush_ = now_ + interval_;
  Flush(now_, true);
}

// Answers with the next flush or resend time, whichever comes first, at most one interval ahead.
// It does not look at what is queued, so the flush it asks for may be an idle one.
uint32_t Kcp::Check(uint32_t nowMs) const {
  if (!updated_) return nowMs;
  uint32_t flushAt = nextFlush_;
  const int32_t late = Diff(nowMs, flushAt);
  if (late >= 10000 || late < -10000) flushAt = nowMs;
  if (Diff(nowMs, flushAt) >= 0) return nowMs;
  int32_t wait = std::min(Diff(flushAt, nowMs), static_cast<int32_t>(interval_));
  for (const Segment& segment : sendBuffer_) {
    if (segment.acked) continue;
    const int32_t due = Diff(segment.resendAt, nowMs);
    if (due <= 0) return nowMs;
    wait = std::min(wait, due);
  }
  return nowMs + static_cast<uint32_t>(wait);
}

// Acks may be held only while a delay is set, none of them is urgent, the oldest is younger than
// ackDelay_ and they would not fill a datagram by themselves.
bool Kcp::AcksWait(uint32_t nowMs) const {
  return ackDelay_ > 0 && !acks_.empty() && !acksAtOnce_ &&
         Diff(nowMs, acksSince_) < static_cast<int32_t>(ackDelay_) &&
         acks_.size() < mtu_ / kHeaderSize;
}

// Milliseconds until a Flush would have something to do: 0 for now, -1 for nothing in sight. It
// mirrors the tests in Flush, so a new reason to send there needs its counterpart here.
int32_t Kcp::FlushWait(uint32_t nowMs, bool acksMayWait) const {
  if (askWindow_ || tellWindow_ || fastResendDue_) return 0;
  int32_t wait = -1;
  const auto sooner = [&wait](int32_t at) { wait = wait < 0 ? at : std::min(wait, at); };
  if (!acks_.empty()) {
    if (!acksMayWait || !AcksWait(nowMs)) return 0;
    sooner(Diff(acksSince_ + ackDelay_, nowMs));
  }
  // A closed window starts or runs the probe's clock; an open one resets it.
  if (remoteWindow_ == 0) {
    if (probeWait_ == 0) return 0;
    sooner(std::max(Diff(nextProbe_, nowMs), 0));
  } else if (probeWait_ != 0) {
    return 0;
  }
  if (!sendQueue_.empty() && Diff(sendNext_, sendUna_ + SendWindowNow()) < 0) return 0;
  // No time-out falls before nextResendDue_: waking there is at worst early.
  if (InFlight() > 0) sooner(std::max(Diff(nextResendDue_, nowMs), 0));
  return wait;
}

// Assumes a Flush that does not hold acks back, so any waiting ack makes it due now.
uint32_t Kcp::FlushDue(uint32_t nowMs, uint32_t latest) const {
  const int32_t wait = FlushWait(nowMs, false);
  if (wait < 0) return latest;
  const uint32_t due = nowMs + static_cast<uint32_t>(wait);
  return Diff(due, latest) < 0 ? due : latest;
}

uint32_t Kcp::UpdateDue(uint32_t nowMs, uint32_t latest) const {
  if (!updated_) return nowMs;
  int32_t wait = FlushWait(nowMs, true);
  if (wait < 0) return latest;
  // Update flushes once the clock reaches nextFlush_, or at once when the clock jumped.
  const int32_t late = Diff(nowMs, nextFlush_);
  // A flush due at 110 and asked about at 103 lifts a wait of 0 to 7, because Update returns
  // without flushing before 110.
  if (late >= -10000 && late < 0) wait = std::max(wait, -late);
  const uint32_t due = nowMs + static_cast<uint32_t>(wait);
  return Diff(due, latest) < 0 ? due : latest;
}

void Kcp::WriteAcks() {
  for (const PendingAck& ack : acks_) WriteControl(kCmdAck, ack.serial, ack.timestamp, datagram_);
  acks_.clear();
  acksAtOnce_ = false;
}

void Kcp::Flush(uint32_t nowMs, bool acksMayWait) {
  now_ = nowMs;
  datagram_.clear();

  const bool acksWait = acksMayWait && AcksWait(now_);
  if (!acksWait) WriteAcks();

  if (remoteWindow_ == 0) {
    if (probeWait_ == 0) {
      probeWait_ = kProbeInitial;
      nextProbe_ = now_ + probeWait_;
    } else if (Diff(now_, nextProbe_) >= 0) {
      probeWait_ = std::min(probeWait_ + probeWait_ / 2, kProbeLimit);
      nextProbe_ = now_ + probeWait_;
      askWindow_ = true;
    }
  } else {
    probeWait_ = nextProbe_ = 0;
  }
  if (askWindow_) WriteControl(kCmdWindowAsk, 0, now_, datagram_);
  if (tellWindow_) WriteControl(kCmdWindowTell, 0, now_, datagram_);
  askWindow_ = tellWindow_ = false;

  const uint32_t window = SendWindowNow();
  std::size_t fresh = 0;
  // Serials are given here, not in Send, so only segments the window admits take up the range
  // between sendUna_ and sendNext_.
  while (!sendQueue_.empty() && Diff(sendNext_, sendUna_ + window) < 0) {
    Segment segment = std::move(sendQueue_.front());
    sendQueue_.pop_front();
    segment.command = kCmdPush;
    segment.serial = sendNext_++;
    sendBuffer_.push_back(std::move(segment));
    ++fresh;
  }
  // Flushes come far more often than resends fall due: look past the fresh segments only when
  // some resend may be due.
  const bool scanAll = fastResendDue_ || Diff(now_, nextResendDue_) >= 0;
  if (scanAll) {
    fastResendDue_ = false;
    // Starts from a far time and is pulled down by the loop, which sees every open segment on a
    // full scan. On a short scan the old value stays and can only move earlier.
    nextResendDue_ = now_ + kMaxRto;
  }

  const uint32_t resendAfter = fastResend_ > 0 ? fastResend_ : std::numeric_limits<uint32_t>::max();
  // Without no-delay the first time-out waits a little longer than the estimate.
  const uint32_t firstExtra = noDelay_ ? 0 : rto_ >> 3;
  bool fastResent = false, timedOut = false;
  const uint16_t freeWindow = FreeReceiveWindow();
  for (auto it = scanAll ? sendBuffer_.begin()
                         : sendBuffer_.end() - static_cast<std::ptrdiff_t>(fresh);
       it != sendBuffer_.end(); ++it) {
    Segment& segment = *it;
    if (segment.acked) continue;
    bool send = false;
    if (segment.transmissions == 0) {
      send = true;
      segment.rto = rto_;
      segment.resendAt = now_ + segment.rto + firstExtra;
    } else if (Diff(now_, segment.resendAt) >= 0) {
      send = timedOut = true;
      // Back off: no-delay grows the time-out by half instead of doubling it.
      const uint32_t step = noDelay_ ? segment.rto / 2 : std::max(segment.rto, rto_);
      // From 200 the time-outs run 300, 450 with no-delay and 400, 800 without, as long as rto_ is
      // not larger.
      segment.rto = std::min(segment.rto + step, kMaxRto);
      segment.resendAt = now_ + segment.rto;
    } else if (segment.skippedAcks >= resendAfter && segment.transmissions <= fastResendLimit_) {
      send = fastResent = true;
      segment.skippedAcks = 0;
      segment.resendAt = now_ + segment.rto;
    }
    if (Diff(segment.resendAt, nextResendDue_) < 0) nextResendDue_ = segment.resendAt;
    if (!send) continue;
    ++segment.transmissions;
    // Stamped anew at each transmission, so the peer's echo measures this one; window and una are
    // refreshed with it for the same reason, as a resend must not carry outdated ones.
    segment.timestamp = now_;
    segment.window = freeWindow;
    segment.una = receiveNext_;
    Write(segment, datagram_);
    if (segment.transmissions >= deadLink_) dead_ = true;
  }
  // Whatever else leaves takes the waiting acks along.
  if (acksWait && !datagram_.empty()) WriteAcks();
  if (!datagram_.empty()) {
    output_(datagram_);
    datagram_.clear();
  }

  if (fastResent) {
    // Loss seen through acks halves the window: 20 segments in flight and a resendAfter of 2 give
    // a threshold of 10 and a window of 12.
    slowStartThreshold_ = std::max((sendNext_ - sendUna_) / 2, kMinSlowStartThreshold);
    congestionWindow_ = slowStartThreshold_ + std::min(resendAfter, window);
    ackedThisRound_ = 0;
  }
  if (timedOut) {
    // A time-out comes second and so overrides a fast resend of the same flush: from a window of
    // 32 the threshold becomes 16 and sending starts over with one segment.
    slowStartThreshold_ = std::max(window / 2, kMinSlowStartThreshold);
    congestionWindow_ = 1;
    ackedThisRound_ = 0;
  }
}

}  // namespace engine::net
