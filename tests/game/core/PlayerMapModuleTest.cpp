/*
 * Sets the map module's scene name and checks that observers receive the new value under the
 * expected bit, so a change in how synced members are numbered shows up here.
 */
#include <gtest/gtest.h>

#include "game/core/PlayerMapModule.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::PlayerMapModule;
using testing_support::Member;

namespace {

struct PlayerMap : ::testing::Test, testing_support::PlayerTestWorld {};

TEST_F(PlayerMap, CurrentSceneReachesObserversUnderBitOne) {
  testing_support::ExpectEachChangeArrivesUnderItsBit<PlayerMapModule>(
      *this, {{"CurrentSceneName", Member::Field, 1, [](auto& m) { m.SetCurrentScene("Sewers"); },
               [](const auto& m) { return m.CurrentSceneName.Value() == "Sewers"; }}});
}

}  // namespace
