/*
 * Lays children out in equal cells. CalculateLayout reports the size the grid wants along an axis,
 * and SetChildrenAlongAxis places the children along it; both work one axis at a time. CellCounts
 * gives the columns and rows, from the fixed count or from what fits the current rectangle, and
 * each setter marks the layout changed.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

void GridLayoutGroup::SetCellSize(Vector2 size) {
  cellSize_ = size;
  Changed();
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
  spacing_ = spacing;
  Changed();
}

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
  constraint_ = constraint;
  // At least 1, since CellCounts divides by it.
  constraintCount_ = std::max(1, count);
  Changed();
}

void GridLayoutGroup::SetStartAxis(StartAxis axis) {
  startAxis_ = axis;
  Changed();
}

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
  if (count <= 0) {
    columns = rows = 0;
    return;
  }
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = std::min(constraintCount_, count);
    // Rounds up so a part-filled row counts: 5 children in 2 columns give (5 + 2 - 1) / 2 = 3
    // rows.
    rows = (count + constraintCount_ - 1) / constraintCount_;
    return;
  }
  if (constraint_ == Constraint::FixedRowCount) {
    rows = std::min(constraintCount_, count);
    columns = (count + constraintCount_ - 1) / constraintCount_;
    return;
  }
  const Vector2 size = rectTransform().size();
  // How many cells fit, never fewer than 1 because the result is a divisor below. n cells have
  // only n - 1 gaps, so one gap is added to the space: 320 with cells of 100 and gaps of 10 gives
  // 330 / 110 = 3. The 0.001 keeps float error from losing a cell that fits exactly, and a step of
  // zero or less would make the division meaningless.
  auto fit = [](float space, float cell, float gap) {
    return cell + gap <= 0
               ? 1
               : std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
  };
  if (startAxis_ == StartAxis::Horizontal) {
    columns = std::min(count, fit(size.x - padding_.Total(0), cellSize_.x, spacing_.x));
    rows = (count + columns - 1) / columns;
  } else {
    rows = std::min(count, fit(size.y - padding_.Total(1), cellSize_.y, spacing_.y));
    columns = (count + rows - 1) / rows;
  }
}

void GridLayoutGroup::CalculateLayout(int axis, float& minimum, float& preferred, float& flexible) {
  const int count = static_cast<int>(Children().size());
  const float cell = axis == 0 ? cellSize_.x : cellSize_.y;
  const float gap = axis == 0 ? spacing_.x : spacing_.y;
  auto span = [&](int cells) { return cells <= 0 ? 0.0f : cells * cell + (cells - 1) * gap; };
  flexible = 0;
  int lines = 0;
  if (axis == 0) {
    if (constraint_ == Constraint::FixedColumnCount) {
      lines = std::min(constraintCount_, count);
      minimum = preferred = span(lines) + padding_.Total(0);
      return;
    }
    if (constraint_ == Constraint::FixedRowCount) {
      lines = (count + constraintCount_ - 1) / constraintCount_;
      minimum = preferred = span(lines) + padding_.Total(0);
      return;
    }
    // As square as it can be when free; never narrower than one cell.
    minimum = span(std::min(count, 1)) + padding_.Total(0);
    // The width asked for cannot depend on the width still being decided, so the child count alone
    // sets it: 10 children give ceil(3.16) = 4 columns, 400 wide with the default cells and no
    // spacing or padding.
    preferred =
        span(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))))) + padding_.Total(0);
    return;
  }
  int columns, rows;
  // A free grid with a horizontal start axis counts its columns from the current width, so the
  // width must be settled before this height is right.
  CellCounts(count, columns, rows);
  minimum = preferred = span(rows) + padding_.Total(1);
}

void GridLayoutGroup::SetChildrenAlongAxis(int axis) {
  const auto& children = Children();
  const int count = static_cast<int>(children.size());
  int columns, rows;
  CellCounts(count, columns, rows);
  // With no children both counts are 0, and the loop's divisions rely on them being at least 1.
  if (count == 0) return;
  const float cell = axis == 0 ? cellSize_.x : cellSize_.y;
  const float gap = axis == 0 ? spacing_.x : spacing_.y;
  const int cellsOnAxis = axis == 0 ? columns : rows;
  const float required = cellsOnAxis * cell + (cellsOnAxis - 1) * gap;
  const float start = StartOffset(axis, required);
  for (int i = 0; i < count; ++i) {
    int column, row;
    if (startAxis_ == StartAxis::Horizontal) {
      // With 3 columns child 4 lands in column 1, row 1. A vertical start axis fills down first,
      // so with 3 rows child 5 is in row 2, column 1.
      column = i % columns;
      row = i / columns;
    } else {
      row = i % rows;
      column = i / rows;
    }
    const int index = axis == 0 ? column : row;
    SetChildAlongAxis(*children[i], axis, start + index * (cell + gap), cell);
  }
}

}  // namespace engine::ui
