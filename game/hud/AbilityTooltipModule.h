#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/definitions/Translate.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class PlayerAbility;

// The larger tooltip of the ability hotbar and windows: an ability's icon, name, level and the
// list of its properties.
class AbilityTooltipModule final : public engine::Component {
 public:
  engine::GameObject* targetObject = nullptr;  // the panel, a rectangle of the interface
  engine::ui::Image* abilityIconImage = nullptr;
  engine::ui::Text* abilityNameLabel = nullptr;
  engine::ui::Text* abilityLevelLabel = nullptr;
  engine::ui::Text* abilityDescriptionLabel = nullptr;

  // Screen pixels, y up; no ability shows nothing.
  void Show(engine::Vector2 screen, const PlayerAbility* ability);
  void Hide();
  void SetPosition(engine::Vector2 screen);
  bool shown() const;

  // One line per property, each ended by a line break, the values in orange.
  static std::string BuildDescription(const PlayerAbility& ability, const Translate& translate);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowIcon(const std::string& path);

  bool registered_ = false;
};

}  // namespace game
