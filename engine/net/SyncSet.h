#pragma once
#include <cstddef>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "engine/net/ReadError.h"
#include "engine/net/Serializer.h"
#include "engine/net/SyncCollection.h"

namespace engine::net {

// A set the server owns and observers (or only the owner) receive, declared as a member of a
// NetworkBehaviour:
//   SyncSet<PlayerIdentifier> Friends{this};
// Ordered by value (std::set). Elements need <, a Serializer and a default value.
template <typename T>
class SyncSet final : public SyncCollection {
 public:
  using Operation = SyncOperation;
  using const_iterator = typename std::set<T>::const_iterator;

  // Raised on clients after each change is applied: Add and Remove with the element, Clear with
  // a default one. The whole content (at spawn) arrives as a Clear, when there was content
  // before, then an Add per element.
  std::function<void(Operation, const T& value)> onChange;

  explicit SyncSet(NetworkBehaviour* owner) : SyncCollection(owner) {}
  SyncSet(const SyncSet&) = delete;
  SyncSet& operator=(const SyncSet&) = delete;

  std::size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  bool Contains(const T& value) const { return values_.contains(value); }
  const_iterator begin() const { return values_.begin(); }
  const_iterator end() const { return values_.end(); }
  const std::set<T>& values() const { return values_; }

  // Server side (or before spawn); false on a client, or when nothing changes.
  bool Add(const T& value) {
    if (!BeginChange("SyncSet::Add") || !values_.insert(value).second) return false;
    Record(Operation::Add, value);
    return true;
  }
  bool Remove(const T& value) {
    if (!BeginChange("SyncSet::Remove") || values_.erase(value) == 0) return false;
    Record(Operation::Remove, value);
    return true;
  }
  bool Clear() {
    if (!BeginChange("SyncSet::Clear")) return false;
    if (values_.empty()) return true;
    values_.clear();
    Record(Operation::Clear, T{});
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
    std::set<T> received;
    for (std::size_t i = 0; i < count; ++i)
      if (!received.insert(Serializer<T>::Read(reader)).second)
        throw ReadError("set content repeats an element");
    const bool hadContent = !values_.empty();
    values_ = std::move(received);
    if (!onChange) return;
    if (hadContent) onChange(Operation::Clear, T{});
    for (const T& value : values_) onChange(Operation::Add, value);
  }

  void WriteDelta(NetworkWriter& writer) const override {
    WriteDeltaHeader(writer, changes_.size());
    for (const Change& change : changes_) {
      WriteOperation(writer, change.operation);
      if (change.operation != Operation::Clear) Serializer<T>::Write(writer, change.value);
    }
  }

  void ReadDelta(NetworkReader& reader) override {
    const std::size_t count = ReadDeltaHeader(reader);
    for (std::size_t i = 0; i < count; ++i) {
      const Operation operation = ReadOperation(reader);
      T value{};
      if (operation == Operation::Add || operation == Operation::Remove)
        value = Serializer<T>::Read(reader);
      else if (operation != Operation::Clear)
        throw ReadError("a set has no operations by index");
      if (NextIsNew()) Apply(operation, std::move(value));
    }
  }

  void ClearChanges() override { changes_.clear(); }

 private:
  struct Change {
    Operation operation;
    T value;
  };

  void Record(Operation operation, T value) {
    changes_.push_back(Change{operation, std::move(value)});
    Recorded();
  }

  void Apply(Operation operation, T value) {
    if (operation == Operation::Add) {
      if (!values_.insert(value).second) throw ReadError("set adds an element it has");
    } else if (operation == Operation::Remove) {
      if (values_.erase(value) == 0) throw ReadError("set removes an element it does not have");
    } else {
      values_.clear();
    }
    if (onChange) onChange(operation, value);
  }

  std::set<T> values_;
  std::vector<Change> changes_;
};

}  // namespace engine::net
