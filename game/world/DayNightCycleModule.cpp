#include "game/world/DayNightCycleModule.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "engine/render/Light2D.h"
#include "game/core/GameUtilities.h"
#include "game/core/PlayerMapModule.h"
#include "game/world/MapGridModule.h"
#include "game/world/RainModule.h"
#include "game/world/Transitions.h"

namespace game {

bool DayNightCycleModule::IsDayAt(engine::TimeSpan timeOfDay) {
  const double hours = timeOfDay.TotalHours();
  return hours >= 6 && hours < 19;
}

bool DayNightCycleModule::IsDay() const { return IsDayAt(timeOfDay_); }

int32_t DayNightCycleModule::NextSeconds(int32_t seconds, int32_t increment) {
  const int64_t next = int64_t{seconds} + increment;
  return next >= kSecondsPerDay ? 0 : static_cast<int32_t>(next);
}

std::vector<std::string> DayNightCycleModule::Problems(int32_t timeIncrement,
                                                       const ColorGradient& colors) {
  std::vector<std::string> problems;
  if (timeIncrement <= 0 || timeIncrement >= kSecondsPerDay)
    problems.push_back(
        fmt::format("timeIncrement is {}; it must be above 0 and below a day ({} seconds)",
                    timeIncrement, kSecondsPerDay));
  for (const std::string& p : colors.Problems()) problems.push_back("dayNightColors: " + p);
  return problems;
}

void DayNightCycleModule::Awake() {
  ambientLight_ = GetComponent<engine::render::Light2D>();
  rainModule_ = GetComponent<RainModule>();
}

void DayNightCycleModule::OnStartServer() {
  const std::vector<std::string> problems = Problems(timeIncrement, dayNightColors);
  if (!problems.empty()) {
    broken_ = true;
    std::string message = "Day-night clock on '" + gameObject().name() + "' stands still:";
    for (const auto& p : problems) message += "\n  " + p;
    engine::Log::Error("{}", message);
  }
  seconds = kNoon;
  timeOfDay_ = engine::TimeSpan::FromSeconds(kNoon);
  lastTimeUpdate_ = engine().time().time;
}

void DayNightCycleModule::Update() {
  if (broken_ || !engine::net::ServerActive(*this)) return;
  const double now = engine().time().time;
  if (now - lastTimeUpdate_ < updateInterval) return;
  // Steps keep their one-second cadence instead of slipping by a frame each time; after a
  // stall the clock takes one step, not the ones it missed.
  lastTimeUpdate_ = std::max(lastTimeUpdate_ + updateInterval, now - updateInterval);
  seconds = NextSeconds(seconds, timeIncrement);
  timeOfDay_ = engine::TimeSpan::FromSeconds(seconds.Value());
}

void DayNightCycleModule::OnSeconds(int32_t /*oldValue*/, int32_t newValue) {
  timeOfDay_ = engine::TimeSpan::FromSeconds(newValue);
  UpdateAmbientLightColor();
}

engine::Color DayNightCycleModule::GetAmbientLightColor() const {
  const engine::Color day =
      dayNightColors.Evaluate(static_cast<float>(timeOfDay_.TotalHours() / 24));
  const MapGridModule* grid = MapGridModule::OfLocalPlayer(engine());
  if (!grid) return day;
  const bool raining = rainModule_ && rainModule_->IsRaining();
  const engine::Color candidate =
      raining && GameUtilities::IsDarker(rainLightColor, grid->AmbientLightColor())
          ? rainLightColor
          : grid->AmbientLightColor();
  return GameUtilities::IsDarker(candidate, day) ? candidate : day;
}

void DayNightCycleModule::UpdateAmbientLightColor() {
  CLIENT_ONLY();
  auto* light = ambientLight_.Get();
  const engine::Color target = GetAmbientLightColor();
  const double now = engine().time().time;
  // Asked again for the colour it is already heading to (the clock ticks every second), the
  // running transition goes on rather than starting its 3 s over and never arriving.
  const bool sameWay = light && now < transitionEnds_ && target == lightTarget_;
  if (light && !sameWay) {
    StopAllRoutines();
    lightTarget_ = target;
    transitionEnds_ = now + kLightTransitionSeconds;
    StartRoutine(TransitionLightColor(light, light->Color, target, kLightTransitionSeconds));
  }
  // Each request looks at the light once its transition is over; a later request does not
  // cancel an earlier look (the clock asks every second, and the look would never come).
  Invoke([this] { UpdatePlayerSpotLight(); }, kLightTransitionSeconds);
}

void DayNightCycleModule::UpdatePlayerSpotLight() {
  CLIENT_ONLY();
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* player = client ? client->localPlayer() : nullptr;
  auto* map = player ? player->GetComponent<PlayerMapModule>() : nullptr;
  if (!map) return;
  const engine::Color current = ambientLight_ ? ambientLight_->Color : GetAmbientLightColor();
  map->SetPlayerSpotLight(GameUtilities::IsDarker(current, enableSpotLightColor));
}

}  // namespace game
