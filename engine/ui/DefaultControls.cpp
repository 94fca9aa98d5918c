/*
 * Builds ready-made controls as small trees of nodes. Node makes a named child with a
 * RectTransform, CreateImage and CreateText put a graphic on such a child, and the larger builders
 * nest these. They add the control's own component to the root once its parts exist, then hand it
 * pointers to the parts it drives. The sizes set on the roots are defaults that a caller may
 * replace, while the parts inside mostly stretch with them.
 */
#include "engine/ui/DefaultControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui::controls {

namespace {

constexpr Color kPanel{0.93f, 0.93f, 0.93f, 1};
constexpr Color kTrack{0.55f, 0.55f, 0.6f, 1};
constexpr Color kFill{0.25f, 0.6f, 0.95f, 1};
constexpr Color kHandle{1, 1, 1, 1};

// The inset applies to all four sides; callers that need different margins call Stretch again,
// which replaces it.
RectTransform& Stretched(RectTransform& parent, std::string name, float inset = 0) {
  RectTransform& rect = Node(parent, std::move(name));
  rect.Stretch(inset, inset, inset, inset);
  return rect;
}

}  // namespace

RectTransform& Node(RectTransform& parent, std::string name) {
  GameObject& object = parent.engine().CreateObject(std::move(name));
  object.SetParent(&parent.gameObject(), false);
  // Added before any graphic, so Graphic::rectTransform finds this one and has no need to add its
  // own.
  return object.AddComponent<RectTransform>();
}

Image& CreateImage(RectTransform& parent, std::string name, Color color) {
  Image& image = Node(parent, std::move(name)).gameObject().AddComponent<Image>();
  image.SetColor(color);
  return image;
}

Text& CreateText(RectTransform& parent, std::string name, std::string_view text, int fontSize,
                 Color color) {
  Text& label = Node(parent, std::move(name)).gameObject().AddComponent<Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  // Graphics are raycast targets by default; a label must let pointers through to the control
  // behind it, such as a button's background.
  label.SetRaycastTarget(false);
  return label;
}

Button& CreateButton(RectTransform& parent, std::string name, std::string_view label,
                     int fontSize) {
  Image& background = CreateImage(parent, std::move(name), kPanel);
  RectTransform& rect = background.rectTransform();
  rect.SetSizeDelta({320, 80});
  Text& text = CreateText(rect, "Text", label, fontSize);
  // Fills the button, so the centred label stays centred when the caller resizes the root.
  text.rectTransform().Stretch();
  text.SetAlignment(TextAnchor::MiddleCenter);
  return rect.gameObject().AddComponent<Button>();
}

Slider& CreateSlider(RectTransform& parent, std::string name) {
  RectTransform& rect = Node(parent, std::move(name));
  rect.SetSizeDelta({320, 40});
  Image& background = CreateImage(rect, "Background", kTrack);
  // At the default height of 40 the margins of 12 leave a track 16 thick. The fill area below uses
  // the same margins so that the fill lies exactly over the track.
  background.rectTransform().Stretch(0, 12, 0, 12);
  RectTransform& fillArea = Stretched(rect, "Fill Area");
  fillArea.Stretch(0, 12, 0, 12);
  Image& fill = CreateImage(fillArea, "Fill", kFill);
  // A press on the filled part falls through to the background, as it does on the empty part.
  fill.SetRaycastTarget(false);
  fill.rectTransform().SetSizeDelta({0, 0});
  RectTransform& handleArea = Stretched(rect, "Handle Slide Area");
  // The margin of 10 is half the handle's width of 20, so a handle centred on either end of this
  // area still lies within the slider. Change the two together.
  handleArea.Stretch(10, 0, 10, 0);
  Image& handle = CreateImage(handleArea, "Handle", kHandle);
  handle.rectTransform().SetSizeDelta({20, 0});
  auto& slider = rect.gameObject().AddComponent<Slider>();
  slider.SetFillRect(&fill.rectTransform());
  slider.SetHandleRect(&handle.rectTransform());
  slider.SetTargetGraphic(&handle);
  return slider;
}

