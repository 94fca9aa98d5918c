// Frame time of a crowd drawn offscreen by the software renderer at 1920 x 1080: a 100 x 100 map
// of three tile layers, 300 character sprites and 30 point lights under a night ambient.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/Window.h"

namespace {

using namespace engine;
using namespace engine::render;

using bench_scene::InView;
using bench_scene::kTile;
using bench_scene::Pattern;

struct Scene {
  explicit Scene(bool lights)
      : window(WindowOptions{.width = 1920, .height = 1080, .offscreen = true}),
        engine(EngineOptions{.name = "render-bench", .clock = nullptr, .seed = 7}),
        world(engine.AddSubsystem<RenderWorld>(window, "content")) {
    bench_scene::AddMap(engine, window, world);
    // 13 columns by 28 rows of 32 x 48 cells make 364 sprites, so each of the 300 characters gets
    // its own and the modulo below does not wrap.
    auto characters = SliceGrid(Texture::FromImage(window.renderer(), Pattern(13 * 32, 28 * 48, 2)),
                                32, 48, {0.5f, 0}, 32);
    for (int i = 0; i < 300; ++i) {
      auto& object = engine.CreateObject("character");
      object.transform().SetPosition(InView(engine));
      auto& sprite = object.AddComponent<SpriteRenderer>();
      sprite.Sprite = characters[static_cast<size_t>(i) % characters.size()];
      sprite.FlipX = i % 2 == 0;
    }
    if (lights) {
      auto& global = engine.CreateObject("global").AddComponent<Light2D>();
      global.Type = LightType::Global;
      global.Color = {0.15f, 0.15f, 0.3f, 1};
      // Type is left at its default for these, unlike the global light above.
      for (int i = 0; i < 30; ++i) {
        auto& object = engine.CreateObject("torch");
        object.transform().SetPosition(InView(engine));
        auto& light = object.AddComponent<Light2D>();
        light.Color = {1, 0.7f, 0.4f, 1};
        light.InnerRadius = 1;
        light.OuterRadius = 4;
      }
    }
  }

  // Declaration order matters: world is a subsystem of engine that is given window, so the window
  // must be built first and, as destruction runs in reverse, outlives both.
  Window window;
  Engine engine;
  RenderWorld& world;
};

void BM_RenderScene(benchmark::State& state) {
  Scene scene(state.range(0) != 0);
  scene.world.SetLightMapDivisor(static_cast<int>(state.range(1)));
  // One untimed draw first, so work done only on the first frame stays out of the results.
  scene.world.Render();
  for (auto _ : state) {
    scene.world.Render();
    scene.window.Present();
  }
  // kIsRate divides the frame count by the measured time, giving frames a second.
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The light map at half and at a quarter of the screen's size; no lights at all for comparison.
BENCHMARK(BM_RenderScene)
    ->ArgNames({"lights", "divisor"})
    ->Args({1, 2})
    ->Args({1, 4})
    ->Args({0, 2})
    ->Unit(benchmark::kMillisecond);

// The same scene, unlit, under rain: one emitter keeping about 2000 drops alive over the view,
// simulated and drawn each frame.
void BM_RenderSceneInRain(benchmark::State& state) {
  Scene scene(false);
  auto& object = scene.engine.CreateObject("rain");
  object.transform().SetPosition({50, 58});
  auto& rain = object.AddComponent<ParticleEmitter>();
  rain.SortingLayer = "Overhead";
  // Births times lifetime set the steady count: 3000 a second for 0.7 seconds is 2100 drops, below
  // the limit of 4000, so the cap does not shape the load.
  rain.EmissionRate = 3000;
  rain.Lifetime = 0.7f;
  rain.MaxParticles = 4000;
  rain.MinSpeed = 20;
  rain.MaxSpeed = 25;
  rain.Direction = 260;
  rain.Spread = 4;
  rain.EmitBox = {32, 1};
  rain.StartColor = {0.6f, 0.7f, 1, 0.6f};
  rain.EndColor = {0.6f, 0.7f, 1, 0.3f};
  rain.StartSize = rain.EndSize = 0.1f;
  // One simulated second, longer than a drop's 0.7 seconds, so births and deaths balance before
  // timing starts.
  for (int i = 0; i < 60; ++i) rain.Simulate(1.0f / 60);
  for (auto _ : state) {
    // The step is fixed, not taken from the real frame time, so a slow machine simulates the same
    // rain per frame as a fast one.
    rain.Simulate(1.0f / 60);
    scene.world.Render();
    scene.window.Present();
  }
  // Read once after the last frame; a value near 2100 shows that the load was steady.
  state.counters["particles"] = static_cast<double>(rain.particleCount());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSceneInRain)->Unit(benchmark::kMillisecond);

}  // namespace
