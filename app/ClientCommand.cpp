/*
 * Runs the client from start-up to exit status. RunClient hands gallery runs to RunGallery;
 * otherwise it starts SDL events, builds the engine, window, input and interface, and then either
 * the online client (no map given) or a single local map. In each frame beforeStep feeds SDL
 * events and script steps into the input, and afterStep draws the world, then the interface, takes
 * screenshots and presents. OnlineClient swaps the account scene and the world view through two
 * callbacks, while DressCharacter and FollowWithCamera serve both modes.
 */
#include "app/ClientCommand.h"

#include <SDL.h>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/ClientDefinitions.h"
#include "app/ClientInterface.h"
#include "app/ClientScript.h"
#include "app/GalleryCommand.h"
#include "app/MapPlaces.h"
#include "app/MapView.h"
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
#include "engine/net/NetworkClient.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/transports/kcp/KcpTransportComponent.h"
#include "engine/net/transports/tcp/TcpTransportComponent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/events/PhysicsRaycaster2D.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/AccountScreens.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/client/PreferenceLimits.h"
#include "game/core/ClientModule.h"
#include "game/core/GameSettings.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/hud/KitScreens.h"
#include "game/player/GameComponents.h"
#include "game/world/WorldModule.h"
#include "game/hud/HudScreens.h"
#include "game/presentation/EffectSpawner.h"
#include "game/presentation/StatsFeedbackPresenter.h"

