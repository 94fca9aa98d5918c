/*
 * Lays out a titled page with a four-column grid of captioned cells, each showing one kind of
 * control. The sizes for the chosen layout are picked first, and the blocks that follow derive
 * theirs from them. Each block asks Gallery for a cell and builds inside the body it gets back,
 * placing its controls with Fill, with anchors or through a layout group. The listeners keep
 * pointers and references to texts in the same cell, so those texts must live as long as the
 * controls that update them.
 */
#include "app/WidgetGallery.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PixelTexture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

using engine::Color;
using engine::Vector2;
using engine::ui::RectTransform;
namespace controls = engine::ui::controls;

// Cells of a grid that fills the canvas below the title: each a caption over its control.
struct Gallery {
  // Must be set before the first call of Cell, which dereferences it.
  RectTransform* grid = nullptr;
  int fontSize = 32;

  // Returns the body rather than the cell, so whatever a caller adds or stretches stays below the
  // caption.
  RectTransform& Cell(const std::string& caption) {
    RectTransform& cell = controls::Node(*grid, caption);
    auto& label = controls::CreateText(cell, "Caption", caption, fontSize, {0.9f, 0.9f, 0.9f, 1});
    label.rectTransform().SetAnchors({0, 1}, {1, 1});
    label.rectTransform().SetPivot({0.5f, 1});
    label.rectTransform().SetSizeDelta({0, fontSize * 1.4f});
    RectTransform& body = controls::Node(cell, "Body");
    // The body starts 1.6 font sizes down, clear of the caption's 1.4: with font 44 the caption
    // ends at 61.6 and the body begins at 70.4.
    body.Stretch(0, 0, 0, fontSize * 1.6f);
    return body;
  }
};

// Fills the control to its cell's body, or centres it at its own size.
template <typename Control>
Control& Fill(Control& control, Vector2 size = {}) {
  // Only size.x decides between centring and stretching. The control's own object must carry a
  // RectTransform, as the result is dereferenced unchecked.
  auto& rect = *control.gameObject().template GetComponent<RectTransform>();
  if (size.x > 0) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
  } else {
    rect.Stretch();
  }
  return control;
}

}  // namespace

