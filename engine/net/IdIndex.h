#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::net {

// Objects by a whole-number id (a connection's, a net id): open addressing over a power-of-two
// table kept at most half full, beside the map the server walks in order. A crowd's every
// packet and command asks for one; a node map's pointer chase was most of the question's cost.
// Values are never null.
template <typename Key, typename T>
class IdIndex {
 public:
  T* Find(Key key) const {
    if (size_ == 0) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      if (!table_[i].value) return nullptr;
      if (table_[i].key == key) return table_[i].value;
    }
  }
  // Lists the value under the key, replacing what was there; a null value erases the key.
  void Set(Key key, T* value) {
    if (!value) return Erase(key);
    if (size_ > 0)
      for (std::size_t i = Home(key); table_[i].value; i = (i + 1) & mask_)
        if (table_[i].key == key) {
          table_[i].value = value;
          return;
        }
    if ((size_ + 1) * 2 > table_.size()) Rehash(std::max<std::size_t>(16, table_.size() * 2));
    std::size_t i = Home(key);
    while (table_[i].value) i = (i + 1) & mask_;
    table_[i] = {key, value};
    ++size_;
  }
  void Erase(Key key) {
    if (size_ == 0) return;
    std::size_t i = Home(key);
    for (;; i = (i + 1) & mask_) {
      if (!table_[i].value) return;
      if (table_[i].key == key) break;
    }
    // Those after it in its run move up wherever their own place allows, so that no run breaks.
    for (std::size_t j = (i + 1) & mask_; table_[j].value; j = (j + 1) & mask_) {
      const std::size_t home = Home(table_[j].key);
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!stays) {
        table_[i] = table_[j];
        i = j;
      }
    }
    table_[i] = {};
    --size_;
  }
  void Clear() {
    table_.clear();
    size_ = 0;
    mask_ = 0;
    shift_ = 64;
  }
  std::size_t size() const { return size_; }

 private:
  struct Entry {
    Key key{};
    T* value = nullptr;
  };

  std::size_t Home(Key key) const {
    return static_cast<std::size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                    shift_);
  }
  void Rehash(std::size_t capacity) {
    std::vector<Entry> old(capacity);
    old.swap(table_);
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (const Entry& e : old) {
      if (!e.value) continue;
      std::size_t i = Home(e.key);
      while (table_[i].value) i = (i + 1) & mask_;
      table_[i] = e;
    }
  }

  std::vector<Entry> table_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
};

}  // namespace engine::net
