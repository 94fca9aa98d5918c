#include "game/world/PlayerLightModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SideGuards.h"
#include "engine/render/Light2D.h"

namespace game {

void PlayerLightModule::Awake() {
  if (!light) light = gameObject().GetComponentInChildren<engine::render::Light2D>();
}

void PlayerLightModule::ResetTimer(int32_t timerInMinutes) {
  SERVER_ONLY();
  float seconds = static_cast<float>(timerInMinutes) * 60;
  // Observers count from the moment a value arrives: a reset to the same length must still
  // arrive, so it differs from the last one by the smallest step.
  if (seconds == timeRemaining.Value()) seconds = std::nextafter(seconds, 0.0f);
  countdownStart_ = engine().time().time;
  timeRemaining = seconds;
}

float PlayerLightModule::TimeRemaining() const {
  const double elapsed = engine().time().time - countdownStart_;
  return std::max(0.0f, static_cast<float>(timeRemaining.Value() - elapsed));
}

void PlayerLightModule::SetLight(engine::render::Light2D* carried) {
  light = carried;
  if (!carried || !isClient()) return;
  currentRadius = 0;
  ApplyRadius();
}

void PlayerLightModule::OnSerialize(engine::net::NetworkWriter& writer, bool initialState) {
  if (!initialState) return NetworkBehaviour::OnSerialize(writer, false);
  // A late observer starts from what is left now, not from the last reset.
  writer.WriteFloat(TimeRemaining());
}

void PlayerLightModule::OnStartClient() {
  countdownStart_ = engine().time().time;
  ApplyRadius();
}

void PlayerLightModule::OnTimeRemaining(float, float) {
  countdownStart_ = engine().time().time;
  ApplyRadius();
}

void PlayerLightModule::Update() {
  if (isClient()) ApplyRadius();
}

void PlayerLightModule::ApplyRadius() {
  const float radius = std::max(TimeRemaining() / 60 * 2, minRadius);
  if (std::abs(radius - currentRadius) <= 1e-6f * std::max(1.0f, radius)) return;
  currentRadius = radius;
  if (light) light->OuterRadius = radius;
}

}  // namespace game
