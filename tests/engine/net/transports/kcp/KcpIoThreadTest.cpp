#include "engine/net/transports/kcp/KcpIoThread.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "engine/core/Random.h"

using asio::ip::udp;
using engine::net::KcpIoThread;
using engine::net::KcpOptions;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Numbered(uint32_t number, std::size_t size = 8) {
  Bytes bytes(size, 0x77);
  std::memcpy(bytes.data(), &number, sizeof number);
  return bytes;
}

uint32_t NumberOf(std::span<const uint8_t> bytes) {
  uint32_t number = 0;
  std::memcpy(&number, bytes.data(), sizeof number);
  return number;
}

// A UDP socket on loopback that collects the numbers of the datagrams it is sent.
struct Receiver {
  Receiver() : socket(io, udp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    socket.set_option(asio::socket_base::receive_buffer_size(4 * 1024 * 1024));
    socket.non_blocking(true);
  }
  // Reads until nothing has come for a moment.
  std::vector<uint32_t> Drain() {
    std::vector<uint32_t> numbers;
    std::array<uint8_t, 65536> buffer;
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(200)) {
      asio::error_code error;
      const std::size_t size = socket.receive(asio::buffer(buffer), 0, error);
      if (error) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (size >= 4) numbers.push_back(NumberOf({buffer.data(), size}));
      quietSince = std::chrono::steady_clock::now();
    }
    return numbers;
  }
  udp::endpoint endpoint() const { return socket.local_endpoint(); }

  asio::io_context io;
  udp::socket socket;
};

void OpenOnLoopback(KcpIoThread& thread) {
  thread.socket().open(udp::v4());
  thread.socket().bind(udp::endpoint(asio::ip::address_v4::loopback(), 0));
}

}  // namespace

// Numbers of the datagrams queued, in order: what the system refuses for one peer (too large,
// or to a broadcast address the socket may not use) is dropped alone, wherever it falls in a
// batch, and the simulated loss takes the same datagrams as the seed says, batched or not.
TEST(KcpIoThread, EveryQueuedDatagramLeavesInOrderButTheRefusedAndTheLost) {
  struct Case {
    const char* name;
    bool batched;
    float loss;
  };
  for (const Case& c :
       {Case{"batched", true, 0}, Case{"one by one", false, 0}, Case{"batched, lossy", true, 0.3f},
        Case{"one by one, lossy", false, 0.3f}}) {
    SCOPED_TRACE(c.name);
    KcpOptions options;
    options.simulatedLoss = c.loss;
    options.lossSeed = 7;
    KcpIoThread thread(options);
    OpenOnLoopback(thread);
    if (!c.batched) thread.DisableBatchedSends();
    Receiver good, other;
    const udp::endpoint refused(asio::ip::address_v4::broadcast(), good.endpoint().port());

    // More than one batch, with the refused ones at the start, inside and at the end of one.
    constexpr uint32_t kCount = 3 * KcpIoThread::kBatch + 5;
    engine::Random loss(options.lossSeed);
    std::vector<uint32_t> expected, expectedOther;
    for (uint32_t i = 0; i < kCount; ++i) {
      const bool kept = c.loss == 0 || loss.Value() >= c.loss;
      if (i % KcpIoThread::kBatch == 0 || i == kCount - 1) {
        thread.SendTo(refused, Numbered(i));
      } else if (i % 17 == 0) {
        thread.SendTo(good.endpoint(), Numbered(i, 70000));  // over what UDP carries
      } else if (i % 3 == 0) {
        thread.SendTo(other.endpoint(), Numbered(i));
        if (kept) expectedOther.push_back(i);
      } else {
        thread.SendTo(good.endpoint(), Numbered(i));
        if (kept) expected.push_back(i);
      }
    }
    thread.SendQueued();
    EXPECT_EQ(good.Drain(), expected);
    EXPECT_EQ(other.Drain(), expectedOther);
    if (c.loss > 0) {
      EXPECT_LT(expected.size() + expectedOther.size(), kCount * 3 / 4);
    }
  }
}

