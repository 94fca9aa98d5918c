/*
 * Changes a character's stats on the server and checks what its owner's client plays in answer:
 * blood and level effects, floating texts, vibration, and the pose and display of a dead
 * character. The fixture puts a recording spawner into the client's engine, lets the start-up
 * frames pass and empties the record. Tests then make their changes through OnServer(), which also
 * runs the frames needed for them to arrive. The record keeps growing, so a test that makes
 * several changes clears it before it compares again.
 */
#include "game/presentation/StatsFeedbackPresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/IEffectSpawner.h"
#include "game/core/definitions/PlayerClass.h"
#include "game/player/GameComponents.h"
#include "game/player/PlayerParts.h"
#include "game/presentation/PlayerAnimationModule.h"
#include "game/presentation/PlayerLocalHudModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/ObservedPlayer.h"

namespace {

using game::EffectIdentifier;
using game::PlayerStatsModule;
using Lines = std::vector<std::string>;

// What the client played: effect prefabs and floating texts with their colour.
struct PlayedEffects final : game::IEffectSpawner {
  Lines effects;
  Lines texts;
  // Builds a string of its own from the prefab, so the record does not depend on the spawn data
  // after the call.
  void SpawnEffect(const game::EffectSpawn& s) override { effects.emplace_back(s.Prefab); }
  void SpawnText(std::string_view, engine::Vector3, engine::Color colour,
                 std::string_view text) override {
    // White has green in it and red has none, so this one channel decides the word: a white
    // "+150xp" is noted as "+150xp white".
    texts.push_back(std::string(text) + (colour.g > 0 ? " white" : " red"));
  }
};

// The owner's client with the presentation registered, the content's effects, preferences, an
// animated copy of the character with its overhead display.
struct StatsFeedbackTest : ::testing::Test {
  StatsFeedbackTest() {
    {
      engine::Engine::Scope scope(p.world.server.engine);
      p.world.server.engine.CreateObject("Database").AddComponent<game::DatabaseModule>();
      // Class and level are set before MaxHealth() is asked, since the class carries the health
      // gained per level. The character then starts alive and at full health.
      p.OnServer<game::PlayerAttributeModule>().SetPlayerClass(&playerClass);
      auto& stats = p.OnServer<PlayerStatsModule>();
      stats.Level = 1;
      stats.Alive = true;
      stats.UpdateHealth(nullptr, stats.MaxHealth());
    }
    auto& client = p.owner.engine();
    auto content = std::make_shared<game::ContentDatabases>();
    auto effect = [&](EffectIdentifier id, const char* prefab) {
      game::Effect e;
      e.EffectId = id;
      e.EffectPrefab = prefab;
      content->effectDatabase.Effects.push_back(e);
    };
    effect(EffectIdentifier::BloodPool, "fx/blood");
    effect(EffectIdentifier::BigBloodPool, "fx/big_blood");
    effect(EffectIdentifier::LevelUp, "fx/level_up");
    effect(EffectIdentifier::AnimatedText, "fx/text");
    client.CreateObject("Database").AddComponent<game::DatabaseModule>(content);
    // The engine gets the address of the member. Emptying the record by assignment keeps that
    // address valid.
    client.SetSingleton<game::IEffectSpawner>(&played);
    prefs = &game::GlobalPlayerPrefs::Install(
        client, folder.path() / "preferences.json",
        std::make_unique<engine::storage::MemoryCredentialStore>());
    // Called for its effect on the engine; the returned presenter is not needed here.
    game::StatsFeedbackPresenter::Of(client);

    auto& copy = p.SeenBy<PlayerStatsModule>(p.owner).gameObject();
    animation = &copy.AddComponent<game::PlayerAnimationModule>();
    movement = copy.GetComponent<game::PlayerMovementModule>();
    overhead = &client.CreateObject("Overhead");
    overhead->SetParent(&copy, false);
    overhead->AddComponent<game::PlayerLocalHudModule>();
    p.world.Frames(320);  // past the quiet seconds after the map came in
    // Whatever was played while the character came in must not count in a test.
    played = {};
  }
  // The record is declared after the world and so is destroyed before it. Taking it out of the
  // engine here keeps the client from holding a dangling pointer while it shuts down.
  ~StatsFeedbackTest() override { p.owner.engine().SetSingleton<game::IEffectSpawner>(nullptr); }

  template <typename Change>
  void OnServer(Change change) {
    {
      engine::Engine::Scope scope(p.world.server.engine);
      change(p.OnServer<PlayerStatsModule>());
    }
    p.world.Frames(40);  // past the blood pools' interval too
  }
  // Returns the total since the start. The cast to a reference throws if the haptics are not the
  // recorder, which fails the test instead of counting nothing.
  size_t Pulses() {
    auto& haptics = engine::input::Input::Of(p.owner.engine()).haptics();
    return dynamic_cast<engine::input::HapticsRecorder&>(haptics).pulses().size();
  }

