// Two bots' clients on a real server: what a bot keeps of the other's character, and that a
// fight with PvP on still finds it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/world/BeaconModule.h"
#include "tests/support/GameServerWorld.h"
#include "tools/bots/RemoteCharacterTrim.h"

namespace {

using testing_support::GameServerWorld;

struct Trim : ::testing::Test {
  GameServerWorld::Client& Bot(const std::string& name) {
    auto& client = world.Connect(world.NewCharacter(name));
    engine::Engine::Scope scope(client.engine());
    client.engine().templates().Register(bots::RemoteCharacterTrim::PlayerTemplate());
    engine::physics::PhysicsWorld::Of(client.engine())
        .SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
    return client;
  }
  // The other's character as `client` has it.
  static engine::GameObject* Other(GameServerWorld::Client& client, const std::string& name) {
    engine::GameObject* other = client.engine().Find(name);
    return other && other != &client.net.localPlayer()->gameObject() ? other : nullptr;
  }
  static bool InWorld(engine::GameObject& character) {
    return character.GetComponent<engine::physics::Rigidbody2D>()->simulated();
  }

  GameServerWorld world;
};

TEST_F(Trim, AnotherCharacterLeavesTheBotsWorldUnlessItsOwnPvPIsOnAndItsOwnStaysWhole) {
  auto& a = Bot("Alda");
  auto& b = Bot("Brann");
  bool aBodies = false;
  engine::GameObject* other = nullptr;
  ASSERT_TRUE(world.WaitFor([&] {
    if (!a.net.localPlayer() || !b.net.localPlayer()) return false;
    engine::Engine::Scope scope(a.engine());
    aBodies = bots::RemoteCharacterTrim::Follow(a.engine(), aBodies);
    other = Other(a, "Brann");
    return other != nullptr;
  }));
  engine::GameObject& own = a.net.localPlayer()->gameObject();
  EXPECT_TRUE(InWorld(own));
  EXPECT_TRUE(own.GetComponent<game::BeaconModule>()->enabled());
  EXPECT_TRUE(own.GetComponent<game::PlayerMovementModule>()->enabled());
  EXPECT_FALSE(InWorld(*other));
  EXPECT_FALSE(other->GetComponent<game::BeaconModule>()->enabled());
  EXPECT_FALSE(other->GetComponent<game::PlayerMovementModule>()->enabled());

  // With PvP on the nearby players are found by their bodies: the other is back in the world
  // and among the fight's candidates, and leaves again when PvP is off.
  const auto candidate = [&] {
    engine::Engine::Scope scope(a.engine());
    aBodies = bots::RemoteCharacterTrim::Follow(a.engine(), aBodies);
    const auto found = own.GetComponent<game::PlayerCombatModule>()->TargetCandidates();
    return std::find(found.begin(), found.end(), other) != found.end();
  };
  for (bool pvp : {true, false}) {
    SCOPED_TRACE(pvp);
    {
      engine::Engine::Scope scope(world.server.engine);
      world.ServerPlayer("Alda")->GetComponent<game::PlayerPvPModule>()->PvPEnabled = pvp;
    }
    ASSERT_TRUE(world.WaitFor([&] { return candidate() == pvp; }));
    EXPECT_EQ(InWorld(*other), pvp);
    EXPECT_TRUE(InWorld(own));
  }
}

}  // namespace
