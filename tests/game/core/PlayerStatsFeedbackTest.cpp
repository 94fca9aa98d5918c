/*
 * Checks what two clients are asked to show when the server changes a player's statistics, and
 * what the server's gauge getters return. A change made in OnServer reaches the clients during the
 * frames after it, where feedback goes to the IStatsFeedback singleton of each client's engine. A
 * recording log stands in that place and turns the calls into short lines. Take empties a log, so
 * a check sees only what came since the previous Take on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/NetId.h"
#include "game/core/GameSettings.h"
#include "game/core/IStatsFeedback.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/game/core/DeathWorld.h"

using game::PlayerStatsModule;
using game::StatsFeedback;
using testing_support::DeathWorld;
using testing_support::JoinedWorld;

namespace {

// What a client was asked to show about the victim, as "kind key args".
class FeedbackLog final : public game::IStatsFeedback {
 public:
  std::vector<std::string> shown;
  engine::net::NetId only = 0;  // when set, only that player's feedback is written down
  void Show(PlayerStatsModule& player, const StatsFeedback& f) override {
    if (only != 0 && player.netId() != only) return;
    // Indexed by the numeric value of Kind, so the words must keep the order of that enumeration.
    static const char* kinds[] = {"pool", "pulse", "text", "level-up", "died", "revived"};
    std::string line = kinds[static_cast<int>(f.kind)];
    if (!f.key.empty()) line += " " + f.key;
    for (const auto& a : f.args) line += " " + a;
    if (f.kind == StatsFeedback::Kind::FloatingText) line += f.colour.g > 0 ? " white" : " red";
    shown.push_back(line);
  }
  std::vector<std::string> Take() { return std::exchange(shown, {}); }
};

using Lines = std::vector<std::string>;

// The victim's client writes to owner and the killer's to bystander, so a difference between the
// logs shows what is meant for the player alone, such as the pulse.
struct StatsFeedbackTest : ::testing::Test, DeathWorld {
  FeedbackLog owner, bystander;

  StatsFeedbackTest() {
    victimClient.engine().SetSingleton<game::IStatsFeedback>(&owner);
    killerClient.engine().SetSingleton<game::IStatsFeedback>(&bystander);
    world.Frames(5);  // the set-up's own changes arrive first
    owner.Take();
    bystander.Take();
  }
  template <typename Change>
  void OnServer(Change change) {
    {
      // The change runs with the server's engine as the current one; the scope closes before the
      // frames run.
      engine::Engine::Scope scope(world.server.engine);
      change(stats());
    }
    world.Frames(5);
  }
};

TEST_F(StatsFeedbackTest, HooksWaitFiveSecondsThenShowDamageLevelsAndExperience) {
  OnServer([](PlayerStatsModule& s) { s.SubtractFromHealth(nullptr, 10); });
  EXPECT_TRUE(owner.Take().empty()) << "the world is still settling";
  world.Frames(260);

  OnServer([](PlayerStatsModule& s) { s.SubtractFromHealth(nullptr, 10); });
  OnServer([](PlayerStatsModule& s) { s.SubtractFromHealth(nullptr, 10); });
  EXPECT_EQ(owner.Take(), (Lines{"pool", "pulse", "pulse"})) << "one pool in half a second";
  // This log was not emptied after the first hit, so a single pool also shows that the first hit
  // stayed silent here.
  EXPECT_EQ(bystander.Take(), (Lines{"pool"}));

  OnServer([](PlayerStatsModule& s) { s.AddLevelExperience(150); });
  EXPECT_EQ(bystander.Take(),
            (Lines{"text level_advanced_message 2 white", "level-up", "text +{0}xp 150 white"}));
  // Level 2 starts at 100 experience, so 150 - 100 = 50 falls back to level 1.
  OnServer([](PlayerStatsModule& s) { s.RemoveLevelExperience(100); });
  EXPECT_EQ(bystander.Take(),
            (Lines{"text level_went_back_message 1 red", "text +{0}xp -100 red"}));
}

TEST_F(StatsFeedbackTest, TheQuietFiveSecondsCountFromTheFirstMapNotFromTheClientsStart) {
  world.Frames(400);  // long at the login screens
  {
    engine::Engine& c = victimClient.engine();
    // Only the victim's client gets a new load time; the killer's client keeps its old one and is
    // long past the quiet time.
    game::GameSettings::Runtime(c).SceneLoadedTime = c.time().time;  // the world comes in now
  }
  OnServer([](PlayerStatsModule& s) { s.AddLevelExperience(10); });
  EXPECT_TRUE(owner.Take().empty()) << "the world's state is still pouring in";
  EXPECT_FALSE(bystander.Take().empty()) << "a client already in the world shows it";
  world.Frames(250);
  OnServer([](PlayerStatsModule& s) { s.AddLevelExperience(10); });
  EXPECT_EQ(owner.Take(), (Lines{"text +{0}xp 10 white"}));
}

TEST_F(StatsFeedbackTest, DeathAndComebackShowAtOnce) {
  // Sent well inside the quiet five seconds, and the fall to 0 health gives no pool line.
  OnServer([](PlayerStatsModule& s) { s.UpdateHealth(nullptr, 0); });
  EXPECT_EQ(bystander.Take(), (Lines{"died"}));
  OnServer([](PlayerStatsModule& s) { s.RevivePlayer(nullptr); });
  EXPECT_EQ(bystander.Take(), (Lines{"revived"}));
}

TEST_F(StatsFeedbackTest, ACharacterSeenForTheFirstTimeShowsAsDeadOrAlive) {
  OnServer([](PlayerStatsModule& s) { s.UpdateHealth(nullptr, 0); });
  for (bool dead : {true, false}) {
    JoinedWorld::Client& late = world.AddClient();
    FeedbackLog log;
    // The newcomer meets the other players too, and their feedback would mix with the victim's.
    log.only = stats().netId();
    late.engine().SetSingleton<game::IStatsFeedback>(&log);
    world.Join(late, {2, dead ? 1.0f : 2.0f});
    world.Frames(5);
    EXPECT_EQ(log.Take(), (Lines{dead ? "died" : "revived"})) << dead;
    // The client outlives this pass but the log does not, so the pointer is taken back first.
    late.engine().SetSingleton<game::IStatsFeedback>(nullptr);
    // Lets the second pass meet a living character.
    OnServer([](PlayerStatsModule& s) { s.RevivePlayer(nullptr); });
  }
}

struct Getters : ::testing::Test, DeathWorld {
  engine::Engine::Scope scope{world.server.engine};
};

TEST_F(Getters, GaugesAndTheExperienceBarFollowLevelAndTotal) {
  SetLevel(2, 150);  // maxima 170 health, 160 mana, 54 stamina
  stats().UpdateHealth(nullptr, 85);
  stats().UpdateMana(40);
  stats().UpdateStamina(27);
  EXPECT_FLOAT_EQ(stats().HealthPercent(), 0.5f);
  EXPECT_FLOAT_EQ(stats().ManaPercent(), 0.25f);
  EXPECT_FLOAT_EQ(stats().StaminaPercent(), 0.5f);
  // This is the total at which level 3 begins, not the 50 still to earn; level 2 spans 100 to 200,
  // so 150 is halfway.
  EXPECT_EQ(stats().ExperienceToNextLevel(), 200);
  EXPECT_EQ(stats().ExperienceBetweenNextLevel(), 100);
  EXPECT_EQ(stats().ExperienceGainedToLevel(), 50);
  EXPECT_FLOAT_EQ(stats().ExperiencePercentToNextLevel(), 0.5f);
}

}  // namespace
