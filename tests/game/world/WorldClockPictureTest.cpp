// The sample map as a client draws it at noon and at night, with the character's torch lit by
// the clock: offscreen frames compared with goldens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/world/ClockWorld.h"

namespace {

using clock_test::ClockWorld;
using engine::render::Image;

int Brightness(uint32_t p) {
  return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff));
}

TEST(WorldClockPicture, NoonAndANightWithTheCharactersTorch) {
  render_test::UseDummyVideo();
  render_test::TempFolder folder;
  engine::render::Window window({.width = 320, .height = 240, .offscreen = true});
  ClockWorld w(game::WorldClockSettings::Load("content/settings/world.json"));
  engine::render::RenderWorld* drawing = nullptr;
  constexpr engine::Vector2 kCharacter{5, 7.5f};
  auto& client = w.Join([&](engine::Engine& engine) {
    drawing = &engine.AddSubsystem<engine::render::RenderWorld>(window);
    auto& camera = engine.CreateObject("Main Camera");
    camera.SetTag(std::string(engine::render::kMainCameraTag));
    camera.transform().SetPosition({kCharacter.x, kCharacter.y, 0});
    camera.AddComponent<engine::render::Camera>().OrthographicSize = 240.0f / (2 * 32);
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
    return window.ReadPixels();
  };
  w.Seconds(4);
  const Image noon = frame();
  EXPECT_FALSE(torch.activeSelf());
  render_test::ExpectMatchesGolden(noon, "world-clock-noon", folder.path());

  {
    engine::Engine::Scope scope(w.server.engine);
    w.ServerClock().seconds = 0;
  }
  w.Seconds(4);
  const Image night = frame();
  EXPECT_TRUE(torch.activeSelf());
  render_test::ExpectMatchesGolden(night, "world-clock-night-torch", folder.path());

  const uint32_t noonCorner = noon.At(10, 10), nightCorner = night.At(10, 10);
  const uint32_t nightTorch = night.At(160, 120);
  EXPECT_LT(Brightness(nightCorner) * 2, Brightness(noonCorner)) << "night is dark";
  EXPECT_GT(Brightness(nightTorch), Brightness(nightCorner) * 2) << "the torch lights its ground";
}

}  // namespace
