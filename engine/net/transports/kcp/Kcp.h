#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace engine::net {

// The KCP protocol (an ARQ over datagrams) in message mode: every Send is one message on the other
// side, whole and in order. No sockets: segments leave through the output callback and arrive
// through Input. Not thread-safe; one owner drives it with Update.
//
// Segment layout, every field little-endian, 24 header bytes then `length` bytes of data; a
// datagram carries one or more segments back to back, never more than the MTU in all:
//   offset  0  u32  conversation id
//   offset  4  u8   command: 81 push (data), 82 ack, 83 window probe (ask), 84 window tell
//   offset  5  u8   fragment: fragments of the message still to come after this one (0 = last)
//   offset  6  u16  window: free slots in the sender's receive queue
//   offset  8  u32  timestamp, ms (an ack echoes the timestamp of the segment it acknowledges)
//   offset 12  u32  serial number (an ack carries the serial number it acknowledges)
//   offset 16  u32  una: every serial number below it has been received
//   offset 20  u32  length of the data
class Kcp {
 public:
  using Output = std::function<void(std::span<const uint8_t> datagram)>;

  static constexpr std::size_t kHeaderSize = 24;
  static constexpr uint8_t kCmdPush = 81;
  static constexpr uint8_t kCmdAck = 82;
  static constexpr uint8_t kCmdWindowAsk = 83;
  static constexpr uint8_t kCmdWindowTell = 84;
  // The fragment field is one byte and counts the fragments still to come.
  static constexpr uint32_t kMaxFragments = 255;

  Kcp(uint32_t conversation, Output output);

  // noDelay lowers the minimum retransmission time-out and slows its back-off; fastResend is the
  // count of acks that skipped a segment after which it is sent again (0: off).
  void SetNoDelay(bool noDelay, uint32_t intervalMs, uint32_t fastResend, bool congestionWindow);
  void SetWindowSize(uint32_t sendWindow, uint32_t receiveWindow);
  // False when the MTU leaves no room for data.
  bool SetMtu(uint32_t mtu);
  // Transmissions of one segment after which the link counts as dead.
  void SetDeadLink(uint32_t transmissions) { deadLink_ = transmissions; }
  // Acks may wait up to `ms` after the first of them arrived for a Flush, or for other segments
  // that Update sends, to leave with: an owner that flushes every frame then acks in its frame's
  // datagram rather than in one of their own. Update sends them alone once the time is up, a
  // datagram's worth wait, or one of them tells of a gap or a duplicate. 0, the default: Update
  // sends them at its next flush.
  void SetAckDelay(uint32_t ms) { ackDelay_ = ms; }

  // Queues one message; false when it would take more fragments than the peer can reassemble.
  bool Send(std::span<const uint8_t> message);
  // Size of the next whole message waiting, or -1.
  int PeekSize() const;
  // Moves the next whole message into `message`; false when none is complete.
  bool Receive(std::vector<uint8_t>& message);
  // Takes one received datagram. False (and nothing applied) when it is malformed or belongs to
  // another conversation. Round trips are measured to the time of the last Update or Flush, or
  // to `nowMs` where given: an owner that updates only when there is work must give it.
  bool Input(std::span<const uint8_t> datagram);
  bool Input(std::span<const uint8_t> datagram, uint32_t nowMs);

  // Call every interval, or at the time Check gives; flushes when an interval has passed.
  void Update(uint32_t nowMs);
  // When Update next has something to do.
  uint32_t Check(uint32_t nowMs) const;
  // For an owner that skips the calls that would find nothing to do: the time from which Flush
  // has something to send or to reckon (acks, window segments, new data the window lets out, a
  // resend, a closed window's probe), or from which Update has, which flushes at most once an
  // interval; `latest` when that is sooner or nothing waits. Input, Send and Receive may bring
  // either closer; calling earlier than named is harmless.
  uint32_t FlushDue(uint32_t nowMs, uint32_t latest) const;
  uint32_t UpdateDue(uint32_t nowMs, uint32_t latest) const;
  // Sends acks, window segments, new data and due retransmissions now. `acksMayWait`: acks that
  // may still wait (SetAckDelay) leave only if some other segment does.
  void Flush(uint32_t nowMs, bool acksMayWait = false);

  // The largest message Send accepts.
  std::size_t MaxMessageSize() const { return MaxMessageSize(mtu_, receiveWindow_); }
  static std::size_t MaxMessageSize(uint32_t mtu, uint32_t receiveWindow);
  std::size_t Mss() const { return mss_; }
  uint32_t Rto() const { return rto_; }
  // Messages' segments not yet acknowledged, queued or in flight.
  std::size_t WaitingToSend() const { return sendQueue_.size() + InFlight(); }
  std::size_t InFlight() const { return sendBuffer_.size() - ackedInBuffer_; }
  uint32_t RemoteWindow() const { return remoteWindow_; }
  // Segments received and not yet read, in order or not: at most twice the receive window.
  std::size_t Received() const { return receiveBuffer_.size() + receiveQueue_.size(); }
  bool Dead() const { return dead_; }

