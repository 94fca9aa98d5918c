/*
 * Fills and places the one shared tooltip panel that describes an ability. Awake registers the
 * component as the singleton through which other code can find it. Show then writes the icon, the
 * labels and the property list, moves the panel to the pointer position it was given and activates
 * it, while Hide merely deactivates it. Panel, image and labels are assigned from outside, and
 * each is tested for null before use, so a layout may leave some out.
 */
#include "game/hud/AbilityTooltipModule.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameUtilities.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/core/LanguageModule.h"
#include "game/hud/TooltipPlacement.h"

namespace game {
namespace {

// Writes the fewest digits that read back as the same float: 1.5 gives "1.5" and 2.0 gives "2",
// where std::to_string would give "2.000000". to_chars adds no terminating zero, so the string's
// end is taken from result.ptr.
std::string Shortest(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Line(const std::string& label, const std::string& value) {
  return label + ": <color=orange>" + value + "</color>\n";
}

}  // namespace

void AbilityTooltipModule::Awake() {
  if (engine().FindSingleton<AbilityTooltipModule>()) {
    engine().Destroy(*this);
    return;
  }
  // Marks the instance that holds the registration. A duplicate returns above with the flag still
  // false, so its OnDestroy does not clear the entry of the first one.
  registered_ = true;
  engine().SetSingleton<AbilityTooltipModule>(this);
}

void AbilityTooltipModule::OnDestroy() {
  if (registered_) engine().SetSingleton<AbilityTooltipModule>(nullptr);
}

std::string AbilityTooltipModule::BuildDescription(const PlayerAbility& ability,
                                                   const Translate& translate) {
  std::string text;
  text += Line(translate("power_amplification"), std::to_string(ability.Power) + "%");
  text += Line(translate("required_level"), std::to_string(ability.RequiredLevel));
  text += Line(translate("mana"), std::to_string(ability.RequiredMana));
  // The ammunition and area lines depend on the ability's concrete class; other abilities go
  // without them.
  if (const auto* shooter = dynamic_cast<const PlayerShootProjectile*>(&ability))
    text += Line(translate("ammo"), std::to_string(shooter->AmmoQuantity()) + "x " +
                                        GameUtilities::GetEquipmentType(shooter->AmmoType(),
                                                                        translate));
  text += Line(translate("cooldown"), Shortest(ability.Cooldown) + "s");
  text += Line(translate("reach"), Shortest(ability.Reach));
  text += Line(translate("required_weapon"),
               GameUtilities::GetEquipmentType(ability.RequiredEquipmentType, translate));
  if (const auto* area = dynamic_cast<const PlayerTargetAreaAttack*>(&ability))
    text += Line(translate("damage_area"), Shortest(area->AreaRange));
  text += Line(translate("need_target"), translate(ability.NeedTarget() ? "yes" : "no"));
  // The list already ends in a line break, so this extra one leaves a blank line before the
  // description.
  if (!ability.Description.empty()) text += "\n" + ability.TranslatedDescription(translate);
  return text;
}

void AbilityTooltipModule::Show(engine::Vector2 screen, const PlayerAbility* ability) {
  if (!ability || !targetObject) return;
  engine::Engine& engine = this->engine();
  auto* language = engine.FindSingleton<LanguageModule>();
  // Without a language module the keys themselves appear as text, so the tooltip still works.
  const Translate translate = [language](std::string_view key) {
    return language ? language->GetText(key) : std::string(key);
  };
  ShowIcon(ability->Icon);
  if (abilityNameLabel) abilityNameLabel->SetText(ability->TranslatedName(translate));
  if (abilityLevelLabel)
    abilityLevelLabel->SetText(translate("ability_level_label") +
                               std::to_string(ability->RequiredLevel));
  if (abilityDescriptionLabel) abilityDescriptionLabel->SetText(BuildDescription(*ability, translate));
  SetPosition(screen);
  // A panel already showing is refilled and moved above but keeps its place among its siblings; it
  // is raised only when it goes from hidden to shown.
  if (!targetObject->activeSelf()) {
    targetObject->SetActive(true);
    gameObject().SetAsLastSibling();  // above every window
  }
}

// A headless client has no renderer: the icon then stays as it was.
void AbilityTooltipModule::ShowIcon(const std::string& path) {
  if (!abilityIconImage || path.empty()) return;
  auto* world = engine().FindSubsystem<engine::render::RenderWorld>();
  if (!world) return;
  auto texture = world->textures().Load(path);
  if (!texture) return;
  engine::render::Sprite sprite;
  // The size has to be read before the next line moves the texture pointer into the sprite.
  sprite.rect = {0, 0, texture->width(), texture->height()};
  sprite.texture = std::move(texture);
  abilityIconImage->SetSprite(sprite);
}

void AbilityTooltipModule::Hide() {
  if (targetObject) targetObject->SetActive(false);
}

// Reports the panel's own flag, so it stays true while a parent object is inactive.
bool AbilityTooltipModule::shown() const { return targetObject && targetObject->activeSelf(); }

void AbilityTooltipModule::SetPosition(engine::Vector2 screen) {
  auto* panel = targetObject ? targetObject->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!panel) return;
  // The screen size is read anew on each call, so a resized window needs no extra handling here.
  TooltipPlacement::Apply(*panel, screen, engine::ui::UiSystem::Of(engine()).screenSize());
}

}  // namespace game
