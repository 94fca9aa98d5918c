#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "engine/net/IdIndex.h"
#include "engine/net/ObserverSet.h"
#include "engine/net/PointerIndex.h"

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

// The index under the set, against a plain map through inserts, moves and erasures: an erasure
// closes its gap by moving later entries of the run up, which must never strand one (a small
// table wraps its runs around the end).
TEST(PointerIndex, AgreesWithAPlainMapThroughInsertsMovesAndErasures) {
  std::vector<int> objects(200);
  std::mt19937 random(3);
  PointerIndex<int> index;
  std::map<const int*, uint32_t> model;
  for (int step = 0; step < 5000; ++step) {
    const int* key = &objects[random() % (step < 2500 ? 12 : objects.size())];
    const auto value = static_cast<uint32_t>(random());
    switch (random() % 3) {
      case 0:
        EXPECT_EQ(index.Insert(key, value), model.emplace(key, value).second);
        break;
      case 1:
        index.Set(key, value);
        model[key] = value;
        break;
      default: {
        uint32_t found = 0;
        const bool erased = index.Erase(key, found);
        ASSERT_EQ(erased, model.contains(key));
        if (erased) {
          EXPECT_EQ(found, model[key]);
        }
        model.erase(key);
      }
    }
    ASSERT_EQ(index.size(), model.size());
    for (const int& o : objects) {
      const uint32_t* at = index.Find(&o);
      ASSERT_EQ(at != nullptr, model.contains(&o)) << step;
      if (at) {
        ASSERT_EQ(*at, model[&o]) << step;
      }
    }
  }
  EXPECT_FALSE(index.Insert(nullptr, 1));
  EXPECT_EQ(index.Find(nullptr), nullptr);
}

// The server's index of connections and spawned objects by id, the same way: ids of a narrow
// range first (long runs, wrapping a small table), then a wide one, negative ones included.
TEST(IdIndex, AgreesWithAPlainMapThroughSetsAndErasures) {
  std::vector<int> objects(8);
  std::mt19937 random(5);
  IdIndex<int, int> index;
  std::map<int, int*> model;
  for (int step = 0; step < 5000; ++step) {
    const int span = step < 2500 ? 12 : 400;
    const int key = static_cast<int>(random() % span) - span / 4;
    int* value = &objects[random() % objects.size()];
    if (random() % 3 != 0) {
      index.Set(key, value);
      model[key] = value;
    } else {
      index.Erase(key);
      model.erase(key);
    }
    ASSERT_EQ(index.size(), model.size()) << step;
    for (int k = -span / 4; k < span - span / 4; ++k) {
      const auto it = model.find(k);
      ASSERT_EQ(index.Find(k), it == model.end() ? nullptr : it->second) << step << " " << k;
    }
  }
  index.Set(3, nullptr);  // erases
  EXPECT_EQ(index.Find(3), nullptr);
  index.Clear();
  EXPECT_EQ(index.size(), 0u);
  for (const auto& [key, value] : model) EXPECT_EQ(index.Find(key), nullptr);
}

}  // namespace
}  // namespace engine::net
