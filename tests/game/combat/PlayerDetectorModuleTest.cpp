#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerDetectorModule.h"
#include "game/core/ILivingCreature.h"
#include "game/core/PlayerModule.h"
#include "game/player/GameComponents.h"
#include "tests/engine/net/JoinedWorld.h"

using game::PlayerDetectorModule;
using testing_support::JoinedWorld;

namespace {

// A creature stand-in that can die.
class Mortal final : public engine::Component, public game::ILivingCreature {
 public:
  bool alive = true;
  bool IsAlive() const override { return alive; }
};

engine::ObjectTemplate DetectingPlayer() {
  game::RegisterGameComponents();
  engine::ObjectTemplate player;
  player.name = "Player";
  player.tag = "Player";
  player.components = {{"NetworkIdentity", {}},      {"PlayerCombatModule", {}},
                       {"PlayerPvPModule", {}},      {"ConditionModule", {}},
                       {"PlayerDetectorModule", {}}, {"PlayerModule", {}},
                       {"CircleCollider2D", {}}};
  return player;
}

// A player at the origin with a detector of radius 12, another player 5 units away, and things
// placed around them; the detector's first look is one second after start.
struct Detector : ::testing::Test {
  JoinedWorld world{DetectingPlayer()};
  JoinedWorld::Client& ownerClient = world.AddClient();
  JoinedWorld::Client& otherClient = world.AddClient();
  engine::GameObject& player = world.Join(ownerClient, {0, 0});
  engine::GameObject& other = world.Join(otherClient, {5, 0});
  PlayerDetectorModule& detector = *player.GetComponent<PlayerDetectorModule>();
  game::PlayerCombatModule& combat = *player.GetComponent<game::PlayerCombatModule>();

  engine::GameObject& Place(const std::string& tag, engine::Vector2 at, int colliders = 1) {
    engine::Engine::Scope scope(world.server.engine);
    auto& object = world.server.engine.CreateObject(tag);
    object.SetTag(tag);
    object.transform().SetPosition(engine::Vector3(at.x, at.y, 0));
    for (int i = 0; i < colliders; ++i) object.AddComponent<engine::physics::CircleCollider2D>();
    return object;
  }
  void MoveTo(engine::GameObject& object, engine::Vector2 at) {
    object.transform().SetPosition(engine::Vector3(at.x, at.y, 0));
  }
  // Long enough for the first look and one more.
  void Look() { world.Frames(60); }
};

TEST_F(Detector, ListsWhatIsInTheAreaByTagOnceEachAndDropsWhatLeavesOrIsGone) {
  auto& monster = Place("Monster", {3, 0}, 2);
  auto& item = Place("GroundItem", {0, 2});
  auto& npc = Place("Npc", {-4, 0});
  Place("Untagged", {1, 1});
  Place("Monster", {20, 0});
  Look();
  ASSERT_EQ(detector.NearbyMonsters().size(), 1u);
  EXPECT_EQ(detector.NearbyMonsters()[0], &monster);
  ASSERT_EQ(detector.NearbyPlayers().size(), 1u);
  EXPECT_EQ(&detector.NearbyPlayers()[0]->gameObject(), &other);
  EXPECT_EQ(detector.NearbyGroundItems.size(), 1u);
  EXPECT_EQ(detector.NearbyNpcs.size(), 1u);

  MoveTo(monster, {30, 0});
  world.server.engine.Destroy(item);
  Look();
  EXPECT_TRUE(detector.NearbyMonsters().empty());
  EXPECT_TRUE(detector.NearbyGroundItems.empty());
  EXPECT_EQ(detector.NearbyNpcs.size(), 1u);
  EXPECT_EQ(detector.NearbyNpcs[0], &npc);
}

// The game's layers give players and monsters layers of their own, which the look for ground
// items and characters passes over: each kind is still found on its layer.
TEST_F(Detector, WithTheGamesLayersEachKindIsFoundOnItsLayer) {
  auto& physics = engine::physics::PhysicsWorld::Of(world.server.engine);
  physics.SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
  auto onLayer = [&](engine::GameObject& object, const char* layer) {
    object.SetLayer(physics.layers().NameToLayer(layer));
    return &object;
  };
  onLayer(player, "Player");
  onLayer(other, "Player");
  auto* monster = onLayer(Place("Monster", {3, 0}), "Monster");
  auto* item = onLayer(Place("GroundItem", {0, 2}), "GroundItem");
  auto* npc = onLayer(Place("Npc", {-4, 0}), "Npc");
  Look();
  EXPECT_EQ(detector.NearbyMonsterObjects(), std::vector<engine::GameObject*>{monster});
  EXPECT_EQ(detector.NearbyPlayerObjects(), std::vector<engine::GameObject*>{&other});
  ASSERT_EQ(detector.NearbyGroundItems.size(), 1u);
  EXPECT_EQ(detector.NearbyGroundItems[0], item);
  ASSERT_EQ(detector.NearbyNpcs.size(), 1u);
  EXPECT_EQ(detector.NearbyNpcs[0], npc);
  EXPECT_EQ(combat.SecondaryTarget, item);
}

// The creatures are looked at when read: a read within an update interval of the last one gets
// the same look, with what was destroyed since left out.
TEST_F(Detector, TheCreaturesAreLookedAtWhenReadAndTheLookLastsAnInterval) {
  auto& near = Place("Monster", {2, 0});
  auto& far = Place("Monster", {20, 0});
  Look();
  ASSERT_EQ(detector.NearbyMonsterObjects(), std::vector<engine::GameObject*>{&near});
  MoveTo(far, {3, 0});
  world.server.engine.Destroy(near);
  world.Frames(2);
  EXPECT_TRUE(detector.NearbyMonsterObjects().empty()) << "the same look, the destroyed left out";
  world.Frames(4);
  EXPECT_EQ(detector.NearbyMonsterObjects(), std::vector<engine::GameObject*>{&far});
}

// The looks keep their cadence from the first: a late frame delays the look it holds, not every
// one after it, so that the looks of a crowd that came in apart stay apart.
TEST_F(Detector, ALateFrameDoesNotMoveTheLooksCadence) {
  Look();
  auto nextLookListing = [&](engine::Vector2 at) {
    auto& item = Place("GroundItem", at);
    for (int i = 0; i < 30 && detector.NearbyGroundItems.empty(); ++i) world.Frames(1, 0.01);
    const double listed = world.server.engine.time().time;
    world.server.engine.Destroy(item);
    return listed;
  };
  const double first = nextLookListing({0, 2});
  world.Frames(1, 0.25);  // holds the look due 0.1 s after the first
  for (int i = 0; i < 30 && !detector.NearbyGroundItems.empty(); ++i) world.Frames(1, 0.01);
  const double later = nextLookListing({0, 3});
  const double phase = std::fmod(later - first + 1e-6, PlayerDetectorModule::updateInterval);
  EXPECT_LT(phase, 0.011) << "the looks moved " << phase << " s in their interval";
}

TEST_F(Detector, ComingIntoTheAreaKeepsTheMainTarget) {
  auto& monster = Place("Monster", {20, 0});
  monster.AddComponent<Mortal>();
  combat.MainTarget = &monster;
  Look();
  MoveTo(monster, {2, 0});
  Look();
  ASSERT_EQ(detector.NearbyMonsters().size(), 1u);
  EXPECT_EQ(combat.MainTarget, &monster);
}

TEST_F(Detector, TheMainTargetGoesWhenDeadInvisibleOrFartherThan30Units) {
  auto& monster = Place("Monster", {29, 0});
  auto& mortal = monster.AddComponent<Mortal>();
  combat.MainTarget = &monster;
  world.Frames(30);
  mortal.alive = false;
  world.Frames(5);
  EXPECT_EQ(combat.MainTarget, &monster) << "nothing is decided in the first second";
  world.Frames(15);
  EXPECT_EQ(combat.MainTarget.Get(), nullptr) << "dead";

  mortal.alive = true;
  combat.MainTarget = &monster;
  MoveTo(monster, {30, 0});
  Look();
  EXPECT_EQ(combat.MainTarget, &monster) << "at 30 units";
  MoveTo(monster, {30.1f, 0});
  Look();
  EXPECT_EQ(combat.MainTarget.Get(), nullptr) << "beyond 30 units";

  combat.MainTarget = &other;
  Look();
  EXPECT_EQ(combat.MainTarget, &other);
  {
    engine::Engine::Scope scope(world.server.engine);
    other.GetComponent<game::ConditionModule>()->Invisible = true;
  }
  Look();
  EXPECT_EQ(combat.MainTarget.Get(), nullptr) << "invisible";
}

struct SecondaryCase {
  const char* name;
  engine::Vector2 item;
  engine::Vector2 npc;
  bool itemChosen;
  bool npcChosen;
};
constexpr SecondaryCase kSecondaries[] = {
    {"a ground item within 3 units before a closer character", {2.9f, 0}, {0, 1}, true, false},
    {"a character within 8 units when no item is close", {3.1f, 0}, {0, 7.9f}, false, true},
    {"nothing close enough", {3.1f, 0}, {0, 8.1f}, false, false},
};

TEST_F(Detector, TheSecondaryTargetIsTheClosestItemElseTheClosestCharacter) {
  auto& item = Place("GroundItem", {0, 0});
  auto& npc = Place("Npc", {0, 0});
  for (const SecondaryCase& c : kSecondaries) {
    MoveTo(item, c.item);
    MoveTo(npc, c.npc);
    Look();
    engine::GameObject* expected = c.itemChosen ? &item : c.npcChosen ? &npc : nullptr;
    EXPECT_EQ(combat.SecondaryTarget.Get(), expected) << c.name;
  }
}

}  // namespace

// A client looks around its own character only: the others' lists serve nobody there, and in a
// crowd each of their looks would see the whole crowd.
TEST_F(Detector, OnAClientOnlyTheLocalPlayersDetectorLooks) {
  Look();
  auto* own = JoinedWorld::Seen<PlayerDetectorModule>(ownerClient, player);
  auto* remote = JoinedWorld::Seen<PlayerDetectorModule>(otherClient, player);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(remote, nullptr);
  ASSERT_EQ(own->NearbyPlayers().size(), 1u);
  EXPECT_EQ(own->NearbyPlayers()[0]->gameObject().name(), other.name());
  EXPECT_TRUE(remote->NearbyPlayers().empty());
}
