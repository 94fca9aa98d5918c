#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The objects one look has seen: an open-addressing set of addresses, emptied by a new stamp
// rather than cleared, and grown only when a look sees more than any before it. A crowd's look
// sees hundreds, each tested a few times.
class SeenObjects {
 public:
  // Empty, with room for `count` objects; before the first Insert or Contains.
  void Reset(std::size_t count) {
    const std::size_t wanted = std::bit_ceil(count * 2 + 16);
    if (wanted > keys_.size()) {
      keys_.assign(wanted, nullptr);
      stamps_.assign(wanted, 0);
      stamp_ = 0;
    }
    if (++stamp_ == 0) {  // the stamps went round: the old ones could read as current
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
  }

  // False when the object was in already. At most the count given to Reset go in.
  bool Insert(const engine::GameObject* object) {
    std::size_t i = Slot(object);
    for (; stamps_[i] == stamp_; i = (i + 1) & (keys_.size() - 1))
      if (keys_[i] == object) return false;
    keys_[i] = object;
    stamps_[i] = stamp_;
    return true;
  }

  bool Contains(const engine::GameObject* object) const {
    for (std::size_t i = Slot(object); stamps_[i] == stamp_; i = (i + 1) & (keys_.size() - 1))
      if (keys_[i] == object) return true;
    return false;
  }

 private:
  std::size_t Slot(const engine::GameObject* object) const {
    const auto address = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(object));
    const int bits = std::countr_zero(keys_.size());
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - bits));
  }

  std::vector<const engine::GameObject*> keys_;
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
};

}  // namespace game
