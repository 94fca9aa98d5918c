/*
 * Checks where layout groups, grids and the content size fitter put their children, and how nodes
 * are created, found and destroyed under a parent. A layout test builds a UiScene, gives a panel a
 * group and some children, runs a layout and then compares screen rectangles. Screen y grows
 * upward, so a column's first child has the highest y and expected values are counted down from
 * the top edge. Changes made after a layout show in the rectangles only once another one has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/TemplateRegistry.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Hierarchy.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "tests/engine/ui/UiScene.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::ui::ContentSizeFitter;
using engine::ui::GridLayoutGroup;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::Padding;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using engine::ui::VerticalLayoutGroup;
using ui_test::ScreenRect;
using ui_test::UiScene;

// A 400 x 300 panel with its lower-left corner at the screen's origin.
RectTransform& Panel(UiScene& scene, Vector2 size = {400, 300}) {
  // With both anchors at one point the size delta is the panel's full size, whatever the size of
  // the canvas.
  auto& panel = scene.Node("Panel");
  panel.SetAnchors({0, 0}, {0, 0});
  panel.SetPivot({0, 0});
  panel.SetSizeDelta(size);
  return panel;
}

// Children of fixed preferred sizes (a layout element each).
std::vector<RectTransform*> Rows(UiScene& scene, RectTransform& parent,
                                 const std::vector<Vector2>& sizes) {
  // Each size is given twice: as the node's own size, which a group keeps on an axis it doesn't
  // control, and as the preferred size, which it reads on an axis it does. A second call on the
  // same parent adds its rows after the earlier ones.
  std::vector<RectTransform*> rows;
  for (Vector2 size : sizes) {
    auto& row = scene.Node("Row", &parent);
    row.SetSizeDelta(size);
    row.gameObject().AddComponent<LayoutElement>().SetPreferredSize(size.x, size.y);
    rows.push_back(&row);
  }
  return rows;
}

struct GroupCase {
  const char* name;
  bool vertical;
  bool controlWidth, controlHeight, expandWidth, expandHeight;
  TextAnchor alignment;
  std::vector<Rect> expected;  // screen rectangles of the three children
};

// Children 100 x 20, 50 x 30, 80 x 40; padding 10 left, 20 right, 5 top, 15 bottom; spacing 4.
const GroupCase kGroups[] = {
    {"column, sizes kept, top left",
     true,
     false,
     false,
     false,
     false,
     TextAnchor::UpperLeft,
     {{10, 275, 100, 20}, {10, 241, 50, 30}, {10, 197, 80, 40}}},
    {"column, widths controlled and expanded",
     true,
     true,
     false,
     true,
     false,
     TextAnchor::UpperLeft,
     {{10, 275, 370, 20}, {10, 241, 370, 30}, {10, 197, 370, 40}}},
    {"column centred in both axes",
     true,
     false,
     false,
     false,
     false,
     TextAnchor::MiddleCenter,
     {{145, 184, 100, 20}, {170, 150, 50, 30}, {155, 106, 80, 40}}},
    {"row, heights controlled, bottom right",
     false,
     false,
     true,
     false,
     false,
     TextAnchor::LowerRight,
     {{142, 15, 100, 20}, {246, 15, 50, 30}, {300, 15, 80, 40}}},
    {"row, widths expanded share the surplus",
     false,
     true,
     false,
     true,
     false,
     TextAnchor::UpperLeft,
     {{10, 275, 144, 20}, {158, 265, 94, 30}, {256, 255, 124, 40}}},
};

// In the first column y is 300 - 5 - 20 = 275, then 275 - 4 - 30 = 241, then 197. Centred, the
// content is 98 high in 280, so 91 is left above it and the first y is 300 - 5 - 91 - 20 = 184. In
// the expanded row the children and gaps take 238 of 370; the surplus of 132 gives each child 44
// more, so the widths are 144, 94 and 124.
TEST(LayoutGroup, PlacesChildrenWithPaddingSpacingAlignmentAndSizeControl) {
  for (const GroupCase& c : kGroups) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    auto& panel = Panel(scene);
    // Points to the common base, so that one set of calls below configures a column or a row. The
    // panel's object owns the component.
    engine::ui::HorizontalOrVerticalLayoutGroup* group;
    if (c.vertical)
      group = &panel.gameObject().AddComponent<VerticalLayoutGroup>();
    else
      group = &panel.gameObject().AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom.
    group->SetPadding(Padding{10, 20, 5, 15});
    group->SetSpacing(4);
    group->SetChildAlignment(c.alignment);
    group->SetChildControlWidth(c.controlWidth);
    group->SetChildControlHeight(c.controlHeight);
    group->SetChildForceExpandWidth(c.expandWidth);
    group->SetChildForceExpandHeight(c.expandHeight);
    auto rows = Rows(scene, panel, {{100, 20}, {50, 30}, {80, 40}});
    scene.Layout();
    for (size_t i = 0; i < rows.size(); ++i) {
      const Rect r = ScreenRect(*rows[i]);
      EXPECT_NEAR(r.x, c.expected[i].x, 0.01f) << i;
      EXPECT_NEAR(r.y, c.expected[i].y, 0.01f) << i;
      EXPECT_NEAR(r.width, c.expected[i].width, 0.01f) << i;
      EXPECT_NEAR(r.height, c.expected[i].height, 0.01f) << i;
    }
  }
}

TEST(LayoutGroup, LaysOutAgainWhenChildrenComeGoOrMove) {
  UiScene scene;
  auto& panel = Panel(scene);
  auto& group = panel.gameObject().AddComponent<VerticalLayoutGroup>();
  // With heights neither controlled nor expanded, and no spacing set, each expected position is a
  // plain sum of row heights.
  group.SetChildControlHeight(false);
  group.SetChildForceExpandHeight(false);
  auto rows = Rows(scene, panel, {{100, 20}, {100, 30}, {100, 40}});
  scene.Layout();
  EXPECT_NEAR(ScreenRect(*rows[2]).y, 300 - 90, 0.01f);

  // The second row, 30 high, moves up to the top of the panel.
  rows[0]->gameObject().SetActive(false);
  scene.Layout();
  EXPECT_NEAR(ScreenRect(*rows[1]).y, 300 - 30, 0.01f) << "a hidden row leaves no gap";

  rows[0]->gameObject().SetActive(true);
  // The order is now 30, 40, 20, so the moved row ends at the same 90 below the top as the last
  // row did before.
  rows[0]->gameObject().SetAsLastSibling();
  scene.Layout();
  EXPECT_NEAR(ScreenRect(*rows[0]).y, 300 - 90, 0.01f) << "moved to the end";
  EXPECT_EQ(rows[0]->gameObject().GetSiblingIndex(), 2);

  // A canvas of another size: the stretched panel's rows follow.
  panel.Stretch();
  scene.ui.SetScreenSize({3840, 2160});
  scene.Layout();
  EXPECT_NEAR(ScreenRect(*rows[1]).y, 2160 - 60, 0.01f);

  // Emptied and refilled in one go: only the new rows count.
  engine::ui::DestroyAllChildren(panel.gameObject());
  EXPECT_TRUE(panel.gameObject().children().empty());
  auto fresh = Rows(scene, panel, {{100, 50}});
  // No frame has passed since the old rows were destroyed, so this checks that they are out of the
  // layout at once. The new row is 50 units, or 100 pixels, high.
  engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
  EXPECT_NEAR(ScreenRect(*fresh[0]).y, 2160 - 100, 0.01f);
  // Running the frame to its end finishes the destruction and must leave the new row alone.
  scene.test.Frame();
  EXPECT_EQ(panel.gameObject().children().size(), 1u);
}

TEST(ContentSizeFitter, SizesANodeToItsGroupsPreferredSize) {
  UiScene scene;
  // The height of 10 is only a start; the fitter replaces it with 6 + 60 + 4 + 6 = 76.
  auto& list = Panel(scene, {300, 10});
  list.SetAnchors({0, 1}, {0, 1});
  list.SetPivot({0, 1});
  auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
  group.SetPadding(Padding{0, 0, 6, 6});
  group.SetSpacing(2);
  group.SetChildForceExpandHeight(false);
  auto& fitter = list.gameObject().AddComponent<ContentSizeFitter>();
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  Rows(scene, list, {{300, 20}, {300, 20}, {300, 20}});
  scene.Layout();
  EXPECT_NEAR(list.size().y, 6 + 20 * 3 + 2 * 2 + 6, 0.01f);
  EXPECT_NEAR(list.size().x, 300, 0.01f) << "the other axis is left alone";
  EXPECT_NEAR(ScreenRect(list).y, 1080 - 76, 0.01f) << "it grows down from its top pivot";
  // A fourth row adds its height and one more gap: 76 + 20 + 2 = 98.
  Rows(scene, list, {{300, 20}});
  scene.Layout();
  EXPECT_NEAR(list.size().y, 98, 0.01f);
}

// The constraint decides whether count means columns or rows; the flexible case passes 0. The test
// compares only the x and y of fourth, and checks the width against the cell size.
struct GridCase {
  const char* name;
  GridLayoutGroup::Constraint constraint;
  int count;
  TextAnchor alignment;
  Rect fourth;   // screen rectangle of the fourth cell
  float height;  // the fitted height of the grid
};

// Cells 50 x 40 with spacing 10 x 5 and padding 5 all round, in a 190 wide grid.
const GridCase kGrids[] = {
    {"as many columns as fit",
     GridLayoutGroup::Constraint::Flexible,
     0,
     TextAnchor::UpperLeft,
     {5, 1080 - 5 - 40 - 45, 50, 40},
     5 + 40 + 5 + 40 + 5},
    {"two columns",
     GridLayoutGroup::Constraint::FixedColumnCount,
     2,
     TextAnchor::UpperLeft,
     {65, 1080 - 5 - 40 - 45, 50, 40},
     5 + 40 + 5 + 40 + 5},
    {"one row, centred",
     GridLayoutGroup::Constraint::FixedRowCount,
     1,
     TextAnchor::UpperCenter,
     {-20 + 180, 1080 - 45, 50, 40},
     50},
};

// Inside the padding 180 is free. Three cells need 170 and four need 230, so the flexible grid
// wraps the fourth to the start of row two, at x 5. With two columns it sits at 5 + 50 + 10 = 65.
// The single row is 50 too wide; centring spreads that over both sides, so it starts at 5 - 25 =
// -20 and the fourth cell is three steps of 60 further on.
TEST(GridLayoutGroup, FillsRowsOfCellsUnderItsConstraint) {
  for (const GridCase& c : kGrids) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    auto& grid = Panel(scene, {190, 10});
    grid.SetAnchors({0, 1}, {0, 1});
    grid.SetPivot({0, 1});
    auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
    layout.SetCellSize({50, 40});
    layout.SetSpacing({10, 5});
    layout.SetPadding({5, 5, 5, 5});
    layout.SetChildAlignment(c.alignment);
    layout.SetConstraint(c.constraint, c.count);
    // Only the height is fitted. The width has to stay 190, as the flexible column count depends
    // on it.
    grid.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(&scene.Node("Cell", &grid));
    scene.Layout();
    const Rect r = ScreenRect(*cells[3]);
    EXPECT_NEAR(r.x, c.fourth.x, 0.01f);
    EXPECT_NEAR(r.y, c.fourth.y, 0.01f);
    EXPECT_NEAR(r.width, 50, 0.01f);
    EXPECT_NEAR(grid.size().y, c.height, 0.01f);
  }
}

TEST(Hierarchy, InstantiatesATemplateUnderAParentAtLocalZero) {
  UiScene scene;
  auto& list = Panel(scene);
  // The template moves itself to (5, 5, 0), so the zero position expected below shows that
  // InstantiateUnder resets it.
  scene.test.engine.templates().Register(
      engine::ObjectTemplate{.name = "Row", .components = {}, .build = [](engine::GameObject& o) {
                               auto& rect = o.AddComponent<RectTransform>();
                               rect.SetSizeDelta({120, 30});
                               o.transform().SetLocalPosition({5, 5, 0});
                             }});
  std::string error;
  auto* row = engine::ui::InstantiateUnder("Row", list.gameObject(), &error);
  // Stops the test here on failure, as the lines below dereference row.
  ASSERT_NE(row, nullptr) << error;
  EXPECT_EQ(row->parent(), &list.gameObject());
  EXPECT_TRUE(row->activeInHierarchy());
  EXPECT_EQ(row->transform().localPosition(), (engine::Vector3{0, 0, 0}));
  scene.Layout();
  EXPECT_NEAR(row->GetComponent<RectTransform>()->size().x, 120, 0.01f);
  EXPECT_EQ(engine::ui::InstantiateUnder("Missing", list.gameObject(), &error), nullptr);
  EXPECT_FALSE(error.empty());

  // A list rebuilt keeping its first rows: the rest go at once, the kept ones stay in order.
  auto* second = engine::ui::InstantiateUnder("Row", list.gameObject());
  auto* third = engine::ui::InstantiateUnder("Row", list.gameObject());
  ASSERT_TRUE(second && third);
  // The index is the first child to go, so 2 keeps row and second and removes third.
  engine::ui::DestroyChildrenFrom(list.gameObject(), 2);
  EXPECT_EQ(list.gameObject().children(), (std::vector<engine::GameObject*>{row, second}));

  // Windows are found while hidden: by tag, and their parts by type and up the hierarchy.
  list.gameObject().SetTag("HUD_Window");
  list.gameObject().SetActive(false);
  // The search skips inactive objects unless its second argument is true.
  EXPECT_EQ(scene.test.engine.FindWithTag("HUD_Window"), nullptr);
  EXPECT_EQ(scene.test.engine.FindWithTag("HUD_Window", true), &list.gameObject());
  // The climb to the canvas passes through the list, which is inactive at this point.
  EXPECT_EQ(row->GetComponentInParent<engine::ui::Canvas>(), scene.canvas);
  scene.test.Frame();  // the removed row is gone at the frame's end
  // The list and its two kept rows make three; the fourth belongs to the scene set up by UiScene.
  EXPECT_EQ(scene.test.engine.FindObjectsOfType<RectTransform>(true).size(), 4u);
}

}  // namespace
