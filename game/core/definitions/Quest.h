/*
 * Describes the quests a player can take: a base class with the texts, experience, level and
 * rewards, and one subclass per kind of objective. A caller works through a Quest reference or
 * pointer, and the virtual ObjectiveQuantity and TranslatedShortDescription supply what depends on
 * the kind. Text fields hold translation keys, so the Translated methods and BuildFullDescription
 * need a Translate to give readable text.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/Reward.h"
#include "game/core/definitions/Translate.h"

namespace game {

class DatabaseModule;

class Quest {
 public:
  // Virtual, so any kind can be deleted through a Quest pointer; copying one into a plain Quest
  // would cut off its objective fields.
  virtual ~Quest() = default;

  QuestIdentifier QuestId = QuestIdentifier::None;
  std::string Icon;         // picture asset path
  std::string Title;        // translation key
  std::string Description;  // translation key
  int64_t Experience = 0;
  int32_t Level = 0;
  std::vector<Reward> Rewards;
  // None means that no quest follows.
  QuestIdentifier CompletionChainQuestId = QuestIdentifier::None;  // the quest that follows

  // How many of the objective: collect and kill quests count, every other kind is one.
  virtual int32_t ObjectiveQuantity() const { return 1; }
  // The objective line.
  virtual std::string TranslatedShortDescription(const Translate& translate,
                                                 const DatabaseModule& database) const;
  // The description, then the experience and the rewards meant for the class.
  std::string BuildFullDescription(PlayerClassIdentifier classId, const Translate& translate,
                                   const DatabaseModule& database) const;

  std::string TranslatedTitle(const Translate& translate) const;
  std::string TranslatedDescription(const Translate& translate) const;
};

class CollectQuest : public Quest {
 public:
  ItemIdentifier CollectItemId = ItemIdentifier::None;
  int32_t Quantity = 0;

  // A Quantity of 10 gives 10, while one left unset gives 0, not the base's 1.
  int32_t ObjectiveQuantity() const override { return Quantity; }
  std::string TranslatedShortDescription(const Translate& translate,
                                         const DatabaseModule& database) const override;
};

class KillQuest : public Quest {
 public:
  MonsterIdentifier KillMonsterId = MonsterIdentifier::None;
  int32_t Quantity = 0;

  int32_t ObjectiveQuantity() const override { return Quantity; }
  std::string TranslatedShortDescription(const Translate& translate,
                                         const DatabaseModule& database) const override;
};

class TalkQuest : public Quest {
 public:
  NpcIdentifier TalkToNpcId = NpcIdentifier::None;

  std::string TranslatedShortDescription(const Translate& translate,
                                         const DatabaseModule& database) const override;
};

// Overrides nothing, so its objective line comes from the base class and its quantity is 1.
class WalkQuest : public Quest {
 public:
  engine::Vector2 Destination;
};

class ChestQuest : public Quest {
 public:
  // Starts at a real chest where the other objective ids start at None, so set it for each chest
  // quest.
  ChestIdentifier ChestId = ChestIdentifier::RukoraUnderground1;

  std::string TranslatedShortDescription(const Translate& translate,
                                         const DatabaseModule& database) const override;
};

}  // namespace game
