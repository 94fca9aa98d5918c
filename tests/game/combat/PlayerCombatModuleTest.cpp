/*
 * Checks that the logout block is replicated under its own bit, and that a respawn spot is stored
 * as given while the default is filled in on reading.
 */
#include <gtest/gtest.h>

#include "game/combat/PlayerCombatModule.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::PlayerCombatModule;
using testing_support::Member;

namespace {

struct PlayerCombat : ::testing::Test, testing_support::PlayerTestWorld {
  PlayerCombatModule& combat = OnServer<PlayerCombatModule>();
};

TEST_F(PlayerCombat, LogoutBlockReachesObserversUnderBitOne) {
  testing_support::ExpectEachChangeArrivesUnderItsBit<PlayerCombatModule>(
      *this, {{"IsLogoutBlocked", Member::Field, 1, [](auto& c) { c.IsLogoutBlocked = true; },
               [](const auto& c) { return c.IsLogoutBlocked.Value(); }}});
}

TEST_F(PlayerCombat, RespawnSpotFallsBackToTheDefaultSpotButSavesAsSet) {
  combat.SetRespawnSpot("");
  EXPECT_EQ(combat.GetRespawnSpot(), "default_respawn_spot");
  // The stored field must stay untouched by the fallback, or the default would be saved as if the
  // player had chosen it.
  EXPECT_EQ(combat.RespawnSpot, "");
  combat.SetRespawnSpot("harbour_totem");
  EXPECT_EQ(combat.GetRespawnSpot(), "harbour_totem");
}

}  // namespace
