/*
 * Checks two modules by running a small engine frame by frame: one fades a colour over half a
 * second, the other holds a physics body against velocities that were not set through the module.
 * Both tests change some state, run frames of known length and compare with values worked out by
 * hand. A frame given no length lasts 0.02 seconds.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/NoPushModule.h"
#include "game/world/SpriteColorModule.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Color;
using engine::Vector2;

void ExpectColor(Color actual, Color expected, const char* when) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f) << when;
  EXPECT_NEAR(actual.g, expected.g, 1e-5f) << when;
  EXPECT_NEAR(actual.b, expected.b, 1e-5f) << when;
  EXPECT_NEAR(actual.a, expected.a, 1e-5f) << when;
}

TEST(SpriteColor, AFlashFadesBackOnceAndIgnoresAnotherWhileItRuns) {
  testing_support::TestEngine t;
  auto& flash = t.engine.CreateObject("skin").AddComponent<game::SpriteColorModule>();
  flash.color = {1, 1, 1, 0.5f};
  t.Frame();
  EXPECT_FALSE(flash.enabled());  // idle

  const Color red{1, 0, 0, 1};
  flash.StartColorTransition(red);  // back to the sprite's colour
  ExpectColor(flash.color, {1, 0, 0, 0.5f}, "at the start: red with the sprite's alpha");
  t.Frames(2, 0.125);
  // Two of the four frames have passed, so green and blue stand midway between red's 0 and white's
  // 1.
  ExpectColor(flash.color, {1, 0.5f, 0.5f, 0.75f}, "half way");
  flash.StartColorTransition({0, 0, 1, 1}, {0, 0, 0, 1});  // ignored
  flash.UpdateTargetColor({0, 1, 0, 1});                   // where it ends
  t.Frame(0.125);
  // Red now weighs a quarter and green three quarters, giving 0.25 and 0.75. Blue at 0 shows that
  // the ignored flash left nothing behind.
  ExpectColor(flash.color, {0.25f, 0.75f, 0, 1}, "three quarters, towards the new target");
  t.Frame(0.125);
  ExpectColor(flash.color, {0, 1, 0, 1}, "at the end: the target exactly");
  EXPECT_FALSE(flash.inTransition);
  EXPECT_FALSE(flash.enabled());
}

TEST(NoPush, AStandingBodyStaysPutAndAMovingOneKeepsItsVelocity) {
  testing_support::TestEngine t;
  engine::physics::PhysicsWorld::Of(t.engine);
  auto& object = t.engine.CreateObject("npc");
  object.transform().SetPosition({2, 3});
  auto& body = object.AddComponent<engine::physics::Rigidbody2D>();
  object.AddComponent<engine::physics::CircleCollider2D>().SetRadius(0.5f);
  auto& noPush = object.AddComponent<game::NoPushModule>();
  t.Frame();

  body.SetVelocity({5, 0});  // a shove from another body
  // Five frames at 5 units a second would carry a free body half a unit, so the exact match below
  // means that none of the shove got through.
  t.Frames(5);
  EXPECT_EQ(body.position(), Vector2(2, 3));

  noPush.SetVelocity({1, 0});
  t.Frames(50);  // one second
  EXPECT_NEAR(body.position().x, 3, 0.05f);
  EXPECT_EQ(body.velocity(), Vector2(1, 0));

  noPush.SetVelocity({});
  // Read with no frame in between, so the stop has to hold at once, without a glide.
  const Vector2 stopped = body.position();
  body.SetVelocity({0, -4});
  t.Frames(5);
  EXPECT_EQ(body.position(), stopped);
  EXPECT_EQ(body.velocity(), Vector2());
}

}  // namespace
