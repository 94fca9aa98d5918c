#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerOutfitModule;
class PlayerSkinModule;

// Client: gives a player object what it shows. Once the client draws, the body and outfit
// layers with their walk sound, the overhead display with its name, level and health bar, the
// light the character carries (off until the night), the animation driver, the indicator a
// targeting player sees under it, and for the local player the input. A dedicated server keeps
// none of it.
class PlayerPresentationModule final : public engine::Component {
 public:
  static constexpr const char* kBody = "Body";
  static constexpr const char* kOutfit = "Outfit";
  static constexpr const char* kOverhead = "Overhead";

  // Builds the drawing now when the client draws; true once built (again: nothing more).
  bool Build();
  bool built() const { return built_; }
  PlayerSkinModule* body() const { return body_.Get(); }
  PlayerOutfitModule* outfit() const { return outfit_.Get(); }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void BuildLayers();
  void BuildOverhead();
  void BuildIndicator();
  void BuildLight();
  void StartLocal();
  void FollowOutfit();

  engine::Ref<PlayerSkinModule> body_;
  engine::Ref<PlayerOutfitModule> outfit_;
  int shownOutfit_ = -1;
  bool built_ = false;
  bool input_ = false;
};

// Registers the client's presentation components by name.
void RegisterPresentationComponents();

}  // namespace game
