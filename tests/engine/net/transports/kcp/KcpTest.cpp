#include "engine/net/transports/kcp/Kcp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"

using engine::net::Kcp;

namespace {

constexpr uint32_t kConversation = 7;

struct Conditions {
  float loss = 0;
  float duplicate = 0;
  uint32_t jitterMs = 0;  // extra random delay, which reorders
};

struct Tuning {
  bool noDelay = true;
  uint32_t intervalMs = 10;
  uint32_t fastResend = 2;
  bool congestionWindow = false;
  uint32_t sendWindow = 64;
  uint32_t receiveWindow = 128;
  uint32_t mtu = 400;
  uint32_t ackDelayMs = 0;
};

// Two KCP ends on a simulated network, driven by a fake millisecond clock.
class Link {
 public:
  static constexpr uint32_t kDelayMs = 5;

  explicit Link(Conditions conditions = {}, Tuning tuning = {}, uint64_t seed = 1)
      : conditions_(conditions), random_(seed) {
    for (int side = 0; side < 2; ++side) {
      end_[side] = std::make_unique<Kcp>(
          kConversation, [this, side](std::span<const uint8_t> d) { Transmit(side, d); });
      end_[side]->SetNoDelay(tuning.noDelay, tuning.intervalMs, tuning.fastResend,
                             tuning.congestionWindow);
      end_[side]->SetWindowSize(tuning.sendWindow, tuning.receiveWindow);
      end_[side]->SetMtu(tuning.mtu);
      end_[side]->SetAckDelay(tuning.ackDelayMs);
      end_[side]->Update(now);
    }
  }

  Kcp& a() { return *end_[0]; }
  Kcp& b() { return *end_[1]; }

