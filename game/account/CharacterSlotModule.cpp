/*
 * Draws one character's entry in the list and turns a click on it into the window's selection.
 * SetPlayer keeps a copy of the record and fills whichever labels are wired; OnClick later hands
 * that copy to the CharactersWindowModule above it in the hierarchy. The glow is separate from the
 * window's selection, so OnClick updates both.
 */
#include "game/account/CharacterSlotModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/account/AccountUi.h"
#include "game/account/CharactersWindowModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/definitions/PlayerClass.h"
#include "game/core/LanguageModule.h"

namespace game {

void CharacterSlotModule::SetPlayer(const ApiPlayerResult& player) {
  player_ = player;
  engine::Engine& host = engine();
  if (nameLabel) nameLabel->SetText(player.Name);
  if (infoLabel) {
    // Without a language module the label shows the bare level, so level 12 reads "12" with no
    // surrounding text.
    auto* language = host.FindObjectOfType<LanguageModule>(true);
    const std::string level = language ? language->FormatLongNumber(player.Level)
                                       : std::to_string(player.Level);
    infoLabel->SetText(
        language ? language->FormatText(language->GetText("character_slot_player_info"), {level})
                 : level);
  }
  // A missing database or an unknown class id both end in a null class: the label is emptied and
  // the icon hidden, so nothing stays from an earlier SetPlayer.
  auto* database = host.FindObjectOfType<DatabaseModule>(true);
  const PlayerClass* playerClass =
      database ? database->GetPlayerClass(static_cast<PlayerClassIdentifier>(player.PlayerClassId))
               : nullptr;
  if (classLabel)
    classLabel->SetText(playerClass ? account_ui::Text(host, playerClass->Name) : std::string());
  if (classIconImage) ShowClassIcon(playerClass ? playerClass->Icon : std::string());
}

// The class's picture, whole; no picture at all (rather than a blank square) when there is none
// to draw.
void CharacterSlotModule::ShowClassIcon(const std::string& path) {
  // An empty path, no render world and a failed load all lead to the same null texture. The icon's
  // object is switched back on when a texture is found, so a slot can be filled again after having
  // had none.
  auto* world = engine().FindSubsystem<engine::render::RenderWorld>();
  std::shared_ptr<engine::render::Texture> texture =
      world && !path.empty() ? world->textures().Load(path) : nullptr;
  if (texture)
    classIconImage->SetSprite(
        {.texture = texture, .rect = {0, 0, texture->width(), texture->height()}});
  else
    classIconImage->ClearSprite();
  classIconImage->gameObject().SetActive(texture != nullptr);
}

void CharacterSlotModule::OnClick() {
  // Glows go off on the slots first, this one included, and this slot's own is lit last; the
  // reverse order would leave no slot marked.
  for (auto* slot : engine().FindObjectsOfType<CharacterSlotModule>(true)) slot->HideSelectionGlow();
  if (auto* window = gameObject().GetComponentInParent<CharactersWindowModule>())
    window->SetSelectedPlayer(player_);
  ShowSelectionGlow();
}

void CharacterSlotModule::ShowSelectionGlow() {
  if (selectionGlow) selectionGlow->SetActive(true);
}

void CharacterSlotModule::HideSelectionGlow() {
  if (selectionGlow) selectionGlow->SetActive(false);
}

bool CharacterSlotModule::glowShown() const { return selectionGlow && selectionGlow->activeSelf(); }

}  // namespace game
