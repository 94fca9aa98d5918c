/*
 * Follows a player's PvP standing (skull, three timers, server type and list of kills) along the
 * two ways it leaves the server's module. One way is replication, where a change made on the
 * server has to show up on an observer's copy. The other is storage: LoadStanding turns a saved
 * record and its kills into module state, and PvPStatsRecord and KillRecords turn that state back
 * into records. The tests write to the server's copy `pvp` directly, and the limits they pin down
 * are timers that stop at 0 and kill times that are read as UTC.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerRecords.h"
#include "tests/game/core/PlayerTestWorld.h"

using engine::DateTime;
using engine::DateTimeKind;
using game::KillData;
using game::PlayerPvPModule;
using testing_support::Member;

namespace {

struct PlayerPvP : ::testing::Test, testing_support::PlayerTestWorld {
  PlayerPvPModule& pvp = OnServer<PlayerPvPModule>();
};

// The helper takes one row per member: its name, its kind, its bit, a change made on the server
// and a check on what arrived. Kills and PvPEnabled can both have bit 1 because one is a
// collection and the other a field. Among the fields the bits double from 1 to 32, so a member
// inserted between two others would shift the bits after it.
TEST_F(PlayerPvP, KillsAndStandingReachObserversUnderTheirBits) {
  // The Kills row passes a literal true to AddKill and then compares the entry that arrived with
  // this record, so Unjustified has to stay true here.
  const KillData kill{.VictimName = "Bram",
                      .VictimLevel = 31,
                      .Unjustified = true,
                      .KillTime = DateTime(2025, 8, 11, 12, 34, 56, 789, DateTimeKind::Utc)};
  pvp.SetEnabled(false);  // the skull timers stand still, so each value arrives as set
  testing_support::ExpectEachChangeArrivesUnderItsBit<PlayerPvPModule>(
      *this,
      {{"Kills", Member::Collection, 1,
        [&](auto& p) { p.AddKill(kill.VictimName, kill.VictimLevel, true, kill.KillTime); },
        [&](const auto& p) { return p.Kills.size() == 1 && p.Kills[0] == kill; }},
       {"PvPEnabled", Member::Field, 1, [](auto& p) { p.PvPEnabled = true; },
        [](const auto& p) { return p.PvPEnabled.Value(); }},
       {"SkullStatus", Member::Field, 2,
        [](auto& p) { p.SkullStatus = game::SkullStatus::RedSkull; },
        [](const auto& p) { return p.SkullStatus.Value() == game::SkullStatus::RedSkull; }},
       {"WhiteSkullTimer", Member::Field, 4, [](auto& p) { p.WhiteSkullTimer = -3; },
        [](const auto& p) { return p.WhiteSkullTimer.Value() == -3; }},
       {"RedSkullTimer", Member::Field, 8, [](auto& p) { p.RedSkullTimer = 1'296'000; },
        [](const auto& p) { return p.RedSkullTimer.Value() == 1'296'000; }},
       {"BlackSkullTimer", Member::Field, 16, [](auto& p) { p.BlackSkullTimer = 2'592'000; },
        [](const auto& p) { return p.BlackSkullTimer.Value() == 2'592'000; }},
       {"ServerType", Member::Field, 32, [](auto& p) { p.ServerType = game::ServerType::PvP; },
        [](const auto& p) { return p.ServerType.Value() == game::ServerType::PvP; }}});
}

// The first line of numbers is what was saved, the second what LoadStanding must leave. With 600
// seconds offline, red goes from 1000 to 400 and black from 2000 to 1400, while white stays at
// 900. With 1500 seconds, red would be -500 and is held at 0, and black keeps 500.
struct TimerCase {
  const char* name;
  int32_t white, red, black, offlineSeconds;
  int32_t loadedWhite, loadedRed, loadedBlack;
};

// Only red and black skull time passes offline; it stops at 0.
constexpr TimerCase kTimers[] = {
    {"online again at once", 900, 1000, 2000, 0, 900, 1000, 2000},
    {"part of the time passed", 900, 1000, 2000, 600, 900, 400, 1400},
    {"more than the time passed", 900, 1000, 2000, 1500, 900, 0, 500},
    {"timers already below 0", -20, -20, -20, 5, -20, 0, 0},
};

TEST_F(PlayerPvP, LoginLetsRedAndBlackSkullTimeRunOnWhileOffline) {
  for (const TimerCase& c : kTimers) {
    game::ApiPlayerResult saved;
    saved.WhiteSkullTimer = c.white;
    saved.RedSkullTimer = c.red;
    saved.BlackSkullTimer = c.black;
    saved.TotalOfflineSeconds = c.offlineSeconds;
    // The same module is loaded for row after row, so a load has to replace the timers of the row
    // before, not count down from them.
    pvp.LoadStanding(saved, {});
    EXPECT_EQ(pvp.WhiteSkullTimer, c.loadedWhite) << c.name;
    EXPECT_EQ(pvp.RedSkullTimer, c.loadedRed) << c.name;
    EXPECT_EQ(pvp.BlackSkullTimer, c.loadedBlack) << c.name;
  }
}

// Timers may go below 0 in the module, but the record is written with 0 in place of -7 and -1. A
// timer above 0 passes unchanged, and the skull is stored as its number.
TEST_F(PlayerPvP, SaveHoldsTimersAtZeroOrMore) {
  pvp.SkullStatus = game::SkullStatus::WhiteSkull;
  pvp.WhiteSkullTimer = 12;
  pvp.RedSkullTimer = -7;
  pvp.BlackSkullTimer = -1;
  const game::ApiPlayerPvPStatsResource record = pvp.PvPStatsRecord();
  EXPECT_EQ(record.SkullStatus, 1);
  EXPECT_EQ(record.WhiteSkullTimer, 12);
  EXPECT_EQ(record.RedSkullTimer, 0);
  EXPECT_EQ(record.BlackSkullTimer, 0);
}

// Two spellings of a saved time are accepted, one with a space and one with T and Z. Both are
// written back in the form with a space, so the second kill's text changes while its moment does
// not.
TEST_F(PlayerPvP, KillTimesComeBackAsTheySavedThem) {
  game::ApiPlayerResult saved;
  saved.ServerType = static_cast<int32_t>(game::ServerType::PvP);
  saved.SkullStatus = static_cast<int32_t>(game::SkullStatus::BlackSkull);
  pvp.LoadStanding(saved, {{.VictimName = "Bram",
                            .VictimLevel = 31,
                            .Unjustified = true,
                            .KillTime = "2025-08-11 09:05:03"},
                           {.VictimName = "Cora",
                            .VictimLevel = 8,
                            .Unjustified = false,
                            .KillTime = "2024-12-31T23:59:59Z"}});

  EXPECT_EQ(pvp.ServerType, game::ServerType::PvP);
  EXPECT_EQ(pvp.SkullStatus, game::SkullStatus::BlackSkull);
  ASSERT_EQ(pvp.Kills.size(), 2u);
  EXPECT_EQ(pvp.Kills[0].KillTime, DateTime(2025, 8, 11, 9, 5, 3));
  // The comparison above holds against a DateTime built without a kind, so it says nothing about
  // the kind. This line checks that a text without a zone is taken as UTC.
  EXPECT_EQ(pvp.Kills[0].KillTime.Kind(), DateTimeKind::Utc);

  const auto records = pvp.KillRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].VictimName, "Bram");
  EXPECT_EQ(records[0].VictimLevel, 31);
  EXPECT_TRUE(records[0].Unjustified);
  EXPECT_EQ(records[0].KillTime, "2025-08-11 09:05:03");
  EXPECT_FALSE(records[1].Unjustified);
  EXPECT_EQ(records[1].KillTime, "2024-12-31 23:59:59");
}

// Loading is all or nothing. The good kill comes first on purpose: a load that stored kills while
// still parsing would leave Bram in the list when "yesterday" throws.
TEST_F(PlayerPvP, AKillTimeThatIsNoDateRefusesTheWholeStanding) {
  game::ApiPlayerResult saved;
  saved.ServerType = static_cast<int32_t>(game::ServerType::PvP);
  EXPECT_THROW(pvp.LoadStanding(saved, {{.VictimName = "Bram", .KillTime = "2025-08-11 09:05:03"},
                                        {.VictimName = "Cora", .KillTime = "yesterday"}}),
               std::invalid_argument);
  EXPECT_TRUE(pvp.Kills.empty());
  // The record asked for PvP, so PvE here shows that the server type was not assigned before the
  // kill times had been parsed.
  EXPECT_EQ(pvp.ServerType, game::ServerType::PvE);
}

}  // namespace