  // Advances the clock by a millisecond: delivers what is due, then updates both ends.
  void Step() {
    ++now;
    std::stable_sort(wire_.begin(), wire_.end(),
                     [](const InFlight& x, const InFlight& y) { return x.at < y.at; });
    while (!wire_.empty() && wire_.front().at <= now) {
      InFlight datagram = std::move(wire_.front());
      wire_.erase(wire_.begin());
      EXPECT_TRUE(end_[datagram.to]->Input(datagram.bytes));
    }
    for (int side = 0; side < 2; ++side) {
      if (scheduleByCheck && static_cast<int32_t>(now - nextUpdate_[side]) < 0) continue;
      end_[side]->Update(now);
      nextUpdate_[side] = end_[side]->Check(now);
      ++updates;
    }
    if (onStep) onStep();
  }
  // `done` may take what it looks for: it is asked once per step, and never again once true.
  bool RunUntil(const std::function<bool()>& done, uint32_t maxMs = 120000) {
    for (uint32_t i = 0; i < maxMs; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // Sees every datagram as it is sent; true drops it.
  std::function<bool(int from, std::span<const uint8_t> datagram)> filter;
  std::function<void()> onStep;
  uint32_t now = 1000;
  // Updates an end only at the time its Check named, instead of every millisecond.
  bool scheduleByCheck = false;
  int updates = 0;

 private:
  struct InFlight {
    uint32_t at;
    int to;
    std::vector<uint8_t> bytes;
  };

  void Transmit(int from, std::span<const uint8_t> datagram) {
    if (filter && filter(from, datagram)) return;
    if (random_.Value() < conditions_.loss) return;
    const int copies = random_.Value() < conditions_.duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      const uint32_t jitter =
          conditions_.jitterMs ? static_cast<uint32_t>(random_.Range(0, conditions_.jitterMs)) : 0;
      wire_.push_back({now + kDelayMs + jitter, 1 - from, {datagram.begin(), datagram.end()}});
    }
  }

  Conditions conditions_;
  engine::Random random_;
  std::unique_ptr<Kcp> end_[2];
  uint32_t nextUpdate_[2] = {};
  std::vector<InFlight> wire_;
};

std::vector<uint8_t> Message(int index, std::size_t size) {
  std::vector<uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(index * 31 + i);
  return bytes;
}

std::vector<std::vector<uint8_t>> ReceiveAll(Kcp& kcp) {
  std::vector<std::vector<uint8_t>> messages;
  std::vector<uint8_t> message;
  while (kcp.Receive(message)) messages.push_back(message);
  return messages;
}

uint32_t Read32(std::span<const uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

struct SegmentView {
  uint8_t command, fragment;
  uint32_t serial, length;
};
std::vector<SegmentView> Segments(std::span<const uint8_t> datagram) {
  std::vector<SegmentView> segments;
  for (std::size_t at = 0; at + Kcp::kHeaderSize <= datagram.size();) {
    SegmentView s{datagram[at + 4], datagram[at + 5], Read32(datagram, at + 12),
                  Read32(datagram, at + 20)};
    segments.push_back(s);
    at += Kcp::kHeaderSize + s.length;
  }
  return segments;
}

}  // namespace

TEST(Kcp, WritesSegmentsInTheDocumentedLittleEndianLayout) {
  std::vector<std::vector<uint8_t>> sent[2];
  Kcp a(0x11223344, [&](std::span<const uint8_t> d) { sent[0].emplace_back(d.begin(), d.end()); });
  Kcp b(0x11223344, [&](std::span<const uint8_t> d) { sent[1].emplace_back(d.begin(), d.end()); });
  a.Update(0x01020304);
  b.Update(0x01020304);
  const uint8_t hi[] = {'h', 'i'};
  ASSERT_TRUE(a.Send(hi));
  a.Flush(0x01020304);
  ASSERT_EQ(sent[0].size(), 1u);
  const std::vector<uint8_t> push = {0x44, 0x33, 0x22, 0x11,  // conversation
                                     81,   0,                 // push, last fragment
                                     128,  0,                 // window: the default 128 free
                                     0x04, 0x03, 0x02, 0x01,  // timestamp
                                     0,    0,    0,    0,     // serial
                                     0,    0,    0,    0,     // una
                                     2,    0,    0,    0,     // length
                                     'h',  'i'};
  EXPECT_EQ(sent[0][0], push);

  ASSERT_TRUE(b.Input(sent[0][0]));
  b.Flush(0x01020310);
  ASSERT_EQ(sent[1].size(), 1u);
  const std::vector<uint8_t> ack = {0x44, 0x33, 0x22, 0x11, 82, 0, 127, 0,  // one slot now taken
                                    0x04, 0x03, 0x02, 0x01,  // the push's timestamp, echoed
                                    0,    0,    0,    0,     // the serial acknowledged
                                    1,    0,    0,    0,     // una: everything below 1 arrived
                                    0,    0,    0,    0};
  EXPECT_EQ(sent[1][0], ack);
  std::vector<uint8_t> message;
  ASSERT_TRUE(b.Receive(message));
  EXPECT_EQ(message, std::vector<uint8_t>(hi, hi + 2));
}

struct DeliveryCase {
  const char* name;
  Conditions conditions;
  Tuning tuning;
};

TEST(Kcp, EveryMessageArrivesOnceAndInOrderWhateverTheLinkDoes) {
  const DeliveryCase cases[] = {
      {"clean", {}, {}},
      {"lossy", {.loss = 0.15f}, {}},
      {"reordering", {.jitterMs = 40}, {}},
      {"duplicating", {.duplicate = 0.3f}, {}},
      {"all at once", {.loss = 0.1f, .duplicate = 0.1f, .jitterMs = 30}, {}},
      {"congestion window, lossy", {.loss = 0.1f}, {.congestionWindow = true}},
      {"no fast resend, normal mode",
       {.loss = 0.1f, .jitterMs = 10},
       {.noDelay = false, .fastResend = 0}},
      {"acks waiting, lossy", {.loss = 0.1f, .jitterMs = 10}, {.ackDelayMs = 35}},
  };
  constexpr int kMessages = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Link link(c.conditions, c.tuning, 42);
    const std::size_t mss = link.a().Mss();
    engine::Random sizes(7);
    std::vector<std::vector<uint8_t>> expected;
    for (int i = 0; i < kMessages; ++i) {
      // Mostly small, some over several segments, some empty.
      const auto size = static_cast<std::size_t>(sizes.Range(0, static_cast<int32_t>(3 * mss)));
      expected.push_back(Message(i, i % 10 == 0 ? 0 : size));
      ASSERT_TRUE(link.a().Send(expected.back()));
      ASSERT_TRUE(link.b().Send(expected.back()));
    }
    std::vector<std::vector<uint8_t>> got[2];
    link.onStep = [&] {
      for (auto& m : ReceiveAll(link.a())) got[0].push_back(m);
      for (auto& m : ReceiveAll(link.b())) got[1].push_back(m);
    };
    EXPECT_TRUE(link.RunUntil([&] {
      return got[0].size() >= kMessages && got[1].size() >= kMessages &&
             link.a().WaitingToSend() == 0 && link.b().WaitingToSend() == 0;
    }));
    link.RunUntil([] { return false; }, 500);  // late duplicates must not surface again
    EXPECT_EQ(got[1], expected);
    EXPECT_EQ(got[0], expected);
    EXPECT_FALSE(link.a().Dead());
    EXPECT_FALSE(link.b().Dead());
  }
}

// An end whose acks may wait for its owner's flush: what leaves when, after pushes arrived.
TEST(Kcp, WaitingAcksLeaveWithTheNextFlushOrWithDataOrOnceDue) {
  constexpr uint32_t kDelay = 30, kStart = 1000, kMtu = 400;
  constexpr std::size_t kAcksInADatagram = kMtu / Kcp::kHeaderSize;
  enum class Arrival { One, ADatagramsWorth, AfterAGap };
  struct Case {
    const char* name;
    Arrival arrival;  // at kStart + 1
    std::function<void(Kcp&)> act;
    std::vector<std::vector<uint8_t>> commands;  // of each datagram that left, in order
  };
  const std::vector<uint8_t> ack = {Kcp::kCmdAck};
  const Case cases[] = {
      {"the owner's flush", Arrival::One, [](Kcp& k) { k.Flush(kStart + 2); }, {ack}},
      {"the owner's flush that lets them wait",
       Arrival::One,
       [](Kcp& k) { k.Flush(kStart + 2, true); },
       {}},
      {"an update before the delay is up", Arrival::One, [](Kcp& k) { k.Update(kStart + 11); }, {}},
      {"updates until it is up",
       Arrival::One,
       [](Kcp& k) {
         for (uint32_t t = kStart + 11; t <= kStart + 1 + kDelay; t += 10) k.Update(t);
       },
       {ack}},
      {"data sent meanwhile",
       Arrival::One,
       [](Kcp& k) {
         k.Send(Message(1, 8));
         k.Update(kStart + 11);
       },
       {{Kcp::kCmdPush, Kcp::kCmdAck}}},
      {"a datagram's worth of acks",
       Arrival::ADatagramsWorth,
       [](Kcp& k) { k.Update(kStart + 11); },
       {std::vector<uint8_t>(kAcksInADatagram, Kcp::kCmdAck)}},
      {"a push after a gap", Arrival::AfterAGap, [](Kcp& k) { k.Update(kStart + 11); }, {ack}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<uint8_t>> sent[2];
    Kcp a(kConversation,
          [&](std::span<const uint8_t> d) { sent[0].emplace_back(d.begin(), d.end()); });
    Kcp b(kConversation,
          [&](std::span<const uint8_t> d) { sent[1].emplace_back(d.begin(), d.end()); });
    for (Kcp* k : {&a, &b}) {
      k->SetNoDelay(true, 10, 2, false);
      k->SetMtu(kMtu);
      k->Update(kStart);
    }
    b.SetAckDelay(kDelay);
    // One datagram a push: the gap is the first of two, lost.
    const int pushes = c.arrival == Arrival::ADatagramsWorth ? static_cast<int>(kAcksInADatagram)
                       : c.arrival == Arrival::AfterAGap     ? 2
                                                             : 1;
    for (int i = 0; i < pushes; ++i) {
      ASSERT_TRUE(a.Send(Message(i, 4)));
      a.Flush(kStart);
    }
    for (std::size_t i = c.arrival == Arrival::AfterAGap ? 1 : 0; i < sent[0].size(); ++i)
      ASSERT_TRUE(b.Input(sent[0][i], kStart + 1));
    // Only an update waits for them: the owner's flush is due at once.
    EXPECT_EQ(b.FlushDue(kStart + 1, kStart + 5000), kStart + 1);
    EXPECT_EQ(b.UpdateDue(kStart + 1, kStart + 5000),
              c.arrival == Arrival::One ? kStart + 1 + kDelay : kStart + 10);
    c.act(b);
    std::vector<std::vector<uint8_t>> commands;
    for (const auto& d : sent[1]) {
      commands.emplace_back();
      for (const SegmentView& s : Segments(d)) commands.back().push_back(s.command);
    }
    EXPECT_EQ(commands, c.commands);
  }
}

TEST(Kcp, LargeMessagesTravelInMssFragmentsAndComeBackWhole) {
  Link link({}, {.receiveWindow = 16, .mtu = 200});
  const std::size_t mss = link.a().Mss();
  EXPECT_EQ(mss, 200u - Kcp::kHeaderSize);
  EXPECT_EQ(link.a().MaxMessageSize(), 16 * mss);

  std::vector<SegmentView> pushes;
  link.filter = [&](int from, std::span<const uint8_t> datagram) {
    EXPECT_LE(datagram.size(), 200u);
    for (auto& s : Segments(datagram))
      if (from == 0 && s.command == Kcp::kCmdPush) pushes.push_back(s);
    return false;
  };
  const auto large = Message(1, 10 * mss + 7);
  ASSERT_TRUE(link.a().Send(large));
  std::vector<uint8_t> got;
  ASSERT_TRUE(link.RunUntil([&] { return link.b().Receive(got); }));
  EXPECT_EQ(got, large);
  ASSERT_EQ(pushes.size(), 11u);
  for (std::size_t i = 0; i < pushes.size(); ++i) {
    EXPECT_EQ(pushes[i].fragment, 10 - i);
    EXPECT_EQ(pushes[i].length, i < 10 ? mss : 7u);
  }

  // The receiver could never hold more fragments than its window at once.
  EXPECT_TRUE(link.a().Send(Message(2, link.a().MaxMessageSize())));
  EXPECT_FALSE(link.a().Send(Message(3, link.a().MaxMessageSize() + 1)));
}

TEST(Kcp, FastResendRepairsALossBeforeTheRetransmissionTimeout) {
  struct Case {
    uint32_t fastResend;
    bool beforeTimeout;
  };
  for (auto [fastResend, beforeTimeout] : {Case{2, true}, Case{0, false}}) {
    SCOPED_TRACE(fastResend);
    Link link({}, {.noDelay = false, .fastResend = fastResend});
    // Messages keep flowing, one every interval, so acks of later segments come back.
    int sent = 0;
    link.onStep = [&] {
      if (link.now % 10 == 0) link.a().Send(Message(sent++, 8));
      ReceiveAll(link.b());
    };
    link.RunUntil([] { return false; }, 2000);  // settles the RTT estimate

    const uint32_t target = static_cast<uint32_t>(sent);  // the next segment's serial
    std::vector<uint32_t> transmittedAt;
    link.filter = [&](int from, std::span<const uint8_t> datagram) {
      bool carries = false;
      for (auto& s : Segments(datagram))
        carries |= from == 0 && s.command == Kcp::kCmdPush && s.serial == target;
      if (!carries) return false;
      transmittedAt.push_back(link.now);
      return transmittedAt.size() == 1;  // loses the first transmission only
    };
    ASSERT_TRUE(link.RunUntil([&] { return transmittedAt.size() >= 2; }, 5000));
    const uint32_t waited = transmittedAt[1] - transmittedAt[0];
    EXPECT_EQ(waited < link.a().Rto(), beforeTimeout) << "waited " << waited;
  }
}

TEST(Kcp, WindowsBoundWhatIsInFlightAndAFullReceiverStallsTheSender) {
  Link link({}, {.sendWindow = 8, .receiveWindow = 16});
  constexpr int kMessages = 100;
  for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(link.a().Send(Message(i, 20)));
  std::size_t mostInFlight = 0;
  uint32_t highestSerial = 0;
  link.filter = [&](int from, std::span<const uint8_t> datagram) {
    for (auto& s : Segments(datagram))
      if (from == 0 && s.command == Kcp::kCmdPush)
        highestSerial = std::max(highestSerial, s.serial);
    return false;
  };
  link.onStep = [&] { mostInFlight = std::max(mostInFlight, link.a().InFlight()); };

  link.RunUntil([] { return false; }, 3000);  // b does not read
  EXPECT_LE(mostInFlight, 8u);
  EXPECT_EQ(link.a().RemoteWindow(), 0u);
  // Past b's in-order queue and its window of slots beyond it, a sends nothing.
  EXPECT_LT(highestSerial, 32u);

  std::vector<std::vector<uint8_t>> got;
  link.onStep = [&] {
    mostInFlight = std::max(mostInFlight, link.a().InFlight());
    for (auto& m : ReceiveAll(link.b())) got.push_back(m);
  };
  // Reading tells a at once; it need not wait seconds for its next window probe.
  EXPECT_TRUE(link.RunUntil([&] { return got.size() == kMessages; }, 2000));
  EXPECT_LE(mostInFlight, 8u);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), Message(kMessages - 1, 20));
}

