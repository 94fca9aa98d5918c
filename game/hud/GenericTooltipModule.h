#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}

namespace game {

// The one small tooltip panel with one text that follows the pointer.
class GenericTooltipModule final : public engine::Component {
 public:
  engine::GameObject* targetObject = nullptr;  // the panel, a rectangle of the interface
  engine::ui::Text* descriptionLabel = nullptr;

  // Screen pixels, y up; an empty text shows nothing.
  void Show(engine::Vector2 screen, std::string_view text);
  void Hide();
  void SetPosition(engine::Vector2 screen);
  bool shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
