/*
 * Steps a colour fade in Update, which is enabled just while a transition runs.
 * StartColorTransition sets the state and enables it; the last step disables it again.
 */
#include "game/world/SpriteColorModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/SideGuards.h"

namespace game {

namespace {
// Linear in each channel: from 1 to 0 at t = 0.25 gives 0.75.
engine::Color Blend(engine::Color a, engine::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}
}  // namespace

void SpriteColorModule::Awake() {
  if (engine::net::ServerActive(*this) && !engine::net::ClientActive(*this)) {
    gameObject().engine().Destroy(*this);
    return;
  }
  SetEnabled(false);  // idle until a transition starts
}

void SpriteColorModule::StartColorTransition(engine::Color start) {
  StartColorTransition(start, color);
}

void SpriteColorModule::StartColorTransition(engine::Color start, engine::Color target) {
  // A second flash midway would otherwise take the half-faded colour as its target and leave the
  // sprite tinted.
  if (inTransition) return;
  inTransition = true;
  startColor = start;
  targetColor = target;
  transitionTime = 0;
  color = {start.r, start.g, start.b, color.a};
  SetEnabled(true);
}

void SpriteColorModule::Update() {
  transitionTime += gameObject().engine().time().deltaTime;
  if (transitionTime < transitionInterval) {
    color =
        Blend(startColor, targetColor, engine::math::Clamp01(transitionTime / transitionInterval));
    return;
  }
  // Set outright, because the last frame may overshoot the interval.
  color = targetColor;
  inTransition = false;
  SetEnabled(false);
}

}  // namespace game