TEST(Kcp, ProbesAClosedWindowWhenTheNewsOfItsReopeningIsLost) {
  // Windows of the same size: everything sent is acknowledged, nothing waits for a resend that
  // would reveal the open window by chance.
  Link link({}, {.sendWindow = 4, .receiveWindow = 4});
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(link.a().Send(Message(i, 10)));
  link.RunUntil([] { return false; }, 500);
  ASSERT_EQ(link.a().RemoteWindow(), 0u);
  ASSERT_EQ(link.a().InFlight(), 0u);

  // b reads, but what it says about it is lost.
  bool deaf = true;
  int probes = 0;
  link.filter = [&](int from, std::span<const uint8_t> datagram) {
    for (auto& s : Segments(datagram)) probes += from == 0 && s.command == Kcp::kCmdWindowAsk;
    return from == 1 && deaf;
  };
  std::vector<std::vector<uint8_t>> got = ReceiveAll(link.b());
  link.RunUntil([] { return false; }, 200);
  deaf = false;
  link.onStep = [&] {
    for (auto& m : ReceiveAll(link.b())) got.push_back(m);
  };
  EXPECT_TRUE(link.RunUntil([&] { return got.size() == 12; }, 60000));
  EXPECT_GE(probes, 1);
}

TEST(Kcp, UpdatingOnlyWhenCheckSaysSoLosesNothing) {
  Link link({.loss = 0.2f, .jitterMs = 10}, {}, 9);
  link.scheduleByCheck = true;
  std::vector<std::vector<uint8_t>> got;
  link.onStep = [&] {
    for (auto& m : ReceiveAll(link.b())) got.push_back(m);
  };
  constexpr int kMessages = 50;
  for (int i = 0; i < kMessages; ++i) ASSERT_TRUE(link.a().Send(Message(i, 900)));
  const uint32_t start = link.now;
  // A fraction of a second when every update comes on time; a Check that names a time past a
  // due resend or flush drags this out to seconds.
  EXPECT_TRUE(link.RunUntil([&] { return got.size() == kMessages; }, 2000));
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kMessages));
  EXPECT_EQ(got.back(), Message(kMessages - 1, 900));
  // Both ends together, far fewer updates than milliseconds went by.
  EXPECT_LT(link.updates, static_cast<int>(link.now - start) / 2);
}

