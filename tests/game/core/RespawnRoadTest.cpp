// Death and the way back, as the game builds the player, between a server and two clients.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkTransform.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "tests/support/GameServerWorld.h"

namespace {

using game::ItemIdentifier;
using game::PlayerStatsModule;
using testing_support::GameServerWorld;

// Gems may lie in several stacks, so the quantities are added up.
int32_t Gems(const game::PlayerInventoryModule& inventory) {
  int32_t gems = 0;
  for (const auto& item : inventory.Items)
    if (item.ItemId == ItemIdentifier::Gem) gems += item.Quantity;
  return gems;
}

struct RespawnRoad : ::testing::Test {
  GameServerWorld world;
  GameServerWorld::Player& ada = world.LogIn("Ada");
  GameServerWorld::Player& bram = world.LogIn("Bram");

  PlayerStatsModule& stats() { return ada.OnServer<PlayerStatsModule>(); }
  // Reads the copy on Bram's client, which trails the server until the change has been sent;
  // checks on it therefore follow a WaitFor.
  const PlayerStatsModule& seenByBram() { return ada.SeenBy<PlayerStatsModule>(bram.client); }
  // Dead, and seen dead by the other player.
  void Kill() {
    {
      // Closed before the wait below, which runs the world's frames.
      engine::Engine::Scope scope(world.server.engine);
      stats().UpdateHealth(nullptr, 0);
    }
    ASSERT_TRUE(world.WaitFor([&] { return !seenByBram().Alive.Value(); }));
  }
  void GiveGems(int32_t gems) {
    engine::Engine::Scope scope(world.server.engine);
    ada.OnServer<game::PlayerInventoryModule>().AddToInventory(
        ItemIdentifier::Gem, game::StarRankIdentifier::None, 0, 0, gems, false);
  }
};

TEST_F(RespawnRoad, AnotherPlayerSeesTheDeathAndTheRespawnAtTheRespawnSpot) {
  const engine::Vector3 spot =
      world.server.engine.Find("default_respawn_spot")->transform().position();
  {
    engine::Engine::Scope scope(world.server.engine);
    // Starts three units away from the spot, so that the respawn has a visible distance to cover.
    ada.OnServer<engine::net::NetworkTransform>().ServerTeleport({spot.x + 3, spot.y});
  }
  auto seenAt = [&](float x, float y) {
    const engine::Vector3 seen = ada.SeenBy<PlayerStatsModule>(bram.client).transform().position();
    return std::abs(seen.x - x) < 0.01f && std::abs(seen.y - y) < 0.01f;
  };
  // Bram must see the starting place first, or the later check could pass without any move.
  ASSERT_TRUE(world.WaitFor([&] { return seenAt(spot.x + 3, spot.y); }));
  Kill();
  EXPECT_EQ(seenByBram().Health, 0);

  ada.Cmd<&PlayerStatsModule::CmdRespawnPlayer>();
  ASSERT_TRUE(world.WaitFor([&] { return seenByBram().Alive.Value(); }));
  // Waited for separately from Alive, since the position is carried by the network transform and
  // not by the statistics.
  ASSERT_TRUE(world.WaitFor([&] { return seenAt(spot.x, spot.y); }));
  // A quarter of the maximum, rounded up: for a maximum of 170, (170 + 3) / 4 gives 43.
  EXPECT_EQ(seenByBram().Health, (stats().MaxHealth() + 3) / 4);
  EXPECT_EQ(seenByBram().Stamina, stats().MaxStamina());
}

// Ten gems are exactly the price of a revive, so a charge would leave none. The gem revive is
// tried twice: right behind the respawn request, and again once the server reports the respawn
// under way.
TEST_F(RespawnRoad, RespawnAndGemReviveSentTogetherCostNoGems) {
  GiveGems(10);
  Kill();
  ada.Cmd<&PlayerStatsModule::CmdRespawnPlayer>();
  ada.Cmd<&PlayerStatsModule::CmdReviveUsingGems>();
  ASSERT_TRUE(world.WaitFor([&] { return stats().Respawning(); }));
  ada.Cmd<&PlayerStatsModule::CmdReviveUsingGems>();
  ASSERT_TRUE(world.WaitFor([&] { return seenByBram().Alive.Value(); }));
  EXPECT_EQ(Gems(ada.OnServer<game::PlayerInventoryModule>()), 10);
  // A quarter of the health shows that the respawn brought her back, as a gem revive would have
  // filled it.
  EXPECT_EQ(stats().Health, (stats().MaxHealth() + 3) / 4);
}

TEST_F(RespawnRoad, TenGemsReviveInPlaceWithFullVitals) {
  GiveGems(12);
  Kill();
  ada.Cmd<&PlayerStatsModule::CmdReviveUsingGems>();
  ASSERT_TRUE(world.WaitFor([&] { return seenByBram().Alive.Value(); }));
  EXPECT_EQ(seenByBram().Health, stats().MaxHealth());
  // 12 gems less the price of 10.
  EXPECT_EQ(Gems(ada.OnServer<game::PlayerInventoryModule>()), 2);
}

}  // namespace
