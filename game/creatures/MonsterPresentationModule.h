#pragma once
#include <string>
#include <string_view>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::render {
class SpriteRenderer;
struct Sprite;
}  // namespace engine::render

namespace game {

// Client: what a monster shows besides its skin. Drives the skin's walk and idle from the
// movement, hides it while the monster is invisible, and keeps the overhead display (health
// bar, name, champion title) and the minimap point, both shown exactly while it is alive.
class MonsterPresentationModule final : public engine::Component {
 public:
  static constexpr float idleAfter = 0.05f;
  static constexpr float healthBarSpeed = 20.0f;
  static constexpr float textInterval = 1.0f;

  float healthBar = 1;  // 0..1, moving towards the health
  std::string nameText;
  std::string titleText;
  bool hudShown = true;
  bool minimapPointShown = true;

  // Where a renderer runs: the skin's sprite and the overhead bar.
  static constexpr float barWidth = 1.0f;
  static constexpr float barHeight = 0.12f;
  engine::render::SpriteRenderer* skinRenderer() const { return skinRenderer_.Get(); }
  engine::GameObject* healthBarFill() const { return fill_.Get(); }

  void OnMessage(std::string_view name) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void BuildDrawing();
  void UpdateDrawing();

  engine::Ref<engine::render::SpriteRenderer> skinRenderer_;
  engine::Ref<engine::GameObject> hud_;
  engine::Ref<engine::GameObject> fill_;
  std::shared_ptr<std::vector<engine::render::Sprite>> frames_;
  double lastMoveTime_ = -1e9;
  double lastTextTime_ = -1e9;
  bool server_ = false;
  bool built_ = false;
};

}  // namespace game
