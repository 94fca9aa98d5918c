/*
 * Checks the order in which the event queue hands out connects, messages and disconnects, and what
 * it drops. Both tests push events by connection id, pop them through one helper into a list of id
 * and type, and compare that list with the expected one.
 */
#include "native/asio_transport/EventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace masiot {
namespace {

struct Popped {
  uint32_t id;
  EventType type;
  bool operator==(const Popped&) const = default;
};

// Stops at an empty queue or after `most` events. The limit is tested before Pop, so no event is
// taken out and then lost, and a second call carries on where the first ended.
std::vector<Popped> PopAll(EventQueue& queue, std::size_t most = 1'000'000) {
  std::vector<Popped> popped;
  uint8_t buffer[64];
  uint32_t id = 0, written = 0;
  uint8_t type = 0;
  while (popped.size() < most && queue.Pop(id, type, buffer, sizeof buffer, written))
    popped.push_back({id, static_cast<EventType>(type)});
  return popped;
}

const uint8_t kByte[] = {1};

TEST(EventQueue, AConnectAndResetFloodIsForgottenAndCannotHoldBackMessages) {
  EventQueue queue;
  queue.Push(1, EventType::Connected);
  EXPECT_EQ(PopAll(queue), (std::vector<Popped>{{1, EventType::Connected}}));
  // Ten thousand peers come and go; the one in the game keeps talking meanwhile.
  for (uint32_t id = 100; id < 10'100; ++id) {
    queue.Push(id, EventType::Connected);
    // Ids 1000, 2000 up to 10000 match, so ten messages are queued amid the flood.
    if (id % 1000 == 0) queue.PushData(1, kByte, 0);
    queue.Push(id, EventType::Disconnected);
  }
  // Peers still in when the main thread looks are reported; they share turns with messages.
  for (uint32_t id = 20'000; id < 20'100; ++id) queue.Push(id, EventType::Connected);
  queue.PushData(1, kByte, 0, false);
  // Eleven messages wait, these ten and the unreliable one. Taking turns with the connects, they
  // fill the even places 0 to 20 and connects the odd ones 1 to 21, so 22 pops hold all eleven.
  const auto popped = PopAll(queue, 22);
  int messages = 0;
  for (const Popped& p : popped) messages += p.id == 1 ? 1 : 0;
  EXPECT_EQ(messages, 11);
  EXPECT_EQ(popped.front(), (Popped{1, EventType::Data}));
  EXPECT_EQ(popped[20], (Popped{1, EventType::UnreliableData}));
  // The first 22 pops took 11 of the 100 connects still standing. None of the ten thousand
  // short-lived peers may show up in the rest.
  EXPECT_EQ(PopAll(queue).size(), 100u - 11);
  EXPECT_EQ(queue.Size(), 0u);
}

TEST(EventQueue, EachConnectionSeesConnectedItsMessagesThenDisconnected) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, int>> pushes;  // -1 connected, -2 disconnected, else data
    std::vector<Popped> popped;
  };
  const Case cases[] = {
      {"gone before it was seen, without a message", {{7, -1}, {7, -2}}, {}},
      {"gone before it was seen, with a message",
       {{7, -1}, {7, 0}, {7, -2}},
       {{7, EventType::Connected}, {7, EventType::Data}, {7, EventType::Disconnected}}},
      {"messages of another ahead of a connected event",
       {{1, -1}, {2, -1}, {2, 0}, {1, 0}, {1, -2}},
       {{1, EventType::Connected},
        {2, EventType::Connected},
        {2, EventType::Data},
        {1, EventType::Data},
        {1, EventType::Disconnected}}},
  };
  // A fresh queue for each case, since ids 1 and 7 return in several and would otherwise carry
  // state over.
  for (const auto& [what, pushes, popped] : cases) {
    EventQueue queue;
    for (auto [id, kind] : pushes) {
      if (kind == -1) queue.Push(id, EventType::Connected);
      if (kind == -2) queue.Push(id, EventType::Disconnected);
      if (kind >= 0) queue.PushData(id, kByte, 0);
    }
    EXPECT_EQ(PopAll(queue), popped) << what;
  }
}

}  // namespace
}  // namespace masiot
