/*
 * Moves a graphic's opacity linearly from one value to another, starting over whenever the object
 * is enabled.
 */
#include "game/hud/ScreenFade.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace game {

void ScreenFade::Awake() { graphic_ = GetComponent<engine::ui::Graphic>(); }

void ScreenFade::OnEnable() {
  elapsed_ = 0;
  finished_ = false;
  SetOpacity(from);
}

void ScreenFade::Update() {
  if (finished_) return;
  elapsed_ += engine().time().deltaTime;
  // A duration of 0 or less finishes at once instead of dividing by zero; with 2 seconds, 0.5
  // elapsed gives 0.25.
  const float done = seconds > 0 ? std::min(1.0f, elapsed_ / seconds) : 1.0f;
  SetOpacity(from + (to - from) * done);
  if (done < 1) return;
  finished_ = true;
  if (to <= 0) gameObject().SetActive(false);
}

void ScreenFade::SetOpacity(float opacity) {
  if (!graphic_) return;
  engine::Color color = graphic_->color();
  color.a = std::clamp(opacity, 0.0f, 1.0f);
  graphic_->SetColor(color);
}

}  // namespace game
