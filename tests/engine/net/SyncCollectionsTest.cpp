/*
 * Checks synced lists, dictionaries and sets between a server and its joined clients, through the
 * change callbacks of each client's copy and the content the copy ends up with. BagWorld fills a
 * bag on the server before spawning it, so its first elements travel with the spawn. ExpectHeard
 * then clears the clients' logs, changes the server's bag, steps frames and compares the logs, so
 * changes must be made on the server's object and read from the copies. The malformed-delta test
 * bypasses the server's collections and sends hand-written bytes to one client.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/SyncDictionary.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncSet.h"
#include "tests/engine/net/JoinedWorld.h"

using engine::GameObject;
using engine::net::NetworkWriter;
using engine::net::SyncOperation;
using testing_support::JoinedWorld;

namespace {

const char* OperationName(SyncOperation operation) {
  switch (operation) {
    case SyncOperation::Add:
      return "Add";
    case SyncOperation::Insert:
      return "Insert";
    case SyncOperation::Set:
      return "Set";
    case SyncOperation::RemoveAt:
      return "RemoveAt";
    case SyncOperation::Remove:
      return "Remove";
    case SyncOperation::Clear:
      return "Clear";
  }
  return "?";
}

// Its collections write every change they hear of into one log, in the order heard.
class Bag : public engine::net::NetworkBehaviour {
 public:
  // The order of these three matters: the hand-written deltas address them by position, 0 to 2,
  // and the initial content is expected list first, then dictionary, then set.
  engine::net::SyncList<int32_t> Items{this};
  engine::net::SyncDictionary<std::string, int32_t> Counts{this};
  engine::net::SyncSet<int32_t> Tags{this};
  std::vector<std::string> events;

 protected:
  // The handlers must be in place before the spawn content is applied, since the first test
  // expects those adds in the log.
  void Awake() override {
    Items.onChange = [this](SyncOperation op, size_t index, const int32_t& from,
                            const int32_t& to) {
      events.push_back(fmt::format("list {} {} {} {}", OperationName(op), index, from, to));
    };
    Counts.onChange = [this](SyncOperation op, const std::string& key, const int32_t& from,
                             const int32_t& to) {
      events.push_back(fmt::format("dict {} {} {} {}", OperationName(op), key, from, to));
    };
    Tags.onChange = [this](SyncOperation op, const int32_t& value) {
      events.push_back(fmt::format("set {} {}", OperationName(op), value));
    };
  }
};

class Purse : public engine::net::NetworkBehaviour {
 public:
  Purse() { syncMode = engine::net::SyncMode::Owner; }
  engine::net::SyncList<int32_t> Coins{this};
};

engine::ObjectTemplate BagTemplate() {
  engine::ComponentRegistry::Global().Register<Bag>("TestBag");
  engine::ComponentRegistry::Global().Register<Purse>("TestPurse");
  engine::ObjectTemplate bag;
  // SpawnBag instantiates by this name. The same template is what the players join with.
  bag.name = "Bag";
  // TestBag stands before TestPurse, so it is the first behaviour and has bit 1 in the payload
  // mask, as the malformed payload assumes.
  bag.components = {{"NetworkIdentity", {}}, {"TestBag", {}}, {"TestPurse", {}}};
  return bag;
}

// Copies in iteration order, so comparing the result checks the order as well as the elements.
template <typename C>
std::vector<typename C::const_iterator::value_type> Content(const C& collection) {
  return {collection.begin(), collection.end()};
}

// Two joined clients, and a bag the server filled before spawning it next to them.
struct BagWorld {
  // Members initialise from top to bottom: the world, the clients, their players, and then the
  // bag, so both players are already there when SpawnBag runs.
  JoinedWorld w{BagTemplate()};
  JoinedWorld::Client& owner = w.AddClient();
  JoinedWorld::Client& other = w.AddClient();
  GameObject& ownerPlayer = w.Join(owner, {0, 0});
  GameObject& otherPlayer = w.Join(other, {1, 0});
  GameObject& object = SpawnBag();
  Bag& bag = *object.GetComponent<Bag>();

  GameObject& SpawnBag() {
    GameObject* made = w.server.engine.templates().Instantiate("Bag");
    auto* filling = made->GetComponent<Bag>();
    // Filled before Spawn, so these elements arrive as initial content. "b" goes in before "a" to
    // show that the dictionary iterates by key and not by insertion.
    filling->Items.Add(1);
    filling->Items.Add(2);
    filling->Counts.Add("b", 2);
    filling->Counts.Add("a", 1);
    filling->Tags.Add(5);
    made->transform().SetPosition({2, 0});
    made->SetScene(JoinedWorld::kMap);
    w.net.Spawn(*made);
    w.Frames(3);
    return *made;
  }

  Bag& Copy(JoinedWorld::Client& c) {
    Bag* copy = JoinedWorld::Seen<Bag>(c, object);
    EXPECT_NE(copy, nullptr);
    return *copy;
  }

  // Runs the changes on the server, lets them arrive, and returns what each client heard.
  void ExpectHeard(const std::function<void()>& change, const std::vector<std::string>& heard) {
    // Drops what was heard earlier, the initial adds included, so that only this change is
    // compared.
    for (auto* c : {&owner, &other}) Copy(*c).events.clear();
    change();
    w.Frames(10);
    for (auto* c : {&owner, &other}) EXPECT_EQ(Copy(*c).events, heard);
  }
};

struct SyncCollections : ::testing::Test, BagWorld {};

}  // namespace

TEST_F(SyncCollections, InitialContentArrivesAsAnAddPerElement) {
  // A list entry reads index, old value, new value: "1 0 2" is element 2 added at index 1, with 0
  // standing in the place of an old value.
  const std::vector<std::string> heard = {"list Add 0 0 1", "list Add 1 0 2", "dict Add a 0 1",
                                          "dict Add b 0 2", "set Add 5"};
  for (auto* c : {&owner, &other}) {
    EXPECT_EQ(Copy(*c).events, heard);
    EXPECT_EQ(Content(Copy(*c).Items), (std::vector<int32_t>{1, 2}));
  }
}

TEST_F(SyncCollections, ListOperationsReplayInOrder) {
  ExpectHeard(
      [&] {
        bag.Items.Add(3);        // 1 2 3
        bag.Items.Insert(0, 7);  // 7 1 2 3
        bag.Items.Set(2, 9);     // 7 1 9 3
        bag.Items.Set(2, 9);     // unchanged: nothing sent
        bag.Items.RemoveAt(1);   // 7 9 3
        // Removal by value is heard as RemoveAt with the index where the value was found: 3 sits
        // at index 2 of 7 9 3, hence "RemoveAt 2 3 0".
        bag.Items.Remove(3);     // 7 9
      },
      {"list Add 2 0 3", "list Insert 0 0 7", "list Set 2 2 9", "list RemoveAt 1 1 0",
       "list RemoveAt 2 3 0"});
  ExpectHeard(
      [&] {
        bag.Items.Clear();
        bag.Items.Add(4);
      },
      {"list Clear 0 0 0", "list Add 0 0 4"});
  for (auto* c : {&owner, &other}) EXPECT_EQ(Content(Copy(*c).Items), (std::vector<int32_t>{4}));
  // Out of range on the server: refused there, nothing sent.
  EXPECT_FALSE(bag.Items.Insert(5, 1));
  // The list holds one element, so index 1 is already past the last one for Set and RemoveAt.
  EXPECT_FALSE(bag.Items.Set(1, 1));
  EXPECT_FALSE(bag.Items.RemoveAt(1));
  EXPECT_FALSE(bag.Items.Remove(8));
}

TEST_F(SyncCollections, DictionaryOperationsReplayInOrderAndIterateByKey) {
  ExpectHeard(
      [&] {
        bag.Counts.Add("c", 3);
        EXPECT_FALSE(bag.Counts.Add("c", 5));  // Add never replaces
        bag.Counts.Set("a", 10);
        bag.Counts.Set("a", 10);
        // Setting a missing key is heard as Add, while setting "a" above, which exists, is heard
        // as Set with its old value 1.
        bag.Counts.Set("d", 4);
        bag.Counts.Remove("b");
      },
      {"dict Add c 0 3", "dict Set a 1 10", "dict Add d 0 4", "dict Remove b 2 0"});
  using Entry = std::pair<const std::string, int32_t>;
  for (auto* c : {&owner, &other}) {
    EXPECT_EQ(Content(Copy(*c).Counts), (std::vector<Entry>{{"a", 10}, {"c", 3}, {"d", 4}}));
    ASSERT_NE(Copy(*c).Counts.TryGet("c"), nullptr);
    EXPECT_EQ(*Copy(*c).Counts.TryGet("c"), 3);
    EXPECT_EQ(Copy(*c).Counts.TryGet("b"), nullptr);
  }
  // Clear passes an empty key, which leaves the two spaces in the expected text.
  ExpectHeard([&] { bag.Counts.Clear(); }, {"dict Clear  0 0"});
}

TEST_F(SyncCollections, SetOperationsReplayInOrder) {
  ExpectHeard(
      [&] {
        bag.Tags.Add(6);
        // 5 is in the set since SpawnBag: the refused Add leaves no entry in the log, and neither
        // does the second Remove below.
        EXPECT_FALSE(bag.Tags.Add(5));
        bag.Tags.Remove(5);
        EXPECT_FALSE(bag.Tags.Remove(5));
        bag.Tags.Add(1);
      },
      {"set Add 6", "set Remove 5", "set Add 1"});
  // Iteration is by value: 1 comes first although 6 was added before it.
  for (auto* c : {&owner, &other}) EXPECT_EQ(Content(Copy(*c).Tags), (std::vector<int32_t>{1, 6}));
  ExpectHeard([&] { bag.Tags.Clear(); }, {"set Clear 0"});
}

// Shown the object between a change and the sync that sends it, an observer gets the change in
// the whole content and again in the delta; applying it twice would duplicate elements.
TEST_F(SyncCollections, AnObserverShownBeforeTheSyncAppliesEachChangeOnce) {
  bag.syncInterval = 1.0f;
  bag.Items.Add(3);
  w.Frames(2);  // sent at once: nothing was sent for a while
  // These two changes wait for the interval: 1 2 3 becomes 1 2 3 4, then 2 3 4. The late client
  // must join before they are sent.
  bag.Items.Add(4);
  bag.Items.RemoveAt(0);
  auto& late = w.AddClient();
  w.Join(late, {0, 1});
  ASSERT_EQ(Content(Copy(late).Items), (std::vector<int32_t>{2, 3, 4}));
  // Long enough for the held delta to go out. Replayed on the late client's 2 3 4, it would give 2
  // 3 4 4 and then 3 4 4.
  w.Frames(60);
  for (auto* c : {&owner, &other, &late})
    EXPECT_EQ(Content(Copy(*c).Items), (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(SyncCollections, OwnerOnlyCollectionsReachTheOwnerAlone) {
  // The bag belongs to the first client now: give it a purse of its own.
  GameObject* mine = w.server.engine.templates().Instantiate("Bag");
  mine->SetScene(JoinedWorld::kMap);
  w.net.Spawn(*mine, &JoinedWorld::ConnectionOf(ownerPlayer));
  w.Frames(3);
  auto& purse = *mine->GetComponent<Purse>();
  purse.Coins.Add(5);
  purse.Coins.Insert(0, 4);
  w.Frames(10);
  EXPECT_EQ(Content(JoinedWorld::Seen<Purse>(owner, *mine)->Coins), (std::vector<int32_t>{4, 5}));
  // The other client does have the object and its purse component; only the coins are kept from
  // it.
  ASSERT_NE(JoinedWorld::Seen<Purse>(other, *mine), nullptr);
  EXPECT_TRUE(JoinedWorld::Seen<Purse>(other, *mine)->Coins.empty());
}

TEST_F(SyncCollections, AClientCannotChangeItsCopy) {
  engine::ScopedLogCapture log;
  Bag& copy = Copy(owner);
  // A refused change returns false and leaves the copy as it was, which the checks below confirm
  // for each collection.
  EXPECT_FALSE(copy.Items.Add(9));
  EXPECT_FALSE(copy.Counts.Set("a", 9));
  EXPECT_FALSE(copy.Tags.Clear());
  EXPECT_EQ(Content(copy.Items), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(*copy.Counts.TryGet("a"), 1);
  EXPECT_EQ(copy.Tags.size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SyncList::Add refused on a client"));
}

namespace {

// A delta of the bag (two items, {a: 1}, {5}) as a server that went wrong could send it: the
// collection bit, then the operations, numbered far past what the client has seen.
struct BadDelta {
  const char* name;
  int collection;  // 0 list, 1 dictionary, 2 set
  // Writes the operation count first, then each operation with its operands.
  std::function<void(NetworkWriter&)> operations;
};

void Op(NetworkWriter& w, SyncOperation operation) { w.WriteByte(static_cast<uint8_t>(operation)); }

const BadDelta kBadDeltas[] = {
    {"list set past the end", 0,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       Op(w, SyncOperation::Set);
       // The list holds two items, so 2 is the first index that Set cannot reach.
       w.WriteVarUInt(2);
       w.WriteInt32(1);
     }},
    {"list remove far past the end", 0,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       Op(w, SyncOperation::RemoveAt);
       // Too large for 32 bits, so cutting the index down before checking it would test a
       // different number.
       w.WriteVarUInt(1'000'000'000'000);
     }},
    {"list insert past the end", 0,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       Op(w, SyncOperation::Insert);
       // Index 2 would be the end of the two items, so 3 is the first one beyond it.
       w.WriteVarUInt(3);
       w.WriteInt32(1);
     }},
    {"list remove by value", 0,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       // Lists send removals by index, so this operation has no place in a list's delta.
       Op(w, SyncOperation::Remove);
       w.WriteInt32(1);
     }},
    {"unknown operation", 0,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       w.WriteByte(9);
     }},
    {"more operations than bytes", 0, [](NetworkWriter& w) { w.WriteVarUInt(200); }},
    {"dictionary sets a missing key", 1,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       // A server sends Add for a new key, so a Set must name one the client already holds.
       Op(w, SyncOperation::Set);
       w.WriteString("zz");
       w.WriteInt32(1);
     }},
    {"dictionary adds a key it has", 1,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       Op(w, SyncOperation::Add);
       w.WriteString("a");
       w.WriteInt32(1);
     }},
    {"set removes a missing element", 2,
     [](NetworkWriter& w) {
       w.WriteVarUInt(1);
       Op(w, SyncOperation::Remove);
       w.WriteInt32(77);
     }},
};

}  // namespace

TEST(SyncCollectionsMalformed, ABadOperationDropsOnlyTheClientThatGotIt) {
  for (const BadDelta& bad : kBadDeltas) {
    SCOPED_TRACE(bad.name);
    engine::ScopedLogCapture log;
    // A fresh world for each case, because the case before it cost a client its connection.
    BagWorld world;
    NetworkWriter block;
    // The mask of changed collections: 1 for the list, 2 for the dictionary, 4 for the set.
    block.WriteVarUInt(uint64_t{1} << bad.collection);
    // A low number could pass for operations the spawn content already covers, which a client
    // skips instead of applying.
    block.WriteVarUInt(1000);  // number of the operation before these
    bad.operations(block);
    block.WriteVarUInt(0);  // no field changed
    NetworkWriter payload;
    payload.WriteVarUInt(1);  // the bag is the object's first behaviour
    engine::net::WriteBlock(payload, {block.Data().begin(), block.Data().end()});
    const auto netId = world.object.GetComponent<engine::net::NetworkIdentity>()->netId();
    // Sent on the first player's connection alone, so the second client shows that the others stay
    // connected.
    JoinedWorld::ConnectionOf(world.ownerPlayer)
        .Send(engine::net::EntityStateMessage{netId, payload.Take()});
    world.w.Frames(5);
    EXPECT_FALSE(world.owner.net.isConnected());
    EXPECT_TRUE(world.other.net.isConnected());
    EXPECT_EQ(world.w.net.connections().size(), 1u);
    EXPECT_TRUE(log.Contains("malformed message"));
  }
}
