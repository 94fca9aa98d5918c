#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Told of the next change of a transform: its own, a parent's, or its object's layer. Told once:
// the watcher is dropped as it is told, and sets itself again when it wants the next change.
class TransformWatcher {
 public:
  virtual void TransformChanged(GameObject& object) = 0;

 protected:
  ~TransformWatcher() = default;
};

// Position, rotation (degrees about z) and scale relative to the parent; world values are
// composed through the parent chain on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : gameObject_(owner) {}

  GameObject& gameObject() const { return gameObject_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);

  Vector3 position() const;
  void SetPosition(Vector3 position);
  float rotation() const;
  void SetRotation(float degrees);
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  Transform* parent() const;
  // Keeps the world position when worldPositionStays, like the platform.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // Direct child by name, or a path "a/b/c".
  Transform* Find(std::string_view path) const;

  // Raised on every change of this transform or of a parent: physics compares it to know when
  // an object was moved by code rather than by its body.
  uint64_t version() const { return version_; }

  // One watcher at a time (the physics world), so that it visits only what moved.
  TransformWatcher* watcher() const { return watcher_; }
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

 private:
  friend class GameObject;
  void Touch();
  void Notify();

  GameObject& gameObject_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  uint64_t version_ = 0;
  TransformWatcher* watcher_ = nullptr;
};

}  // namespace engine
