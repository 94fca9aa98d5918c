#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine::net {

class NetworkConnection;

// The connections that see an object. State goes to all of them every sync, so they sit in one
// dense list to walk; an index finds one for the rarer show and hide. The order is not kept.
class ObserverSet {
 public:
  using const_iterator = std::vector<NetworkConnection*>::const_iterator;

  // False when it was there already.
  bool insert(NetworkConnection* connection) {
    if (!index_.try_emplace(connection, list_.size()).second) return false;
    list_.push_back(connection);
    return true;
  }
  // How many were removed: 0 or 1.
  std::size_t erase(NetworkConnection* connection) {
    auto found = index_.find(connection);
    if (found == index_.end()) return 0;
    const std::size_t at = found->second;
    index_.erase(found);
    if (at + 1 != list_.size()) {
      list_[at] = list_.back();
      index_[list_[at]] = at;
    }
    list_.pop_back();
    return 1;
  }
  bool contains(NetworkConnection* connection) const { return index_.contains(connection); }
  void clear() {
    list_.clear();
    index_.clear();
  }
  bool empty() const { return list_.empty(); }
  std::size_t size() const { return list_.size(); }
  const_iterator begin() const { return list_.begin(); }
  const_iterator end() const { return list_.end(); }

 private:
  std::vector<NetworkConnection*> list_;
  std::unordered_map<NetworkConnection*, std::size_t> index_;
};

}  // namespace engine::net
