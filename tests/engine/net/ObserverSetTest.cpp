#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "engine/net/ObserverSet.h"

namespace engine::net {
namespace {

// Walks a set up past the size where it starts indexing and back down again, against a plain
// set: swapping the last entry into a removed one's place must keep the index true.
TEST(ObserverSet, AgreesWithAPlainSetThroughGrowthAndShrinkage) {
  std::vector<NetworkConnection*> pool;
  for (std::size_t i = 1; i <= 300; ++i)
    pool.push_back(reinterpret_cast<NetworkConnection*>(i * 16));
  std::mt19937 random(7);
  ObserverSet set;
  std::set<NetworkConnection*> model;
  auto check = [&](int step) {
    ASSERT_EQ(set.size(), model.size()) << step;
    std::set<NetworkConnection*> listed(set.begin(), set.end());
    ASSERT_EQ(listed, model) << step;
    for (NetworkConnection* c : pool) ASSERT_EQ(set.contains(c), model.contains(c)) << step;
  };
  // Mostly adding, then mostly removing: the size crosses the index threshold both ways.
  for (int step = 0; step < 2000; ++step) {
    const bool adding = (step < 1000) == (random() % 4 != 0);
    NetworkConnection* c = pool[random() % pool.size()];
    if (adding) {
      EXPECT_EQ(set.insert(c), model.insert(c).second);
    } else {
      EXPECT_EQ(set.erase(c), model.erase(c));
    }
    if (step % 50 == 0) check(step);
  }
  check(2000);
  ObserverSet copy = set;
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(pool[0]) || set.contains(pool[299]));
  EXPECT_EQ(std::set<NetworkConnection*>(copy.begin(), copy.end()), model);
}

}  // namespace
}  // namespace engine::net
