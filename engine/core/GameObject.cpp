/*
 * Keeps a scene object's place in the hierarchy and drives its components through waking,
 * enabling, disabling and ending. SetActive and SetParent both lead to RefreshActive, which works
 * out the effective active state and carries a change down the subtree. Components are switched on
 * and off through EnableComponent and DisableComponent, so live_ and the engine's registration
 * change together. Callbacks may re-enter this code, so flags are set before the calls and tested
 * again after them. For teardown, MarkDestroying has to cover the subtree before TearDown runs its
 * callbacks.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/CallbackGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {

// Children taken before callbacks run: a callback may destroy one of them at once.
std::vector<std::pair<GameObject*, std::shared_ptr<const bool>>> Snapshot(
    const std::vector<GameObject*>& children) {
  std::vector<std::pair<GameObject*, std::shared_ptr<const bool>>> taken;
  // Each pointer travels with its child's shared alive flag, which outlives the child, so a caller
  // can test the flag before touching the pointer.
  taken.reserve(children.size());
  for (GameObject* child : children)
    if (child) taken.emplace_back(child, child->AliveToken());
  return taken;
}

}  // namespace

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine),
      name_(std::move(name)),
      transform_(*this),
      alive_(std::make_shared<bool>(true)) {}

GameObject::~GameObject() { *alive_ = false; }

const std::vector<GameObject*>& GameObject::children() const {
  // Callers never meet a null slot on return, but the reference is to the live list: attaching or
  // detaching a child while walking it changes it underfoot.
  CloseChildGaps();
  return children_;
}

void GameObject::AttachChild(GameObject& child) {
  child.siblingIndex_ = children_.size();
  children_.push_back(&child);
}

void GameObject::DetachChild(GameObject& child) {
  // The slot must really hold this child, or another sibling's entry would be cleared.
  if (child.siblingIndex_ >= children_.size() || children_[child.siblingIndex_] != &child) return;
  children_[child.siblingIndex_] = nullptr;
  // Later siblings keep their indices for now: [A, B, C] without B is [A, null, C]. With 100 slots
  // the sweep comes at the 64th gap, with 1000 at the 500th.
  ++childGaps_;
  // Closed here once the gaps are many (amortised constant per child), or when next asked for.
  if (childGaps_ >= 64 && childGaps_ * 2 >= children_.size()) CloseChildGaps();
}

void GameObject::CloseChildGaps() const {
  if (childGaps_ == 0) return;
  size_t out = 0;
  // Compacts in place, keeping the order; the write position never passes the read position. [A,
  // null, C] becomes [A, C], and C's index drops from 2 to 1.
  for (GameObject* child : children_) {
    if (!child) continue;
    child->siblingIndex_ = out;
    children_[out++] = child;
  }
  children_.resize(out);
  childGaps_ = 0;
}

void GameObject::SetLayer(int layer) {
  // Layers run from 0 to 31; anything else, such as -1 or 32, falls back to 0.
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
  // The walk ends where the effective state stays the same: a child switched off itself stays off
  // when its parent comes on, and nothing below it is visited.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  // By index: Awake and OnEnable may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroying_) continue;
    if (active) {
      if (!c.awoken_) {
        // Set before the call, so that a nested activation from inside Awake cannot wake the
        // component twice.
        c.awoken_ = true;
        GuardCallback(c, "Awake", [&] { c.Awake(); });
      }
      // Awake may have disabled the component, deactivated the object or destroyed either, so all
      // three are checked again.
      if (c.enabled_ && activeInHierarchy_ && !c.destroying_) EnableComponent(c);
    } else {
      DisableComponent(c);
      // Like the platform: deactivating an object ends its routines, not its delayed calls.
      engine_.routines().StopAll(&c);
    }
  }
  // Passes the current flag rather than the local one, since a callback may have flipped it;
  // children that died or moved to another parent meanwhile are skipped.
  for (auto& [child, alive] : Snapshot(children_))
    if (*alive && child->parent_ == this) child->RefreshActive(activeInHierarchy_);
}

void GameObject::EnableComponent(Component& c) {
  if (c.live_) return;
  // Marked live before OnEnable, so a callback that disables the component again finds it live and
  // gets the matching OnDisable.
  c.live_ = true;
  engine_.Register(c);
  GuardCallback(c, "OnEnable", [&] { c.OnEnable(); });
}

void GameObject::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  engine_.Unregister(c);
  GuardCallback(c, "OnDisable", [&] { c.OnDisable(); });
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (destroying_ || (parent && parent->destroying_)) {
    Log::Error("Cannot move '{}' in the hierarchy: it or its new parent is being destroyed", name_);
    return;
  }
  // Climbs from the new parent to the root; meeting this object on the way, or at once, would
  // close a loop.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("Cannot parent '{}' under its own child '{}'", name_, parent->name_);
      return;
    }
  }
  // Read before the links change, because the world values depend on the old parent.
  const Vector3 worldPosition = transform_.position();
  const float worldRotation = transform_.rotation();
  const Vector3 worldScale = transform_.lossyScale();
  GameObject* oldParent = parent_;
  if (parent_) parent_->DetachChild(*this);
  parent_ = parent;
  if (parent_) parent_->AttachChild(*this);
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vector3{1, 1, 1};
    // World scale 2 under a parent scaled 4 gives local 0.5; a parent axis of 0 keeps the world
    // value instead of dividing by zero.
    auto ratio = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.SetLocalScale({ratio(worldScale.x, parentScale.x),
                              ratio(worldScale.y, parentScale.y),
                              ratio(worldScale.z, parentScale.z)});
  }
  transform_.Touch();
  Engine::Scope scope(engine_);
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  // Told only after links and active state are settled: old parent, new parent, then this object.
  if (oldParent) oldParent->NotifyChildrenChanged();
  if (parent_) parent_->NotifyChildrenChanged();
  NotifyParentChanged();
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  parent_->CloseChildGaps();
  return static_cast<int>(siblingIndex_);
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_ || destroying_) return;
  // Gaps must be closed first: the clamp counts real siblings, and the renumbering below
  // dereferences each slot it visits.
  parent_->CloseChildGaps();
  auto& siblings = parent_->children_;
  const int last = static_cast<int>(siblings.size()) - 1;
  const int to = std::clamp(index, 0, last);
  const int from = static_cast<int>(siblingIndex_);
  if (to == from) return;
  // In [A, B, C, D], moving A to 2 gives [B, C, A, D], and moving D to 1 gives [A, D, B, C]. Only
  // slots between the two positions shift, so only those are renumbered.
  if (to > from)
    std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
  else
    std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
  for (int i = std::min(from, to); i <= std::max(from, to); ++i) siblings[i]->siblingIndex_ = i;
  Engine::Scope scope(engine_);
  parent_->NotifyChildrenChanged();
}

void GameObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children().size()) - 1);
}

void GameObject::NotifyParentChanged() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.destroying_ && c.awoken_)
      GuardCallback(c, "OnTransformParentChanged", [&] { c.OnTransformParentChanged(); });
  }
}

void GameObject::NotifyChildrenChanged() {
  if (destroying_) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.destroying_ && c.awoken_)
      GuardCallback(c, "OnTransformChildrenChanged", [&] { c.OnTransformChildrenChanged(); });
  }
}

GameObject* GameObject::FindChild(std::string_view name) const {
  // Reads the raw list, hence the null check; among equal names the first sibling wins, active or
  // not.
  for (GameObject* child : children_)
    if (child && child->name_ == name && !child->destroying_) return child;
  return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  components_.push_back(std::move(component));
  // A remembered answer of "none" for this type would otherwise hide the new component.
  ForgetLookups();
  engine_.Index(c);
  if (destroying_) {
    // Kept so that the caller's reference holds, but it never wakes and goes with the object.
    Log::Error("{} added to '{}' while it is being destroyed: it never wakes", TypeName(c),
               ObjectPath(*this));
    return c;
  }
  // On an inactive object the component stays asleep until RefreshActive first activates it.
  if (activeInHierarchy_) {
    Engine::Scope scope(engine_);
    c.awoken_ = true;
    GuardCallback(c, "Awake", [&] { c.Awake(); });
    if (c.enabled_ && activeInHierarchy_ && !c.destroying_) EnableComponent(c);
  }
  return c;
}

void GameObject::BroadcastMessage(std::string_view name) {
  if (!activeInHierarchy_ || destroying_) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    // Disabled components get the message too; inactive children drop out at their own first
    // check.
    if (!c.destroying_) GuardCallback(c, "OnMessage", [&] { c.OnMessage(name); });
  }
  for (auto& [child, alive] : Snapshot(children_))
    if (*alive) child->BroadcastMessage(name);
}

// Its routines and delayed calls end with it; OnDestroy only for a component that woke.
void GameObject::EndComponent(Component& c) {
  // Needs its own flag, because DestroyComponentNow has already set destroying_ by the time it
  // calls here.
  if (c.ended_) return;
  c.ended_ = true;
  c.destroying_ = true;
  ForgetLookups();
  engine_.routines().StopAll(&c);
  engine_.routines().CancelInvokes(&c);
  if (c.awoken_) GuardCallback(c, "OnDestroy", [&] { c.OnDestroy(); });
}

void GameObject::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;  // already while OnDisable runs
  ForgetLookups();
  DisableComponent(c);
  EndComponent(c);
  // Searched for only now, since the callbacks above may have changed the list.
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
  if (it == components_.end()) return;
  // Held locally so that the component is freed on return, after the list and the engine's index
  // have let go of it.
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  ForgetLookups();
  engine_.Unindex(*owned);
}

void GameObject::MarkDestroying() {
  destroying_ = true;
  for (GameObject* child : children_)
    if (child) child->MarkDestroying();
}

bool GameObject::Busy() const {
  if (callDepth_ > 0 || tearingDown_) return true;
  for (const GameObject* child : children_)
    if (child && child->Busy()) return true;
  return false;
}

void GameObject::TearDown() {
  // A callback below may lead back here; the second entry does nothing.
  if (tearingDown_) return;
  tearingDown_ = true;
  // Marked destroying beforehand, the children stay put: nothing may reparent them now.
  const std::vector<GameObject*> below = children();
  for (GameObject* child : below) child->TearDown();
  // By index: an OnDisable or OnDestroy may add a component (which never wakes).
  for (size_t i = 0; i < components_.size(); ++i) DisableComponent(*components_[i]);
  // A separate pass, so every component has had its OnDisable before the first OnDestroy runs.
  for (size_t i = 0; i < components_.size(); ++i) EndComponent(*components_[i]);
  activeInHierarchy_ = false;
  *alive_ = false;
  // Cleared after the callbacks, which still see live tokens. Nothing is freed here: the
  // components stay in the list.
  for (auto& c : components_) *c->alive_ = false;
  tearingDown_ = false;
}

}  // namespace engine
