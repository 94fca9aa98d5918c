/*
 * Builds the HUD's popups, tooltips and notices from code, each under its own holder. A builder
 * creates the visible parts, adds the module to the holder, gives it pointers to those parts,
 * connects the buttons and finally hides the panel. The module sits on the holder, outside the
 * part that is hidden, so hiding a panel doesn't put its module to sleep. Under an active canvas a
 * module wakes during AddComponent, before its fields are set; under a sleeping layout it wakes
 * later with the fields filled.
 */
#include "game/hud/KitScreens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/client/TranslationModule.h"
#include "game/core/GameUtilities.h"
#include "game/hud/AbilityTooltipModule.h"
#include "game/hud/GenericTooltipModule.h"
#include "game/hud/HintModule.h"
#include "game/hud/InputConfirmationPopupModule.h"
#include "game/hud/InterfaceTextLabel.h"
#include "game/hud/MessageBoxModule.h"
#include "game/hud/PopupConnectionFeedbackModule.h"
#include "game/hud/QuantityConfirmationPopupModule.h"
#include "game/hud/RevivePopupModule.h"
#include "game/hud/ToastPopupModule.h"

namespace game::kit_screens {

namespace controls = engine::ui::controls;
using engine::Vector2;
using engine::ui::RectTransform;

namespace {

// The holder fills the canvas, so panels below it can be anchored to the canvas's edges or centre.
// It has no image of its own.
RectTransform& Holder(RectTransform& canvas, const char* name) {
  RectTransform& holder = controls::Node(canvas, name);
  holder.Stretch();
  return holder;
}

// With both anchors on the parent's centre, the offset is measured from there with y up, and the
// size delta is the rectangle's actual size.
void Centre(RectTransform& rect, Vector2 offset, Vector2 size) {
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(offset);
  rect.SetSizeDelta(size);
}

// A dimmed layer over the whole canvas that takes every pointer event, with the panel on it;
// the caller hides it once its parts have woken.
RectTransform& ShieldWithPanel(RectTransform& holder, Vector2 size) {
  auto& shield = controls::CreateImage(holder, "Shield", {0, 0, 0, 0.55f});
  shield.rectTransform().Stretch();
  auto& panel = controls::CreateImage(shield.rectTransform(), "Panel", {0.13f, 0.12f, 0.18f, 1});
  Centre(panel.rectTransform(), {}, size);
  return panel.rectTransform();
}

// Starts empty; the popup's module writes the text through the pointer its builder stores.
engine::ui::Text& Message(RectTransform& panel, Vector2 offset, Vector2 size) {
  auto& text = controls::CreateText(panel, "Text", "", 32, {0.96f, 0.83f, 0.53f, 1});
  Centre(text.rectTransform(), offset, size);
  text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  return text;
}

// Fixed at 240 by 72. Two of them at x -160 and 160 span -280 to -40 and 40 to 280, which leaves a
// gap of 80 between them.
engine::ui::Button& PanelButton(RectTransform& panel, const char* name, Vector2 offset) {
  auto& button = controls::CreateButton(panel, name, "");
  Centre(*button.gameObject().GetComponent<RectTransform>(), offset, {240, 72});
  return button;
}

engine::ui::InputField& Field(RectTransform& panel, Vector2 offset, Vector2 size) {
  auto& field = controls::CreateInputField(panel, "Field", "");
  Centre(*field.gameObject().GetComponent<RectTransform>(), offset, size);
  return field;
}

// Null when the button has no text below it. Inactive children are searched too, because a popup
// may be built inside a sleeping layout.
engine::ui::Text* Caption(engine::ui::Button& button) {
  return button.gameObject().GetComponentInChildren<engine::ui::Text>(true);
}

// A button whose caption is the translation of a key, shown as the key with its first letter
// raised until the language pack is in.
engine::ui::Button& TranslatedButton(RectTransform& panel, const char* name, Vector2 offset,
                                     const char* key) {
  auto& button = PanelButton(panel, name, offset);
  engine::ui::Text* caption = Caption(button);
  if (!caption) return button;
  // Stands in until the translation arrives: the key "confirm" reads "Confirm".
  caption->SetText(GameUtilities::CapitalizeFirstWord(key));
  // Must come before the TranslationModule, which looks for its text target as it wakes.
  caption->gameObject().AddComponent<InterfaceTextLabel>();
  auto& translation = caption->gameObject().AddComponent<TranslationModule>();
  translation.key = key;
  translation.capitalizeFirstChar = true;
  translation.keepOriginalFont = true;
  return button;
}

}  // namespace

ToastPopupModule& BuildToast(RectTransform& canvas) {
  RectTransform& holder = controls::Node(canvas, "Toast");
  holder.Stretch();
  auto& banner = controls::CreateImage(holder, "Banner");
  // Anchored and pivoted at the top centre, so the banner's upper edge stays 120 units below the
  // top of the canvas at any height.
  banner.rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
  banner.rectTransform().SetPivot({0.5f, 1});
  banner.rectTransform().SetAnchoredPosition({0, -120});
  banner.rectTransform().SetSizeDelta({900, 80});
  banner.SetRaycastTarget(false);  // a notice never stands in the way of a click
  auto& text = controls::CreateText(banner.rectTransform(), "Text", "", 32);
  text.rectTransform().Stretch(16, 0, 16, 0);
  text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  banner.gameObject().SetActive(false);
  // The module stays on the active holder while only the banner is switched on and off.
  auto& toast = holder.gameObject().AddComponent<ToastPopupModule>();
  toast.banner = &banner.gameObject();
  return toast;
}

// The 900 by 420 panel reaches 210 units either side of its centre. The message covers y -60 to
// 180 and the buttons -176 to -104, so the two don't overlap.
MessageBoxModule& BuildMessageBox(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "MessageBox");
  RectTransform& panel = ShieldWithPanel(holder, {900, 420});
  auto& box = holder.gameObject().AddComponent<MessageBoxModule>();
  // The panel's parent is the shield, so hiding the container also removes the dimming and stops
  // it taking clicks.
  box.containerObject = panel.gameObject().parent();
  box.contentLabel = &Message(panel, {0, 60}, {840, 240});
  auto& positive = PanelButton(panel, "Positive", {-160, -140});
  auto& negative = PanelButton(panel, "Negative", {160, -140});
  box.positiveButtonLabel = Caption(positive);
  box.negativeButtonLabel = Caption(negative);
  // Capturing `box` by reference binds the module itself, not the local name, so the listener
  // outlives this function. The buttons are below the module's holder and go when it goes.
  positive.onClick.AddListener([&box] { box.OnPositiveButtonClicked(); });
  negative.onClick.AddListener([&box] { box.OnNegativeButtonClicked(); });
  box.containerObject->SetActive(false);
  return box;
}

