#include "engine/render/ParticleEmitter.h"

#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderScene.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::render::Image;
using engine::render::ParticleEmitter;
using engine::render::SpriteRenderer;
using render_test::RenderScene;

ParticleEmitter& AddEmitter(engine::Engine& engine) {
  return engine.CreateObject("emitter").AddComponent<ParticleEmitter>();
}

// Frames are 0.02 s; lifetimes are long unless a case says otherwise.
struct EmissionCase {
  const char* name;
  float rate;
  int frames;
  size_t expected;
  float lifetime = 100;
  size_t maxParticles = 1000;
  float simulationSpeed = 1;
  int changeAtFrame = -1;  // then the change below applies from that frame on
  float newRate = -1;      // negative: unchanged
  bool stop = false;
};

TEST(ParticleEmitter, EmitsRateTimesTimeUntilStoppedOrFull) {
  const EmissionCase cases[] = {
      {.name = "ten a second for a second", .rate = 10, .frames = 50, .expected = 10},
      {.name = "half a second", .rate = 10, .frames = 25, .expected = 5},
      {.name = "slower than a frame", .rate = 2, .frames = 100, .expected = 4},
      {.name = "faster than a frame", .rate = 250, .frames = 10, .expected = 50},
      {.name = "twice the simulation speed",
       .rate = 10,
       .frames = 50,
       .expected = 20,
       .simulationSpeed = 2},
      {.name = "paused simulation", .rate = 10, .frames = 50, .expected = 0, .simulationSpeed = 0},
      {.name = "stopped halfway keeps what it emitted",
       .rate = 10,
       .frames = 50,
       .expected = 5,
       .changeAtFrame = 25,
       .stop = true},
      {.name = "rate raised halfway",
       .rate = 10,
       .frames = 50,
       .expected = 25,
       .changeAtFrame = 25,
       .newRate = 40},
      {.name = "rate set to zero halfway",
       .rate = 10,
       .frames = 50,
       .expected = 5,
       .changeAtFrame = 25,
       .newRate = 0},
      {.name = "full at the maximum", .rate = 100, .frames = 50, .expected = 8, .maxParticles = 8},
      {.name = "lifetime bounds the living: rate x lifetime",
       .rate = 10,
       .frames = 100,
       .expected = 5,
       .lifetime = 0.45f},
      {.name = "expired particles make room under the maximum",
       .rate = 100,
       .frames = 100,
       .expected = 8,
       .lifetime = 0.45f,
       .maxParticles = 8},
  };
  for (const EmissionCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine test;
    ParticleEmitter& emitter = AddEmitter(test.engine);
    emitter.EmissionRate = c.rate;
    emitter.Lifetime = c.lifetime;
    emitter.MaxParticles = c.maxParticles;
    emitter.SimulationSpeed = c.simulationSpeed;
    for (int frame = 1; frame <= c.frames; ++frame) {
      if (frame == c.changeAtFrame + 1) {
        if (c.newRate >= 0) emitter.EmissionRate = c.newRate;
        if (c.stop) emitter.Stop();
      }
      test.Frame();
      ASSERT_LE(emitter.particleCount(), c.maxParticles);
    }
    EXPECT_EQ(emitter.particleCount(), c.expected);
    EXPECT_EQ(emitter.isPlaying(), !c.stop);
  }
}

TEST(ParticleEmitter, ParticlesLiveTheirLifetimeMovingAndFalling) {
  testing_support::TestEngine test;
  ParticleEmitter& emitter = AddEmitter(test.engine);
  emitter.transform().SetPosition({1, 2});
  emitter.EmissionRate = 50;  // one on the first frame
  emitter.Lifetime = 0.5f;
  emitter.MinSpeed = emitter.MaxSpeed = 2;
  emitter.Direction = 0;
  emitter.Spread = 0;
  emitter.Gravity = {0, -10};
  test.Frame();
  emitter.Stop();
  ASSERT_EQ(emitter.particleCount(), 1u);
  EXPECT_EQ(emitter.particles()[0].position, (engine::Vector2{1, 2}));

  // The emitter moving away leaves its particles where they are.
  emitter.transform().SetPosition({5, 5});
  test.Frames(20);  // 0.4 s of age
  ASSERT_EQ(emitter.particleCount(), 1u);
  const auto& p = emitter.particles()[0];
  EXPECT_NEAR(p.position.x, 1 + 2 * 0.4f, 1e-3);
  EXPECT_LT(p.position.y, 2 - 0.5f * 10 * 0.4f * 0.4f * 0.8f);  // fell roughly gt^2/2
  EXPECT_NEAR(p.velocity.y, -10 * 0.4f, 1e-3);
  test.Frames(4);  // 0.48 s
  EXPECT_EQ(emitter.particleCount(), 1u);
  test.Frames(1);  // 0.5 s: gone
  EXPECT_EQ(emitter.particleCount(), 0u);

  // Playing again emits again; a stop that clears drops the living at once.
  emitter.Play();
  test.Frames(5);
  EXPECT_EQ(emitter.particleCount(), 5u);
  emitter.Stop(/*clear=*/true);
  EXPECT_EQ(emitter.particleCount(), 0u);
  test.Frames(5);
  EXPECT_EQ(emitter.particleCount(), 0u);

  // A maximum lowered at run time drops the newest above it.
  emitter.Play();
  test.Frames(10);
  emitter.MaxParticles = 3;
  test.Frame();
  EXPECT_EQ(emitter.particleCount(), 3u);
}

