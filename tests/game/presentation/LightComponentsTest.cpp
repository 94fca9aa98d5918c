/*
 * Checks the two components that drive a light each frame: one switches it off when its circle
 * cannot reach the camera's view, the other varies its radii within limits.
 */
#include <gtest/gtest.h>

#include "engine/render/Light2D.h"
#include "game/presentation/FireLightFlicker.h"
#include "game/presentation/LightVisibility.h"
#include "tests/game/presentation/PresentationScene.h"

namespace {

using engine::render::Light2D;

// The view spans -1 to 1 on both axes; a light of radius 1 reaches into it until its centre is
// one unit beyond the edge.
TEST(LightVisibility, ALightIsOnWhileAnyOfItsRadiusIsInView) {
  struct Case {
    engine::Vector2 at;
    bool on;
  };
  // At 1.5 the centre is 0.5 beyond the edge, within the radius; at 2.1 it is 1.1 beyond. In the
  // last case each axis alone is only 0.8 over, but the distance to the corner is the root of 0.64
  // + 0.64, so a check by axis would give the wrong answer.
  const Case cases[] = {
      {{0, 0}, true},     {{1.5f, 0}, true},     {{0, -1.9f}, true},
      {{2.1f, 0}, false}, {{1.8f, 1.8f}, false},  // the corner is 1.13 away
  };
  for (auto [at, on] : cases) {
    render_test::RenderScene scene(64, 64, 1);
    auto& object = scene.Object("torch", at);
    auto& light = object.AddComponent<Light2D>();
    light.OuterRadius = 1;
    object.AddComponent<game::LightVisibility>();
    scene.test.Frame();
    EXPECT_EQ(light.enabled(), on) << at.x << ", " << at.y;
  }
}

TEST(LightVisibility, WithoutAMainCameraTheLightIsOff) {
  render_test::RenderScene scene(64, 64, 1);
  // A disabled camera does not count as the main one, so even a light in the middle is switched
  // off.
  scene.camera->SetEnabled(false);
  auto& object = scene.Object("torch", {0, 0});
  auto& light = object.AddComponent<Light2D>();
  object.AddComponent<game::LightVisibility>();
  scene.test.Frame();
  EXPECT_FALSE(light.enabled());
}

TEST(FireLightFlicker, TheRadiiWanderWithinTheirBounds) {
  render_test::RenderScene scene(16, 16, 1);
  auto& object = scene.Object("fire", {0, 0});
  auto& light = object.AddComponent<Light2D>();
  object.AddComponent<game::FireLightFlicker>();
  // Both start outside the permitted range, so the first sample replaces them.
  float lowest = 10;
  float highest = 0;
  for (int i = 0; i < 200; ++i) {
    scene.test.Frame();
    EXPECT_GE(light.InnerRadius, 0.4f);
    EXPECT_LE(light.InnerRadius, 0.6f);
    EXPECT_GE(light.OuterRadius, 1.0f);
    EXPECT_LE(light.OuterRadius, 1.3f);
    lowest = std::min(lowest, light.OuterRadius);
    highest = std::max(highest, light.OuterRadius);
  }
  // Staying in bounds is not enough, as a constant radius would do that too; over 200 frames it
  // has to cover more than 0.05 of the 0.3 allowed.
  EXPECT_GT(highest - lowest, 0.05f);
}

}  // namespace
