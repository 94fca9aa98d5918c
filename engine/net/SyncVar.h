#pragma once
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/Serializer.h"

namespace engine::net {

// A field the server owns and every observer (or only the owner) receives. Declared as a member
// of a NetworkBehaviour, it takes the next change bit in declaration order. An optional hook
// `On...(old, new)` runs on clients when a received value differs from the one they had.
template <typename T>
class SyncVar final : public SyncVarBase {
 public:
  explicit SyncVar(NetworkBehaviour* owner, T initial = T{})
      : SyncVarBase(owner), value_(std::move(initial)) {}

  template <typename Owner, typename A, typename B>
  SyncVar(Owner* owner, void (Owner::*hook)(A, B)) : SyncVar(owner, T{}, hook) {}

  template <typename Owner, typename A, typename B>
  SyncVar(Owner* owner, T initial, void (Owner::*hook)(A, B))
      : SyncVarBase(owner), value_(std::move(initial)) {
    hook_ = [owner, hook](const T& oldValue, const T& newValue) {
      (owner->*hook)(oldValue, newValue);
    };
  }

  SyncVar(const SyncVar&) = delete;

  const T& Value() const { return value_; }
  operator const T&() const { return value_; }  // NOLINT: reads like the field it stands for
  const T* operator->() const { return &value_; }

  SyncVar& operator=(const T& value) {
    Set(value);
    return *this;
  }
  // Changes the value; on the server a change marks the field for the next sync.
  void Set(const T& value) {
    if (value_ == value) return;
    value_ = value;
    MarkDirty();
  }
  // Changes the value; the owner hears of it as of Set, the other observers may hear of it
  // later (NetworkBehaviour::lazyInterval): for a value that changes steadily and that the
  // others need not follow step by step, such as a countdown.
  void SetLazily(const T& value) {
    if (value_ == value) return;
    value_ = value;
    MarkDirtyLazily();
  }

  void Write(NetworkWriter& writer) const override { Serializer<T>::Write(writer, value_); }
  void Read(NetworkReader& reader) override {
    T received = Serializer<T>::Read(reader);
    if (received == value_) return;
    T old = std::exchange(value_, std::move(received));
    if (hook_) hook_(old, value_);
  }

 private:
  T value_;
  std::function<void(const T&, const T&)> hook_;
};

}  // namespace engine::net
