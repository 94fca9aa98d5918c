#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/IPlayerQuests.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// What item use and dialog actions need of a player character. The player's components
// implement these; definitions never reach into a player object themselves.

// The player's core component: class, and the notices sent to its client or its observers.
class IPlayerCore {
 public:
  virtual ~IPlayerCore() = default;
  virtual PlayerClassIdentifier PlayerClassId() const = 0;
  // Every observer plays the effect on the player object.
  virtual void RpcShowEffect(EffectIdentifier effect) = 0;
  // Toasts and floating texts carry translation keys; the owner's client translates them.
  virtual void TargetShowErrorToastPopup(const std::string& content, float duration,
                                         const std::vector<std::string>& args) = 0;
  virtual void TargetShowFloatingText(const std::string& content, engine::Color colour) = 0;
};

// Vital statistics; the additions clamp at the current maxima.
class IPlayerStats {
 public:
  virtual ~IPlayerStats() = default;
  virtual int32_t Level() const = 0;
  virtual int32_t Food() const = 0;
  virtual void AddToFood(int32_t value) = 0;
  virtual void AddToHealth(int32_t value) = 0;
  virtual void AddToMana(int32_t value) = 0;
  virtual void AddToStamina(int32_t value) = 0;
};

class IPlayerMovement {
 public:
  virtual ~IPlayerMovement() = default;
  virtual void TeleportToSpot(const std::string& spotName) = 0;
};

// Logout block and respawn spot.
class IPlayerCombat {
 public:
  virtual ~IPlayerCombat() = default;
  virtual bool IsLogoutBlocked() const = 0;
  // Empty when the character has none.
  virtual std::string GetRespawnSpot() const = 0;
  virtual void SetRespawnSpot(const std::string& spotName) = 0;
};

class IPlayerPremium {
 public:
  virtual ~IPlayerPremium() = default;
  // Whole days of premium left; 0 without premium.
  virtual int32_t PremiumDays() const = 0;
};

// The services a non-player character opens for the player.
class IPlayerNpcServices {
 public:
  virtual ~IPlayerNpcServices() = default;
  virtual void ShowGroceryShop(NpcIdentifier npcId, engine::GameObject* npc) = 0;
  virtual void ShowFoodShop(NpcIdentifier npcId, engine::GameObject* npc) = 0;
  virtual void ShowEquipmentShop(NpcIdentifier npcId, engine::GameObject* npc) = 0;
  virtual void ShowPawnShop(NpcIdentifier npcId, engine::GameObject* npc) = 0;
  virtual void ShowPremiumShop(NpcIdentifier npcId, engine::GameObject* npc) = 0;
  virtual void ShowStorage(NpcIdentifier npcId, engine::GameObject* npc) = 0;
  virtual void ShowOfflineTraining(NpcIdentifier npcId, engine::GameObject* npc) = 0;
};

// One player character as the definitions see it.
struct PlayerContext {
  IPlayerCore& Core;
  IPlayerStats& Stats;
  IPlayerMovement& Movement;
  IPlayerCombat& Combat;
  IPlayerPremium& Premium;
  IPlayerQuests& Quests;
  IPlayerNpcServices& NpcServices;
};

}  // namespace game
