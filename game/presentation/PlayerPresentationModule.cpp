#include "game/presentation/PlayerPresentationModule.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "engine/render/Image.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldCanvasRenderer.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Outfit.h"
#include "game/economy/PlayerWardrobeModule.h"
#include "game/presentation/PlayerAnimationModule.h"
#include "game/presentation/PlayerInputModule.h"
#include "game/presentation/PlayerLocalHudModule.h"
#include "game/presentation/PlayerOutfitModule.h"
#include "game/presentation/PlayerSkinModule.h"
#include "game/presentation/PlayerTargetIndicatorModule.h"
#include "game/world/DayNightCycleModule.h"
#include "game/world/PlayerLightModule.h"

namespace game {

namespace controls = engine::ui::controls;
using engine::ui::RectTransform;

namespace {

constexpr const char* kMaleBody = "sprites/characters/body_male.png";
constexpr const char* kFemaleBody = "sprites/characters/body_female.png";
constexpr const char* kOutfitSheets = "sprites/characters/outfits/";
// Sounds load from the working folder, as the world's rain sound does.
constexpr const char* kWalkSound = "content/sounds/step.wav";
// Below the layers' own orders, so that the ring lies under the feet.
constexpr int32_t kIndicatorSortingOrder = -1;
// Over every figure, effect and floating text, and over the monsters' displays too: a crowd
// around the character never hides its name and health.
constexpr int32_t kOverheadSortingOrder = 40;

bool DedicatedServer(const engine::Component& component) {
  return engine::net::ServerActive(component) && !engine::net::ClientActive(component);
}

bool IsLocal(const engine::GameObject& object) {
  const auto* identity = object.GetComponent<engine::net::NetworkIdentity>();
  return identity && identity->isLocalPlayer();
}

void Place(RectTransform& rect, engine::Vector2 min, engine::Vector2 max) {
  rect.SetAnchors(min, max);
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
}

// A flat white ring, tinted by the indicator's relation colour.
engine::render::Image Ring() {
  constexpr int kWidth = 32;
  constexpr int kHeight = 16;
  engine::render::Image image{kWidth, kHeight, std::vector<uint32_t>(kWidth * kHeight, 0)};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float dx = (x + 0.5f - kWidth / 2.0f) / (kWidth / 2.0f);
      const float dy = (y + 0.5f - kHeight / 2.0f) / (kHeight / 2.0f);
      const float r = std::sqrt(dx * dx + dy * dy);
      if (r <= 1 && r >= 0.7f) image.pixels[static_cast<size_t>(y) * kWidth + x] = 0xFFFFFFFFu;
    }
  return image;
}

}  // namespace

void PlayerPresentationModule::Start() {
  if (DedicatedServer(*this)) engine().Destroy(*this);
}

void PlayerPresentationModule::LateUpdate() {
  // A client draws once it has a window; a headless one never builds the drawing.
  if (!built_) Build();
  // Local-ness arrives with the spawn message, which may follow this start. A client without a
  // window reads no keys: whatever drives it moves its player.
  if (built_ && !input_ && IsLocal(gameObject())) {
    input_ = true;
    StartLocal();
  }
  if (built_) FollowOutfit();
}

bool PlayerPresentationModule::Build() {
  if (built_) return true;
  if (DedicatedServer(*this) || !engine().FindSubsystem<engine::render::RenderWorld>())
    return false;
  built_ = true;
  if (!GetComponent<PlayerAnimationModule>()) gameObject().AddComponent<PlayerAnimationModule>();
  BuildLayers();
  BuildOverhead();
  BuildIndicator();
  BuildLight();
  if (!GetComponent<PlayerTargetIndicatorModule>())
    gameObject().AddComponent<PlayerTargetIndicatorModule>();
  FollowOutfit();
  return true;
}

void PlayerPresentationModule::BuildLayers() {
  // A layer takes the sound source beside it when it wakes: the source comes first.
  auto layer = [&](const char* name, int32_t order, bool sounds) -> engine::GameObject& {
    auto& object = engine().CreateObject(name);
    object.SetParent(&gameObject(), false);
    object.AddComponent<engine::render::SpriteRenderer>().SortingOrder = order;
    if (sounds) object.AddComponent<engine::audio::AudioSource>();
    return object;
  };
  auto& body = layer(kBody, 0, false).AddComponent<PlayerSkinModule>();
  body.maleSpritesheet = kMaleBody;
  body.femaleSpritesheet = kFemaleBody;
  body_ = &body;
  // The steps are the clothes' sound, so that they follow the sound-effects preference.
  auto& outfit = layer(kOutfit, 1, true).AddComponent<PlayerOutfitModule>();
  if (auto* audio = engine().FindSubsystem<engine::audio::Audio>())
    outfit.walkSound = audio->clips().Load(kWalkSound);
  outfit_ = &outfit;
}

