/*
 * Feeds 4,000 generated inputs to the fuzz target's entry point from an ordinary unit test, and
 * fails if an exception escapes. Even rounds use random bytes; odd rounds take a packet built by
 * the real Batcher and damage it with a few edits. Both draw from one generator with a fixed seed,
 * so a reported round comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/net/Batcher.h"
#include "engine/net/MessagePacking.h"
#include "tests/engine/net/SampleMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace engine::net {
namespace {

using Bytes = std::vector<uint8_t>;

template <typename T>
void AddMessage(Batcher& batcher, const T& message) {
  NetworkWriter writer;
  WriteMessage(writer, message);
  batcher.Add(writer.Data());
}

// Valid packets to mutate: random bytes alone rarely get past the message id.
std::vector<Bytes> SeedPackets(Random& random) {
  Batcher batcher(1'200);
  AddMessage(batcher, sample::SpawnRequest{"token", 20'250'811, "OS:Linux|DEV:test"});
  AddMessage(batcher, sample::Ping{});
  sample::InventoryUpdate inventory;
  for (int i = 0; i < 3; ++i) {
    // The third value runs 0, -5,000,000,000, -10,000,000,000, so two of the three items need more
    // than 32 bits.
    inventory.Items.push_back({Guid::NewGuid(random), i, -5'000'000'000LL * i, i % 2 == 0, 12.5,
                               DateTime(2025, 8, 11, 12, 0, i)});
  }
  inventory.Members = std::vector<NetId>{1, 300, 70'000};
  inventory.Arguments = {"gold", ""};
  inventory.Channel = sample::Channel::Guild;
  AddMessage(batcher, inventory);
  AddMessage(batcher, sample::MoveUpdate{7, {1, 2}, {3, 4, 5}, {1, 0, 0, 1}, 4.5f, 3});
  return batcher.Flush(123.25);
}

TEST(NetReaderFuzz, SurvivesRandomAndMutatedPackets) {
  Random random(2025);
  const std::vector<Bytes> seeds = SeedPackets(random);
  for (int round = 0; round < 4'000; ++round) {
    Bytes input;
    if (round % 2 == 0) {
      input.resize(static_cast<std::size_t>(random.Range(0, 200)));
      for (auto& byte : input) byte = static_cast<uint8_t>(random.NextU64());
    } else {
      // Range must leave out its upper bound here and below, or the index could land one past the
      // end.
      input = seeds[static_cast<std::size_t>(random.Range(0, static_cast<int>(seeds.size())))];
      const int edits = random.Range(1, 6);
      // A cut at position 0 empties the input; no position is then left to draw, so the remaining
      // edits are skipped.
      for (int e = 0; e < edits && !input.empty(); ++e) {
        const auto at = static_cast<std::size_t>(random.Range(0, static_cast<int>(input.size())));
        switch (random.Range(0, 3)) {
          case 0:
            input[at] = static_cast<uint8_t>(random.NextU64());
            break;
          case 1:
            input.resize(at);
            break;
          default:
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                         static_cast<uint8_t>(random.NextU64()));
            break;
        }
      }
    }
    ASSERT_NO_THROW(LLVMFuzzerTestOneInput(input.data(), input.size())) << "round " << round;
  }
}

}  // namespace
}  // namespace engine::net