// An effect template's flash: bursts fire once each at their time after Play, within the
// maximum, and again only after Play; Emit works whether playing or not.
TEST(ParticleEmitter, BurstsEmitAllAtOnceAtTheirTimes) {
  testing_support::TestEngine test;
  ParticleEmitter& emitter = AddEmitter(test.engine);
  emitter.EmissionRate = 0;
  emitter.Lifetime = 100;
  emitter.MaxParticles = 15;
  emitter.Bursts = {{.time = 0, .count = 12}, {.time = 0.15f, .count = 5}};
  test.Frame();
  EXPECT_EQ(emitter.particleCount(), 12u);
  test.Frames(6);  // 0.14 s
  EXPECT_EQ(emitter.particleCount(), 12u);
  test.Frame();  // the second burst, cut to the maximum
  EXPECT_EQ(emitter.particleCount(), 15u);
  emitter.Clear();
  test.Frames(20);
  EXPECT_EQ(emitter.particleCount(), 0u) << "a burst fires once";

  emitter.Stop();
  emitter.Emit(4);
  EXPECT_EQ(emitter.particleCount(), 4u);
  emitter.Emit(40);
  EXPECT_EQ(emitter.particleCount(), 15u);
  emitter.Clear();
  emitter.Play();
  test.Frame();
  EXPECT_EQ(emitter.particleCount(), 12u) << "Play starts the bursts over";
}

TEST(ParticleEmitter, TheEnginesSeedRepeatsTheEffect) {
  auto positions = [](uint64_t seed) {
    testing_support::TestEngine test("test", seed);
    ParticleEmitter& emitter = AddEmitter(test.engine);
    emitter.EmissionRate = 100;
    emitter.MinSpeed = 1;
    emitter.MaxSpeed = 3;
    emitter.EmitBox = {2, 1};
    test.Frames(10);
    std::vector<engine::Vector2> at;
    for (const auto& p : emitter.particles()) at.push_back(p.position);
    return at;
  };
  const auto first = positions(7);
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(positions(7), first);
  EXPECT_NE(positions(8), first);
  for (const auto& p : first) {
    EXPECT_LE(std::abs(p.x), 1 + 3 * 0.2f);
    EXPECT_LE(std::abs(p.y), 0.5f + 3 * 0.2f);
  }
}

// Sparks rising from a point and falling back, in front of the ground and behind a post: the
// emitter sorts like any renderer.
TEST(ParticleEmitter, SparksAtAFixedSeed) {
  render_test::TempFolder folder;
  RenderScene scene(48, 48, 3);  // 6 x 6 units, 8 pixels a unit
  auto white = scene.Texture(render_test::Solid(4, 4, 0xffffffff));
  auto& ground = scene.Object("ground", {0, 0}).AddComponent<SpriteRenderer>();
  ground.Sprite = {white, {0, 0, 4, 4}, {0.5f, 0.5f}, 4};
  ground.transform().SetLocalScale({6, 6, 1});
  ground.Color = {0.1f, 0.1f, 0.25f, 1};
  auto& post = scene.Object("post", {1.5f, 0}).AddComponent<SpriteRenderer>();
  post.Sprite = ground.Sprite;
  post.transform().SetLocalScale({0.5f, 6, 1});
  post.Color = {0.4f, 0.3f, 0.2f, 1};
  post.SortingOrder = 2;

  auto& sparks = scene.Object("sparks", {0, -1}).AddComponent<ParticleEmitter>();
  sparks.SortingOrder = 1;
  sparks.EmissionRate = 60;
  sparks.Lifetime = 0.8f;
  sparks.MinSpeed = 2;
  sparks.MaxSpeed = 4;
  sparks.Direction = 90;
  sparks.Spread = 70;
  sparks.Gravity = {0, -6};
  sparks.StartColor = {1, 0.9f, 0.3f, 1};
  sparks.EndColor = {1, 0.2f, 0, 0.2f};
  sparks.StartSize = 0.4f;
  sparks.EndSize = 0.15f;

  // A glow drawn from a sprite, half speed, behind the ground.
  auto& hidden = scene.Object("hidden", {0, 0}).AddComponent<ParticleEmitter>();
  hidden.Sprite = ground.Sprite;
  hidden.SortingOrder = -1;
  hidden.StartSize = hidden.EndSize = 2;
  hidden.EmissionRate = 100;

  scene.test.Frames(30);
  scene.world.Render();
  const Image frame = scene.window.ReadPixels();
  EXPECT_GT(sparks.particleCount(), 20u);
  EXPECT_GT(hidden.particleCount(), 0u);
  // The post covers sparks; somewhere above the emitter a spark covers the ground.
  EXPECT_EQ(frame.At(36, 20), frame.At(36, 2));
  bool spark = false;
  for (int y = 8; y < 32; ++y)
    for (int x = 16; x < 32; ++x) spark = spark || ((frame.At(x, y) >> 16) & 0xff) > 200;
  EXPECT_TRUE(spark);
  render_test::ExpectMatchesGolden(frame, "particles-sparks", folder.path());
}

}  // namespace
