/*
 * Turns a sprite, or a plain colour, into the vertices of one UI node. The setters store a value
 * and mark the vertices or the layout dirty; Populate later reads the stored state, takes the
 * rectangle from DrawRect and picks the routine for the current type. Those routines rely on Uv to
 * turn shares of the rectangle into texture pixels, so shape and picture stay matched.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

// fmod keeps the sign of its input, so a negative remainder is moved up a turn: -45 becomes 315.
float Wrap(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0 ? d + 360 : d;
}

// Where a ray from the middle of the unit square at this angle leaves it.
Vector2 SquareEdge(float degrees) {
  const float r = degrees * math::kDeg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  // Dividing by the larger component makes that one reach exactly half a side; at 45 degrees both
  // do, which gives the corner (1, 1).
  const float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}

}  // namespace

void Image::SetSprite(const render::Sprite& sprite) {
  // LayoutSize depends on the sprite's size and on having one at all, so a swap between equal
  // sizes needs new vertices but no new layout.
  const bool sameSize = sprite.rect.width == sprite_.rect.width &&
                        sprite.rect.height == sprite_.rect.height &&
                        hasSprite() == (sprite.texture != nullptr);
  sprite_ = sprite;
  if (sameSize)
    SetVerticesDirty();
  else
    SetLayoutDirty();
}

void Image::ClearSprite() { SetSprite(render::Sprite{}); }

void Image::SetBorder(SpriteBorder border) {
  border_ = border;
  SetVerticesDirty();
}

void Image::SetType(Type type) {
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillMethod(FillMethod method) {
  fillMethod_ = method;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  amount = math::Clamp01(amount);
  // A bar set to the same share again costs no rebuild.
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  SetVerticesDirty();
}

void Image::SetFillClockwise(bool clockwise) {
  clockwise_ = clockwise;
  SetVerticesDirty();
}

void Image::SetFillOrigin(int origin) {
  origin_ = origin;
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve) {
  preserveAspect_ = preserve;
  SetVerticesDirty();
}

void Image::SetNativeSize() {
  if (!hasSprite()) return;
  RectTransform& rect = rectTransform();
  rect.SetSizeWithCurrentAnchors(Axis::Horizontal, static_cast<float>(sprite_.rect.width));
  rect.SetSizeWithCurrentAnchors(Axis::Vertical, static_cast<float>(sprite_.rect.height));
}

bool Image::LayoutSize(int axis, float& minimum, float& preferred) {
  if (!hasSprite()) return false;
  minimum = 0;
  preferred = static_cast<float>(axis == 0 ? sprite_.rect.width : sprite_.rect.height);
  return true;
}

Rect Image::DrawRect() const {
  Rect r = rectTransform().rect();
  if (!preserveAspect_ || !hasSprite() || sprite_.rect.height <= 0 || r.height <= 0) return r;
  const float spriteRatio =
      static_cast<float>(sprite_.rect.width) / static_cast<float>(sprite_.rect.height);
  const Vector2 pivot = rectTransform().pivot();
  // The axis with room to spare shrinks and the pivot splits the gap: a 200x100 sprite in a
  // 100x100 rectangle with pivot 0.5 gets height 50 and y + 25.
  if (spriteRatio > r.width / r.height) {
    const float height = r.width / spriteRatio;
    r.y += (r.height - height) * pivot.y;
    r.height = height;
  } else {
    const float width = r.height * spriteRatio;
    r.x += (r.width - width) * pivot.x;
    r.width = width;
  }
  return r;
}

// v runs upwards while the pixel rows run down, so v = 1 gives the rect's own y and v = 0 gives y
// + height.
Vector2 Image::Uv(float u, float v) const {
  const render::PixelRect& s = sprite_.rect;
  return {static_cast<float>(s.x) + u * static_cast<float>(s.width),
          static_cast<float>(s.y) + (1 - v) * static_cast<float>(s.height)};
}

void Image::Populate(Mesh& mesh) {
  if (color_.a <= 0) return;
  const Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  // Null without a sprite; Sliced then falls through to the plain quad, while Filled still cuts
  // its shape.
  mesh.Use(sprite_.texture.get());
  if (type_ == Type::Sliced && hasSprite()) {
    Sliced(mesh, r);
  } else if (type_ == Type::Filled) {
    if (fillMethod_ == FillMethod::Radial360)
      FillRadial(mesh, r);
    else
      FillLinear(mesh, r);
  } else {
    mesh.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, Uv(0, 0), Uv(1, 1), color_);
  }
}

void Image::Sliced(Mesh& mesh, const Rect& r) {
  const float spriteWidth = static_cast<float>(sprite_.rect.width);
  const float spriteHeight = static_cast<float>(sprite_.rect.height);
  float left = border_.left, right = border_.right, bottom = border_.bottom, top = border_.top;
  // Borders wider than the rectangle shrink together, so the corners still meet.
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, which leaves no middle.
    const float k = r.width / (left + right);
    left *= k, right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    const float k = r.height / (bottom + top);
    bottom *= k, top *= k;
  }
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  // Taken from the unscaled borders, so a shrunken corner shows its whole picture squeezed instead
  // of cropped.
  const float us[4] = {0, border_.left / spriteWidth, 1 - border_.right / spriteWidth, 1};
  const float vs[4] = {0, border_.bottom / spriteHeight, 1 - border_.top / spriteHeight, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, Uv(us[i], vs[j]),
                   Uv(us[i + 1], vs[j + 1]), color_);
    }
}

void Image::FillLinear(Mesh& mesh, const Rect& r) {
  if (fillAmount_ <= 0) return;
  // The same shares cut both the rectangle and the picture, so the sprite is uncovered, not
  // squashed: 0.3 from origin 1 gives u from 0.7 to 1.
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  if (fillMethod_ == FillMethod::Horizontal) {
    if (origin_ == 1)
      u0 = 1 - fillAmount_;
    else
      u1 = fillAmount_;
  } else {
    if (origin_ == 1)
      v0 = 1 - fillAmount_;
    else
      v1 = fillAmount_;
  }
  mesh.AddQuad({r.x + u0 * r.width, r.y + v0 * r.height}, {r.x + u1 * r.width, r.y + v1 * r.height},
               Uv(u0, v0), Uv(u1, v1), color_);
}

void Image::FillRadial(Mesh& mesh, const Rect& r) {
  if (fillAmount_ <= 0) return;
  static constexpr float kStarts[4] = {270, 0, 90, 180};  // bottom, right, top, left
  const float start = kStarts[std::clamp(origin_, 0, 3)];
  const float sweep = fillAmount_ * 360;
  const float direction = clockwise_ ? -1.0f : 1.0f;
  // The pie in the unit square: the middle, the edge where it starts, the corners it passes in
  // order, and the edge where it ends. Star-shaped about the middle, so a fan from there fills it.
  struct Corner {
    float along;
    Vector2 at;
  } corners[4];
  int count = 0;
  for (float angle : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Degrees travelled from the start in the fill direction. From the bottom, clockwise at 0.25,
    // the sweep is 90: the corner at 225 lies 45 along and is passed, the one at 135 lies 135
    // along and is not.
    const float along = Wrap((angle - start) * direction);
    if (along > 0 && along < sweep) corners[count++] = {along, SquareEdge(angle)};
  }
  for (int i = 1; i < count; ++i)  // at most four: insertion
    for (int j = i; j > 0 && corners[j].along < corners[j - 1].along; --j)
      std::swap(corners[j], corners[j - 1]);
  // Middle, start, up to four corners and the end make seven.
  MeshVertex points[7];
  int n = 0;
  auto add = [&](Vector2 share) {
    points[n++] = {
        {r.x + share.x * r.width, r.y + share.y * r.height}, color_, Uv(share.x, share.y)};
  };
  add({0.5f, 0.5f});
  add(SquareEdge(start));
  for (int i = 0; i < count; ++i) add(corners[i].at);
  add(SquareEdge(start + direction * sweep));
  mesh.AddFan(points, n);
}

}  // namespace engine::ui