TEST(Kcp, ALinkThatLosesEverythingIsDeclaredDead) {
  Link link;
  link.a().SetDeadLink(8);
  link.filter = [](int, std::span<const uint8_t>) { return true; };
  ASSERT_TRUE(link.a().Send(Message(0, 10)));
  EXPECT_TRUE(link.RunUntil([&] { return link.a().Dead(); }, 600000));
  EXPECT_FALSE(link.b().Dead());  // it has sent nothing that went unanswered
}

// A peer that never sends the segment everything waits for can fill the receive window, and no
// more, whatever serials it makes up.
TEST(Kcp, OutOfOrderSegmentsNeverHoldMoreThanTheWindow) {
  Kcp receiver(kConversation, [](std::span<const uint8_t>) {});
  receiver.SetWindowSize(32, 128);
  receiver.SetMtu(1200);
  receiver.Update(0);
  std::vector<uint8_t> push(24 + receiver.Mss(), 7);
  push[0] = kConversation, push[1] = push[2] = push[3] = 0;
  push[4] = Kcp::kCmdPush;
  push[5] = 200;  // always more fragments to come
  push[20] = static_cast<uint8_t>(receiver.Mss()),
  push[21] = static_cast<uint8_t>(receiver.Mss() >> 8);
  push[22] = push[23] = 0;
  for (uint32_t serial = 1; serial < 20'000; ++serial) {
    for (int i = 0; i < 4; ++i) push[12 + i] = static_cast<uint8_t>(serial >> (8 * i));
    receiver.Input(push);
    if (serial % 100 == 0) receiver.Update(serial);
  }
  EXPECT_LE(receiver.Received(), 128u);
  // The one segment they all wait for arrives: in order now, still bounded by the window.
  for (uint32_t serial = 0; serial < 20'000; ++serial) {
    for (int i = 0; i < 4; ++i) push[12 + i] = static_cast<uint8_t>(serial >> (8 * i));
    receiver.Input(push);
  }
  EXPECT_LE(receiver.Received(), 2 * 128u);
  EXPECT_EQ(receiver.PeekSize(), -1);
}

