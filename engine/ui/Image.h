#pragma once
#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Pixels at each edge of a sprite that stay unstretched when it is drawn nine-sliced.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
};

// A sprite (or, with none, plain colour) filling its node's rectangle: whole, nine-sliced, or
// filled to a share (a bar from one side, or a pie from the bottom, for cooldown masks).
// The tint multiplies the sprite, its alpha fades it.
class Image final : public Graphic {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };
  // Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1,
  // Top 2, Left 3.
  enum class Origin : int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  const render::Sprite& sprite() const { return sprite_; }
  bool hasSprite() const { return sprite_.texture != nullptr; }
  void SetSprite(const render::Sprite& sprite);
  void ClearSprite();
  const SpriteBorder& border() const { return border_; }
  void SetBorder(SpriteBorder border);

  Type type() const { return type_; }
  void SetType(Type type);
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  bool fillClockwise() const { return clockwise_; }
  void SetFillClockwise(bool clockwise);
  int fillOrigin() const { return origin_; }
  void SetFillOrigin(int origin);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve);

  // Sizes the node to the sprite's pixels.
  void SetNativeSize();

  bool LayoutSize(int axis, float& minimum, float& preferred) override;

 protected:
  void Populate(Mesh& mesh) override;

 private:
  // The part of the rectangle the sprite is drawn in (narrowed when keeping its aspect).
  Rect DrawRect() const;
  void Sliced(Mesh& mesh, const Rect& r);
  void FillLinear(Mesh& mesh, const Rect& r);
  void FillRadial(Mesh& mesh, const Rect& r);
  // Texture pixels for a point of the drawn rectangle, by its share across it.
  Vector2 Uv(float u, float v) const;

  render::Sprite sprite_;
  SpriteBorder border_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  bool clockwise_ = true;
  int origin_ = 0;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui
