// Zones, areas and triggers of the sample map, with players logged in through the login road and
// moved by server teleports.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/world/MapModule.h"
#include "game/world/MarketAreaModule.h"
#include "game/world/ProtectionZoneModule.h"
#include "game/world/TeleportValidatorModule.h"
#include "game/world/WalkQuestTriggerModule.h"
#include "game/world/WorldMap.h"
#include "tests/support/GameServerWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::QuestIdentifier;
using testing_support::GameServerWorld;

// Places of the sample map, in world units.
constexpr Vector2 kStart{5, 7.5f};
constexpr Vector2 kSanctuaryOnly{13, 4};    // meadow_sanctuary
// Lies in two zones at once, which lets a test enter both with one teleport and leave them one at
// a time.
constexpr Vector2 kBothZones{15.5f, 3.5f};  // where meadow_shrine overlaps it
constexpr Vector2 kShrineOnly{17, 3.5f};
constexpr Vector2 kNoZone{19, 3.5f};
constexpr Vector2 kMarket{5, 3};      // meadow_market
constexpr Vector2 kQuestGoal{36, 7};  // first_steps_goal
constexpr Vector2 kMeadowTeleport{17, 13};
constexpr Vector2 kCellarArrival{25, 7.5f};

class WorldAreas : public ::testing::Test {
 protected:
  using Player = GameServerWorld::Player;

  // A character whose client also shows the sample map, as a client does, so that the client
  // half of the areas runs too. The interface's create-market button is stood in for by an
  // inactive object of its name.
  Player& LogInWithMap(const std::string& name) {
    auto& client = world.Connect(world.NewCharacter(name));
    {
      engine::Engine::Scope scope(client.engine());
      engine::physics::PhysicsWorld::Of(client.engine())
          .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
      game::LoadWorldMap(client.engine(), "content/maps/sample.tmj");
      // Made inactive, so that a button found active later must have been switched on by the
      // market area.
      client.engine().CreateObject(game::MarketAreaModule::kCreateMarketButton).SetActive(false);
    }
    EXPECT_TRUE(world.WaitFor([&] { return client.net.localPlayer() != nullptr; }));
    // Each Player is held by pointer, so the references returned earlier stay good when a second
    // login makes the vector grow.
    world.players.push_back(
        std::make_unique<Player>(Player{client, world.ServerPlayer(name)->gameObject()}));
    return *world.players.back();
  }

  // Moves the server's object and runs no frames. Zones and clients learn of the move only as the
  // world advances, so callers wait or run frames before checking.
  void TeleportTo(Player& player, Vector2 at) {
    engine::Engine::Scope scope(world.server.engine);
    player.OnServer<engine::net::NetworkTransform>().ServerTeleport(at);
  }

  static bool ButtonShown(Player& player) {
    // The second argument lets Find return inactive objects too. Without it a hidden button could
    // not be told from a missing one, though both give false here.
    auto* button = player.client.engine().Find(game::MarketAreaModule::kCreateMarketButton, true);
    return button && button->activeSelf();
  }

  GameServerWorld world;
};

TEST_F(WorldAreas, OverlappingProtectionZonesProtectUntilTheLastOneIsLeft) {
  Player& ann = world.LogIn("Ann");
  struct Step {
    const char* where;
    Vector2 at;
    int zones;
  };
  // The order matters, as each step starts where the last one ended. Going from both zones to the
  // shrine alone takes the count from 2 to 1, where a plain flag cleared on leaving would already
  // have ended the protection. The last two steps enter and leave both zones in a single move.
  const Step steps[] = {
      {"in the sanctuary", kSanctuaryOnly, 1}, {"in both", kBothZones, 2},
      {"left the sanctuary", kShrineOnly, 1},  {"left the shrine", kNoZone, 0},
      {"back in both", kBothZones, 2},         {"out at once", kStart, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.where);
    TeleportTo(ann, step.at);
    const bool protectedThere = step.zones > 0;
    // The count is the server's and the flag the client's, so the wait ends only when the change
    // has also crossed the network.
    EXPECT_TRUE(world.WaitFor([&] {
      return game::ProtectionZoneModule::ZonesHolding(ann.object) == step.zones &&
             ann.SeenBy<game::PlayerCombatModule>(ann.client).IsOnProtectionZone == protectedThere;
    }));
    EXPECT_EQ(ann.OnServer<game::PlayerCombatModule>().IsOnProtectionZone, protectedThere);
  }
}