TEST(Kcp, MalformedOrForeignDatagramsAreRefusedAndChangeNothing) {
  std::vector<uint8_t> valid;
  {
    Kcp sender(kConversation,
               [&](std::span<const uint8_t> d) { valid.assign(d.begin(), d.end()); });
    sender.Update(0);
    const uint8_t byte[] = {9};
    sender.Send(byte);
    sender.Flush(0);
  }
  auto with = [&](std::size_t at, uint8_t value) {
    auto bytes = valid;
    bytes[at] = value;
    return bytes;
  };
  // A push longer than any segment of the receiver's MTU.
  auto overlong = valid;
  overlong.resize(24 + 1400, 1);
  overlong[20] = static_cast<uint8_t>(1400), overlong[21] = static_cast<uint8_t>(1400 >> 8);
  auto truncatedSecond = valid;
  truncatedSecond.insert(truncatedSecond.end(), valid.begin(), valid.begin() + 10);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"shorter than a header", {valid.begin(), valid.begin() + 23}},
      {"another conversation", with(0, kConversation + 1)},
      {"unknown command", with(4, 99)},
      {"length past the end", with(20, 2)},
      {"huge length", with(23, 0xff)},
      {"a good segment, then a cut one", truncatedSecond},
      {"longer than a segment", overlong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int outputs = 0;
    Kcp receiver(kConversation, [&](std::span<const uint8_t>) { ++outputs; });
    receiver.Update(0);
    EXPECT_FALSE(receiver.Input(c.bytes));
    receiver.Flush(10);
    EXPECT_EQ(receiver.PeekSize(), -1);
    EXPECT_EQ(outputs, 0);  // not even an ack
    EXPECT_TRUE(receiver.Input(valid));
    EXPECT_EQ(receiver.PeekSize(), 1);
  }

  // Noise, half of it in our conversation, is read within its bounds (the sanitizer build
  // watches) whatever segments it happens to make up.
  Kcp receiver(kConversation, [](std::span<const uint8_t>) {});
  engine::Random noise(3);
  std::vector<uint8_t> message;
  for (uint32_t i = 0; i < 3000; ++i) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(noise.Range(0, 120)));
    for (auto& b : bytes) b = static_cast<uint8_t>(noise.Range(0, 256));
    if (bytes.size() >= 24 && i % 2) {
      bytes[0] = kConversation, bytes[1] = bytes[2] = bytes[3] = 0;
      bytes[4] = static_cast<uint8_t>(Kcp::kCmdPush + i % 4);
      bytes[20] = static_cast<uint8_t>(bytes.size() - 24), bytes[21] = bytes[22] = bytes[23] = 0;
    }
    receiver.Input(bytes);
    receiver.Update(i);
    while (receiver.Receive(message)) {
    }
  }
}
