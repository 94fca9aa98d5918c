/*
 * Declares the steps a conversation can run, each a Dialog with its own RunOnServer override. Most
 * add no data, since the NPC and player passed in tell them all they need; the quest and teleport
 * steps carry settings that are read when the step runs. RunOnServer is const, so running a step
 * leaves its definition unchanged.
 */
#pragma once
#include <cstdint>
#include <string>

#include "game/core/definitions/Dialog.h"

// The runnable dialog steps: each acts on the player or on the character's client when picked.

namespace game {

class CloseDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class ShowQuestsDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class AcceptQuestDialog : public Dialog {
 public:
  // The quest added to the player when the step runs. It is separate from QuestDialog::Quest, as
  // this class derives from Dialog directly.
  QuestIdentifier AcceptQuestId = QuestIdentifier::None;
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class CompleteQuestDialog : public Dialog {
 public:
  QuestIdentifier CompleteQuestId = QuestIdentifier::None;
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class GroceryShopDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class FoodShopDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class EquipmentShopDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class PawnShopDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class PremiumShopDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class StorageDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

class OfflineTrainingDialog : public Dialog {
 public:
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

// Takes the player to a named spot once premium, level and logout block allow it.
class TeleportDialog : public Dialog {
 public:
  // Names the destination and, when SetAsRespawnSpot is true, the new respawn spot too.
  std::string TeleportSpotName;
  bool PremiumRequired = false;
  // Lowest level let through; 0 or less turns the check off.
  int32_t RequiredLevel = 0;
  bool SetAsRespawnSpot = false;
  void RunOnServer(INpcDialogs& npc, PlayerContext& player) const override;
};

}  // namespace game