// A peer that does not read fills the socket: what is queued behind waits, in order, and leaves
// as room comes, while the thread goes on with its other work: its ticks and, when it reads in
// batches, a datagram that arrives meanwhile.
TEST(KcpIoThread, AFullSendBufferDelaysDatagramsWithoutLosingOrReorderingThem) {
  for (const bool receiving : {false, true}) {
    SCOPED_TRACE(receiving ? "reading in batches" : "not reading");
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, pair), 0);
    KcpIoThread thread(KcpOptions{});
    // A datagram socket of another family stands in for a link whose buffer fills.
    thread.socket().assign(udp::v4(), pair[0]);
    int small = 4096;
    setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    std::atomic<int> ticks = 0;
    std::atomic<uint32_t> received = 0;
    if (receiving)
      thread.ReceiveBatches([&](const udp::endpoint&, std::span<const uint8_t> datagram) {
        received = NumberOf(datagram);
      });
    thread.Run([&](uint32_t) { ++ticks; }, [](uint32_t) {});

    constexpr uint32_t kCount = 3000;
    std::promise<void> queued;
    asio::post(thread.io(), [&] {
      for (uint32_t i = 0; i < kCount; ++i) thread.SendConnected(Numbered(i, 200));
      queued.set_value();
    });
    queued.get_future().wait();

    std::vector<uint32_t> numbers;
    std::array<uint8_t, 1024> buffer;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool sawTicksWhileFull = false, sawReceiveWhileFull = !receiving;
    while (numbers.size() < kCount && std::chrono::steady_clock::now() < limit) {
      if (numbers.size() == 10) {
        // The reader pauses with the buffer full; the thread still ticks, and reads.
        const int before = ticks;
        if (receiving) {
          ASSERT_EQ(send(pair[1], Numbered(77777).data(), 8, 0), 8);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        sawTicksWhileFull = ticks > before;
        if (receiving) sawReceiveWhileFull = received == 77777;
      }
      const ssize_t size = recv(pair[1], buffer.data(), buffer.size(), MSG_DONTWAIT);
      if (size < 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
      numbers.push_back(NumberOf({buffer.data(), static_cast<std::size_t>(size)}));
    }
    thread.Stop();
    close(pair[1]);
    ASSERT_EQ(numbers.size(), kCount);
    for (uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(numbers[i], i);
    EXPECT_TRUE(sawTicksWhileFull);
    EXPECT_TRUE(sawReceiveWhileFull);
  }
}

// Datagrams read in batches reach the handler whole, in order, with their sender; a stop from
// the handler ends the reading there.
TEST(KcpIoThread, ReceivesInBatchesInOrderAndStopsWhenTheHandlerStops) {
  KcpIoThread thread(KcpOptions{});
  OpenOnLoopback(thread);
  thread.SizeBuffers(KcpOptions{});
  const udp::endpoint to = thread.socket().local_endpoint();
  Receiver sender;  // sends from its own address
  constexpr uint32_t kCount = 500, kStopAt = 400;
  std::vector<uint32_t> numbers;
  std::vector<std::size_t> sizes;
  bool fromSender = true;
  std::promise<void> stopped;
  thread.ReceiveBatches([&](const udp::endpoint& from, std::span<const uint8_t> datagram) {
    fromSender = fromSender && from == sender.endpoint();
    numbers.push_back(NumberOf(datagram));
    sizes.push_back(datagram.size());
    if (numbers.back() == kStopAt) {
      thread.StopHere();
      stopped.set_value();
    }
  });
  // All of it waits in the socket before the thread starts, so the first reads are full batches.
  for (uint32_t i = 0; i < kCount; ++i)
    sender.socket.send_to(asio::buffer(Numbered(i, i == 3 ? 60000 : 8 + i % 50)), to);
  thread.Run([](uint32_t) {}, [](uint32_t) {});
  ASSERT_EQ(stopped.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  thread.Stop();
  ASSERT_EQ(numbers.size(), kStopAt + 1);
  for (uint32_t i = 0; i <= kStopAt; ++i) {
    ASSERT_EQ(numbers[i], i);
    ASSERT_EQ(sizes[i], i == 3 ? 60000u : 8 + i % 50);
  }
  EXPECT_TRUE(fromSender);
}

// Once a crowd's datagrams are read in paced batches, a quiet moment ends the pace: a lone
// datagram after it is still read as it arrives, not left in the socket.
TEST(KcpIoThread, ALoneDatagramAfterACrowdIsRead) {
  KcpIoThread thread(KcpOptions{});
  OpenOnLoopback(thread);
  thread.SizeBuffers(KcpOptions{});
  const udp::endpoint to = thread.socket().local_endpoint();
  Receiver sender;
  std::atomic<uint32_t> count = 0, last = 0;
  thread.ReceiveBatches([&](const udp::endpoint&, std::span<const uint8_t> datagram) {
    last = NumberOf(datagram);
    ++count;
  });
  thread.Run([](uint32_t) {}, [](uint32_t) {});
  const auto arrived = [&](uint32_t wanted) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (count < wanted && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return count == wanted;
  };
  constexpr uint32_t kCrowd = 300;
  for (uint32_t i = 0; i < kCrowd; ++i) sender.socket.send_to(asio::buffer(Numbered(i)), to);
  ASSERT_TRUE(arrived(kCrowd));
  for (uint32_t lone = 1; lone <= 3; ++lone) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sender.socket.send_to(asio::buffer(Numbered(kCrowd + lone)), to);
    ASSERT_TRUE(arrived(kCrowd + lone));
    EXPECT_EQ(last, kCrowd + lone);
  }
  thread.Stop();
}