TEST_F(WorldAreas, TheNextPlayerInsideTakesTheMarketAreaWhenTheFirstLeaves) {
  Player& ann = LogInWithMap("Ann");
  Player& bob = LogInWithMap("Bob");
  // Each client must have its copy of the other player first. Otherwise copyOf would give null,
  // and an area with no holder would match it by mistake.
  ASSERT_TRUE(world.WaitFor([&] {
    return GameServerWorld::Sees(ann.client, bob.object) &&
           GameServerWorld::Sees(bob.client, ann.object);
  }));
  // Every engine has its own object for the area, so the holder is asked for per engine.
  auto holder = [&](engine::Engine& engine) {
    auto* area = engine.Find("meadow_market")->GetComponent<game::MarketAreaModule>();
    return area->currentPlayer();
  };
  // Server and clients hold different objects for one player, so their pointers cannot be
  // compared. The shared netId leads from the server's object to the viewer's own copy, or to null
  // while that is not spawned.
  auto copyOf = [](Player& player, GameServerWorld::Client& viewer) -> engine::GameObject* {
    auto* copy =
        viewer.net.FindSpawned(player.object.GetComponent<engine::net::NetworkIdentity>()->netId());
    return copy ? &copy->gameObject() : nullptr;
  };
  auto market = [&](engine::Engine& engine) {
    return engine.Find("meadow_market")->GetComponent<game::MarketAreaModule>();
  };

  TeleportTo(ann, kMarket + Vector2(-1, 0));
  // Three views have to agree: the server's holder, the button on Ann's client and the holder as
  // Bob's client sees it.
  ASSERT_TRUE(world.WaitFor([&] {
    return holder(world.server.engine) == &ann.object && ButtonShown(ann) &&
           holder(bob.client.engine()) == copyOf(ann, bob.client);
  }));
  EXPECT_EQ(market(ann.client.engine())->markerColor(), game::MarketAreaModule::kTakenColor);

  // Bob comes in while Ann holds the area: nothing changes for either.
  TeleportTo(bob, kMarket + Vector2(1, 0));
  // Nothing is expected to change, so there is no condition to wait for; ten frames give a wrong
  // handover the time to show itself.
  world.Frames(10);
  EXPECT_EQ(holder(world.server.engine), &ann.object);
  EXPECT_TRUE(ButtonShown(ann));
  EXPECT_FALSE(ButtonShown(bob));

  // Ann leaves: Bob, still inside, holds it and gets the button without walking in again.
  TeleportTo(ann, kStart);
  ASSERT_TRUE(world.WaitFor([&] {
    return holder(world.server.engine) == &bob.object && ButtonShown(bob) && !ButtonShown(ann) &&
           holder(ann.client.engine()) == copyOf(bob, ann.client);
  }));
  EXPECT_EQ(market(bob.client.engine())->markerColor(), game::MarketAreaModule::kTakenColor);

  TeleportTo(bob, kStart);
  ASSERT_TRUE(world.WaitFor([&] {
    // With nobody left inside, the holder goes back to null on the server and on the client, and
    // the marker returns to its free colour.
    return holder(world.server.engine) == nullptr && !ButtonShown(bob) &&
           holder(bob.client.engine()) == nullptr;
  }));
  EXPECT_EQ(market(bob.client.engine())->markerColor(), game::MarketAreaModule::kFreeColor);
}

TEST_F(WorldAreas, TheWalkQuestPlaceCompletesItsQuestOnlyForPlayersUnderWayWithIt) {
  Player& ann = world.LogIn("Ann");
  Player& bob = world.LogIn("Bob");
  auto& annQuests = ann.OnServer<game::PlayerQuestModule>();
  auto& bobQuests = bob.OnServer<game::PlayerQuestModule>();
  ASSERT_TRUE(annQuests.HasOngoingQuest(QuestIdentifier::FirstSteps));  // a new character's
  {
    engine::Engine::Scope scope(world.server.engine);
    // Taken away on the server, so Bob reaches the same place as Ann with the quest neither under
    // way nor completed.
    bobQuests.OngoingQuests.Remove(QuestIdentifier::FirstSteps);
  }

  TeleportTo(ann, kQuestGoal);
  TeleportTo(bob, kQuestGoal);
  // Ann's completion is awaited on her client, so it has been through the server and back. Bob was
  // teleported in the same moment, which makes his lack of a completion below meaningful.
  ASSERT_TRUE(world.WaitFor([&] {
    return ann.SeenBy<game::PlayerQuestModule>(ann.client)
        .CompletedQuests.Contains(QuestIdentifier::FirstSteps);
  }));
  EXPECT_FALSE(annQuests.HasOngoingQuest(QuestIdentifier::FirstSteps));
  // Completing the quest also ends its tracking, so no finished quest stays selected.
  EXPECT_EQ(annQuests.TrackingQuestId, QuestIdentifier::None);
  EXPECT_FALSE(bobQuests.CompletedQuests.Contains(QuestIdentifier::FirstSteps));
}

