/*
 * Composes positions, rotations and scales through the parent chain, with nothing cached: world
 * reads walk up to the root each time. World setters convert into the parent's space and go
 * through the local setters, which all end in Touch, so the version and the watcher follow each
 * change down the subtree.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vector3 Rotate(Vector3 v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * math::kDeg2Rad;
  // Counterclockwise about z for positive degrees: (1, 0) turned by 90 gives (0, 1), and z passes
  // through.
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector3 Scale(Vector3 v, Vector3 s) { return {v.x * s.x, v.y * s.y, v.z * s.z}; }

}  // namespace

void Transform::Notify() {
  if (TransformWatcher* watcher = watcher_) {
    // Cleared before the call, so that a watcher which sets itself again from inside the callback
    // stays set.
    watcher_ = nullptr;
    watcher->TransformChanged(gameObject_);
  }
}

void Transform::Touch() {
  ++version_;
  Notify();
  // World values of the children depend on this transform, so they count as changed too, at every
  // depth.
  for (auto* child : gameObject_.children()) child->transform().Touch();
}

void Transform::SetLocalPosition(Vector3 position) {
  localPosition_ = position;
  Touch();
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}

void Transform::SetLocalScale(Vector3 scale) {
  localScale_ = scale;
  Touch();
}

Transform* Transform::parent() const {
  GameObject* p = gameObject_.parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move. With scale 2, rotation 90 and position (10, 0), the point (1,
  // 0) becomes (2, 0), (0, 2) and finally (10, 2).
  Vector3 world = localPosition_ + Rotate(Scale(local, localScale_), localRotation_);
  const Transform* p = parent();
  return p ? p->TransformPoint(world) : world;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* p = parent();
  // Undoes TransformPoint in reverse, so the outermost parent is undone first.
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vector3 v = Rotate(inParent - localPosition_, -localRotation_);
  // A zero scale flattens its axis and cannot be undone; that coordinate becomes 0 instead of
  // infinity or NaN.
  auto safeDiv = [](float a, float b) { return b == 0 ? 0 : a / b; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  // The local position is already in the parent's space, so this transform's own rotation and
  // scale play no part.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

float Transform::rotation() const {
  const Transform* p = parent();
  // A plain sum, not wrapped: 270 under a parent at 180 reads 450.
  return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
  const Transform* p = parent();
  SetLocalRotation(p ? degrees - p->rotation() : degrees);
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  gameObject_.SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject_.children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = gameObject_.children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[index]->transform();
}

// Goes one level down per path part and gives null at the first missing name. An empty path
// returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    GameObject* child = at->gameObject_.FindChild(part);
    if (!child) return nullptr;
    at = &child->transform();
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at);
}

}  // namespace engine
