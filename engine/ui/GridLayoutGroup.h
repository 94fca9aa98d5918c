#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children in cells of one size, filling rows left to right from the top (or columns top to
// bottom with a vertical start axis); as many per row as fit, or a fixed count of columns or rows.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  enum class StartAxis : int32_t { Horizontal = 0, Vertical = 1 };

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 size);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 spacing);
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  void SetConstraint(Constraint constraint, int count = 1);
  StartAxis startAxis() const { return startAxis_; }
  void SetStartAxis(StartAxis axis);

  void CalculateLayout(int axis, float& minimum, float& preferred, float& flexible) override;
  void SetChildrenAlongAxis(int axis) override;

 private:
  // Cells per row and per column for `count` children in the current rectangle.
  void CellCounts(int count, int& columns, int& rows) const;

  Vector2 cellSize_{100, 100};
  Vector2 spacing_{};
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
  StartAxis startAxis_ = StartAxis::Horizontal;
};

}  // namespace engine::ui
