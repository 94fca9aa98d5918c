/*
 * Exercises the rules of the skulls: how kills and direct calls raise them, how their timers bring
 * them down again, and who may switch PvP on. State is set on the server's module, simulated time
 * is run through the world's frames, and the result is read from the server or from a client's
 * copy. The skulls rank white, red, black; raising goes up that order, while an expired red or
 * black skull falls to white with a full timer.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/net/RemoteCallSites.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::PlayerPvPModule;
using game::SkullStatus;

namespace {

// A quarter second is exact in binary floating point, so the steps used by Seconds add up to whole
// seconds without drift.
struct Skulls : ::testing::Test, testing_support::PlayerTestWorld {
  PlayerPvPModule& pvp = OnServer<PlayerPvPModule>();
  // Frames of a quarter second: every four in a row hold exactly one skull tick.
  void Seconds(int seconds) { world.Frames(seconds * 4, 0.25); }
};

// Entering a lower skull leaves the higher one in place but still starts the lower one's timer,
// which is why white reads 900 under a red skull. The timers count seconds: 900 is 15 minutes,
// 1,296,000 is 15 days and 2,592,000 is 30 days.
TEST_F(Skulls, WhiteSkullsNeverLowerRedOrBlackOnesAndEachRestartsItsTimer) {
  pvp.EnterRedSkull();
  pvp.EnterWhiteSkull();
  EXPECT_EQ(pvp.SkullStatus.Value(), SkullStatus::RedSkull);
  EXPECT_EQ(pvp.WhiteSkullTimer.Value(), 900);
  EXPECT_EQ(pvp.RedSkullTimer.Value(), 1'296'000);
  pvp.EnterBlackSkull();
  pvp.EnterRedSkull();
  EXPECT_EQ(pvp.SkullStatus.Value(), SkullStatus::BlackSkull);
  EXPECT_EQ(pvp.BlackSkullTimer.Value(), 2'592'000);
  // Removing white has no effect on a player whose skull is black.
  pvp.RemoveWhiteSkull();
  EXPECT_EQ(pvp.SkullStatus.Value(), SkullStatus::BlackSkull);
}

// A row holds the starting skull and timers, the seconds to run, and the skull and white timer
// expected afterwards.
struct TimerCase {
  const char* name;
  SkullStatus skull;
  int32_t white, red, black;
  int seconds;
  SkullStatus after;
  int32_t whiteAfter;
};

// White starting at 3 reads 1 after two seconds and ends on the third. A red timer of 2 runs out
// on the second tick, and the fresh white timer still reads 900 because that tick takes nothing
// from it. Black with 5 seconds left stays black although the red timer is 0.
constexpr TimerCase kTimers[] = {
    {"white holds while its timer is above 0", SkullStatus::WhiteSkull, 3, 0, 0, 2,
     SkullStatus::WhiteSkull, 1},
    {"white ends at 0", SkullStatus::WhiteSkull, 3, 0, 0, 3, SkullStatus::NoSkull, 0},
    {"red steps down to a fresh white", SkullStatus::RedSkull, 0, 2, 0, 2,
     SkullStatus::WhiteSkull, 900},
    {"black ignores the red timer", SkullStatus::BlackSkull, 0, 0, 5, 2, SkullStatus::BlackSkull,
     0},
    {"black steps down to a fresh white", SkullStatus::BlackSkull, 0, 0, 2, 2,
     SkullStatus::WhiteSkull, 900},
    {"timers stop at 0", SkullStatus::NoSkull, 0, 0, 0, 3, SkullStatus::NoSkull, 0},
};

// The skull and the three timers are set anew for each row, so nothing carries over from the row
// before.
TEST_F(Skulls, TimersRunOncePerSecondAndSkullsStepDown) {
  for (const TimerCase& c : kTimers) {
    pvp.SkullStatus = c.skull;
    pvp.WhiteSkullTimer = c.white;
    pvp.RedSkullTimer = c.red;
    pvp.BlackSkullTimer = c.black;
    Seconds(c.seconds);
    EXPECT_EQ(pvp.SkullStatus.Value(), c.after) << c.name;
    EXPECT_EQ(pvp.WhiteSkullTimer.Value(), c.whiteAfter) << c.name;
  }
  world.Frames(3);
  EXPECT_EQ(SeenBy<PlayerPvPModule>(other).SkullStatus.Value(), pvp.SkullStatus.Value());
}

// The countdown is the owner's to follow second by second; the other observers hear of it half
// a minute at a time, and of a new skull and its fresh timer at once.
TEST_F(Skulls, TheOwnerFollowsTheTimersEachSecondTheOthersWithinHalfAMinute) {
  auto timer = [&](testing_support::JoinedWorld::Client& c) {
    return SeenBy<PlayerPvPModule>(c).WhiteSkullTimer.Value();
  };
  pvp.EnterWhiteSkull();
  world.Frames(10);
  EXPECT_EQ(timer(other), 900);
  // Forty seconds is long enough to demand a refresh for the other observer. Without one its copy
  // would stay at 900, and after 31 seconds the limit is 869 + 30 = 899. Its copy may lag but not
  // run ahead, so it is never below the server's value.
  for (int second = 0; second < 40; ++second) {
    Seconds(1);
    EXPECT_EQ(timer(owner), pvp.WhiteSkullTimer.Value());
    EXPECT_GE(timer(other), pvp.WhiteSkullTimer.Value());
    EXPECT_LE(timer(other), pvp.WhiteSkullTimer.Value() + 30);
  }
  pvp.EnterRedSkull();
  world.Frames(10);  // past the behaviour's sync interval
  EXPECT_EQ(SeenBy<PlayerPvPModule>(other).SkullStatus.Value(), SkullStatus::RedSkull);
  EXPECT_EQ(SeenBy<PlayerPvPModule>(other).RedSkullTimer.Value(), 1'296'000);
}

// Kills add up over the loop, and the status is worked out again after each: white for the first
// two, red from the third, black at the sixth.
TEST_F(Skulls, UnjustifiedKillsOfTheLastDayRaiseRedThenBlack) {
  const engine::DateTime now = engine::DateTime::UtcNow();
  const SkullStatus expected[] = {SkullStatus::WhiteSkull, SkullStatus::WhiteSkull,
                                  SkullStatus::RedSkull,   SkullStatus::RedSkull,
                                  SkullStatus::RedSkull,   SkullStatus::BlackSkull};
  for (int kill = 0; kill < 6; ++kill) {
    pvp.AddKill("victim", 20, true, now);
    pvp.UpdateStatusFromKills(true);
    EXPECT_EQ(pvp.SkullStatus.Value(), expected[kill]) << "kill " << kill + 1;
  }
}

// Both conditions are needed: level 50 does not help on a PvE server, nor does a PvP server at
// level 7. The refused cases come first, because a flag that was already on would read true
// whatever the command did.
TEST_F(Skulls, PvPNeedsAPvPServerAndLevelEight) {
  auto& stats = OnServer<game::PlayerStatsModule>();
  auto& mine = SeenBy<PlayerPvPModule>(owner);
  // Sends the command from the owner's client, gives it frames to arrive, and returns what the
  // server decided. A refusal shows simply as a flag that is still false.
  const auto enable = [&] {
    mine.Cmd<&PlayerPvPModule::CmdEnablePvP>();
    world.Frames(3);
    return pvp.PvPEnabled.Value();
  };
  pvp.ServerType = game::ServerType::PvE;
  stats.Level = 50;
  EXPECT_FALSE(enable()) << "PvE server";
  pvp.ServerType = game::ServerType::PvP;
  stats.Level = 7;
  EXPECT_FALSE(enable()) << "level 7";
  stats.Level = 8;
  EXPECT_TRUE(enable());
  mine.Cmd<&PlayerPvPModule::CmdDisablePvP>();
  world.Frames(3);
  EXPECT_FALSE(pvp.PvPEnabled.Value());
}

}  // namespace
