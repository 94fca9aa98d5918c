#pragma once

namespace engine::ui {
class RectTransform;
}

namespace game {

class AbilityTooltipModule;
class GenericTooltipModule;
class HintModule;
class InputConfirmationPopupModule;
class MessageBoxModule;
class PopupConnectionFeedbackModule;
class QuantityConfirmationPopupModule;
class RevivePopupModule;
class ToastPopupModule;

// The designed screens of the interface kit, built under a canvas: each returns its module on
// a new child holder ("Toast", "MessageBox", "ConnectionPopup") whose shown part starts hidden.
namespace kit_screens {

ToastPopupModule& BuildToast(engine::ui::RectTransform& canvas);
// "MessageBox/Shield/Panel" with "Text", "Positive" and "Negative".
MessageBoxModule& BuildMessageBox(engine::ui::RectTransform& canvas);
// "ConnectionPopup/Shield/Panel" with "Text" and "Close".
PopupConnectionFeedbackModule& BuildConnectionPopup(engine::ui::RectTransform& canvas);
// "InputPopup/Shield/Panel" with "Text", "Field", "Confirm" and "Cancel".
InputConfirmationPopupModule& BuildInputPopup(engine::ui::RectTransform& canvas);
// "QuantityPopup/Shield/Panel" with "Text", "Field", "Plus", "Minus", "Min", "Max", "Confirm"
// and "Cancel".
QuantityConfirmationPopupModule& BuildQuantityPopup(engine::ui::RectTransform& canvas);
// "RevivePopup/Panel" with "Text", "Revive" (for gems) and "Respawn", low on the screen so that
// the fallen character stays in sight; no shield, the world goes on around it.
RevivePopupModule& BuildRevivePopup(engine::ui::RectTransform& canvas);
// "Tooltip/Panel" with "Text"; the panel is drawn above everything else.
GenericTooltipModule& BuildTooltip(engine::ui::RectTransform& canvas);
// "AbilityTooltip/Panel" with "Icon", "Name", "Level" and "Description"; drawn above everything.
AbilityTooltipModule& BuildAbilityTooltip(engine::ui::RectTransform& canvas);
// "Hint/Panel" with "Text", at the bottom of the screen.
HintModule& BuildHint(engine::ui::RectTransform& canvas);

}  // namespace kit_screens
}  // namespace game
