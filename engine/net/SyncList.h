#pragma once
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"
#include "engine/net/SyncCollection.h"

namespace engine::net {

// A list the server owns and observers (or only the owner) receive, declared as a member of a
// NetworkBehaviour:
//   SyncList<PlayerInventoryItem> Inventory{this};
// The server changes it through Add, Insert, Set, RemoveAt, Remove and Clear; each change is sent
// as an operation and replayed on clients in order. Reading works on both sides. Elements need a
// Serializer<T> and a default value; Remove, IndexOf and Contains need ==.
template <typename T>
class SyncList final : public SyncCollection {
 public:
  using Operation = SyncOperation;
  using const_iterator = typename std::vector<T>::const_iterator;

  // Raised on clients after each change is applied: Add, Insert and Set give the index written,
  // RemoveAt the index removed with its old value, Clear index 0. The whole content (at spawn)
  // arrives as a Clear, when there was content before, then an Add per element, so a UI that
  // follows the operations builds itself from the same callback.
  std::function<void(Operation, std::size_t index, const T& oldValue, const T& newValue)> onChange;

  explicit SyncList(NetworkBehaviour* owner) : SyncCollection(owner) {}
  SyncList(const SyncList&) = delete;
  SyncList& operator=(const SyncList&) = delete;

  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  // Unchecked, like a vector's; TryGet for an index that may be out of range.
  const T& operator[](std::size_t index) const { return values_[index]; }
  const T* TryGet(std::size_t index) const {
    return index < values_.size() ? &values_[index] : nullptr;
  }
  const_iterator begin() const { return values_.begin(); }
  const_iterator end() const { return values_.end(); }
  const std::vector<T>& values() const { return values_; }

  std::optional<std::size_t> IndexOf(const T& value) const {
    auto it = std::find(values_.begin(), values_.end(), value);
    if (it == values_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - values_.begin());
  }
  bool Contains(const T& value) const { return IndexOf(value).has_value(); }
  // The first element the predicate accepts, or null.
  template <typename Predicate>
  const T* Find(Predicate&& predicate) const {
    auto it = std::find_if(values_.begin(), values_.end(), std::forward<Predicate>(predicate));
    return it == values_.end() ? nullptr : &*it;
  }

  // Server side (or before spawn). False when refused: on a client, or an index out of range.
  bool Add(T value) {
    if (!BeginChange("SyncList::Add")) return false;
    values_.push_back(value);
    Record(Operation::Add, values_.size() - 1, std::move(value));
    return true;
  }
  bool Insert(std::size_t index, T value) {
    if (!BeginChange("SyncList::Insert") || index > values_.size()) return false;
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), value);
    Record(Operation::Insert, index, std::move(value));
    return true;
  }
  // The write form of list[index] = value. Writing the value it holds sends nothing.
  bool Set(std::size_t index, T value) {
    if (!BeginChange("SyncList::Set") || index >= values_.size()) return false;
    if constexpr (std::equality_comparable<T>) {
      if (values_[index] == value) return true;
    }
    values_[index] = value;
    Record(Operation::Set, index, std::move(value));
    return true;
  }
  bool RemoveAt(std::size_t index) {
    if (!BeginChange("SyncList::RemoveAt") || index >= values_.size()) return false;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
    Record(Operation::RemoveAt, index, T{});
    return true;
  }
  // Removes the first element equal to the value; false when there is none.
  bool Remove(const T& value) {
    auto index = IndexOf(value);
    return index && RemoveAt(*index);
  }
  bool Clear() {
    if (!BeginChange("SyncList::Clear")) return false;
    if (values_.empty()) return true;
    values_.clear();
    Record(Operation::Clear, 0, T{});
    return true;
  }

  void WriteFull(NetworkWriter& writer) const override {
    WriteFullHeader(writer);
    writer.WriteVarUInt(values_.size());
    for (const T& value : values_) Serializer<T>::Write(writer, value);
  }

  void ReadFull(NetworkReader& reader) override {
    ReadFullHeader(reader);
    const std::size_t count = ReadCount(reader);
    std::vector<T> received;
    received.reserve(count);
    for (std::size_t i = 0; i < count; ++i) received.push_back(Serializer<T>::Read(reader));
    const bool hadContent = !values_.empty();
    values_ = std::move(received);
    if (!onChange) return;
    if (hadContent) onChange(Operation::Clear, 0, T{}, T{});
    for (std::size_t i = 0; i < values_.size(); ++i) onChange(Operation::Add, i, T{}, values_[i]);
  }

  void WriteDelta(NetworkWriter& writer) const override {
    WriteDeltaHeader(writer, changes_.size());
    for (const Change& change : changes_) {
      WriteOperation(writer, change.operation);
      switch (change.operation) {
        case Operation::Add:
          Serializer<T>::Write(writer, change.value);
          break;
        case Operation::Insert:
        case Operation::Set:
          writer.WriteVarUInt(change.index);
          Serializer<T>::Write(writer, change.value);
          break;
        case Operation::RemoveAt:
          writer.WriteVarUInt(change.index);
          break;
        default:
          break;
      }
    }
  }

  void ReadDelta(NetworkReader& reader) override {
    const std::size_t count = ReadDeltaHeader(reader);
    for (std::size_t i = 0; i < count; ++i) {
      const Operation operation = ReadOperation(reader);
      uint64_t index = 0;
      T value{};
      switch (operation) {
        case Operation::Add:
          value = Serializer<T>::Read(reader);
          break;
        case Operation::Insert:
        case Operation::Set:
          index = reader.ReadVarUInt();
          value = Serializer<T>::Read(reader);
          break;
        case Operation::RemoveAt:
          index = reader.ReadVarUInt();
          break;
        case Operation::Clear:
          break;
        default:
          throw ReadError("a list has no operation Remove");
      }
      if (NextIsNew()) Apply(operation, index, std::move(value));
    }
  }

  void ClearChanges() override { changes_.clear(); }

 private:
  struct Change {
    Operation operation;
    std::size_t index;
    T value;
  };

  void Record(Operation operation, std::size_t index, T value) {
    changes_.push_back(Change{operation, index, std::move(value)});
    Recorded();
  }

  void Apply(Operation operation, uint64_t wireIndex, T value) {
    std::size_t index = 0;
    T old{};
    switch (operation) {
      case Operation::Add:
        index = values_.size();
        values_.push_back(value);
        break;
      case Operation::Insert:
        index = CheckIndex(wireIndex, values_.size(), true, "insert");
        values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(index), value);
        break;
      case Operation::Set:
        index = CheckIndex(wireIndex, values_.size(), false, "set");
        old = std::exchange(values_[index], value);
        break;
      case Operation::RemoveAt:
        index = CheckIndex(wireIndex, values_.size(), false, "remove");
        old = std::move(values_[index]);
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index));
        break;
      default:
        values_.clear();
        break;
    }
    if (onChange) onChange(operation, index, old, value);
  }

  std::vector<T> values_;
  std::vector<Change> changes_;
};

}  // namespace engine::net
