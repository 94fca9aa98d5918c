/*
 * Kills a character in a server world and checks what the death costs and what it records:
 * experience, the worn amulet, item drops, skulls, logout blocks and guild counters. The tests
 * share one fixture that joins gtest's fixture with DeathWorld and holds the server's engine
 * scope. Table-driven tests run their rows on the same victim, so a row sets the state it depends
 * on, kills, compares and then revives. Without the revive the next kill would change nothing,
 * since a dead character doesn't die again. The killing object is passed to Kill where the
 * killer's side matters.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/game/core/DeathWorld.h"

using game::ItemIdentifier;
using game::PlayerStatsModule;
using game::SkullStatus;
using testing_support::DeathWorld;

namespace {

struct Death : ::testing::Test, DeathWorld {
  // DeathWorld is a base class, so its world exists before this scope opens and outlives it when
  // the test ends.
  engine::Engine::Scope scope{world.server.engine};

  game::PlayerPvPModule& victimStanding() { return Victim<game::PlayerPvPModule>(); }
  game::PlayerPvPModule& killerStanding() { return Killer<game::PlayerPvPModule>(); }
  // Back to life in place, for the next case.
  void Revive() { ASSERT_TRUE(stats().RevivePlayer(nullptr)); }
};

// One death: the victim's state before it and the experience it should cost. An amulet of None
// means nothing is worn.
struct LossCase {
  const char* name;
  int32_t level;
  bool premium;
  ItemIdentifier amulet;
  int64_t loss;
};

// All amounts are whole numbers with the fraction dropped. At level 10 the total is 9'300, so 10 %
// is 930. At level 30 the loss is 30'320: the blessed amulet leaves 72 % of it, 21'830.4, and
// premium with the divine amulet 14 %, 4'244.8.
constexpr LossCase kLosses[] = {
    {"below level 10", 9, false, ItemIdentifier::None, 0},
    {"10 % of the total at level 10", 10, false, ItemIdentifier::None, 930},
    {"a fixed amount from level 24", 24, false, ItemIdentifier::None, 17'168},
    {"level 30", 30, false, ItemIdentifier::None, 30'320},
    {"level 30, premium and a divine amulet", 30, true, ItemIdentifier::DivineAmulet, 4'244},
    {"level 30, a blessed amulet", 30, false, ItemIdentifier::BlessedAmulet, 21'830},
    {"level 30, a sacred amulet keeps nothing", 30, false, ItemIdentifier::SacredAmulet, 30'320},
};

TEST_F(Death, LossDependsOnLevelPremiumAndTheAmuletItConsumes) {
  for (const LossCase& c : kLosses) {
    SetLevel(c.level);
    SetPremium(victimObject, c.premium);
    if (c.amulet != ItemIdentifier::None) inventory().Wear(c.amulet);
    // Taken after the level is set, so the difference below is the cost of this death alone.
    const int64_t before = stats().Experience;
    Kill();
    EXPECT_FALSE(stats().Alive) << c.name;
    EXPECT_EQ(before - stats().Experience, c.loss) << c.name;
    // For rows without an amulet this asks for the count of None, which must be 0 as well.
    EXPECT_EQ(inventory().Count(c.amulet), 0) << c.name << ": the amulet is consumed";
    Revive();
  }
}

// Level 10 starts at 9'300. The first death takes 930 and leaves 8'370, which is below that, so
// the level falls to 9 and the equipment is checked once. Below level 10 a death is free, so the
// second one leaves the total as it is.
TEST_F(Death, ALevel10CharacterFallsToLevel9AndThenLosesNothing) {
  SetLevel(10, 9'300);
  Kill();
  EXPECT_EQ(stats().Experience, 8'370);
  EXPECT_EQ(stats().Level, 9);
  EXPECT_EQ(inventory().unequipRequests, 1);
  Revive();
  Kill();
  EXPECT_EQ(stats().Experience, 8'370);
}

struct DropCase {
  const char* name;
  SkullStatus skull;
  ItemIdentifier amulet;
  int32_t level;
  bool premium;
  float chance;
};

// The skull is judged first: red and black give 100 even with an amulet or below level 20, where a
// victim without a skull would drop nothing. Then an amulet or a level below 20 brings the chance
// to 0. What remains is 10, or 7 with premium. A white skull counts like none here.
constexpr DropCase kDrops[] = {
    {"red skull with an amulet", SkullStatus::RedSkull, ItemIdentifier::SacredAmulet, 30, false,
     100},
    {"black skull below level 20", SkullStatus::BlackSkull, ItemIdentifier::None, 5, false, 100},
    {"an amulet protects the items", SkullStatus::NoSkull, ItemIdentifier::SacredAmulet, 30, false,
     0},
    {"below level 20", SkullStatus::NoSkull, ItemIdentifier::None, 15, false, 0},
    {"no skull", SkullStatus::NoSkull, ItemIdentifier::None, 30, false, 10},
    {"white skull", SkullStatus::WhiteSkull, ItemIdentifier::None, 30, false, 10},
    {"premium", SkullStatus::NoSkull, ItemIdentifier::None, 30, true, 7},
};

TEST_F(Death, DropChanceFollowsSkullAmuletLevelAndPremium) {
  for (const DropCase& c : kDrops) {
    SetLevel(c.level);
    SetPremium(victimObject, c.premium);
    victimStanding().SkullStatus = c.skull;
    if (c.amulet != ItemIdentifier::None) inventory().Wear(c.amulet);
    // The list grows with each death, so it is emptied to leave this row's entry at index 0.
    inventory().dropChances.clear();
    Kill();
    // A chance of 0 is still passed on as a request, so the protected rows expect one entry too.
    ASSERT_EQ(inventory().dropChances.size(), 1u) << c.name;
    EXPECT_FLOAT_EQ(inventory().dropChances[0], c.chance) << c.name;
    // The amulet is used up even where the red skull made it useless.
    EXPECT_EQ(inventory().Count(c.amulet), 0) << c.name;
    Revive();
  }
}

TEST_F(Death, KillingAnUnskulledPlayerIsUnjustifiedAndBlocksTheKillersLogout) {
  SetLevel(12);
  Kill(&killerObject);
  ASSERT_EQ(killerStanding().Kills.size(), 1u);
  // The record keeps the level the victim had when it was killed.
  EXPECT_EQ(killerStanding().Kills[0].VictimLevel, 12);
  EXPECT_TRUE(killerStanding().Kills[0].Unjustified);
  EXPECT_EQ(killerStanding().SkullStatus, SkullStatus::WhiteSkull);
  EXPECT_TRUE(Killer<game::PlayerCombatModule>().IsLogoutBlocked);
  EXPECT_FLOAT_EQ(Killer<game::PlayerCombatModule>().LogoutBlockTime(),
                  game::GameSettings::ExtendedLogoutBlockDuration);
}

TEST_F(Death, KillingAWhiteSkullIsJustifiedAndTheVictimLosesItsSkullAndLogoutBlock) {
  victimStanding().EnterWhiteSkull();
  Victim<game::PlayerCombatModule>().SetLogoutBlock(60);
  // Without this check the last expectation would also hold if the block had never been set.
  ASSERT_TRUE(Victim<game::PlayerCombatModule>().IsLogoutBlocked);
  Kill(&killerObject);
  ASSERT_EQ(killerStanding().Kills.size(), 1u);
  EXPECT_FALSE(killerStanding().Kills[0].Unjustified);
  EXPECT_EQ(victimStanding().SkullStatus, SkullStatus::NoSkull);
  EXPECT_EQ(victimStanding().WhiteSkullTimer, 0);
  EXPECT_FALSE(Victim<game::PlayerCombatModule>().IsLogoutBlocked);
}

TEST_F(Death, AKillByAPetCountsForItsOwner) {
  auto& pet = world.server.engine.CreateObject("Pet").AddComponent<testing_support::TestPet>();
  pet.gameObject().SetTag("Pet");
  // The kill is credited through this link: the pet is the killer passed to Kill, but the entry
  // appears in its owner's list.
  pet.owner = &killerObject;
  Kill(&pet.gameObject());
  EXPECT_EQ(killerStanding().Kills.size(), 1u);
}

TEST_F(Death, OnlyKillsByPlayersAreBookkept) {
  auto& monster = world.server.engine.CreateObject("Monster");
  monster.SetTag("Monster");
  Kill(&monster);
  EXPECT_FALSE(stats().Alive);
  EXPECT_TRUE(killerStanding().Kills.empty());
}

// Guild number 0 stands for no guild. The last field is both the killer's kills and the victim's
// deaths.
struct GuildCase {
  const char* name;
  int32_t killerGuild;
  int32_t victimGuild;
  int32_t counted;
};
// The third row has two different numbers, 4 and 0, and still counts nothing: both sides need a
// guild.
constexpr GuildCase kGuilds[] = {
    {"rival guilds", 1, 2, 1}, {"the same guild", 3, 3, 0}, {"the victim has none", 4, 0, 0}};

TEST_F(Death, GuildsCountKillsAndDeathsOnlyBetweenDifferentGuilds) {
  for (const GuildCase& c : kGuilds) {
    auto& killer = Killer<game::PlayerGuildModule>();
    auto& victim = Victim<game::PlayerGuildModule>();
    killer.SetGuild(c.killerGuild, "", game::GuildRole::Member);
    victim.SetGuild(c.victimGuild, "", game::GuildRole::Member);
    // The counters add up over deaths, so both start each row at zero.
    killer.SetGuildKillsAndDeaths(0, 0);
    victim.SetGuildKillsAndDeaths(0, 0);
    Kill(&killerObject);
    EXPECT_EQ(killer.GuildKills, c.counted) << c.name;
    EXPECT_EQ(victim.GuildDeaths, c.counted) << c.name;
    EXPECT_EQ(killer.GuildDeaths, 0) << c.name;
    Revive();
  }
}

// The second blow must take no further 930 from the 8'370 left and add no second entry to the
// killer's list.
TEST_F(Death, ADeadCharacterDiesOnlyOnce) {
  SetLevel(10, 9'300);
  Kill(&killerObject);
  Kill(&killerObject);
  EXPECT_EQ(stats().Experience, 8'370);
  EXPECT_EQ(killerStanding().Kills.size(), 1u);
}

}  // namespace
