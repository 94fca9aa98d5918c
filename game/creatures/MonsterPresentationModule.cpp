/*
 * Builds and refreshes a monster's picture and overhead bar on a client. Update reads the
 * movement, health and life into plain fields and tells the skin which loop to play. LateUpdate
 * then passes on the invisibility, builds the renderers once their sources exist, and copies the
 * skin's frame and the bar's state into them. The fields are filled whether or not there is a
 * render world, because only the build step needs one.
 */
#include "game/creatures/MonsterPresentationModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Window.h"
#include "game/combat/ConditionModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/LanguageModule.h"
#include "game/core/definitions/Monster.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/MonsterModule.h"
#include "game/creatures/MonsterMovementModule.h"
#include "game/creatures/MonsterSkinModule.h"

namespace game {

namespace {

// Without a language module the key itself is the text, so a label is never lost for want of a
// translation.
std::string TextOf(engine::Engine& engine, std::string_view key) {
  auto* language = engine.FindSingleton<LanguageModule>();
  return language ? language->GetText(key) : std::string(key);
}

}  // namespace

void MonsterPresentationModule::Start() {
  // Kept in a field because OnMessage and LateUpdate test it too, so neither turns the skin nor
  // builds renderers on a server.
  server_ = engine::net::NetworkServer::Of(engine()).active();
  // The server shows nothing.
  if (server_) {
    engine().Destroy(*this);
  }
}

namespace {

constexpr float kPixelsPerUnit = 64;  // a monster picture is one unit across
constexpr int32_t kSkinSortingOrder = 9;
// Above the skin's 9, so the bar covers the monster; the fill is drawn one higher than its back.
constexpr int32_t kHudSortingOrder = 30;
const engine::Color kBarBack{0.1f, 0.1f, 0.1f, 0.85f};
const engine::Color kBarFull{0.2f, 0.85f, 0.2f, 1};
const engine::Color kBarLow{0.9f, 0.15f, 0.1f, 1};

// Makes one strip of the bar. One pixel at one pixel per unit is a unit square, so the scale is
// the size in units. The left pivot sits at minus half of barWidth: a full bar of width 1 spans
// -0.5 to 0.5, and a smaller x scale shortens it from the right only.
engine::render::SpriteRenderer& BarPart(engine::GameObject& parent, const char* name,
                                        const std::shared_ptr<engine::render::Texture>& white,
                                        engine::Color colour, int32_t order) {
  engine::GameObject& part = parent.engine().CreateObject(name);
  part.SetParent(&parent, false);
  auto& renderer = part.AddComponent<engine::render::SpriteRenderer>();
  // A one-pixel white texture, pivot at its left edge, stretched by the object's scale.
  renderer.Sprite = {white, {0, 0, 1, 1}, {0, 0.5f}, 1};
  renderer.Color = colour;
  renderer.SortingOrder = order;
  part.transform().SetLocalPosition({-MonsterPresentationModule::barWidth / 2, 0, 0});
  part.transform().SetLocalScale(
      {MonsterPresentationModule::barWidth, MonsterPresentationModule::barHeight, 1});
  return renderer;
}

}  // namespace

void MonsterPresentationModule::BuildDrawing() {
  auto* drawing = engine().FindSubsystem<engine::render::RenderWorld>();
  auto* monster = GetComponent<MonsterModule>();
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  // Leaves built_ unset, so LateUpdate tries again next frame until all three are there.
  if (!drawing || !monster || !skin) return;
  // From here on there is no second try: a missing definition or a texture that fails to load
  // stays that way for this monster's life, and the code below must cope with each.
  built_ = true;
  const game::Monster* definition = monster->Monster();
  auto& renderer = skin->gameObject().AddComponent<engine::render::SpriteRenderer>();
  renderer.SortingOrder = kSkinSortingOrder;
  skinRenderer_ = &renderer;
  // The skin's sheet where there is one; else the monster's picture stands for every frame.
  if (definition) {
    if (auto sheet = drawing->textures().Load(skin->sheet)) {
      // Counts the columns from the first direction alone, which relies on all four directions
      // having equally many frames, as UseSheetLayout makes them.
      const int32_t columns = static_cast<int32_t>(skin->idle[0].size() + skin->walk[0].size() +
                                                   skin->attack[0].size() + skin->death[0].size());
      // A sheet that doesn't divide evenly into the layout is passed over and the picture below is
      // used. With 2 idle, 4 walk, 3 attack and 3 death frames there are 12 columns, so a 768 by
      // 256 sheet gives cells of 64 by 64. The test for columns comes first because it also guards
      // the remainder.
      if (columns > 0 && sheet->width() % columns == 0 && sheet->height() % 4 == 0)
        frames_ = std::make_shared<std::vector<engine::render::Sprite>>(engine::render::SliceGrid(
            sheet, sheet->width() / columns, sheet->height() / 4, {0.5f, 0.2f}, kPixelsPerUnit));
    }
    if (!frames_ || frames_->empty())
      if (auto avatar = drawing->textures().Load(definition->Avatar))
        renderer.Sprite = {avatar, {0, 0, avatar->width(), avatar->height()}, {0.5f, 0.2f},
                           kPixelsPerUnit};
  }
  engine::render::Image pixel{1, 1, {0xFFFFFFFFu}};
  auto white = engine::render::Texture::FromImage(drawing->window().renderer(), pixel);
  // The skin renderer is already in place and stays; hud_ and fill_ remain empty, which
  // UpdateDrawing checks for.
  if (!white) return;
  engine::GameObject& hud = engine().CreateObject("Overhead Display");
  hud.SetParent(&gameObject(), false);
  const engine::Vector2 anchor = definition ? definition->HudAnchor : engine::Vector2{0, 1.2f};
  hud.transform().SetLocalPosition({anchor.x, anchor.y, 0});
  hud_ = &hud;
  BarPart(hud, "Health Bar Back", white, kBarBack, kHudSortingOrder);
  fill_ = &BarPart(hud, "Health Bar Fill", white, kBarFull, kHudSortingOrder + 1).gameObject();
}

void MonsterPresentationModule::UpdateDrawing() {
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  if (auto* renderer = skinRenderer_.Get(); renderer && skin) {
    // A frame of -1 or one past the sheet keeps the previous sprite; whether it shows is decided
    // by the enabled flag below.
    if (frames_ && skin->Frame >= 0 && static_cast<std::size_t>(skin->Frame) < frames_->size())
      renderer->Sprite = (*frames_)[static_cast<std::size_t>(skin->Frame)];
    // With the picture standing in for the sheet there is always something to draw.
    renderer->SetEnabled(!skin->Invisible && (skin->Visible || !frames_));
    // The skin uses 0 for idle, walk and attack, which becomes 9 here, while a body's 5 passes
    // through and so lies beneath living monsters.
    renderer->SortingOrder = skin->SortingOrder > 0 ? skin->SortingOrder : kSkinSortingOrder;
  }
  if (engine::GameObject* hud = hud_.Get()) hud->SetActive(hudShown);
  if (engine::GameObject* fill = fill_.Get()) {
    fill->transform().SetLocalScale({barWidth * std::clamp(healthBar, 0.0f, 1.0f), barHeight, 1});
    if (auto* renderer = fill->GetComponent<engine::render::SpriteRenderer>()) {
      const float t = std::clamp(healthBar, 0.0f, 1.0f);
      // Blends from the low colour to the full one by health: at 0.5 red is 0.9 - 0.7 * 0.5 = 0.55
      // and green is 0.15 + 0.7 * 0.5 = 0.5.
      renderer->Color = {kBarLow.r + (kBarFull.r - kBarLow.r) * t,
                         kBarLow.g + (kBarFull.g - kBarLow.g) * t,
                         kBarLow.b + (kBarFull.b - kBarLow.b) * t, 1};
    }
  }
}

void MonsterPresentationModule::OnMessage(std::string_view name) {
  if (server_ || name != "AnimateAttack") return;
  // Turn to the target before striking.
  auto* combat = GetComponent<MonsterCombatModule>();
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  // Net id 0 means no target; the skin then keeps the way it faces.
  if (!combat || !skin || combat->CurrentTarget.Value() == 0) return;
  // The copy knows its target by net id; the skin faces it when this client has it.
  engine::net::NetworkIdentity* target =
      engine::net::NetworkClient::Of(engine()).FindSpawned(combat->CurrentTarget.Value());
  if (target)
    skin->direction = GameUtilities::FindTargetDirection(transform().position(),
                                                         target->gameObject().transform().position());
}

void MonsterPresentationModule::Update() {
  auto* monster = GetComponent<MonsterModule>();
  if (!monster) return;
  const double now = engine().time().time;
  auto* movement = GetComponent<MonsterMovementModule>();
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  if (movement && skin) {
    if (movement->IsMoving) {
      // The direction is written only while moving, so a standing monster keeps its last heading
      // or the turn OnMessage gave it for a strike.
      lastMoveTime_ = now;
      skin->direction = movement->Direction;
      skin->AnimateWalk();
    } else if (now - lastMoveTime_ >= idleAfter) {
      skin->AnimateIdle();
    }
  }
  const float goal = monster->HealthPercent();
  const float step = healthBarSpeed * engine().time().deltaTime;
  // Moves by at most one step and lands on the goal when it is within reach, so the bar can't
  // swing around it. With a frame of 0.02 s the step is 0.4: from 1 towards 0.5 the bar goes to
  // 0.6, then to 0.5.
  healthBar = std::abs(goal - healthBar) <= step ? goal
                                                 : healthBar + (goal > healthBar ? step : -step);
  // Looks the texts up once per interval rather than each frame, so a changed language or champion
  // flag can take up to a second to show. The first Update always passes.
  if (now - lastTextTime_ >= textInterval) {
    lastTextTime_ = now;
    if (const game::Monster* definition = monster->Monster())
      nameText = TextOf(engine(), definition->Name);
    titleText = monster->IsChampion.Value() ? TextOf(engine(), "champion") : std::string();
  }
  hudShown = minimapPointShown = monster->Alive.Value();
}

void MonsterPresentationModule::LateUpdate() {
  auto* skin = gameObject().GetComponentInChildren<MonsterSkinModule>();
  auto* conditions = GetComponent<ConditionModule>();
  // Set before UpdateDrawing so that hiding takes effect in this same frame; a monster with no
  // condition module is never hidden.
  if (skin) skin->Invisible = conditions && conditions->Invisible.Value();
  // The skin comes when the object starts on the network, which may follow this start.
  if (!built_ && !server_) BuildDrawing();
  UpdateDrawing();
}

}  // namespace game
