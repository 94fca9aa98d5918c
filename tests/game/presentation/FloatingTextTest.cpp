/*
 * Follows the two kinds of floating text through their lives: a combat text that drifts and fades
 * smoothly, and a chat text that climbs in steps with the clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/render/TextRenderer.h"
#include "game/presentation/AnimatedTextModule.h"
#include "game/presentation/ChatTextModule.h"
#include "tests/game/presentation/PresentationScene.h"

namespace {

TEST(FloatingTexts, ACombatTextRisesFadesAndIsGoneAfterItsLifetime) {
  render_test::RenderScene scene(16, 16, 1);
  auto& object = scene.Object("damage", {0, 0});
  auto& text = object.AddComponent<engine::render::TextRenderer>();
  text.Text = "12";
  engine::Ref<game::AnimatedTextModule> module(&object.AddComponent<game::AnimatedTextModule>());
  scene.test.Frame();
  // Measured after the first frame, because the start height may vary between 0 and about 1. The
  // rise is then compared with this value.
  const float startY = object.transform().position().y;
  EXPECT_GE(startY, 0);
  EXPECT_LE(startY, 1.02f);
  scene.test.Frames(50);  // 1 s
  ASSERT_TRUE(module);
  EXPECT_NEAR(object.transform().position().y - startY, 0.75f, 0.02f);
  // The drift may go to either side, so only its size is checked.
  EXPECT_NEAR(std::abs(object.transform().position().x), 0.3f, 0.01f);
  EXPECT_NEAR(text.Alpha, 0.25f, 0.02f);
  // Makes 77 frames, or 1.54 s in all.
  scene.test.Frames(26);
  EXPECT_FALSE(module);
}

TEST(FloatingTexts, AChatTextClimbsAtEachNewSecondAndGoesAfterFour) {
  render_test::RenderScene scene(16, 16, 1);
  // Starting at 0.5 s separates the engine's clock from the text's own age: the first step comes
  // after half a second of life.
  scene.test.Frames(25);  // half past a whole second
  auto& object = scene.Object("chat", {0, 0});
  engine::Ref<game::ChatTextModule> module(&object.AddComponent<game::ChatTextModule>());
  scene.test.Frame();
  EXPECT_FLOAT_EQ(object.transform().position().y, 0);
  scene.test.Frames(25);  // the clock passes 1 s
  EXPECT_FLOAT_EQ(object.transform().position().y, 0.32f);
  // Three whole seconds have passed since the start, each worth 0.32, which makes 0.96.
  scene.test.Frames(100);  // past 2 s and 3 s
  EXPECT_NEAR(object.transform().position().y, 0.96f, 1e-5f);
  scene.test.Frames(74);  // 4.5 s: not quite 4 s after it started
  EXPECT_TRUE(module);
  scene.test.Frames(2);
  EXPECT_FALSE(module);
}

}  // namespace
