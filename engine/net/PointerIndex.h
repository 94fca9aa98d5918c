#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::net {

// Where each pointer of a list sits in it: open addressing over a power-of-two table kept at most
// half full. A crowd asks such an index per command, per state sync and per view change; a
// node-based map's division and pointer chase were most of each question's cost. Never null.
template <typename T>
class PointerIndex {
 public:
  // The position listed for the pointer, or null.
  const uint32_t* Find(const T* key) const {
    if (size_ == 0 || !key) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      if (table_[i].key == key) return &table_[i].value;
      if (!table_[i].key) return nullptr;
    }
  }
  bool Contains(const T* key) const { return Find(key) != nullptr; }
  // False, and nothing changed, when the pointer is listed already (or null).
  bool Insert(const T* key, uint32_t value) {
    if (!key || Contains(key)) return false;
    if ((size_ + 1) * 2 > table_.size()) Rehash(std::max<std::size_t>(16, table_.size() * 2));
    std::size_t i = Home(key);
    while (table_[i].key) i = (i + 1) & mask_;
    table_[i] = {key, value};
    ++size_;
    return true;
  }
  // Lists the pointer at the position, whether it was listed or not.
  void Set(const T* key, uint32_t value) {
    if (!Insert(key, value) && key) const_cast<uint32_t&>(*Find(key)) = value;
  }
  // False when it was not listed; otherwise its position goes into `value`.
  bool Erase(const T* key, uint32_t& value) {
    if (size_ == 0 || !key) return false;
    std::size_t i = Home(key);
    for (; table_[i].key != key; i = (i + 1) & mask_)
      if (!table_[i].key) return false;
    value = table_[i].value;
    // Those after it in its run move up wherever their own place allows, so that no run breaks.
    for (std::size_t j = (i + 1) & mask_; table_[j].key; j = (j + 1) & mask_) {
      const std::size_t home = Home(table_[j].key);
      const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (!stays) {
        table_[i] = table_[j];
        i = j;
      }
    }
    table_[i] = {};
    --size_;
    return true;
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
    const T* key = nullptr;
    uint32_t value = 0;
  };

  std::size_t Home(const T* key) const {
    return static_cast<std::size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                    shift_);
  }
  void Rehash(std::size_t capacity) {
    std::vector<Entry> old(capacity);
    old.swap(table_);
    mask_ = capacity - 1;
    shift_ = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (const Entry& e : old) {
      if (!e.key) continue;
      std::size_t i = Home(e.key);
      while (table_[i].key) i = (i + 1) & mask_;
      table_[i] = e;
    }
  }

  std::vector<Entry> table_;
  std::size_t size_ = 0;
  std::size_t mask_ = 0;
  unsigned shift_ = 64;
};

}  // namespace engine::net
