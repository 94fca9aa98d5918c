#pragma once
#include <cstdint>

namespace game {

// The party a player character belongs to, as its observers see it.
class IPlayerParty {
 public:
  virtual ~IPlayerParty() = default;
  // 0 for none.
  virtual int32_t CurrentPartyId() const = 0;
};

}  // namespace game