namespace app {

namespace {

using namespace engine::render;

constexpr int kCharacterCell = 64;    // pixels of one frame of a character sheet
// The map of the world, as the server loads it by default.
constexpr const char* kWorldMap = "sample.tmj";

// Without a spawn point the character stands in the middle of the map.
engine::Vector2 SpawnOf(const MapPlaces& places, const engine::assets::TiledMap& map) {
  if (places.spawn) return *places.spawn;
  engine::Log::Warning("Client: the map has no '{}'; starting in its middle",
                       MapPlaces::kSpawnName);
  // The sizes become floats before they are halved, so an odd size keeps its half: a map of 25 by
  // 20 gives (12.5, 10).
  return {static_cast<float>(map.width) / 2, static_cast<float>(map.height) / 2};
}

// What the world view adds to the engine, gone again when a character leaves the world.
struct WorldView {
  // Plain pointers to objects that live in the engine; whoever fills the list must not destroy
  // them by another path before Clear runs.
  std::vector<engine::GameObject*> objects;
  // Forgets the pointers once the objects are destroyed, so a second call does nothing and the
  // view can be filled again for the next character.
  void Clear(engine::Engine& engine) {
    for (engine::GameObject* object : objects) engine.Destroy(*object);
    objects.clear();
  }
};

// The body and the light that a character carries on screen.
void DressCharacter(engine::GameObject& character, RenderWorld& world) {
  // The renderer is added before the sheet is loaded: if the sheet is missing or yields no frames,
  // the character merely has no picture and still gets its light.
  auto& body = character.AddComponent<SpriteRenderer>();
  if (auto sheet = world.textures().Load("sprites/characters/body_male.png")) {
    auto frames = SliceGrid(sheet, kCharacterCell, kCharacterCell, {0.5f, 0.2f}, kPixelsPerUnit);
    // front() on an empty list is undefined, hence the check. The first frame is used as a still
    // picture.
    if (!frames.empty()) body.Sprite = frames.front();
  }
  body.SortingOrder = 10;
  auto& torch = character.AddComponent<Light2D>();
  torch.Type = LightType::Point;
  torch.Color = {1, 0.85f, 0.6f, 1};
  torch.InnerRadius = 1.5f;
  torch.OuterRadius = 6;
}

// The map's camera, following the character (inside `confiner` when given), and the map's
// ambient light.
FollowCamera& FollowWithCamera(engine::Engine& engine, RenderWorld& world,
                               const std::vector<engine::Vector2>* confiner,
                               engine::GameObject& character, WorldView& view) {
  auto& ambient = engine.CreateObject("GlobalLight").AddComponent<Light2D>();
  ambient.Type = LightType::Global;
  ambient.Color = {0.35f, 0.35f, 0.5f, 1};
  // The light and the camera go into the view because they are separate objects and would not
  // disappear along with the character.
  view.objects.push_back(&ambient.gameObject());

  auto& cameraObject = engine.CreateObject("Main Camera");
  view.objects.push_back(&cameraObject);
  cameraObject.SetTag(std::string(kMainCameraTag));
  auto& camera = cameraObject.AddComponent<Camera>();
  // Half the window's height in world units, so that one unit covers kPixelsPerUnit pixels: a 720
  // pixel window gives 360 / kPixelsPerUnit. It is worked out once, from the height at this
  // moment.
  camera.OrthographicSize = static_cast<float>(world.window().height()) / (2 * kPixelsPerUnit);
  auto& follow = cameraObject.AddComponent<FollowCamera>();
  if (confiner) {
    follow.Confiner = CameraConfiner::Polygon(*confiner);
    // Both corners start at the first point, so a confiner that is given must hold at least one.
    // The loop widens them to the bounding box: points (2,1), (12,1), (12,9) and (2,9) give a size
    // of 10 by 8 for the camera to fit.
    engine::Vector2 least = confiner->front(), most = confiner->front();
    for (engine::Vector2 p : *confiner) {
      least = {std::min(least.x, p.x), std::min(least.y, p.y)};
      most = {std::max(most.x, p.x), std::max(most.y, p.y)};
    }
    FitToConfiner(camera, {most.x - least.x, most.y - least.y});
  }
  follow.Target = &character;
  // Comes last because snapping needs the target, and the confiner when there is one, to be set
  // already.
  follow.Snap();
  return follow;
}

// The local mode: one map file and a character made here, with no network manager, account scene
// or player template.
void BuildScene(engine::Engine& engine, RenderWorld& world, const ClientOptions& options) {
  engine::assets::TiledMap tiled =
      engine::assets::LoadTiledMap(std::filesystem::path(options.map), options.content);
  // The places and the spawn point are read before LoadMap, which is given the map by move;
  // `tiled` must not be read after that.
  const MapPlaces places = MapPlaces::Read(tiled);
  const engine::Vector2 spawn = SpawnOf(places, tiled);
  engine::GameObject& map =
      engine::assets::LoadMap(engine, std::move(tiled), {.content = options.content});
  AddTileLayerRenderers(map, world.textures());
  auto& character = engine.CreateObject("Character");
  character.transform().SetPosition({spawn.x, spawn.y, 0});
  DressCharacter(character, world);
  // Needed here as an argument alone. It is dropped on return without Clear, so the light and the
  // camera stay in the engine for the rest of the run.
  WorldView view;
  FollowWithCamera(engine, world, places.ConfinerAt(spawn), character, view);
}

// The client as players run it: the account scene over an empty world; once the character is in,
// its map under a follow camera with the scene hidden; back to the scene when the connection
// ends.
class OnlineClient {
 public:
  // Keeps references to all three arguments, so they must outlive this object. Component types and
  // templates are registered first, before the network manager that will need them exists.
  OnlineClient(engine::Engine& engine, RenderWorld& world, const ClientOptions& options)
      : engine_(engine), world_(world), options_(options) {
    game::RegisterGameComponents();
    engine.templates().Register(game::MakePlayerTemplate());
    RegisterSpawnedTemplates(engine, options.content);
    auto& language = engine.CreateObject("Language").AddComponent<game::LanguageModule>();
    language.DataFolderRoot = std::filesystem::path(options.content) / "streaming";
    AddClientDefinitions(engine);
    auto& manager = engine.CreateObject("NetworkManager");
    manager.AddComponent<game::NetworkModule>();
    manager.AddComponent<engine::net::KcpTransportComponent>();
    manager.AddComponent<engine::net::TcpTransportComponent>();

    auto& canvasObject = engine.CreateObject("AccountCanvas");
    canvasObject.SetTag(std::string(engine::ui::kHudCanvasTag));
    auto& root = canvasObject.AddComponent<engine::ui::RectTransform>();
    canvasObject.AddComponent<engine::ui::Canvas>();
    auto& scaler = canvasObject.AddComponent<engine::ui::CanvasScaler>();
    // The account screens are laid out for a 1920x1080 canvas.
    scaler.SetReferenceResolution({1920, 1080});
    scaler.SetMatchWidthOrHeight(0.5f);
    game::account_screens::Options scene;
    // Settings and server list are loaded into the options before these are moved into the account
    // scene; `scene` is not used afterwards.
    scene.settings = game::ClientSettings::Load(options.settings);
    scene.servers = game::ServerList::Load(options.servers);
    scene.networkManager = &manager;
    account_ = &game::account_screens::BuildAccountScene(root, std::move(scene));
    // Notices go to the HUD's toast, which is drawn over every screen.
    game::kit_screens::BuildConnectionPopup(root);
    engine.CreateObject("Client").AddComponent<game::ClientModule>();
    // The world as the server has it: the same maps, at the same places, colliding alike.
    engine::physics::PhysicsWorld::Of(engine).SetLayers(engine::physics::LayerSettings::Load(
        (std::filesystem::path(options.content) / "settings" / "layers.json").string()));
    auto& worldRoot = engine.CreateObject("World").AddComponent<game::WorldModule>();
    // The same file name that a server loads by default, looked up under this client's own content
    // folder.
    worldRoot.worldScenes = {
        (std::filesystem::path(options.content) / "maps" / kWorldMap).string()};
    ShowMapChanges(engine, world.textures(), options.content);
    // Both callbacks capture `this`, so the object must stay at one address once built. RunClient
    // therefore holds it through a unique_ptr.
    account_->onEnteredWorld = [this] { EnterWorld(); };
    account_->onLeftWorld = [this] { LeaveWorld(); };
  }