 private:
  struct Segment {
    uint8_t command = 0;
    uint8_t fragment = 0;
    uint16_t window = 0;
    uint32_t timestamp = 0;
    uint32_t serial = 0;
    uint32_t una = 0;
    uint32_t resendAt = 0;
    uint32_t rto = 0;
    uint32_t skippedAcks = 0;
    uint32_t transmissions = 0;
    bool acked = false;  // acknowledged out of order, waiting for those before it
    std::vector<uint8_t> data;
  };
  struct PendingAck {
    uint32_t serial;
    uint32_t timestamp;
  };

  // A segment's bytes come from, and go back to, a few buffers kept for reuse: a steady stream
  // of messages allocates nothing for them.
  std::vector<uint8_t> TakeBuffer();
  void Recycle(std::vector<uint8_t>&& buffer);
  void AcceptUna(uint32_t una);
  void DropAckedFront();
  void AcceptAck(uint32_t serial);
  void CountSkippedAcks(uint32_t highestAcked);
  void SampleRtt(int32_t rtt);
  void UpdateSendUna();
  void AcceptPush(Segment segment);
  void MoveReadyToReceiveQueue();
  void GrowCongestionWindow(uint32_t newlyAcked);
  uint16_t FreeReceiveWindow() const;
  uint32_t SendWindowNow() const;
  // Milliseconds from `nowMs` until Flush has work, or -1 when none waits. `acksMayWait`: for
  // Update's flush, which leaves acks waiting while AcksWait.
  int32_t FlushWait(uint32_t nowMs, bool acksMayWait) const;
  bool AcksWait(uint32_t nowMs) const;
  void WriteAcks();
  void Write(const Segment& segment, std::vector<uint8_t>& datagram);
  void WriteControl(uint8_t command, uint32_t serial, uint32_t timestamp,
                    std::vector<uint8_t>& datagram);
  void Emit(std::vector<uint8_t>& datagram, std::size_t needed);

  uint32_t conversation_;
  Output output_;
  uint32_t mtu_ = 1400;
  uint32_t mss_ = 1400 - kHeaderSize;

  uint32_t sendUna_ = 0;      // oldest serial not yet acknowledged
  uint32_t sendNext_ = 0;     // serial of the next new segment
  uint32_t receiveNext_ = 0;  // serial the receive queue waits for

  uint32_t sendWindow_ = 32;
  uint32_t receiveWindow_ = 128;
  uint32_t remoteWindow_ = 128;
  uint32_t congestionWindow_ = 1;
  uint32_t slowStartThreshold_ = 2;
  uint32_t ackedThisRound_ = 0;  // congestion avoidance: acks counted towards the next increase
  bool useCongestionWindow_ = true;

  bool haveRtt_ = false;
  int32_t smoothedRtt_ = 0;
  int32_t rttVariance_ = 0;
  uint32_t rto_ = 200;
  uint32_t minRto_ = 100;
  bool noDelay_ = false;
  uint32_t fastResend_ = 0;
  // A segment is fast-resent at most this often; beyond it only its time-out resends it.
  uint32_t fastResendLimit_ = 5;

  uint32_t nextResendDue_ = 0;  // no segment's time-out falls before it
  bool fastResendDue_ = false;
  uint32_t interval_ = 100;
  uint32_t now_ = 0;
  uint32_t nextFlush_ = 0;
  bool updated_ = false;

  // Window probing while the peer's receive queue is full.
  uint32_t probeWait_ = 0;
  uint32_t nextProbe_ = 0;
  bool askWindow_ = false;
  bool tellWindow_ = false;

  uint32_t deadLink_ = 20;
  bool dead_ = false;

  std::deque<Segment> sendQueue_;   // waiting for the send window
  std::deque<Segment> sendBuffer_;  // sent, not yet acknowledged, by serial
  std::size_t ackedInBuffer_ = 0;
  std::deque<Segment> receiveBuffer_;  // arrived out of order, by serial
  std::deque<Segment> receiveQueue_;   // in order, for Receive
  std::vector<PendingAck> acks_;
  uint32_t acksSince_ = 0;  // when the first of acks_ arrived
  bool acksAtOnce_ = false;  // acks_ tell of a gap or a resend: they may not wait
  uint32_t ackDelay_ = 0;
  std::vector<uint8_t> datagram_;  // reused by Flush
  static constexpr std::size_t kSpareBuffers = 16;
  std::vector<std::vector<uint8_t>> spare_;
};

}  // namespace engine::net
