/*
 * Keeps a typed quantity within range and passes it to the caller's action. Show stores the limit,
 * price and question; after that the field's text is the only record of the chosen number. Typing
 * and the step buttons read it, clamp it and write it back through Refresh, and confirming parses
 * it again. The input lock taken while the field is selected is released on deselecting, closing,
 * disabling and destruction.
 */
#include "game/hud/QuantityConfirmationPopupModule.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/hud/KitText.h"

namespace game {

std::optional<int64_t> QuantityConfirmationPopupModule::ParseQuantity(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Checked before the range error, because from_chars reads past all the digits even when they
  // overflow: "12a" and "-" stop early and give none, while a 30-digit number reaches the end and
  // is clamped below.
  if (stop != end || text.empty()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Too many digits for any quantity: clamped like any other number out of range.
    return text.front() == '-' ? std::numeric_limits<int64_t>::min()
                               : std::numeric_limits<int64_t>::max();
  }
  if (error != std::errc{}) return std::nullopt;
  return value;
}

void QuantityConfirmationPopupModule::Awake() {
  if (engine().FindSingleton<QuantityConfirmationPopupModule>()) {
    engine().Destroy(gameObject());
    return;
  }
  registered_ = true;
  engine().SetSingleton<QuantityConfirmationPopupModule>(this);
}

void QuantityConfirmationPopupModule::OnDestroy() {
  inputs_.Release(engine());
  positiveCallback_ = {};
  negativeCallback_ = {};
  if (registered_) engine().SetSingleton<QuantityConfirmationPopupModule>(nullptr);
}

void QuantityConfirmationPopupModule::OnDisable() { inputs_.Release(engine()); }

void QuantityConfirmationPopupModule::Update() {
  // Catches the field losing focus or the popup being hidden without a deselect; open() looks at
  // the whole hierarchy, so a hidden parent counts too.
  if (inputs_.held() && (!open() || !quantityInput || !quantityInput->isFocused())) {
    inputs_.Release(engine());
  }
}

void QuantityConfirmationPopupModule::Show(int64_t maxQuantity, int64_t initialValue,
                                           int32_t price, Action positive, Action negative) {
  Show("select_quantity_message", maxQuantity, initialValue, price, std::move(positive),
       std::move(negative));
}

void QuantityConfirmationPopupModule::Show(std::string_view message, int64_t maxQuantity,
                                           int64_t initialValue, int32_t price, Action positive,
                                           Action negative) {
  positiveCallback_ = std::move(positive);
  negativeCallback_ = std::move(negative);
  // Refresh reads the limit, message and price, so all three are set before OnInputValueChange at
  // the end.
  maxValue_ = std::min(maxQuantity, LargestQuantity);
  if (containerObject) containerObject->SetActive(true);
  gameObject().SetAsLastSibling();
  currentMessage_ = std::string(message);
  if (messageLabel) messageLabel->SetText(Translate(engine(), message));
  currentPrice_ = price;
  if (quantityInput) quantityInput->SetTextWithoutNotify(std::to_string(initialValue));
  OnInputValueChange();
}

void QuantityConfirmationPopupModule::Close() {
  if (quantityInput) quantityInput->DeactivateInputField();
  inputs_.Release(engine());
  if (containerObject) containerObject->SetActive(false);
}

bool QuantityConfirmationPopupModule::open() const {
  return containerObject && containerObject->activeInHierarchy();
}

void QuantityConfirmationPopupModule::OnInputValueChange() {
  if (!quantityInput) return;
  const std::optional<int64_t> typed = ParseQuantity(quantityInput->text());
  if (!typed) return;  // kept as typed: an empty field is being edited
  // The lower bound is applied last, so it wins when the maximum is below 1: with a maximum of 0 a
  // typed 5 becomes 0 and then 1.
  Refresh(std::max<int64_t>(1, std::min(*typed, maxValue_)));
}

void QuantityConfirmationPopupModule::Refresh(int64_t value) {
  if (quantityInput) quantityInput->SetTextWithoutNotify(std::to_string(value));
  if (increaseButton) increaseButton->SetInteractable(value < maxValue_);
  if (decreaseButton) decreaseButton->SetInteractable(value > 1);
  // A price of 0 means no total, and the question set by Show stays; a price of 250 with 4 chosen
  // gives 1000.
  if (currentPrice_ != 0 && messageLabel) {
    const int64_t total = int64_t{currentPrice_} * value;  // both within 32 bits: no overflow
    messageLabel->SetText(Translate(engine(), currentMessage_) + "\n\n" +
                          TranslateWithNumber(engine(), "total_price", total));
  }
}

void QuantityConfirmationPopupModule::Step(int delta) {
  if (!quantityInput) return;
  const std::optional<int64_t> value = ParseQuantity(quantityInput->text());
  if (!value || *value > LargestQuantity || *value < std::numeric_limits<int32_t>::min()) return;
  // The upper bound is raised to at least 1 because std::clamp needs its bounds in order. With a
  // maximum of 10, plus at 10 gives 11 and is held at 10.
  Refresh(std::clamp<int64_t>(*value + delta, 1, std::max<int64_t>(1, maxValue_)));
}

void QuantityConfirmationPopupModule::OnMinButtonClick() {
  if (quantityInput) quantityInput->SetTextWithoutNotify("1");
  OnInputValueChange();
}

void QuantityConfirmationPopupModule::OnMaxButtonClick() {
  if (quantityInput) quantityInput->SetTextWithoutNotify(std::to_string(maxValue_));
  OnInputValueChange();
}

void QuantityConfirmationPopupModule::Run(const Action& stored) {
  if (!stored) {
    Close();
    return;
  }
  if (!quantityInput) return;
  const std::optional<int64_t> value = ParseQuantity(quantityInput->text());
  // Without a usable number nothing runs and the popup stays open; past this check the cast to 32
  // bits loses nothing.
  if (!value || *value > LargestQuantity || *value < std::numeric_limits<int32_t>::min()) return;
  // A copy runs, because the action may call Show and replace the stored one.
  const Action action = stored;
  const auto quantity = static_cast<int32_t>(*value);
  RunGuarded([&] { action(quantity); }, "Quantity popup action");
}

}  // namespace game