 private:
  void EnterWorld() {
    // Without a local player there is nothing to dress or follow, and the early return leaves the
    // account scene on screen.
    auto* identity = engine::net::NetworkClient::Of(engine_).localPlayer();
    if (!identity) return;
    engine::GameObject& character = identity->gameObject();
    // The picture and the light are added to the networked character itself and are not noted in
    // view_, so Clear does not remove them.
    DressCharacter(character, world_);
    // Off until the map changes bound it by the map the character is in.
    FollowWithCamera(engine_, world_, nullptr, character, view_).SetEnabled(false);
    auto* mapModule = character.GetComponent<game::PlayerMapModule>();
    // The scene name is copied into a string; a character without a map module gets an empty one
    // and no map load is started for it.
    const std::string scene = mapModule ? mapModule->CurrentSceneName.Value() : std::string();
    // The change may already be under way: it starts as soon as the character is known as ours.
    if (mapModule && !mapModule->ChangingMap() && !engine::assets::IsMapLoaded(engine_, scene))
      mapModule->LoadCurrentScene();
    engine::Log::Info("Client: in the world on '{}' as {}", scene, character.name());
    // Hidden last, after the camera and the character's picture are in place.
    account_->gameObject().SetActive(false);
  }

  void LeaveWorld() {
    // Removes the camera and the ambient light of this visit, since the next EnterWorld creates a
    // new pair.
    view_.Clear(engine_);
    for (engine::GameObject* root : engine::assets::LoadedMapRoots(engine_))
      engine::assets::UnloadMap(engine_, root->scene());
    account_->gameObject().SetActive(true);
  }

