#include "game/core/GameSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace game {
namespace {

// A game master's rate on one server must not leak into another engine of the process.
TEST(GameSettings, RunTimeValuesAreEachEnginesOwn) {
  engine::Engine server;
  engine::Engine client;
  GameSettingsRuntime& values = GameSettings::Runtime(server);
  EXPECT_TRUE(values.InputsEnabled);
  EXPECT_EQ(values.ExperienceMultiplier, 1.0f);

  values.ExperienceMultiplier = 2.5f;
  GameSettings::Runtime(client).InputsEnabled = false;
  EXPECT_EQ(GameSettings::Runtime(server).ExperienceMultiplier, 2.5f);
  EXPECT_TRUE(GameSettings::Runtime(server).InputsEnabled);
  EXPECT_EQ(GameSettings::Runtime(client).ExperienceMultiplier, 1.0f);
  EXPECT_FALSE(GameSettings::Runtime(client).InputsEnabled);
}

}  // namespace
}  // namespace game
