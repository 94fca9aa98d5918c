#pragma once

#include "game/core/Identifiers.h"

namespace game {

// What the world's quest triggers, the level road and content definitions need of the
// character's quests.
class IPlayerQuests {
 public:
  virtual ~IPlayerQuests() = default;
  // Server: a completed or running quest is left as it is.
  virtual void AddQuest(QuestIdentifier quest) = 0;
  // Server: nothing unless the quest is under way.
  virtual void CompleteQuest(QuestIdentifier quest) = 0;
  virtual bool HasOngoingQuest(QuestIdentifier quest) const = 0;
};

}  // namespace game
