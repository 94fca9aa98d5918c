#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/events/UiEvent.h"

namespace engine::ui {

// A control that acts when clicked: onClick runs on a click released over it while it is
// interactable, and its press sound (a clip name, empty for none) plays through the event
// system's sound hook.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  std::string pressSound;

  // Runs the click as if the pointer had made it: nothing while not interactable.
  void Press();
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine::ui