// Laid out like the message box but with a single centred button, whose caption is a fixed "X" and
// needs no translation.
PopupConnectionFeedbackModule& BuildConnectionPopup(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "ConnectionPopup");
  RectTransform& panel = ShieldWithPanel(holder, {900, 420});
  auto& popup = holder.gameObject().AddComponent<PopupConnectionFeedbackModule>();
  popup.containerObject = panel.gameObject().parent();
  popup.messageLabel = &Message(panel, {0, 60}, {840, 240});
  auto& close = PanelButton(panel, "Close", {0, -140});
  if (auto* caption = Caption(close)) caption->SetText("X");
  close.onClick.AddListener([&popup] { popup.OnCloseButtonClick(); });
  popup.containerObject->SetActive(false);
  return popup;
}

// From top to bottom the message covers y 60 to 180, the field -30 to 50 and the buttons -176 to
// -104.
InputConfirmationPopupModule& BuildInputPopup(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "InputPopup");
  RectTransform& panel = ShieldWithPanel(holder, {900, 420});
  auto& popup = holder.gameObject().AddComponent<InputConfirmationPopupModule>();
  popup.containerObject = panel.gameObject().parent();
  popup.messageLabel = &Message(panel, {0, 120}, {840, 120});
  popup.inputField = &Field(panel, {0, 10}, {700, 80});
  popup.inputField->SetCharacterLimit(64);
  // These cover focus changes made by the player after Show, which takes the inputs lock itself:
  // leaving the field frees the hotkeys, returning to it blocks them again.
  popup.inputField->onSelect.AddListener([&popup](const std::string&) { popup.OnInputSelect(); });
  popup.inputField->onDeselect.AddListener(
      [&popup](const std::string&) { popup.OnInputDeselect(); });
  auto& confirm = TranslatedButton(panel, "Confirm", {-160, -140}, "confirm");
  auto& cancel = TranslatedButton(panel, "Cancel", {160, -140}, "cancel");
  confirm.onClick.AddListener([&popup] { popup.OnConfirmButtonClick(); });
  cancel.onClick.AddListener([&popup] { popup.OnCancelButtonClick(); });
  popup.containerObject->SetActive(false);
  return popup;
}

