// The sample map as a client draws it at noon and at night, with the character's torch lit by
// the clock: offscreen frames compared with goldens, and a real window on a virtual X display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/world/ClockWorld.h"

namespace fs = std::filesystem;

namespace {

using clock_test::ClockWorld;
using engine::render::Image;

constexpr int kWidth = 320, kHeight = 240;
// Set (to a folder) in the run under xvfb-run: it draws into a window and leaves its frames there.
constexpr const char* kWindowFrames = "EMBERVEIL_WINDOW_FRAMES";

int Brightness(uint32_t p) {
  return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff));
}

// Mean difference of the colour channels of two frames of one size, 0 to 255.
double MeanDifference(const Image& a, const Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      sum += std::abs(int((a.pixels[i] >> shift) & 0xff) - int((b.pixels[i] >> shift) & 0xff));
  return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

void ExpectNightIsDarkButTheTorchLightsItsGround(const Image& noon, const Image& night) {
  const uint32_t noonCorner = noon.At(10, 10), nightCorner = night.At(10, 10);
  const uint32_t nightTorch = night.At(kWidth / 2, kHeight / 2);
  EXPECT_LT(Brightness(nightCorner) * 2, Brightness(noonCorner)) << "night is dark";
  EXPECT_GT(Brightness(nightTorch), Brightness(nightCorner) * 2) << "the torch lights its ground";
}

struct NoonAndNight {
  Image noon, night;
};

// A server and a client showing the sample map around the character, drawn into `window` once
// the noon light has settled, then once midnight's has and the clock has lit the torch.
NoonAndNight Draw(engine::render::Window& window) {
  ClockWorld w(game::WorldClockSettings::Load("content/settings/world.json"));
  engine::render::RenderWorld* drawing = nullptr;
  constexpr engine::Vector2 kCharacter{5, 7.5f};
  auto& client = w.Join([&](engine::Engine& engine) {
    drawing = &engine.AddSubsystem<engine::render::RenderWorld>(window);
    auto& camera = engine.CreateObject("Main Camera");
    camera.SetTag(std::string(engine::render::kMainCameraTag));
    camera.transform().SetPosition({kCharacter.x, kCharacter.y, 0});
    camera.AddComponent<engine::render::Camera>().OrthographicSize = kHeight / (2 * 32.0f);
  });
  {
    engine::Engine::Scope scope(client.engine());
    engine::render::AddTileLayerRenderers(*client.engine().Find("sample"), drawing->textures());
  }
  auto& torch = client.engine().CreateObject("Torch");
  torch.transform().SetPosition({kCharacter.x, kCharacter.y, 0});
  auto& light = torch.AddComponent<engine::render::Light2D>();
  light.Color = {1, 0.8f, 0.5f, 1};
  light.InnerRadius = 1;
  light.OuterRadius = 3;
  torch.SetActive(false);
  client.net.localPlayer()->GetComponent<game::PlayerMapModule>()->playerSpotLight = &torch;

  auto frame = [&] {
    engine::Engine::Scope scope(client.engine());
    drawing->Render();
    Image image = window.ReadPixels();
    window.Present();
    return image;
  };
  NoonAndNight pictures;
  w.Seconds(4);
  pictures.noon = frame();
  EXPECT_FALSE(torch.activeSelf()) << "noon";
  {
    engine::Engine::Scope scope(w.server.engine);
    w.ServerClock().seconds = 0;
  }
  w.Seconds(4);
  pictures.night = frame();
  EXPECT_TRUE(torch.activeSelf()) << "night";
  return pictures;
}

TEST(WorldClockPicture, NoonAndANightWithTheCharactersTorch) {
  render_test::UseDummyVideo();
  render_test::TempFolder folder;
  engine::render::Window window({.width = kWidth, .height = kHeight, .offscreen = true});
  const NoonAndNight pictures = Draw(window);
  render_test::ExpectMatchesGolden(pictures.noon, "world-clock-noon", folder.path());
  render_test::ExpectMatchesGolden(pictures.night, "world-clock-night-torch", folder.path());
  ExpectNightIsDarkButTheTorchLightsItsGround(pictures.noon, pictures.night);
}

// The same noon and night in a real window on a virtual X display: this program runs itself
// again under xvfb-run, and that run leaves the window's frames in this test's folder.
TEST(WorldClockPicture, AWindowUnderXvfbShowsTheSameNoonAndNight) {
  if (const char* frames = std::getenv(kWindowFrames)) {
    engine::render::Window window(
        {.width = kWidth, .height = kHeight, .resizable = false, .vsync = false});
    const NoonAndNight pictures = Draw(window);
    ASSERT_TRUE(engine::render::SaveImage(pictures.noon, fs::path(frames) / "noon.png"));
    ASSERT_TRUE(engine::render::SaveImage(pictures.night, fs::path(frames) / "night.png"));
    return;
  }
  if (!render_test::HaveXvfbRun()) {
    if (std::getenv("CI")) FAIL() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
  render_test::TempFolder folder;
  if (const std::string failed = render_test::RunThisTestUnderXvfb(kWindowFrames, folder.path());
      !failed.empty())
    FAIL() << failed;
  Image noon, night, goldenNoon, goldenNight;
  ASSERT_TRUE(engine::render::LoadImage(folder.path() / "noon.png", noon));
  ASSERT_TRUE(engine::render::LoadImage(folder.path() / "night.png", night));
  const fs::path goldens = fs::path(EMBERVEIL_SOURCE_DIR) / "tests/engine/render/goldens";
  ASSERT_TRUE(engine::render::LoadImage(goldens / "world-clock-noon.png", goldenNoon));
  ASSERT_TRUE(engine::render::LoadImage(goldens / "world-clock-night-torch.png", goldenNight));
  ASSERT_EQ(noon.pixels.size(), goldenNoon.pixels.size());
  ASSERT_EQ(night.pixels.size(), goldenNight.pixels.size());
  // Renderers blend and sample light a little differently; a wrong hour or no torch is far off.
  EXPECT_LT(MeanDifference(noon, goldenNoon), 6.0);
  EXPECT_LT(MeanDifference(night, goldenNight), 6.0);
  ExpectNightIsDarkButTheTorchLightsItsGround(noon, night);
}

}  // namespace
