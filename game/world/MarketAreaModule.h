#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A trigger area where one player at a time may open a market. Players who come in while it is
// taken wait in the order they came; when the player holding it leaves, the next one still
// inside holds it (and gets the create-market button on its client).
class MarketAreaModule final : public engine::Component {
 public:
  static constexpr engine::Color kTakenColor{0, 0.5f, 0.2f, 0.55f};
  static constexpr engine::Color kFreeColor{0, 0, 0, 0.75f};
  // Client: the object of the create-market button, shown and hidden through it.
  static constexpr const char* kCreateMarketButton = "CreateMarketButton";

  engine::GameObject* currentPlayer() const { return currentPlayer_.Get(); }
  // Client: the colour of the area's marker sprite (drawn by the map's presentation).
  engine::Color markerColor() const { return markerColor_; }

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 private:
  void Take(engine::GameObject& player);
  void Free(engine::GameObject& player);
  void ShowButtonIfLocal(engine::GameObject& player, bool show);

  engine::Ref<engine::GameObject> currentPlayer_;
  std::vector<engine::Ref<engine::GameObject>> waiting_;  // inside, in the order they came
  engine::Color markerColor_ = kFreeColor;
};

}  // namespace game