// Taller than the other popups, 520 against 420, to fit a 180-unit message above the row with the
// number field. That row is centred at y 10 and the confirm and cancel buttons at -180.
QuantityConfirmationPopupModule& BuildQuantityPopup(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "QuantityPopup");
  RectTransform& panel = ShieldWithPanel(holder, {900, 520});
  auto& popup = holder.gameObject().AddComponent<QuantityConfirmationPopupModule>();
  popup.containerObject = panel.gameObject().parent();
  popup.messageLabel = &Message(panel, {0, 150}, {840, 180});
  popup.quantityInput = &Field(panel, {0, 10}, {300, 80});
  popup.quantityInput->SetContentType(engine::ui::ContentType::IntegerNumber);
  popup.quantityInput->SetCharacterLimit(20);
  // Typed changes reach the module through this event, so it can react before confirm is pressed.
  popup.quantityInput->onValueChanged.AddListener(
      [&popup](const std::string&) { popup.OnInputValueChange(); });
  popup.quantityInput->onSelect.AddListener(
      [&popup](const std::string&) { popup.OnInputSelect(); });
  popup.quantityInput->onDeselect.AddListener(
      [&popup](const std::string&) { popup.OnInputDeselect(); });
  // One row for each small button: object name, caption, x offset and the module method a click
  // calls.
  struct Small {
    const char* name;
    const char* caption;
    float x;
    void (QuantityConfirmationPopupModule::*click)();
  };
  // The field spans x -150 to 150. At 100 wide, the Minus button covers -270 to -170 and Min -390
  // to -290, so the gaps are 20 each; Plus and Max mirror them.
  const Small smalls[] = {
      {"Min", "<<", -340, &QuantityConfirmationPopupModule::OnMinButtonClick},
      {"Minus", "-", -220, &QuantityConfirmationPopupModule::OnDecreaseButtonClick},
      {"Plus", "+", 220, &QuantityConfirmationPopupModule::OnIncreaseButtonClick},
      {"Max", ">>", 340, &QuantityConfirmationPopupModule::OnMaxButtonClick},
  };
  for (const Small& small : smalls) {
    auto& button = controls::CreateButton(panel, small.name, small.caption);
    Centre(*button.gameObject().GetComponent<RectTransform>(), {small.x, 10}, {100, 80});
    // The method pointer is copied into the listener because `smalls` is gone once this function
    // returns; a reference to the row would dangle.
    button.onClick.AddListener([&popup, click = small.click] { (popup.*click)(); });
    // The module also needs the plus and minus buttons themselves. They are recognised by their
    // method, so the rows can be reordered freely, but changing a row's method must be matched
    // here.
    if (small.click == &QuantityConfirmationPopupModule::OnIncreaseButtonClick) {
      popup.increaseButton = &button;
    }
    if (small.click == &QuantityConfirmationPopupModule::OnDecreaseButtonClick) {
      popup.decreaseButton = &button;
    }
  }
  auto& confirm = TranslatedButton(panel, "Confirm", {-160, -180}, "confirm");
  auto& cancel = TranslatedButton(panel, "Cancel", {160, -180}, "cancel");
  confirm.onClick.AddListener([&popup] { popup.OnConfirmButtonClick(); });
  cancel.onClick.AddListener([&popup] { popup.OnCancelButtonClick(); });
  popup.containerObject->SetActive(false);
  return popup;
}

// Has no shield: the panel covers only its own 900 by 300 area, so the rest of the canvas still
// gets pointer events.
RevivePopupModule& BuildRevivePopup(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "RevivePopup");
  auto& panel = controls::CreateImage(holder, "Panel", {0.13f, 0.12f, 0.18f, 1});
  // Anchored and pivoted at the bottom centre, so the panel rises from 80 to 380 units above the
  // canvas's lower edge.
  panel.rectTransform().SetAnchors({0.5f, 0}, {0.5f, 0});
  panel.rectTransform().SetPivot({0.5f, 0});
  panel.rectTransform().SetAnchoredPosition({0, 80});
  panel.rectTransform().SetSizeDelta({900, 300});
  auto& popup = holder.gameObject().AddComponent<RevivePopupModule>();
  popup.containerObject = &panel.gameObject();
  popup.reviveInfoText = &Message(panel.rectTransform(), {0, 60}, {840, 140});
  auto& revive = PanelButton(panel.rectTransform(), "Revive", {-160, -80});
  auto& respawn = TranslatedButton(panel.rectTransform(), "Respawn", {160, -80}, "respawn");
  // The module gets both the button's object and its caption, so it can switch the button and
  // write its text; Respawn has a fixed translated caption instead.
  popup.gemReviveButtonObject = &revive.gameObject();
  popup.gemReviveButtonLabel = Caption(revive);
  revive.onClick.AddListener([&popup] { popup.OnReviveButtonClick(); });
  respawn.onClick.AddListener([&popup] { popup.OnRespawnButtonClick(); });
  panel.gameObject().SetActive(false);
  return popup;
}

