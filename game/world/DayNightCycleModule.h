#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TimeSpan.h"
#include "engine/net/SyncVar.h"
#include "game/world/ColorGradient.h"

namespace engine::render {
class Light2D;
}

namespace game {

class RainModule;

// One time of day for the whole world: the server steps it once a second and sends it to every
// client; a client tints the ambient light by the hour, the map and the rain, and switches the
// character's light on in the dark.
class DayNightCycleModule final : public engine::net::NetworkBehaviour {
 public:
  static constexpr int32_t kSecondsPerDay = 86400;
  static constexpr int32_t kNoon = 43200;
  static constexpr float updateInterval = 1.0f;
  static constexpr float kLightTransitionSeconds = 3.0f;

  ColorGradient dayNightColors;
  int32_t timeIncrement = 60;  // game seconds per step
  // The character's light is on while the ambient light is darker than this.
  engine::Color enableSpotLightColor{0.5f, 0.5f, 0.5f, 1};
  engine::Color rainLightColor{0.6f, 0.6f, 0.7f, 1};

  // Game seconds since midnight, 0..86399; change bit 1.
  engine::net::SyncVar<int32_t> seconds{this, &DayNightCycleModule::OnSeconds};

  engine::TimeSpan TimeOfDay() const { return timeOfDay_; }
  // From 6:00:00 up to, not including, 19:00:00.
  bool IsDay() const;
  static bool IsDayAt(engine::TimeSpan timeOfDay);
  // The second after `seconds` when `increment` is added: past the day's last second it is
  // midnight, the surplus dropped.
  static int32_t NextSeconds(int32_t seconds, int32_t increment);

  // What is wrong with the increment and the gradient; empty when the clock can run.
  static std::vector<std::string> Problems(int32_t timeIncrement, const ColorGradient& colors);

  // The darkest of the hour's colour, the shown map's own and, while it rains there, the rain's.
  engine::Color GetAmbientLightColor() const;
  // Client: moves the ambient light to GetAmbientLightColor over 3 s, then the character's light.
  void UpdateAmbientLightColor();
  // Client: the local character's light on exactly while the ambient light is darker than
  // enableSpotLightColor.
  void UpdatePlayerSpotLight();

  engine::render::Light2D* ambientLight() const { return ambientLight_.Get(); }

  void OnStartServer() override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnSeconds(int32_t oldValue, int32_t newValue);

  engine::TimeSpan timeOfDay_{};
  double lastTimeUpdate_ = 0;
  bool broken_ = false;  // refused content: the clock stands still
  engine::Ref<engine::render::Light2D> ambientLight_;
  engine::Ref<RainModule> rainModule_;
  engine::Color lightTarget_{};
  double transitionEnds_ = 0;  // game time the running light transition arrives
};

}  // namespace game