  engine::Engine& engine_;
  RenderWorld& world_;
  const ClientOptions& options_;
  game::AccountSceneModule* account_ = nullptr;
  WorldView view_;
};

}  // namespace

// Everything built inside the try block is destroyed at its end, in reverse order of declaration:
// the online client before the window, the window before the engine, the fonts last. Moving a
// declaration changes that order.
int RunClient(const ClientOptions& options) {
  if (options.gallery) return RunGallery(options);
  // Offscreen there is no video subsystem; events (quit) still come through SDL's queue.
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
    // Returns without SDL_QuitSubSystem, as the subsystem never started.
    engine::Log::Error("Client: cannot start SDL events: {}", SDL_GetError());
    return 1;
  }
  int status = 0;
  try {
    engine::font::FontSet fonts;  // outlives the engine: texts keep layouts of its atlases
    engine::Engine engine({.name = "client", .clock = nullptr});
    engine::Engine::Scope current(engine);
    // Must be set before SetUpInterface, which reads it to decide whether the interface handles
    // the mouse itself.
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
    // The counterpart of that choice: in the mobile layout the mouse is passed on as touches.
    sdlInput.SetMouseAsTouch(options.mobile);
    input.SetTextInputHandler(&sdlInput);
    SetUpInterface(engine, window, fonts);
    // An edited preference of 0 would mean no limit at all to the loop.
    auto& prefs = game::GlobalPlayerPrefs::InstallForUser(engine);
    game::StatsFeedbackPresenter::Of(engine);
    game::EffectSpawner::Of(engine).content = options.content;
    // Stays null in local map mode, which is also how the code below tells the two modes apart.
    std::unique_ptr<OnlineClient> online;
    if (options.map.empty())
      online = std::make_unique<OnlineClient>(engine, world, options);
    else
      BuildScene(engine, world, options);
    game::hud_screens::BuildHud(game::hud_screens::CreateHudCanvas(engine));
    if (online) CoverMapChangesWithHud(engine);
    // Not used by name again, but the variable must live until the loop has ended, or world
    // objects stop receiving clicks.
    const auto worldClicks = WorldClicks(engine);
    std::optional<ClientScript> script;
    if (!options.script.empty()) {
      std::string error;
      script = ClientScript::Load(options.script, error);
      // A script that cannot be loaded ends the run before the first frame; the catch block logs
      // the reason and sets status 1.
      if (!script) throw std::runtime_error(error);
    }
    std::string scriptShot;
    // A positive option wins over the player's preference: 30 gives 30, while 0 or less falls back
    // to the preference as passed through PreferenceLimits.
    const int frameLimit = options.frameLimit > 0
                               ? options.frameLimit
                               : game::PreferenceLimits::FrameLimit(prefs.FpsLimit());
    engine::ClientLoop loop(engine, {.frameLimit = frameLimit});
    // Real events are taken in before the script acts, and both before the step, so that the step
    // sees the input of its own frame.
    loop.beforeStep = [&] {
      SDL_Event event;
      while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) loop.RequestStop();
        window.HandleEvent(event);
        sdlInput.Handle(event);
      }
      FollowWindowSize(engine, window);
      if (input.GetKeyDown(engine::input::KeyCode::Escape)) loop.RequestStop();
      // Advance returns false for a finished script as well as a failed one; failed() tells them
      // apart, so a script that ends normally leaves the status alone.
      if (script && !script->Advance(engine, input, engine.time().unscaledTime, scriptShot)) {
        if (script->failed()) status = 1;
        loop.RequestStop();
      }
    };
    long frames = 0;
    // The interface is drawn after the world so that it lies on top, and screenshots are taken
    // between drawing and Present so that they show the frame just drawn.
    loop.afterStep = [&] {
      world.Render();
      FollowWindowSize(engine, window);
      ui.Render(window.renderer());
      if (!scriptShot.empty()) {
        if (!window.Screenshot(scriptShot)) {
          engine::Log::Error("Client: cannot write the screenshot {}", scriptShot);
          status = 1;
        }
        // The path doubles as the request, so it is emptied even after a failed write; otherwise
        // the following frames would write the file again.
        scriptShot.clear();
      }
      // Counts from 1 after drawing: a value of 3 saves the third frame and stops the loop, while
      // -1 never matches.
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
  // Reached after a normal end and after a caught exception alike, when the window and the engine
  // are already destroyed.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  return status;
}

}  // namespace app
