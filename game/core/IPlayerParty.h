#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// A character's party: what abilities, monster kills, ground loot and the minimap read of it. A
// character without this component, or with party id 0, has none.
class IPlayerParty {
 public:
  virtual ~IPlayerParty() = default;
  // 0 for none; observers see the same id.
  virtual int32_t CurrentPartyId() const = 0;
  // The members in party order, this character included; empty without a party.
  virtual std::vector<engine::GameObject*> PartyMembers() const = 0;
  // Server: the members that share experience — acted in the last two minutes and reach two
  // thirds of the strongest member's level. Never more than the party's size.
  virtual std::vector<engine::GameObject*> ValidMembers() const = 0;

  bool InParty() const { return CurrentPartyId() != 0; }
  bool IsMember(const engine::GameObject& other) const {
    const std::vector<engine::GameObject*> members = PartyMembers();
    return std::find(members.begin(), members.end(), &other) != members.end();
  }
};

// A component that counts the character's monster kills (kill quests, hunts), server.
class IKillProgress {
 public:
  virtual ~IKillProgress() = default;
  virtual void OnMonsterKilled(MonsterIdentifier monster) = 0;
};

}  // namespace game
