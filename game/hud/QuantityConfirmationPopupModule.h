#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/hud/InputsLock.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

// The popup asking for a whole number in 1..maximum, with plus, minus, minimum and maximum
// buttons and, for a unit price, the total under the question. Confirm hands the callers a
// 32-bit number, so the maximum is held to what fits one (a larger one could be typed but
// never confirmed); the total is worked out in 64 bits.
class QuantityConfirmationPopupModule final : public engine::Component {
 public:
  using Action = std::function<void(int32_t)>;
  static constexpr int64_t LargestQuantity = std::numeric_limits<int32_t>::max();

  engine::ui::InputField* quantityInput = nullptr;
  engine::ui::Button* increaseButton = nullptr;
  engine::ui::Button* decreaseButton = nullptr;
  engine::ui::Text* messageLabel = nullptr;
  engine::GameObject* containerObject = nullptr;

  void Show(int64_t maxQuantity, int64_t initialValue, int32_t price, Action positive,
            Action negative = {});
  void Show(std::string_view message, int64_t maxQuantity, int64_t initialValue, int32_t price,
            Action positive, Action negative = {});
  void Close();
  bool open() const;

  void OnInputValueChange();
  void OnIncreaseButtonClick() { Step(+1); }
  void OnDecreaseButtonClick() { Step(-1); }
  void OnMinButtonClick();
  void OnMaxButtonClick();
  void OnConfirmButtonClick() { Run(positiveCallback_); }
  void OnCancelButtonClick() { Run(negativeCallback_); }
  void OnInputSelect() { inputs_.Take(engine()); }
  void OnInputDeselect() { inputs_.Release(engine()); }

  int64_t maxValue() const { return maxValue_; }
  int32_t currentPrice() const { return currentPrice_; }
  // The whole text as a number of the type's range; none for no number.
  static std::optional<int64_t> ParseQuantity(std::string_view text);

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Refresh(int64_t value);
  void Step(int delta);
  void Run(const Action& stored);

  Action positiveCallback_;
  Action negativeCallback_;
  int32_t currentPrice_ = 0;
  int64_t maxValue_ = 1;
  std::string currentMessage_;
  InputsLock inputs_;
  bool registered_ = false;
};

}  // namespace game