InputField& CreateInputField(RectTransform& parent, std::string name, std::string_view placeholder,
                             int fontSize) {
  Image& background = CreateImage(parent, std::move(name), {1, 1, 1, 1});
  RectTransform& rect = background.rectTransform();
  rect.SetSizeDelta({480, 80});
  RectTransform& area = Stretched(rect, "Text Area");
  area.Stretch(16, 8, 16, 8);
  // Both texts overflow sideways instead of wrapping, and this mask cuts off what runs past the
  // area. Without it a long entry would be drawn over the field's border and beyond.
  area.gameObject().AddComponent<RectMask2D>();
  Text& hint = CreateText(area, "Placeholder", placeholder, fontSize, {0.55f, 0.55f, 0.55f, 1});
  // The hint and the typed text fill the same area with the same alignment, so the text begins
  // where the hint did.
  hint.rectTransform().Stretch();
  hint.SetAlignment(TextAnchor::MiddleLeft);
  hint.SetHorizontalOverflow(Text::Overflow::Overflow);
  Text& text = CreateText(area, "Text", "", fontSize);
  text.rectTransform().Stretch();
  text.SetAlignment(TextAnchor::MiddleLeft);
  text.SetHorizontalOverflow(Text::Overflow::Overflow);
  auto& field = rect.gameObject().AddComponent<InputField>();
  field.SetTextComponent(&text);
  field.SetPlaceholder(&hint);
  return field;
}

ScrollRect& CreateScrollView(RectTransform& parent, std::string name, bool vertical) {
  Image& background = CreateImage(parent, std::move(name), kPanel);
  RectTransform& rect = background.rectTransform();
  rect.SetSizeDelta({480, 320});
  // The viewport is a raycast target of its own so that the wheel and drags reach the scroll
  // view between and beside the rows.
  Image& viewport = CreateImage(rect, "Viewport", {1, 1, 1, 0});
  viewport.rectTransform().Stretch(8, 8, 8, 8);
  viewport.gameObject().AddComponent<RectMask2D>();
  RectTransform& content = Node(viewport.rectTransform(), "Content");
  if (vertical) {
    // The anchors span the viewport in x and meet at y = 1, so the width follows the viewport
    // while the height is left to the fitter. The horizontal case swaps the axes: the height
    // follows and the width is fitted.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0, 1});
  } else {
    content.SetAnchors({0, 0}, {0, 1});
    content.SetPivot({0, 1});
  }
  // No extra size beyond the anchors: the spanned axis matches the viewport exactly.
  content.SetSizeDelta({0, 0});
  auto& fitter = content.gameObject().AddComponent<ContentSizeFitter>();
  if (vertical) {
    auto& group = content.gameObject().AddComponent<VerticalLayoutGroup>();
    // Rows keep their own heights instead of sharing out spare room; the fitter then takes the
    // column's preferred height, which is what there is to scroll through.
    group.SetChildForceExpandHeight(false);
    group.SetSpacing(4);
    fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  } else {
    auto& group = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    group.SetSpacing(4);
    fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  }
  auto& scroll = rect.gameObject().AddComponent<ScrollRect>();
  scroll.SetViewport(&viewport.rectTransform());
  scroll.SetContent(&content);
  // Exactly one direction scrolls, the one in which the fitter lets the content grow.
  scroll.SetVertical(vertical);
  scroll.SetHorizontal(!vertical);
  return scroll;
}

Joystick& CreateJoystick(RectTransform& parent, std::string name) {
  Image& base = CreateImage(parent, std::move(name), {0.2f, 0.2f, 0.25f, 0.6f});
  RectTransform& rect = base.rectTransform();
  rect.SetSizeDelta({300, 300});
  Image& handle = CreateImage(rect, "Handle", {0.9f, 0.9f, 0.95f, 0.9f});
  // A press on the knob goes through to the base, the object that carries the Joystick. At 120
  // inside 300 the knob can move 90 from the centre before its edge meets the base's.
  handle.SetRaycastTarget(false);
  handle.rectTransform().SetSizeDelta({120, 120});  // anchored at the centre
  auto& stick = rect.gameObject().AddComponent<Joystick>();
  stick.SetHandle(&handle.rectTransform());
  return stick;
}

}  // namespace engine::ui::controls
