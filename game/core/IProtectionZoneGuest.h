#pragma once

namespace game {

// What the protection zones need of a player character: whether it stands in at least one.
class IProtectionZoneGuest {
 public:
  virtual ~IProtectionZoneGuest() = default;
  // Server.
  virtual void SetOnProtectionZone(bool inside) = 0;
};

}  // namespace game