TEST_F(WorldAreas, TheWalkQuestArrowShowsWhileTheLocalPlayerIsUnderWayWithItsQuest) {
  Player& ann = LogInWithMap("Ann");
  engine::GameObject* arrow = nullptr;
  {
    engine::Engine::Scope scope(ann.client.engine());
    // This is the client's copy of the place, from the map loaded in LogInWithMap; the arrow
    // belongs to that engine alone.
    auto* place = ann.client.engine().FindObjectOfType<game::WalkQuestTriggerModule>();
    ASSERT_NE(place, nullptr);
    ASSERT_EQ(place->updateQuestId, QuestIdentifier::FirstSteps);
    // An object of the map, as content would place it over the goal.
    arrow = &ann.client.engine().CreateObject("first_steps_arrow");
    arrow->SetParent(&place->gameObject());
    // Starts hidden, so the first wait below can succeed only if the trigger finds the object by
    // its name and shows it.
    arrow->SetActive(false);
    place->arrowIndicatorObject = "first_steps_arrow";
  }
  // The Ref turns empty if the object is destroyed. Both waits test it first, so a destroyed arrow
  // counts neither as shown nor as hidden.
  engine::Ref<engine::GameObject> kept(arrow);
  // A new character is under way with it.
  ASSERT_TRUE(world.WaitFor([&] { return kept && kept->activeSelf(); }));
  TeleportTo(ann, kQuestGoal);
  EXPECT_TRUE(world.WaitFor([&] { return kept && !kept->activeSelf(); }));
}

TEST_F(WorldAreas, TheValidatorAllowsTheSampleMapsTeleportsAndRespawnSpots) {
  world.LogIn("Ann");  // the world has run its first frames
  engine::Engine::Scope scope(world.server.engine);
  // The allowed teleports are gathered from the map, so the answers below mean something only once
  // that has been done.
  ASSERT_TRUE(world.validator->built());
  EXPECT_EQ(world.validator->allowedTeleports.size(), 2u);
  struct Jump {
    Vector2 from, to;
    bool allowed;
  };
  // Each end may be up to 5 units off, measured separately: (3, 4) has length 5 and passes
  // together with (0, -5), while 5.01 at either end alone is refused. A pair also counts in one
  // direction only, and standing near the arrival does not make up for a wrong departure.
  const Jump jumps[] = {
      {kMeadowTeleport, kCellarArrival, true},
      {kMeadowTeleport + Vector2(3, 4), kCellarArrival + Vector2(0, -5), true},  // 5 and 5
      {kMeadowTeleport, kCellarArrival + Vector2(5.01f, 0), false},
      {kMeadowTeleport + Vector2(0, -5.01f), kCellarArrival, false},
      {kCellarArrival, kMeadowTeleport, false},  // not the way back
      {kStart, kCellarArrival, false},
  };
  for (const Jump& jump : jumps)
    EXPECT_EQ(world.validator->IsTeleportAuthorized(Vector3(jump.from), Vector3(jump.to)),
              jump.allowed)
        << jump.from.x << "," << jump.from.y << " -> " << jump.to.x << "," << jump.to.y;

  struct Respawn {
    Vector2 at;
    const char* spot;
    bool allowed;
  };
  // The same 5 units apply around a named spot, with the limit itself included. An unknown name is
  // refused even at kStart, where the default spot would have been accepted.
  const Respawn respawns[] = {
      {kStart + Vector2(0, 5), "default_respawn_spot", true},
      {kStart + Vector2(5.01f, 0), "default_respawn_spot", false},
      {kCellarArrival, "cellar_arrival", true},
      {kStart, "no_such_spot", false},
  };
  for (const Respawn& r : respawns)
    EXPECT_EQ(world.validator->IsRespawnSpotAuthorized(Vector3(r.at), r.spot), r.allowed)
        << r.spot << " " << r.at.x << "," << r.at.y;
}

TEST_F(WorldAreas, MapAreasTellTheMapUnderAPoint) {
  struct Case {
    Vector2 at;
    const char* key;
    bool preventPvP;
  };
  // The two places lie on different maps with opposite PvP settings, so an answer taken from the
  // wrong area would fail on both the name and the flag.
  for (auto [at, key, preventPvP] : {Case{kStart, "sample_meadow_map_name", true},
                                     Case{kCellarArrival, "sample_cellar_map_name", false}}) {
    const game::MapModule* area = game::MapModule::At(world.server.engine, at);
    ASSERT_NE(area, nullptr) << key;
    EXPECT_EQ(area->mapName, key);
    EXPECT_EQ(area->PreventPvP(), preventPvP) << key;
  }
  // A point outside every map area gives null, which callers of At have to expect.
  EXPECT_EQ(game::MapModule::At(world.server.engine, {500, 500}), nullptr);
}

}  // namespace
