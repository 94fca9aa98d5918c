#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net/PointerIndex.h"

namespace engine::net {

class NetworkConnection;

// The connections that see an object. State goes to all of them every sync, so they sit in one
// dense list to walk. A crowd's worth of them also get an index, so that showing and hiding stay
// cheap however many there are; a few are found faster by scanning. The order is not kept.
class ObserverSet {
 public:
  using const_iterator = std::vector<NetworkConnection*>::const_iterator;

  // False when it was there already.
  bool insert(NetworkConnection* connection) {
    if (contains(connection)) return false;
    list_.push_back(connection);
    if (indexed_) {
      index_.Insert(connection, static_cast<uint32_t>(list_.size() - 1));
    } else if (list_.size() > kScanned) {
      for (std::size_t i = 0; i < list_.size(); ++i)
        index_.Insert(list_[i], static_cast<uint32_t>(i));
      indexed_ = true;
    }
    return true;
  }
  // How many were removed: 0 or 1.
  std::size_t erase(NetworkConnection* connection) {
    std::size_t at;
    if (indexed_) {
      uint32_t found;
      if (!index_.Erase(connection, found)) return 0;
      at = found;
    } else {
      auto found = std::find(list_.begin(), list_.end(), connection);
      if (found == list_.end()) return 0;
      at = static_cast<std::size_t>(found - list_.begin());
    }
    if (at + 1 != list_.size()) {
      list_[at] = list_.back();
      if (indexed_) index_.Set(list_[at], static_cast<uint32_t>(at));
    }
    list_.pop_back();
    if (indexed_ && list_.size() <= kScanned / 2) {
      index_.Clear();
      indexed_ = false;
    }
    return 1;
  }
  bool contains(NetworkConnection* connection) const {
    if (indexed_) return index_.Contains(connection);
    return std::find(list_.begin(), list_.end(), connection) != list_.end();
  }
  void clear() {
    list_.clear();
    index_.Clear();
    indexed_ = false;
  }
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  static constexpr std::size_t kScanned = 64;

  std::vector<NetworkConnection*> list_;
  PointerIndex<NetworkConnection> index_;  // only while indexed_
  bool indexed_ = false;
};

}  // namespace engine::net