  // Members are destroyed in reverse order. The folder and the player class stand before the world
  // because its engines use them, through the preferences file and the class pointer, and must be
  // gone first.
  render_test::TempFolder folder;
  game::PlayerClass playerClass = [] {
    game::PlayerClass c;
    c.HealthGainPerLevel = 10;
    return c;
  }();
  testing_support::ObservedPlayer p{(game::RegisterGameComponents(), game::MakePlayerTemplate())};
  PlayedEffects played;
  game::GlobalPlayerPrefs* prefs = nullptr;
  game::PlayerAnimationModule* animation = nullptr;
  game::PlayerMovementModule* movement = nullptr;
  engine::GameObject* overhead = nullptr;
};

// Blood and vibration are switched separately: the last case vibrates without a pool, the second
// shows a pool without vibrating. Each case sets all three switches, so none depends on the case
// before it.
TEST_F(StatsFeedbackTest, DamageFollowsTheBloodAndVibrationPreferences) {
  struct Case {
    bool mobile, vibration, noBlood;
    size_t pools, pulses;
  };
  const Case cases[] = {{true, true, false, 1, 1},
                        {true, false, false, 1, 0},
                        {false, true, false, 1, 0},  // a desktop has no motor to pulse
                        {true, true, true, 0, 1}};
  for (const auto& c : cases) {
    game::GameSettings::Runtime(p.owner.engine()).IsMobile = c.mobile;
    prefs->SetVibrationEnabled(c.vibration);
    prefs->SetDisableBloodEffects(c.noBlood);
    played = {};
    // The pulses are never cleared between cases, so the test compares the growth and not the
    // total.
    const size_t before = Pulses();
    OnServer([](PlayerStatsModule& s) { s.SubtractFromHealth(nullptr, 5); });
    SCOPED_TRACE(testing::Message() << c.mobile << c.vibration << c.noBlood);
    EXPECT_EQ(played.effects.size(), c.pools);
    if (c.pools) {
      EXPECT_EQ(played.effects[0], "fx/blood");
    }
    EXPECT_EQ(Pulses() - before, c.pulses);
  }
}

TEST_F(StatsFeedbackTest, LevelsAndExperienceFloatOverTheCharacter) {
  OnServer([](PlayerStatsModule& s) { s.AddLevelExperience(150); });
  EXPECT_EQ(played.effects, (Lines{"fx/level_up"}));
  EXPECT_EQ(played.texts, (Lines{"level_advanced_message white", "+150xp white"}));
  played = {};
  // Losing a level plays no effect and leaves just the texts, now in red.
  OnServer([](PlayerStatsModule& s) { s.RemoveLevelExperience(100); });
  EXPECT_TRUE(played.effects.empty());
  EXPECT_EQ(played.texts, (Lines{"level_went_back_message red", "+-100xp red"}));
}

TEST_F(StatsFeedbackTest, HealthFallsTheCharacterDiesAndIsRevived) {
  OnServer([](PlayerStatsModule& s) { s.SubtractFromHealth(nullptr, 5); });
  EXPECT_EQ(played.effects, (Lines{"fx/blood"}));
  // A hit that the character survives must not freeze its animation; the pause belongs to death.
  EXPECT_FALSE(animation->paused());

  played = {};
  OnServer([](PlayerStatsModule& s) { s.UpdateHealth(nullptr, 0); });
  // Alive is synchronised before Health: the fall of health adds its small pool after.
  EXPECT_EQ(played.effects, (Lines{"fx/big_blood", "fx/blood"}));
  EXPECT_TRUE(animation->paused()) << "lying in the death pose";
  EXPECT_TRUE(movement->IsMovementStopped);
  EXPECT_FALSE(overhead->activeSelf());

  // Reviving has to undo all three marks of death: the paused animation, the stopped movement and
  // the hidden display.
  OnServer([](PlayerStatsModule& s) { s.RevivePlayer(nullptr); });
  EXPECT_FALSE(animation->paused());
  EXPECT_FALSE(movement->IsMovementStopped);
  EXPECT_TRUE(overhead->activeSelf());
}

TEST(StatsFeedbackArguments, FillEachNumberedSlot) {
  using game::StatsFeedbackPresenter;
  EXPECT_EQ(StatsFeedbackPresenter::FillArguments("+{0}xp", {"150"}), "+150xp");
  // The first argument looks like a slot itself. It must come out as it is: a second pass over the
  // filled text would turn it into "Liora". The same argument may also fill several slots.
  EXPECT_EQ(StatsFeedbackPresenter::FillArguments("{0} met {1} {1}", {"{1}", "Liora"}),
            "{1} met Liora Liora");
  // A slot without an argument, a slot without a number and a single brace are all left as they
  // stand.
  EXPECT_EQ(StatsFeedbackPresenter::FillArguments("level {0} {x} {", {}), "level {0} {x} {");
}

}  // namespace
