// Frame time of a typical scene at 1920 x 1080 through each renderer: a 100 x 100 map of three
// tile layers, 300 sprites, 40 characters of 6 layers each, 30 point lights under a night
// ambient, rain and a glow, and 50 texts in the world. The label names the SDL renderer that
// actually drew, so a fallback from the accelerated one shows. Windowed runs need a display
// (Xvfb will do); without one they are skipped.
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchScene.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using namespace engine;
using namespace engine::render;
using bench_scene::InView;
using bench_scene::Pattern;

enum class Output { Offscreen = 0, SoftwareWindow = 1, AcceleratedWindow = 2 };

WindowOptions OptionsFor(Output output) {
  WindowOptions options{
      .title = "render bench", .width = 1920, .height = 1080, .resizable = false, .vsync = false};
  options.offscreen = output == Output::Offscreen;
  options.software = output == Output::SoftwareWindow;
  return options;
}

struct TypicalScene {
  explicit TypicalScene(Output output)
      : window(OptionsFor(output)),
        engine(EngineOptions{.name = "render-bench", .clock = nullptr, .seed = 11}),
        world(engine.AddSubsystem<RenderWorld>(window, "content")) {
    bench_scene::AddMap(engine, window, world);
    auto props = SliceGrid(Texture::FromImage(window.renderer(), Pattern(8 * 32, 8 * 32, 3)), 32,
                           32, {0.5f, 0}, 32);
    for (int i = 0; i < 300; ++i) {
      auto& sprite = Place("prop").AddComponent<SpriteRenderer>();
      sprite.Sprite = props[static_cast<size_t>(i) % props.size()];
      sprite.FlipX = i % 3 == 0;
    }
    // Body, legs, chest, head, hair, weapon: each its own sheet of 13 x 28 frames of 64 pixels,
    // all at the character's place, drawn in the order they were put on.
    std::vector<std::vector<Sprite>> sheets;
    for (uint32_t layer = 0; layer < 6; ++layer)
      sheets.push_back(
          SliceGrid(Texture::FromImage(window.renderer(), Pattern(13 * 64, 28 * 64, 10 + layer)),
                    64, 64, {0.5f, 0.2f}, 32));
    for (int i = 0; i < 40; ++i) {
      GameObject& character = Place("character");
      for (size_t layer = 0; layer < sheets.size(); ++layer) {
        auto& part = engine.CreateObject("part");
        part.transform().SetParent(&character.transform(), false);
        auto& sprite = part.AddComponent<SpriteRenderer>();
        sprite.Sprite = sheets[layer][static_cast<size_t>(i * 13) % sheets[layer].size()];
      }
      // Every character's name over its head.
      auto& name = engine.CreateObject("name");
      name.transform().SetParent(&character.transform(), false);
      name.transform().SetLocalPosition({0, 2.2f, 0});
      auto& text = name.AddComponent<TextRenderer>();
      text.Text = "<color=yellow>Wanderer " + std::to_string(i) + "</color>";
      text.SortingLayer = "Overhead";
    }
    for (int i = 0; i < 10; ++i) {
      auto& text = Place("damage").AddComponent<TextRenderer>();
      text.Text = "<b><color=#ff5030>-" + std::to_string(17 * i + 3) + "</color></b>";
      text.Settings.fontSize = 18;
      text.SortingLayer = "Overhead";
    }

    auto& global = engine.CreateObject("global").AddComponent<Light2D>();
    global.Type = LightType::Global;
    global.Color = {0.15f, 0.15f, 0.3f, 1};
    for (int i = 0; i < 30; ++i) {
      auto& light = Place("torch").AddComponent<Light2D>();
      light.Color = {1, 0.7f, 0.4f, 1};
      light.InnerRadius = 1;
      light.OuterRadius = 4;
    }

    auto& rainObject = engine.CreateObject("rain");
    rainObject.transform().SetPosition({50, 58});
    rain = &rainObject.AddComponent<ParticleEmitter>();
    rain->SortingLayer = "Overhead";
    rain->EmissionRate = 1500;
    rain->Lifetime = 0.7f;
    rain->MinSpeed = 20;
    rain->MaxSpeed = 25;
    rain->Direction = 260;
    rain->Spread = 4;
    rain->EmitBox = {32, 1};
    rain->StartColor = {0.6f, 0.7f, 1, 0.6f};
    rain->EndColor = {0.6f, 0.7f, 1, 0.3f};
    rain->StartSize = rain->EndSize = 0.1f;
    glow = &Place("glow").AddComponent<ParticleEmitter>();
    glow->EmissionRate = 40;
    glow->Lifetime = 1.5f;
    glow->Spread = 360;
    glow->StartSize = 0.6f;
    glow->EndSize = 0.1f;
    glow->StartColor = {0.5f, 0.9f, 1, 0.8f};
    glow->EndColor = {0.5f, 0.9f, 1, 0};
    for (int i = 0; i < 60; ++i) Simulate();
  }

  GameObject& Place(const char* name) {
    auto& object = engine.CreateObject(name);
    object.transform().SetPosition(InView(engine));
    return object;
  }

  void Simulate() {
    rain->Simulate(1.0f / 60);
    glow->Simulate(1.0f / 60);
  }

  Window window;
  Engine engine;
  RenderWorld& world;
  ParticleEmitter* rain = nullptr;
  ParticleEmitter* glow = nullptr;
};

void BM_TypicalScene(benchmark::State& state) {
  std::optional<TypicalScene> scene;
  try {
    scene.emplace(static_cast<Output>(state.range(0)));
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  scene->world.Render();  // glyphs and light textures made before timing
  for (auto _ : state) {
    scene->Simulate();
    scene->world.Render();
    scene->window.Present();
  }
  state.SetLabel(scene->window.rendererName() +
                 (scene->window.accelerated() ? " (accelerated)" : " (software)"));
  state.counters["particles"] =
      static_cast<double>(scene->rain->particleCount() + scene->glow->particleCount());
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Offscreen (the tests' and screenshots' renderer), a window drawn in software, and a window
// with SDL's accelerated renderer: the target is under 16 ms there. Wall time, since a GPU driver
// does part of the work on threads of its own.
BENCHMARK(BM_TypicalScene)
    ->ArgName("output")
    ->Arg(static_cast<int>(Output::Offscreen))
    ->Arg(static_cast<int>(Output::SoftwareWindow))
    ->Arg(static_cast<int>(Output::AcceleratedWindow))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
