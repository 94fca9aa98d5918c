#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace game {

// On a hoverable control: after the pointer has rested on it for RestSeconds, the generic
// tooltip shows the translated text (with the key of its binding) and follows the pointer.
class TooltipModule final : public engine::Component,
                            public engine::ui::IPointerEnterHandler,
                            public engine::ui::IPointerExitHandler {
 public:
  static constexpr double RestSeconds = 0.7;

  std::string textToShow;  // a translation key
  std::string keyMapName;  // a binding's name ("Action"), or empty
  bool isMouseOver = false;
  double mouseOverTime = 0;

  void OnPointerEnter(engine::ui::PointerEventData& data) override;
  void OnPointerExit(engine::ui::PointerEventData& data) override;
  std::string TooltipText() const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void HideTooltip();
};

}  // namespace game