// The panel gets only a size here; its position is set by the module when it is shown.
GenericTooltipModule& BuildTooltip(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "Tooltip");
  auto& panel = controls::CreateImage(holder, "Panel", {0.08f, 0.07f, 0.1f, 0.92f});
  panel.rectTransform().SetSizeDelta({560, 120});
  panel.SetRaycastTarget(false);  // under the pointer it follows, it must not take the hover
  auto& text = controls::CreateText(panel.rectTransform(), "Text", "", 30, {1, 1, 1, 1});
  // Insets of 14 at the sides and 8 above and below leave 532 by 104 for the text in the 560 by
  // 120 panel.
  text.rectTransform().Stretch(14, 8, 14, 8);
  text.SetRaycastTarget(false);
  auto& tooltip = holder.gameObject().AddComponent<GenericTooltipModule>();
  tooltip.targetObject = &panel.gameObject();
  tooltip.descriptionLabel = &text;
  panel.gameObject().SetActive(false);
  return tooltip;
}

// The icon sits in the top left corner with the name and level beside it, and the description
// fills the space below. Like the generic tooltip, no part of it is a raycast target.
AbilityTooltipModule& BuildAbilityTooltip(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "AbilityTooltip");
  auto& panel = controls::CreateImage(holder, "Panel", {0.08f, 0.07f, 0.1f, 0.92f});
  panel.rectTransform().SetSizeDelta({640, 620});
  panel.SetRaycastTarget(false);  // under the pointer it follows, it must not take the hover
  auto& icon = controls::CreateImage(panel.rectTransform(), "Icon", {1, 1, 1, 1});
  icon.rectTransform().SetAnchors({0, 1}, {0, 1});
  icon.rectTransform().SetPivot({0, 1});
  icon.rectTransform().SetAnchoredPosition({14, -14});
  icon.rectTransform().SetSizeDelta({96, 96});
  icon.SetRaycastTarget(false);
  // A text line right of the icon. It starts at 124, the icon's 14 margin plus its 96 width plus
  // another 14. The anchors span the panel's width, so the -138 is subtracted from it: 640 - 138 =
  // 502, ending at 626 and leaving 14 on the right.
  auto line = [&](const char* name, float top, float height, int size) -> engine::ui::Text& {
    auto& text = controls::CreateText(panel.rectTransform(), name, "", size, {1, 1, 1, 1});
    text.rectTransform().SetAnchors({0, 1}, {1, 1});
    text.rectTransform().SetPivot({0, 1});
    text.rectTransform().SetAnchoredPosition({124, -top});
    text.rectTransform().SetSizeDelta({-138, height});
    text.SetRaycastTarget(false);
    return text;
  };
  // The name takes 14 to 64 from the top and the level 64 to 110, together exactly the icon's
  // height.
  auto& name = line("Name", 14, 50, 34);
  auto& level = line("Level", 64, 46, 28);
  auto& description = controls::CreateText(panel.rectTransform(), "Description", "", 26,
                                            {1, 1, 1, 1});
  // The 124 inset clears the icon, which ends 110 below the panel's top, with 14 to spare.
  description.rectTransform().Stretch(14, 14, 14, 124);
  description.SetRaycastTarget(false);
  auto& tooltip = holder.gameObject().AddComponent<AbilityTooltipModule>();
  tooltip.targetObject = &panel.gameObject();
  tooltip.abilityIconImage = &icon;
  tooltip.abilityNameLabel = &name;
  tooltip.abilityLevelLabel = &level;
  tooltip.abilityDescriptionLabel = &description;
  panel.gameObject().SetActive(false);
  return tooltip;
}

HintModule& BuildHint(RectTransform& canvas) {
  RectTransform& holder = Holder(canvas, "Hint");
  auto& panel = controls::CreateImage(holder, "Panel", {0.08f, 0.07f, 0.1f, 0.8f});
  // Bottom centre, with the panel's lower edge 220 units above that of the canvas.
  panel.rectTransform().SetAnchors({0.5f, 0}, {0.5f, 0});
  panel.rectTransform().SetPivot({0.5f, 0});
  panel.rectTransform().SetAnchoredPosition({0, 220});
  panel.rectTransform().SetSizeDelta({700, 60});
  panel.SetRaycastTarget(false);
  auto& text = controls::CreateText(panel.rectTransform(), "Text", "", 30, {1, 1, 1, 1});
  text.rectTransform().Stretch();
  text.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  // Under an active canvas the module's Awake runs here and may already destroy the holder, on
  // mobile or when another hint is registered. In a sleeping layout Awake waits, so the fields
  // below are filled first.
  auto& hint = holder.gameObject().AddComponent<HintModule>();
  panel.gameObject().SetActive(false);
  // Removed at once on phones: the holder's parts are not reached then.
  if (!hint.gameObject().IsBeingDestroyed()) {
    hint.target = &panel.gameObject();
    hint.hintLabel = &text;
  }
  return hint;
}

}  // namespace game::kit_screens