// Out until the night: the day-night clock switches the local character's light, whose radius
// the light module keeps.
void PlayerPresentationModule::BuildLight() {
  auto& object = engine().CreateObject(PlayerMapModule::kSpotLightName);
  object.SetParent(&gameObject(), false);
  auto& light = object.AddComponent<engine::render::Light2D>();
  light.Color = {1, 0.85f, 0.6f, 1};
  light.InnerRadius = 1;
  light.OuterRadius = PlayerLightModule::minRadius;
  if (auto* carried = GetComponent<PlayerLightModule>()) carried->SetLight(&light);
  if (auto* map = GetComponent<PlayerMapModule>()) {
    map->playerSpotLight = engine::Ref<engine::GameObject>(&object);
    map->SetPlayerSpotLight(false);
  } else {
    object.SetActive(false);
  }
}

// The local character reads the keys, and carries its light if it comes in at night.
void PlayerPresentationModule::StartLocal() {
  if (!GetComponent<PlayerInputModule>()) gameObject().AddComponent<PlayerInputModule>();
  const auto* clock = engine().FindObjectOfType<DayNightCycleModule>();
  if (auto* map = GetComponent<PlayerMapModule>())
    map->SetPlayerSpotLight(clock && !clock->IsDay());
}

// The selected outfit's sheet, named after its visual template, for the character's gender.
void PlayerPresentationModule::FollowOutfit() {
  auto* outfit = outfit_.Get();
  const auto* wardrobe = GetComponent<PlayerWardrobeModule>();
  const auto* stats = GetComponent<PlayerStatsModule>();
  auto* database = DatabaseModule::SingletonOrNull();
  if (!outfit || !wardrobe || !stats || !database) return;
  const int id = static_cast<int>(wardrobe->OutfitId.Value());
  if (id == shownOutfit_) return;
  shownOutfit_ = id;
  const Outfit* definition = database->GetOutfit(wardrobe->OutfitId.Value());
  if (!definition) return;
  const std::string& prefab = definition->GetPrefab(stats->PlayerGender.Value());
  if (prefab.empty()) return;
  outfit->mainSpritesheet = kOutfitSheets + std::filesystem::path(prefab).stem().string() + ".png";
  if (outfit->loaded()) outfit->Reload();
}

// 2 x 0.5 units over the head: name and level, and a bar without a handle under them.
void PlayerPresentationModule::BuildOverhead() {
  auto& overhead = engine().CreateObject(kOverhead);
  overhead.SetParent(&gameObject(), false);
  overhead.transform().SetLocalPosition({0, 1.7f, 0});
  auto& root = overhead.AddComponent<RectTransform>();
  root.SetSizeDelta({200, 50});
  auto& canvas = overhead.AddComponent<engine::ui::Canvas>();
  canvas.SetRenderMode(engine::ui::RenderMode::WorldSpace);
  canvas.SetWorldUnitsPerUnit(0.01f);
  if (auto* drawing = overhead.GetComponent<engine::ui::WorldCanvasRenderer>())
    drawing->SortingOrder = kOverheadSortingOrder;
  auto& group = controls::Node(root, "Group");
  group.Stretch();
  auto& hud = overhead.AddComponent<PlayerLocalHudModule>();
  hud.group = &group.gameObject();
  // A long name runs on rather than wrapping over the bar.
  auto& name = controls::CreateText(group, "Name", "", 24, {1, 1, 1, 1});
  name.SetHorizontalOverflow(engine::ui::Text::Overflow::Overflow);
  Place(name.rectTransform(), {0, 0.5f}, {0.8f, 1});
  auto& level = controls::CreateText(group, "Level", "", 24, {1, 0.9f, 0.3f, 1});
  Place(level.rectTransform(), {0.8f, 0.5f}, {1, 1});
  auto& barRect = controls::Node(group, "Health");
  Place(barRect, {0, 0.05f}, {1, 0.35f});
  controls::CreateImage(barRect, "Track", {0.2f, 0.2f, 0.2f, 1}).rectTransform().Stretch();
  auto& fill = controls::CreateImage(barRect, "Fill");
  Place(fill.rectTransform(), {0, 0}, {1, 1});
  auto& bar = barRect.gameObject().AddComponent<engine::ui::Slider>();
  bar.SetFillRect(&fill.rectTransform());
  hud.nameText = &name;
  hud.levelText = &level;
  hud.healthBar = &bar;
  hud.healthFill = &fill;
}

// Shown by the targeting player's indicator module while this character is its main target.
void PlayerPresentationModule::BuildIndicator() {
  auto& drawing = *engine().FindSubsystem<engine::render::RenderWorld>();
  auto ring = engine::render::Texture::FromImage(drawing.window().renderer(), Ring());
  if (!ring) return;
  auto& indicator = engine().CreateObject(PlayerTargetIndicatorModule::kMainIndicator);
  indicator.SetParent(&gameObject(), false);
  auto& renderer = indicator.AddComponent<engine::render::SpriteRenderer>();
  renderer.Sprite = {ring, {0, 0, ring->width(), ring->height()}, {0.5f, 0.5f}, 32};
  renderer.SortingOrder = kIndicatorSortingOrder;
  indicator.SetActive(false);
}

void RegisterPresentationComponents() {
  engine::ComponentRegistry::Global()
      .Register<PlayerPresentationModule>("PlayerPresentationModule")
      .Visual();
}

}  // namespace game
