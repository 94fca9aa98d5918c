/*
 * Writes a player's guild fields on the server and checks both halves of their journey: the change
 * bits they raise at once, and the values that the owner's and another player's copies hold some
 * frames later. One fixture supplies the observed player and its server module. Pending masks have
 * to be read before the world runs a frame, because running frames sends the changes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/social/PlayerGuildModule.h"
#include "tests/game/social/SocialPlayer.h"
#include "tests/support/ObservedPlayer.h"

using game::GuildRole;
using game::PlayerGuildModule;
using testing_support::ChangeMasks;
using testing_support::PendingChanges;

namespace {

struct PlayerGuild : ::testing::Test {
  testing_support::ObservedPlayer p{testing_support::SocialPlayerTemplate()};
  PlayerGuildModule& guild = p.OnServer<PlayerGuildModule>();
};

}  // namespace

TEST_F(PlayerGuild, EachFieldReachesEveryObserverUnderItsDeclaredBit) {
  struct Step {
    const char* field;
    std::function<void()> change;
    uint64_t bit;
    std::function<bool(const PlayerGuildModule&)> arrived;
  };
  const Step steps[] = {
      {"GuildId", [&] { guild.GuildId = 12; }, 1, [](auto& g) { return g.GuildId == 12; }},
      {"GuildName", [&] { guild.GuildName = "Ember"; }, 2,
       [](auto& g) { return g.GuildName.Value() == "Ember"; }},
      {"GuildRole", [&] { guild.GuildRole = GuildRole::Captain; }, 4,
       [](auto& g) { return g.GuildRole == GuildRole::Captain; }},
      {"GuildKills", [&] { guild.GuildKills = 3; }, 8, [](auto& g) { return g.GuildKills == 3; }},
      {"GuildDeaths", [&] { guild.GuildDeaths = 4; }, 16,
       [](auto& g) { return g.GuildDeaths == 4; }},
  };
  for (const Step& step : steps) {
    step.change();
    // Each step expects its own bit alone, so this also shows that the five frames of the step
    // before cleared that step's bit. The first mask stays 0 because guild fields go to all
    // observers.
    EXPECT_EQ(PendingChanges(guild), (ChangeMasks{0, step.bit})) << step.field;
    p.world.Frames(5);
    EXPECT_TRUE(step.arrived(p.SeenBy<PlayerGuildModule>(p.owner))) << step.field;
    EXPECT_TRUE(step.arrived(p.SeenBy<PlayerGuildModule>(p.other))) << step.field;
  }
}

TEST_F(PlayerGuild, LoadingSetsMembershipAndCounts) {
  guild.SetGuild(7, "Ashen Road", GuildRole::Leader);
  // One call raises id, name and role together, 1 + 2 + 4 = 7. Kills and deaths are set only after
  // this check, so bits 8 and 16 are still absent.
  EXPECT_EQ(PendingChanges(guild), (ChangeMasks{0, 1 | 2 | 4}));
  guild.SetGuildKillsAndDeaths(15, 2);
  p.world.Frames(5);
  const auto& seen = p.SeenBy<PlayerGuildModule>(p.other);
  EXPECT_EQ(seen.GuildId, 7);
  EXPECT_EQ(seen.GuildName.Value(), "Ashen Road");
  EXPECT_EQ(seen.GuildRole, GuildRole::Leader);
  EXPECT_EQ(seen.GuildKills, 15);
  EXPECT_EQ(seen.GuildDeaths, 2);
}
