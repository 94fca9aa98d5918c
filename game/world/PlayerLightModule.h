#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/IAbilityNeighbours.h"

namespace engine::render {
class Light2D;
}

namespace game {

// The light a character carries: a light ability gives it minutes of a wider radius, two units
// per remaining minute, never below three. The countdown is sent once per reset and each side
// counts it down on its own clock, so nothing is sent while it runs.
class PlayerLightModule final : public engine::net::NetworkBehaviour, public IPlayerLight {
 public:
  static constexpr float minRadius = 3;

  // Seconds left at the last reset (at spawn: seconds left then).
  engine::net::SyncVar<float> timeRemaining{this, &PlayerLightModule::OnTimeRemaining};
  engine::Ref<engine::render::Light2D> light;  // a child's light when not set
  float currentRadius = 0;                    // client

  // Server: `timerInMinutes` minutes from now.
  void ResetTimer(int32_t timerInMinutes) override;
  // Seconds left now, on either side; 0 once over.
  float TimeRemaining() const;
  // Client: the light whose outer radius follows the countdown, given the radius at once.
  void SetLight(engine::render::Light2D* carried);

  void OnSerialize(engine::net::NetworkWriter& writer, bool initialState) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnStartClient() override;

 private:
  void OnTimeRemaining(float oldValue, float newValue);
  void ApplyRadius();

  double countdownStart_ = 0;  // the clock when timeRemaining was set or received
};

}  // namespace game