void BuildWidgetGallery(RectTransform& root, bool mobile) {
  const int font = mobile ? 30 : 44;
  auto& background = controls::CreateImage(root, "Gallery", {0.16f, 0.17f, 0.2f, 1});
  background.rectTransform().Stretch();
  RectTransform& page = background.rectTransform();

  auto& title =
      controls::CreateText(page, "Title",
                           mobile ? "<b>Widget gallery</b> <color=#FFA500>mobile</color>"
                                  : "<b>Widget gallery</b> <color=#00C0FF>desktop</color>",
                           font + 16, {1, 1, 1, 1});
  title.rectTransform().SetAnchors({0, 1}, {1, 1});
  title.rectTransform().SetPivot({0.5f, 1});
  // The width is relative to the page: -80 leaves 40 on either side, in line with the grid's
  // margins. On desktop the title is 96 high and starts 20 down, so it ends at 116, and the grid
  // begins at 136.
  title.rectTransform().SetSizeDelta({-80, (font + 16) * 1.6f});
  title.rectTransform().SetAnchoredPosition({0, -20});

  Gallery gallery;
  gallery.fontSize = font;
  gallery.grid = &controls::Node(page, "Grid");
  gallery.grid->Stretch(40, 40, 40, (font + 16) * 1.6f + 40);
  auto& grid = gallery.grid->gameObject().AddComponent<engine::ui::GridLayoutGroup>();
  const Vector2 cell = mobile ? Vector2{400, 260} : Vector2{900, 560};
  grid.SetCellSize(cell);
  grid.SetSpacing(mobile ? Vector2{30, 30} : Vector2{40, 40});
  // Four desktop columns take 4 * 900 + 3 * 40 = 3720 of the 3760 between the margins. The ten
  // cells make three rows, 1760 high where 1984 is free; a thirteenth cell would start a fourth
  // row that no longer fits.
  grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount, 4);

  const Vector2 control = mobile ? Vector2{400, 110} : Vector2{720, 130};

  // Buttons: live, disabled, and one in a switched-off group.
  {
    RectTransform& body = gallery.Cell("Buttons");
    auto& column = body.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.SetSpacing(12);
    column.SetChildForceExpandHeight(false);
    auto& ok = controls::CreateButton(body, "Ok", "Button", font);
    auto* label = ok.gameObject().GetComponentInChildren<engine::ui::Text>();
    // The count is held by shared pointer, so copies of the listener go on with the same number
    // and the lambda need not be mutable.
    ok.onClick.AddListener([label, clicks = std::make_shared<int>(0)] {
      label->SetText("Clicked " + std::to_string(++*clicks));
    });
    controls::CreateButton(body, "Disabled", "Disabled", font).SetInteractable(false);
    // This button itself stays interactable; the group on its object is what switches it off,
    // unlike the one before.
    auto& grouped = controls::CreateButton(body, "InGroup", "Group off", font);
    grouped.gameObject().AddComponent<engine::ui::CanvasGroup>().interactable = false;
    // Runs after the last button is created, since it gives a height to the children present at
    // that moment.
    for (auto* b : body.gameObject().children())
      b->AddComponent<engine::ui::LayoutElement>().SetPreferredSize(-1, control.y * 0.8f);
  }
  // Sliders: continuous with its value shown, whole numbers.
  {
    RectTransform& body = gallery.Cell("Sliders");
    auto& slider = Fill(controls::CreateSlider(body, "Volume"), {control.x, control.y * 0.4f});
    // One slider is moved above the middle and the other below it, which leaves the middle of the
    // cell to the value text.
    slider.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, control.y * 0.5f});
    auto& value = controls::CreateText(body, "Value", "0.70", font, {1, 1, 1, 1});
    value.rectTransform().SetAnchors({0, 0.5f}, {1, 0.5f});
    value.rectTransform().SetSizeDelta({0, font * 1.4f});
    value.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    slider.onValueChanged.AddListener([&value](float v) {
      // Adding 0.5 before the cast rounds to the nearest percent: 0.296 shows 30%, where plain
      // truncation would show 29%.
      value.SetText(std::to_string(static_cast<int>(v * 100 + 0.5f)) + "%");
    });
    // Set after the listener is attached, so the change can replace the placeholder "0.70" with
    // "70%".
    slider.SetValue(0.7f);
    auto& whole = Fill(controls::CreateSlider(body, "Whole"), {control.x, control.y * 0.4f});
    whole.gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({0, -control.y * 0.6f});
    // The maximum is raised before the value is set, so that 3 is measured against 10 and not
    // against the slider's initial maximum.
    whole.SetMaxValue(10);
    whole.SetWholeNumbers(true);
    whole.SetValue(3);
  }
  // Input fields: standard, password, integer, read-only.
  {
    RectTransform& body = gallery.Cell("Input fields");
    auto& column = body.gameObject().AddComponent<engine::ui::VerticalLayoutGroup>();
    column.SetSpacing(8);
    column.SetChildForceExpandHeight(false);
    controls::CreateInputField(body, "Name", "Character name", font);
    auto& password = controls::CreateInputField(body, "Password", "Password", font);
    password.SetContentType(engine::ui::ContentType::Password);
    password.SetTextWithoutNotify("secret");
    auto& amount = controls::CreateInputField(body, "Amount", "Amount", font);
    amount.SetContentType(engine::ui::ContentType::IntegerNumber);
    amount.SetTextWithoutNotify("250");
    auto& caption = controls::CreateInputField(body, "ReadOnly", "", font);
    caption.SetReadOnly(true);
    caption.SetTextWithoutNotify("Read only");
    // On desktop each field is 110.5 high, so four fields and three gaps of 8 take 466 of the
    // body's 489.6.
    for (auto* f : body.gameObject().children())
      f->AddComponent<engine::ui::LayoutElement>().SetPreferredSize(-1, control.y * 0.85f);
  }
  // A vertical scroll view of text lines.
  {
    RectTransform& body = gallery.Cell("Scroll view");
    auto& scroll = Fill(controls::CreateScrollView(body, "Lines"));
    std::string lines;
    // Forty lines are far taller than the cell in both layouts, so there is something to scroll.
    // Every fifth line opens and closes its colour tag within itself, which keeps the colour off
    // the lines after it.
    for (int i = 1; i <= 40; ++i)
      lines += (i % 5 == 0 ? "<color=yellow>line " : "line ") + std::to_string(i) +
               (i % 5 == 0 ? "</color>\n" : "\n");
    // Parented to the scroll view's content, not to the body, so that it moves when scrolled.
    controls::CreateText(*scroll.content(), "Text", lines, font - 4);
  }
  // A horizontal scroll view of icons.
  {
    RectTransform& body = gallery.Cell("Horizontal scroll");
    auto& scroll = Fill(controls::CreateScrollView(body, "Icons", false));
    for (int i = 0; i < 16; ++i) {
      // Red rises from 0 to 15/16 while green falls, so each icon differs from its neighbours and
      // movement is easy to see.
      const float hue = static_cast<float>(i) / 16;
      auto& icon = controls::CreateImage(*scroll.content(), "Icon" + std::to_string(i),
                                         {hue, 1 - hue, 0.6f, 1});
      // Icons 196 wide on desktop make 3136 in all against a cell of 900, which forces the row to
      // scroll.
      icon.gameObject().AddComponent<engine::ui::LayoutElement>().SetPreferredSize(cell.y * 0.35f,
                                                                                   -1);
    }
  }
  // Images: radial and horizontal fills, a tinted half-transparent square.
  {
    RectTransform& body = gallery.Cell("Images");
    auto& row = body.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.SetSpacing(20);
    auto& radial = controls::CreateImage(body, "Radial", {0.95f, 0.75f, 0.2f, 1});
    radial.SetType(engine::ui::Image::Type::Filled);
    radial.SetFillMethod(engine::ui::Image::FillMethod::Radial360);
    // Leaves 0.65 of a full turn visible, 234 degrees.
    radial.SetFillAmount(0.65f);
    radial.SetPreserveAspect(true);
    auto& bar = controls::CreateImage(body, "Bar", {0.3f, 0.85f, 0.4f, 1});
    bar.SetType(engine::ui::Image::Type::Filled);
    bar.SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.4f);
    controls::CreateImage(body, "Tinted", {0.4f, 0.6f, 1, 0.5f});
  }
  // A run-time texture: the colour picker's 16 x 16 pixels.
  {
    RectTransform& body = gallery.Cell("Raw image");
    auto& raw = body.gameObject().AddComponent<engine::ui::RawImage>();
    auto pixels = std::make_shared<engine::ui::PixelTexture>(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        pixels->SetPixel(x, y, Color{x / 15.0f, y / 15.0f, 1 - x / 15.0f, 1});
    // Called once, after all 256 pixels are written.
    pixels->Apply();
    raw.SetPixelTexture(pixels);
  }
  // Texts: rich text, sizes, upper case.
  {
    RectTransform& body = gallery.Cell("Text");
    // The size tag is built from the layout's font, 56 on desktop and 42 on mobile. The last
    // colour carries an alpha of 0x80, about half.
    auto& text = controls::CreateText(
        body, "Rich",
        "<b>Bold</b> <color=red>red</color> <color=#00FF00>green</color>\n<size=" +
            std::to_string(font + 12) + ">big</size> <color=#FFFFFF80>faded</color>",
        font, {1, 1, 1, 1});
    text.rectTransform().Stretch();
    auto& upper = controls::CreateText(body, "Upper", "upper-case display", font, {1, 1, 1, 1});
    upper.SetUpperCase(true);
    // Pinned to the bottom edge because the rich text above is stretched over the same body.
    upper.rectTransform().SetAnchors({0, 0}, {1, 0});
    upper.rectTransform().SetPivot({0.5f, 0});
    upper.rectTransform().SetSizeDelta({0, font * 1.5f});
  }
  // A grid layout of inventory-like slots.
  {
    RectTransform& body = gallery.Cell("Grid layout");
    auto& slots = body.gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    // Eighteen slots need three rows either way: with gaps of 10, a 900 wide cell has room for
    // eight of 100 in a row, and a 400 wide one for six of 56.
    const float side = mobile ? 56 : 100;
    slots.SetCellSize({side, side});
    slots.SetSpacing({10, 10});
    for (int i = 0; i < 18; ++i)
      controls::CreateImage(body, "Slot" + std::to_string(i),
                            i % 3 == 0 ? Color{0.5f, 0.4f, 0.3f, 1} : Color{0.35f, 0.35f, 0.4f, 1});
  }
  // The on-screen joystick, shown in both layouts.
  {
    RectTransform& body = gallery.Cell("Joystick");
    // Taking two font sizes off the cell height keeps the square inside the body, which loses only
    // 1.6 to the caption: 472 of 489.6 on desktop, 200 of 212 on mobile.
    const float side = cell.y - font * 2.0f;
    auto& stick = Fill(controls::CreateJoystick(body, "Stick"), {side, side});
    stick.handle()->SetSizeDelta({side * 0.4f, side * 0.4f});
  }
}

}  // namespace app
