/*
 * Places objects around a player on the server and checks which of them its client holds a copy
 * of. An object is seen by place when it is on the same map and within 30 units; ownership and
 * forceShown override that, and serverOnly overrides both. Views are rebuilt only from time to
 * time, so a change to a spawned object must be followed by AfterARebuild before its effect is
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "tests/engine/net/JoinedWorld.h"

using engine::GameObject;
using engine::Vector2;
using engine::net::NetworkIdentity;
using testing_support::JoinedWorld;

namespace {

// Serves both for the players and for the objects placed around them, since the tests only need
// something that can be spawned and looked up by its identity.
engine::ObjectTemplate MarkerTemplate() {
  engine::ObjectTemplate marker;
  marker.name = "Marker";
  marker.components = {{"NetworkIdentity", {}}};
  return marker;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One object and whether the viewer should see it. For example, (50, 50) is 21 units off on both
// axes, 29.7 in all, and is seen, while (50.3, 50.3) is 30.1 away and is not. Exactly 30 still
// counts as in range. The huge position overflows a float when squared, and neither it nor NaN may
// pass as near.
struct Placement {
  const char* name = "";
  Vector2 at{};
  const char* map = "";
  bool owned = false;
  bool forceShown = false;
  bool serverOnly = false;
  bool seen;
};

// The viewer stands at (29, 29) on the Meadow, near the corner of its 30-unit cell; range 30.
const Placement kPlacements[] = {
    {.name = "within range across the cell corner", .at = {50, 50}, .map = "Meadow", .seen = true},
    {.name = "just past range on the diagonal",
     .at = {50.3f, 50.3f},
     .map = "Meadow",
     .seen = false},
    {.name = "at range along the axis", .at = {59, 29}, .map = "Meadow", .seen = true},
    {.name = "just past range along the axis", .at = {59.1f, 29}, .map = "Meadow", .seen = false},
    {.name = "in the next cell but 45 away", .at = {29, -16}, .map = "Meadow", .seen = false},
    {.name = "in the same cell but past range", .at = {0.5f, 0.5f}, .map = "Meadow", .seen = false},
    {.name = "across the cell border behind", .at = {-0.5f, 29}, .map = "Meadow", .seen = true},
    {.name = "next to the player on another map", .at = {30, 29}, .map = "Cellar", .seen = false},
    {.name = "next to the player with no map", .at = {30, 29}, .map = "", .seen = false},
    {.name = "owned, with no map", .at = {500, 500}, .map = "", .owned = true, .seen = true},
    {.name = "owned, far away on another map",
     .at = {900, 0},
     .map = "Cellar",
     .owned = true,
     .seen = true},
    {.name = "force-shown on another map",
     .at = {900, 0},
     .map = "Cellar",
     .forceShown = true,
     .seen = true},
    {.name = "server-only, owned, next to the player",
     .at = {30, 29},
     .map = "Meadow",
     .owned = true,
     .serverOnly = true,
     .seen = false},
    {.name = "at no finite place", .at = {kNaN, 29}, .map = "Meadow", .seen = false},
    {.name = "at a huge place", .at = {3e38f, 3e38f}, .map = "Meadow", .seen = false},
};

// The members are built in the order they stand, and each needs the one before it: the world, then
// its client, then that client's player.
struct InterestWorld {
  JoinedWorld w{MarkerTemplate()};
  JoinedWorld::Client& viewer = w.AddClient();
  GameObject& player = w.Join(viewer, {29, 29});

  // Takes only the flags from the placement; position and map come separately, so the same case
  // can also start somewhere else. Position, map and flags must be set before Spawn, because Spawn
  // already picks the viewers. An owned object belongs to the viewer's connection.
  GameObject& Make(const Placement& p, Vector2 at, const char* map) {
    GameObject& object = *w.server.engine.templates().Instantiate("Marker");
    object.transform().SetPosition(at);
    object.SetScene(map);
    auto* identity = object.GetComponent<NetworkIdentity>();
    identity->forceShown = p.forceShown;
    identity->serverOnly = p.serverOnly;
    w.net.Spawn(object, p.owned ? &JoinedWorld::ConnectionOf(player) : nullptr);
    return object;
  }
  // Asks the client, not the server's list of viewers, so the spawn and hide messages must have
  // arrived too.
  bool Seen(const GameObject& object) {
    return JoinedWorld::Seen<NetworkIdentity>(viewer, object) != nullptr;
  }
  void AfterARebuild() { w.Frames(15); }  // 0.3 s: every view rebuilt once
};

}  // namespace

TEST(Interest, SameMapAndWithinRangeAtCellAndRangeBoundaries) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    InterestWorld c;
    // Spawned in place: the spawn finds its viewers. Walked there: the viewer's rebuild finds it.
    GameObject& spawnedThere = c.Make(p, p.at, p.map);
    // Starts on the right map but far out of range, so a first rebuild passes it over and a later
    // one has to notice the move.
    GameObject& walkedThere = c.Make(p, {-1000, -1000}, "Meadow");
    c.AfterARebuild();
    walkedThere.transform().SetPosition(p.at);
    walkedThere.SetScene(p.map);
    c.AfterARebuild();
    EXPECT_EQ(c.Seen(spawnedThere), p.seen);
    EXPECT_EQ(c.Seen(walkedThere), p.seen);
    // Walking away keeps only what is not seen by place.
    walkedThere.transform().SetPosition(Vector2{-1000, -1000});
    walkedThere.SetScene("Meadow");
    c.AfterARebuild();
    // Back at the far corner, only ownership or forceShown can keep an object visible, and
    // serverOnly still hides it.
    EXPECT_EQ(c.Seen(walkedThere), (p.owned || p.forceShown) && !p.serverOnly);
  }
}

TEST(Interest, APlayerWithNoMapSeesOnlyWhatItOwnsAndWhatIsShownToAll) {
  InterestWorld c;
  auto& lost = c.w.AddClient();
  // Join takes the oldest connection without a player. The viewer has joined already, so this one
  // is the new client's.
  GameObject& lostPlayer = c.w.Join(lost, {29, 29}, "");
  GameObject& near = c.Make({.seen = true}, {30, 29}, "Meadow");
  GameObject& everywhere = c.Make({.forceShown = true, .seen = true}, {30, 29}, "Meadow");
  c.AfterARebuild();
  auto seenByLost = [&](const GameObject& o) {
    return JoinedWorld::Seen<NetworkIdentity>(lost, o) != nullptr;
  };
  // It has no map but belongs to this client, and that alone makes it visible.
  EXPECT_TRUE(seenByLost(lostPlayer));
  EXPECT_FALSE(seenByLost(near));
  EXPECT_FALSE(seenByLost(c.player));
  EXPECT_TRUE(seenByLost(everywhere));
  // Nor is it seen by the players standing next to it.
  EXPECT_FALSE(c.Seen(lostPlayer));
  // Shows that the object is in place and in range, so the other client misses it only for want of
  // a map.
  EXPECT_TRUE(c.Seen(near));
}

// Rebuilds that mostly find what the last one did still follow each change between them: an
// object kept on the server and let go again, one that crosses into another cell while in range,
// one that walks out of range.
TEST(Interest, EachRebuildFollowsWhatChangedSinceTheLast) {
  InterestWorld c;
  // Cells are 30 wide, so x = 35 lies in the cell next to the viewer's, while 28 and 20 share the
  // viewer's own.
  GameObject& kept = c.Make({.seen = true}, {35, 29}, "Meadow");
  GameObject& crossing = c.Make({.seen = true}, {28, 29}, "Meadow");
  GameObject& leaving = c.Make({.seen = true}, {20, 29}, "Meadow");
  c.AfterARebuild();
  c.AfterARebuild();  // one that finds the same
  EXPECT_TRUE(c.Seen(kept) && c.Seen(crossing) && c.Seen(leaving));
  // The flag is set on a spawned object without any further call, so the rebuild itself has to
  // read it again.
  kept.GetComponent<NetworkIdentity>()->serverOnly = true;
  c.AfterARebuild();
  EXPECT_FALSE(c.Seen(kept));
  EXPECT_TRUE(c.Seen(crossing) && c.Seen(leaving));
  kept.GetComponent<NetworkIdentity>()->serverOnly = false;
  c.AfterARebuild();
  EXPECT_TRUE(c.Seen(kept));
  // From 28 to 31 the object crosses the cell border at 30 but stays 2 units from the viewer. The
  // other ends at -5, which is 34 away and out of range.
  crossing.transform().SetPosition(Vector2{31, 29});
  leaving.transform().SetPosition(Vector2{-5, 29});
  c.AfterARebuild();
  EXPECT_TRUE(c.Seen(kept) && c.Seen(crossing));
  EXPECT_FALSE(c.Seen(leaving));
}
