#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      transform_(*this),
      alive_(std::make_shared<bool>(true)) {}

GameObject::~GameObject() { *alive_ = false; }

void GameObject::SetLayer(int layer) {
  const int checked = layer < 0 || layer > 31 ? 0 : layer;
  if (checked == layer_) return;
  layer_ = checked;
  transform_.Notify();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroying_) return;
  activeSelf_ = active;
  Engine::Scope scope(engine_);
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool active = parentActive && activeSelf_ && !destroying_;
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // By index: Awake and OnEnable may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroying_) continue;
    if (active) {
      if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
      }
      if (c.enabled_ && activeInHierarchy_ && !c.destroying_) EnableComponent(c);
    } else {
      DisableComponent(c);
      // Like the platform: deactivating an object ends its routines, not its delayed calls.
      engine_.routines().StopAll(&c);
    }
  }
  const auto children = children_;
  for (GameObject* child : children) child->RefreshActive(activeInHierarchy_);
}

void GameObject::EnableComponent(Component& c) {
  if (c.live_) return;
  c.live_ = true;
  engine_.Register(c);
  c.OnEnable();
}

void GameObject::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  engine_.Unregister(c);
  c.OnDisable();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("Cannot parent '{}' under its own child '{}'", name_, parent->name_);
      return;
    }
  }
  const Vector3 worldPosition = transform_.position();
  const float worldRotation = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vector3{1, 1, 1};
    auto ratio = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({ratio(worldScale.x, parentScale.x),
                              ratio(worldScale.y, parentScale.y),
                              ratio(worldScale.z, parentScale.z)});
  }
  transform_.Touch();
  Engine::Scope scope(engine_);
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_)
    if (child->name_ == name && !child->destroying_) return child;
  return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_ && !destroying_) {
    Engine::Scope scope(engine_);
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && activeInHierarchy_ && !c.destroying_) EnableComponent(c);
  }
  return c;
}

void GameObject::BroadcastMessage(std::string_view name) {
  if (!activeInHierarchy_ || destroying_) return;
  for (size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->destroying_) components_[i]->OnMessage(name);
  const auto children = children_;
  for (GameObject* child : children) child->BroadcastMessage(name);
}

// Its routines and delayed calls end with it; OnDestroy only for a component that woke.
void GameObject::EndComponent(Component& c) {
  c.destroying_ = true;
  engine_.routines().StopAll(&c);
  engine_.routines().CancelInvokes(&c);
  if (c.awoken_) c.OnDestroy();
}

void GameObject::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;  // already while OnDisable runs
  DisableComponent(c);
  EndComponent(c);
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::MarkDestroying() {
  destroying_ = true;
  for (GameObject* child : children_) child->MarkDestroying();
}

void GameObject::TearDown() {
  for (auto& c : components_) DisableComponent(*c);
  const auto children = children_;
  for (GameObject* child : children) child->TearDown();
  for (size_t i = 0; i < components_.size(); ++i) EndComponent(*components_[i]);
  activeInHierarchy_ = false;
  *alive_ = false;
  for (auto& c : components_) *c->alive_ = false;
}

}  // namespace engine
