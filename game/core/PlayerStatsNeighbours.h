#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// What the statistics reach on the sibling components of the player object for the experience,
// death and respawn rules. Each sibling implements its own interface; a player object without
// one simply skips that step.

// Player-versus-player standing (the skull component).
class IPlayerStanding {
 public:
  virtual ~IPlayerStanding() = default;
  virtual game::SkullStatus CurrentSkull() const = 0;
  // The player's own PvP switch.
  virtual bool PvPSwitchedOn() const = 0;
  virtual game::ServerType CurrentServerType() const = 0;
  // Server, on the killer.
  virtual void AddKill(const std::string& victimName, int32_t victimLevel, bool unjustified,
                       engine::DateTime killTime) = 0;
  virtual void UpdateStatusFromKills(bool unjustified) = 0;
  // Server: on whoever revives or supports a skulled player.
  virtual void EnterWhiteSkull() = 0;
  // Server, on the victim of a death.
  virtual void RemoveWhiteSkull() = 0;
};

// Logout block, respawn spot and main target (the combat component).
class IPlayerCombatState {
 public:
  virtual ~IPlayerCombatState() = default;
  // Server: the block never shortens.
  virtual void SetLogoutBlock(float seconds) = 0;
  virtual void RemoveLogoutBlock() = 0;
  // The default spot's name when none is set.
  virtual std::string GetRespawnSpot() const = 0;
  // What the player attacks; none when unset or gone.
  virtual engine::GameObject* CurrentMainTarget() const = 0;
};

// Timed states (the condition component).
class IPlayerConditions {
 public:
  virtual ~IPlayerConditions() = default;
  // A factor on experience gains when above 0.
  virtual float ExperienceBoostFactor() const = 0;
  // Server: the protection after a respawn or revive.
  virtual void StartProtection() = 0;
};

// Trainable attributes (the attribute component).
class IPlayerAttributeLoss {
 public:
  virtual ~IPlayerAttributeLoss() = default;
  // Server, at death, after the character's own experience loss: the percentage that loss
  // used, and the protection amulet the death consumed (None without one).
  virtual void LooseExperienceInAllAttributes(float lossPercentage, ItemIdentifier amulet) = 0;
};

// Guild counters (the guild component).
class IPlayerGuildCounts {
 public:
  virtual ~IPlayerGuildCounts() = default;
  // 0 for none.
  virtual int32_t CurrentGuildId() const = 0;
  virtual void IncreaseGuildKills() = 0;
  virtual void IncreaseGuildDeaths() = 0;
};

// Quests (the quest component).
// The system channel of the chat (the chat component).
class IPlayerSystemChat {
 public:
  virtual ~IPlayerSystemChat() = default;
  // Server: the owner's client shows the translation of the key with the arguments.
  virtual void SendSystemMessage(const std::string& key, const std::vector<std::string>& args) = 0;
};

}  // namespace game
