#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// The HUD's one holder of the objects a map change switches: the fade out while the next map
// loads (the background instead for the first map after entering the world) and the fade in
// once it has. A second holder, or one on a dedicated server, removes its object.
class HudReferencesModule final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> FadeInEffect;
  engine::Ref<engine::GameObject> FadeOutEffect;
  engine::Ref<engine::GameObject> Background;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
