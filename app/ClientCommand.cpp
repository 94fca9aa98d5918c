#include "app/ClientCommand.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/ClientInterface.h"
#include "app/GalleryCommand.h"
#include "app/MapPlaces.h"
#include "engine/assets/MapLoader.h"
#include "engine/assets/TiledMap.h"
#include "engine/audio/Audio.h"
#include "engine/core/ClientLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/font/FontSet.h"
#include "engine/input/Input.h"
#include "engine/input/sdl/SdlInput.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TileLayerRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/PhysicsRaycaster2D.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/client/PreferenceLimits.h"
#include "game/core/GameSettings.h"
#include "game/hud/HudScreens.h"

namespace app {

namespace {

using namespace engine::render;

constexpr float kPixelsPerUnit = 32;  // one map tile
constexpr int kCharacterCell = 64;    // pixels of one frame of a character sheet

// Without a spawn point the character stands in the middle of the map.
engine::Vector2 SpawnOf(const MapPlaces& places, const engine::assets::TiledMap& map) {
  if (places.spawn) return *places.spawn;
  engine::Log::Warning("Client: the map has no '{}'; starting in its middle",
                       MapPlaces::kSpawnName);
  return {static_cast<float>(map.width) / 2, static_cast<float>(map.height) / 2};
}

void BuildScene(engine::Engine& engine, RenderWorld& world, const ClientOptions& options) {
  engine::assets::TiledMap tiled =
      engine::assets::LoadTiledMap(std::filesystem::path(options.map), options.content);
  const MapPlaces places = MapPlaces::Read(tiled);
  const engine::Vector2 spawn = SpawnOf(places, tiled);
  engine::GameObject& map =
      engine::assets::LoadMap(engine, std::move(tiled), {.content = options.content});
  AddTileLayerRenderers(map, world.textures());

  auto& character = engine.CreateObject("Character");
  character.transform().SetPosition({spawn.x, spawn.y, 0});
  auto& body = character.AddComponent<SpriteRenderer>();
  if (auto sheet = world.textures().Load("sprites/characters/body_male.png")) {
    auto frames = SliceGrid(sheet, kCharacterCell, kCharacterCell, {0.5f, 0.2f}, kPixelsPerUnit);
    if (!frames.empty()) body.Sprite = frames.front();
  }
  body.SortingOrder = 10;
  auto& torch = character.AddComponent<Light2D>();
  torch.Type = LightType::Point;
  torch.Color = {1, 0.85f, 0.6f, 1};
  torch.InnerRadius = 1.5f;
  torch.OuterRadius = 6;

  auto& ambient = engine.CreateObject("GlobalLight").AddComponent<Light2D>();
  ambient.Type = LightType::Global;
  ambient.Color = {0.35f, 0.35f, 0.5f, 1};

  auto& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag(std::string(kMainCameraTag));
  auto& camera = cameraObject.AddComponent<Camera>();
  const float width = static_cast<float>(world.window().width());
  const float height = static_cast<float>(world.window().height());
  // One tile pixel a screen pixel, closer where that would show more than the confiner holds.
  camera.OrthographicSize = height / (2 * kPixelsPerUnit);
  auto& follow = cameraObject.AddComponent<FollowCamera>();
  if (const auto* confiner = places.ConfinerAt(spawn)) {
    follow.Confiner = CameraConfiner::Polygon(*confiner);
    engine::Vector2 least = confiner->front(), most = confiner->front();
    for (engine::Vector2 p : *confiner) {
      least = {std::min(least.x, p.x), std::min(least.y, p.y)};
      most = {std::max(most.x, p.x), std::max(most.y, p.y)};
    }
    camera.OrthographicSize = std::min({camera.OrthographicSize, (most.y - least.y) / 2,
                                        (most.x - least.x) * height / (2 * width)});
  }
  follow.Target = &character;
  follow.Snap();
}

}  // namespace

int RunClient(const ClientOptions& options) {
  if (options.gallery) return RunGallery(options);
  // Offscreen there is no video subsystem; events (quit) still come through SDL's queue.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    engine::Log::Error("Client: cannot start SDL events: {}", SDL_GetError());
    return 1;
  }
  int status = 0;
  try {
    engine::font::FontSet fonts;  // outlives the engine: texts keep layouts of its atlases
    engine::Engine engine({.name = "client", .clock = nullptr});
    engine::Engine::Scope current(engine);
    game::GameSettings::Runtime(engine).IsMobile = options.mobile;
    Window window({.width = options.width,
                   .height = options.height,
                   .vsync = !options.offscreen,
                   .offscreen = options.offscreen});
    auto& world = engine.AddSubsystem<RenderWorld>(window, options.content);
    auto& ui = engine::ui::UiSystem::Of(engine);
    engine::audio::Audio::Of(engine);
    auto& input = engine::input::Input::Of(engine);
    engine::input::SdlInput sdlInput(input, window.width(), window.height());
    sdlInput.SetMouseAsTouch(options.mobile);
    input.SetTextInputHandler(&sdlInput);
    SetUpInterface(engine, window, fonts);
    BuildScene(engine, world, options);
    game::hud_screens::BuildHud(game::hud_screens::CreateHudCanvas(engine));
    const auto worldClicks = WorldClicks(engine);

    // An edited preference of 0 would mean no limit at all to the loop.
    auto& prefs = game::GlobalPlayerPrefs::InstallForUser(engine);
    const int frameLimit = options.frameLimit > 0
                               ? options.frameLimit
                               : game::PreferenceLimits::FrameLimit(prefs.FpsLimit());
    engine::ClientLoop loop(engine, {.frameLimit = frameLimit});
    loop.beforeStep = [&] {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) loop.RequestStop();
        window.HandleEvent(event);
        sdlInput.Handle(event);
      }
      FollowWindowSize(engine, window);
      if (input.GetKeyDown(engine::input::KeyCode::Escape)) loop.RequestStop();
    };
    long frames = 0;
    loop.afterStep = [&] {
      world.Render();
      FollowWindowSize(engine, window);
      ui.Render(window.renderer());
      if (++frames == options.screenshotAfter) {
        if (!window.Screenshot(options.screenshot)) {
          engine::Log::Error("Client: cannot write the screenshot {}", options.screenshot);
          status = 1;
        }
        loop.RequestStop();
      }
      window.Present();
    };
    loop.Run();
    ui.ReleaseDrawing();  // before the window's renderer goes
  } catch (const std::exception& e) {
    engine::Log::Error("Client: {}", e.what());
    status = 1;
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  return status;
}

}  // namespace app
