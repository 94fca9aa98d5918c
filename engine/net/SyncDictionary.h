#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"
#include "engine/net/SyncCollection.h"

namespace engine::net {

// A dictionary the server owns and observers (or only the owner) receive, declared as a member
// of a NetworkBehaviour:
//   SyncDictionary<ItemIdentifier, int32_t> Cooldowns{this};
// Ordered by key (std::map), so iteration is the same on every peer whatever the order of the
// changes. Keys need < and a Serializer; values a Serializer and a default value.
template <typename K, typename V>
class SyncDictionary final : public SyncCollection {
 public:
  using Operation = SyncOperation;
  using const_iterator = typename std::map<K, V>::const_iterator;

  // Raised on clients after each change is applied: Add (a new key), Set (a key's value
  // replaced, with the old one), Remove (with the value it had) and Clear (key and values
  // default). The whole content (at spawn) arrives as a Clear, when there was content before,
  // then an Add per entry in key order.
  std::function<void(Operation, const K& key, const V& oldValue, const V& newValue)> onChange;

  explicit SyncDictionary(NetworkBehaviour* owner) : SyncCollection(owner) {}
  SyncDictionary(const SyncDictionary&) = delete;
  SyncDictionary& operator=(const SyncDictionary&) = delete;

  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  bool Contains(const K& key) const { return values_.contains(key); }
  // The key's value, or null.
  const V* TryGet(const K& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  const_iterator begin() const { return values_.begin(); }
  const_iterator end() const { return values_.end(); }
  const std::map<K, V>& values() const { return values_; }

  // Server side (or before spawn); false on a client, and from Add for a key already there.
  bool Add(const K& key, V value) {
    if (!BeginChange("SyncDictionary::Add") || values_.contains(key)) return false;
    values_.emplace(key, value);
    Record(Operation::Add, key, std::move(value));
    return true;
  }
  // Adds the key or replaces its value; the value it already holds sends nothing.
  bool Set(const K& key, V value) {
    if (!BeginChange("SyncDictionary::Set")) return false;
    auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(key, value);
      Record(Operation::Add, key, std::move(value));
      return true;
    }
    if constexpr (std::equality_comparable<V>) {
      if (it->second == value) return true;
    }
    it->second = value;
    Record(Operation::Set, key, std::move(value));
    return true;
  }
  // False when the key is not there.
  bool Remove(const K& key) {
    if (!BeginChange("SyncDictionary::Remove") || values_.erase(key) == 0) return false;
    Record(Operation::Remove, key, V{});
    return true;
  }
  bool Clear() {
    if (!BeginChange("SyncDictionary::Clear")) return false;
    if (values_.empty()) return true;
    values_.clear();
    Record(Operation::Clear, K{}, V{});
    return true;
  }

  void WriteFull(NetworkWriter& writer) const override {
    WriteFullHeader(writer);
    writer.WriteVarUInt(values_.size());
    for (const auto& [key, value] : values_) {
      Serializer<K>::Write(writer, key);
      Serializer<V>::Write(writer, value);
    }
  }

  void ReadFull(NetworkReader& reader) override {
    ReadFullHeader(reader);
    const std::size_t count = ReadCount(reader);
    std::map<K, V> received;
    for (std::size_t i = 0; i < count; ++i) {
      K key = Serializer<K>::Read(reader);
      V value = Serializer<V>::Read(reader);
      if (!received.emplace(std::move(key), std::move(value)).second)
        throw ReadError("dictionary content repeats a key");
    }
    const bool hadContent = !values_.empty();
    values_ = std::move(received);
    if (!onChange) return;
    if (hadContent) onChange(Operation::Clear, K{}, V{}, V{});
    for (const auto& [key, value] : values_) onChange(Operation::Add, key, V{}, value);
  }

  void WriteDelta(NetworkWriter& writer) const override {
    WriteDeltaHeader(writer, changes_.size());
    for (const Change& change : changes_) {
      WriteOperation(writer, change.operation);
      if (change.operation == Operation::Clear) continue;
      Serializer<K>::Write(writer, change.key);
      if (change.operation != Operation::Remove) Serializer<V>::Write(writer, change.value);
    }
  }

  void ReadDelta(NetworkReader& reader) override {
    const std::size_t count = ReadDeltaHeader(reader);
    for (std::size_t i = 0; i < count; ++i) {
      const Operation operation = ReadOperation(reader);
      K key{};
      V value{};
      switch (operation) {
        case Operation::Add:
        case Operation::Set:
          key = Serializer<K>::Read(reader);
          value = Serializer<V>::Read(reader);
          break;
        case Operation::Remove:
          key = Serializer<K>::Read(reader);
          break;
        case Operation::Clear:
          break;
        default:
          throw ReadError("a dictionary has no operations by index");
      }
      if (NextIsNew()) Apply(operation, std::move(key), std::move(value));
    }
  }

  void ClearChanges() override { changes_.clear(); }

 private:
  struct Change {
    Operation operation;
    K key;
    V value;
  };

  void Record(Operation operation, K key, V value) {
    changes_.push_back(Change{operation, std::move(key), std::move(value)});
    Recorded();
  }

  void Apply(Operation operation, K key, V value) {
    V old{};
    switch (operation) {
      case Operation::Add:
        if (!values_.emplace(key, value).second) throw ReadError("dictionary adds a key it has");
        break;
      case Operation::Set: {
        auto it = values_.find(key);
        if (it == values_.end()) throw ReadError("dictionary sets a key it does not have");
        old = std::exchange(it->second, value);
        break;
      }
      case Operation::Remove: {
        auto it = values_.find(key);
        if (it == values_.end()) throw ReadError("dictionary removes a key it does not have");
        old = std::move(it->second);
        values_.erase(it);
        break;
      }
      default:
        values_.clear();
        break;
    }
    if (onChange) onChange(operation, key, old, value);
  }

  std::map<K, V> values_;
  std::vector<Change> changes_;
};

}  // namespace engine::net
