/*
 * Checks the ways back to life after a death: the respawn at a fixed spot after one second, the
 * revive in place for ten gems, and the revive by another player. Respawning moves the character
 * at once but leaves it dead until the wait is over, and meanwhile the other ways are refused. The
 * fixture starts at level 5, whose maxima the expected vitals are derived from. Time is advanced
 * by running frames of 0.02 s.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/game/core/DeathWorld.h"

using game::ItemIdentifier;
using game::SkullStatus;
using testing_support::DeathWorld;

namespace {

struct Respawn : ::testing::Test, DeathWorld {
  engine::Engine::Scope scope{world.server.engine};

  Respawn() {
    SetLevel(5);  // maxima 200 health, 175 mana, 60 stamina
    // 33 is neither empty nor the maximum, so mana that was kept can be told from mana that was
    // refilled or cleared.
    stats().UpdateMana(33);
  }
  game::ConditionModule& conditions() { return Victim<game::ConditionModule>(); }
  // Real time passes with the frames.
  void Wait(double seconds) { world.Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
};

struct ComebackCase {
  const char* name;
  SkullStatus skull;
  int32_t health, mana, stamina;
};
// A quarter of 200 health is 50. With a black skull the character comes back with 40 health and no
// mana or stamina.
constexpr ComebackCase kComebacks[] = {
    {"no skull: a quarter of the health, full stamina, mana kept", SkullStatus::NoSkull, 50, 33,
     60},
    {"black skull", SkullStatus::BlackSkull, 40, 0, 0},
};

TEST_F(Respawn, AfterOneSecondTheCharacterStandsAtItsSpotWithItsSkullsVitals) {
  for (const ComebackCase& c : kComebacks) {
    Victim<game::PlayerPvPModule>().SkullStatus = c.skull;
    Victim<game::PlayerPvPModule>().BlackSkullTimer = 3600;  // a skull lasts while its timer runs
    // Away from the respawn spot at 40, 30, so the move there can be seen.
    victimObject.transform().SetPosition(engine::Vector3(3, 4, 0));
    Kill();
    stats().CmdRespawnPlayer();
    // The character is at the spot before any frame has run.
    EXPECT_EQ(victimObject.transform().position().x, 40.0f) << c.name;
    EXPECT_EQ(victimObject.transform().position().y, 30.0f) << c.name;
    // 45 frames, still short of the second; the next 10 take it to 1.1 s.
    Wait(0.9);
    EXPECT_FALSE(stats().Alive) << c.name << ": still waiting";
    Wait(0.2);
    EXPECT_TRUE(stats().Alive) << c.name;
    EXPECT_EQ(stats().Health, c.health) << c.name;
    EXPECT_EQ(stats().Mana, c.mana) << c.name;
    EXPECT_EQ(stats().Stamina, c.stamina) << c.name;
    EXPECT_TRUE(conditions().Protected) << c.name;
    EXPECT_TRUE(conditions().Conditions.contains(game::ConditionIdentifier::Protection)) << c.name;
    // Puts back the mana a black skull clears, so the rows don't depend on their order.
    stats().UpdateMana(33);
  }
}

TEST_F(Respawn, ALivingCharacterIgnoresTheRespawnAndTheGems) {
  // Ten gems would pay for a revive, so being alive is the only reason they are kept.
  inventory().Give(ItemIdentifier::Gem, 10);
  stats().CmdRespawnPlayer();
  stats().CmdReviveUsingGems();
  EXPECT_FALSE(stats().Respawning());
  EXPECT_EQ(inventory().Count(ItemIdentifier::Gem), 10);
  EXPECT_EQ(victimObject.transform().position().x, 0.0f);
}

TEST_F(Respawn, NoOtherWayBackIsTakenDuringTheWaitAndNoGemIsLost) {
  // Enough for two revives, so the refusals below aren't for want of gems.
  inventory().Give(ItemIdentifier::Gem, 20);
  Kill();
  stats().CmdRespawnPlayer();
  Wait(0.5);
  stats().CmdReviveUsingGems();
  EXPECT_FALSE(stats().RevivePlayer(&killerObject));
  // The second request must not restart the wait: counted from the first, it ends within the 0.6 s
  // below, while a restarted one would last until 1.5 s.
  stats().CmdRespawnPlayer();
  EXPECT_FALSE(stats().Alive);
  EXPECT_TRUE(stats().Respawning());
  EXPECT_EQ(inventory().Count(ItemIdentifier::Gem), 20);

  Wait(0.6);
  EXPECT_TRUE(stats().Alive);
  EXPECT_FALSE(stats().Respawning());
  // A revive would have filled the health to 200.
  EXPECT_EQ(stats().Health, 50) << "the respawn's vitals, not a revive's";
  EXPECT_EQ(inventory().Count(ItemIdentifier::Gem), 20);
}

TEST_F(Respawn, GemsReviveInPlaceOnlyOnAnEnvironmentServer) {
  victimObject.transform().SetPosition(engine::Vector3(3, 4, 0));
  // One gem short of the price. A refused revive takes none of them.
  inventory().Give(ItemIdentifier::Gem, 9);
  Kill();
  stats().CmdReviveUsingGems();
  EXPECT_FALSE(stats().Alive) << "nine gems are not enough";
  EXPECT_EQ(inventory().Count(ItemIdentifier::Gem), 9);

  // With ten gems the price is met, so the server type alone decides the next two attempts.
  inventory().Give(ItemIdentifier::Gem, 1);
  Victim<game::PlayerPvPModule>().ServerType = game::ServerType::PvP;
  stats().CmdReviveUsingGems();
  EXPECT_FALSE(stats().Alive) << "not on a player-versus-player server";
  EXPECT_EQ(inventory().Count(ItemIdentifier::Gem), 10);

  Victim<game::PlayerPvPModule>().ServerType = game::ServerType::PvE;
  stats().CmdReviveUsingGems();
  EXPECT_TRUE(stats().Alive);
  EXPECT_EQ(inventory().Count(ItemIdentifier::Gem), 0);
  // Unlike the respawn, this fills all three vitals to the maxima of level 5 and leaves the
  // character where it died.
  EXPECT_EQ(stats().Health, 200);
  EXPECT_EQ(stats().Mana, 175);
  EXPECT_EQ(stats().Stamina, 60);
  EXPECT_EQ(victimObject.transform().position().x, 3.0f);
  EXPECT_TRUE(conditions().Protected);
}

TEST_F(Respawn, RevivingASkulledPlayerMarksThePlayerWhoRevivesIt) {
  Victim<game::PlayerPvPModule>().SkullStatus = SkullStatus::RedSkull;
  Kill();
  ASSERT_TRUE(stats().RevivePlayer(&killerObject));
  EXPECT_EQ(Killer<game::PlayerPvPModule>().SkullStatus, SkullStatus::WhiteSkull);

  Victim<game::PlayerPvPModule>().SkullStatus = SkullStatus::NoSkull;
  // The first revive gave the helper a white skull. It is cleared so that the last check can show
  // that reviving a player without a skull brings none.
  Killer<game::PlayerPvPModule>().SkullStatus = SkullStatus::NoSkull;
  Kill();
  ASSERT_TRUE(stats().RevivePlayer(&killerObject));
  EXPECT_EQ(Killer<game::PlayerPvPModule>().SkullStatus, SkullStatus::NoSkull);
}

}  // namespace
