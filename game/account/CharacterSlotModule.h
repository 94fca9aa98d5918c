#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/core/ApiRecords.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// One character of the list: name, level, class, and the glow that marks the selection.
class CharacterSlotModule final : public engine::Component {
 public:
  engine::ui::Text* nameLabel = nullptr;
  engine::ui::Text* infoLabel = nullptr;
  engine::ui::Text* classLabel = nullptr;
  engine::ui::Image* classIconImage = nullptr;
  engine::GameObject* selectionGlow = nullptr;

  void SetPlayer(const ApiPlayerResult& player);
  const ApiPlayerResult& player() const { return player_; }
  void OnClick();
  void ShowSelectionGlow();
  void HideSelectionGlow();
  bool glowShown() const;

 private:
  void ShowClassIcon(const std::string& path);

  ApiPlayerResult player_;
};

}  // namespace game
