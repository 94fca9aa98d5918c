#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;

// An object of the scene: a name, a tag, a physics layer, an active flag, a place in the
// hierarchy, a transform and its components. Made by Engine::CreateObject, owned by the engine.
class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // The map (scene) the object was loaded from or placed in; empty for none.
  const std::string& scene() const { return scene_; }
  void SetScene(std::string scene) { scene_ = std::move(scene); }
  // The template it was built from; empty for objects made in code.
  const std::string& templateName() const { return templateName_; }
  void SetTemplateName(std::string name) { templateName_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  GameObject* FindChild(std::string_view name) const;  // direct children only
  // Place among the parent's children, which is the interface's drawing order (later on top).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Takes ownership; Awake and OnEnable run now when the object is active.
  Component& AddComponent(std::unique_ptr<Component> component);
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Remembered per type until the components change: a crowd's worth of objects ask for the
  // same few types every step, and each question would otherwise cast its way through the list.
  template <typename T>
  T* GetComponent() const {
    const void* key = &kLookupKey<T>;
    for (const Lookup& lookup : lookups_)
      if (lookup.key == key) return static_cast<T*>(lookup.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying_) {
        found = typed;
        break;
      }
    if (lookups_.size() < kMaxLookups) lookups_.push_back({key, ErasedPointer(found), false});
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    const void* key = &kAllLookupKey<T>;
    bool known = false;
    for (const Lookup& lookup : lookups_)
      if (lookup.key == key) {
        if (lookup.many) {
          known = true;  // several: they are looked for again
          break;
        }
        if (lookup.found) found.push_back(static_cast<T*>(lookup.found));
        return found;
      }
    for (auto& c : components_)
      if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroying_) found.push_back(typed);
    if (!known && lookups_.size() < kMaxLookups)
      lookups_.push_back({key, found.empty() ? nullptr : ErasedPointer(found.front()),
                          found.size() > 1});
    return found;
  }
  // This object first, then its children depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Calls OnMessage(name) on the components of this object and its active children.
  void BroadcastMessage(std::string_view name);

  std::shared_ptr<const bool> AliveToken() const { return alive_; }
  bool IsBeingDestroyed() const { return destroying_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  friend bool RunCallback(Component&, const char*, void (*)(void*), void*);
  friend bool RunFrameCallback(Component&, const char*, void (*)(void*), void*);

  void RefreshActive(bool parentActive);
  // A child leaves a gap that is closed later, so that ending many siblings stays linear.
  void AttachChild(GameObject& child);
  void DetachChild(GameObject& child);
  void CloseChildGaps() const;
  void NotifyParentChanged();
  void NotifyChildrenChanged();
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyComponentNow(Component& c);
  void EndComponent(Component& c);
  void MarkDestroying();
  // OnDisable and OnDestroy of this object and its children, children first: each child's whole
  // subtree ends before its parent's components get their OnDisable, then their OnDestroy.
  void TearDown();
  // A callback of this object or of one below it is running, or one of them is being torn down:
  // freeing it now would pull it from under that code.
  bool Busy() const;

  // One address per type asked for, one for the first of it and one for all of it; the entries
  // hold the answer, none included (for all: the only one, or that there are several).
  template <typename T>
  static constexpr char kLookupKey = 0;
  template <typename T>
  static constexpr char kAllLookupKey = 0;
  struct Lookup {
    const void* key;
    void* found;
    bool many;
  };
  template <typename T>
  static void* ErasedPointer(T* typed) {
    return const_cast<void*>(static_cast<const void*>(typed));
  }
  static constexpr size_t kMaxLookups = 48;
  void ForgetLookups() { lookups_.clear(); }

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::string scene_;
  std::string templateName_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool tearingDown_ = false;
  int callDepth_ = 0;  // callbacks of its components running now
  GameObject* parent_ = nullptr;
  mutable std::vector<GameObject*> children_;  // null where a child left, until closed
  mutable size_t childGaps_ = 0;
  size_t siblingIndex_ = 0;  // slot in the parent's children_
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;  // emptied whenever components_ or their ends change
  Transform transform_;
  std::shared_ptr<bool> alive_;
  size_t index_ = 0;  // slot in the engine's object list
};

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* found = GetComponent<T>()) return found;
  for (auto* child : children())
    if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (auto* c : GetComponents<T>()) found.push_back(c);
  for (auto* child : children())
    for (auto* c : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(c);
  return found;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* found = o->GetComponent<T>()) return found;
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

inline Transform& Component::transform() const { return gameObject_->transform(); }

inline Engine& Component::engine() const { return gameObject_->engine(); }

}  // namespace engine
