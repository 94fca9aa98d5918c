#pragma once
#include <vector>

#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// What monster kills and ground loot need of a character's party (server). A character without
// this component, or whose party is empty, counts as having none.
class IPlayerParty {
 public:
  virtual ~IPlayerParty() = default;
  virtual bool InParty() const = 0;
  // The members that share experience: acted in the last two minutes and reach two thirds of
  // the strongest member's level. Never more than the party's size.
  virtual std::vector<engine::GameObject*> ValidMembers() const = 0;
  // The other character belongs to this character's party.
  virtual bool IsMember(const engine::GameObject& other) const = 0;
};

// A component that counts the character's monster kills (kill quests, hunts), server.
class IKillProgress {
 public:
  virtual ~IKillProgress() = default;
  virtual void OnMonsterKilled(MonsterIdentifier monster) = 0;
};

}  // namespace game
