/*
 * Carries out the server side of the dialog steps, each as one override of RunOnServer. Every
 * override first asks ServerActive and returns when that is false, so no quest, shop or movement
 * call is made without an active server. The work then goes to the NPC, to the player's
 * components, or to both; the shop, storage and training steps pass on the NPC's id and object.
 * The steps are const and keep no state between runs.
 */
#include "game/core/definitions/DialogKinds.h"

#include "game/core/definitions/PlayerContext.h"

namespace game {

void CloseDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("CloseDialog::RunOnServer")) return;
  npc.TargetCloseDialog(player);
}

void ShowQuestsDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("ShowQuestsDialog::RunOnServer")) return;
  npc.TargetShowQuestsForNpc(player);
}

void AcceptQuestDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("AcceptQuestDialog::RunOnServer")) return;
  // The quest is added before the dialog closes, and the close is sent whatever comes of the
  // adding.
  player.Quests.AddQuest(AcceptQuestId);
  npc.TargetCloseDialog(player);
}

// Leaves the dialog as it is: unlike accepting a quest, completing one sends no close from here.
void CompleteQuestDialog::RunOnServer(INpcDialogs& /*npc*/, PlayerContext& player) const {
  if (!ServerActive("CompleteQuestDialog::RunOnServer")) return;
  player.Quests.CompleteQuest(CompleteQuestId);
}

void GroceryShopDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("GroceryShopDialog::RunOnServer")) return;
  player.NpcServices.ShowGroceryShop(npc.NpcId(), npc.Object());
}

void FoodShopDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("FoodShopDialog::RunOnServer")) return;
  player.NpcServices.ShowFoodShop(npc.NpcId(), npc.Object());
}

void EquipmentShopDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("EquipmentShopDialog::RunOnServer")) return;
  player.NpcServices.ShowEquipmentShop(npc.NpcId(), npc.Object());
}

void PawnShopDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("PawnShopDialog::RunOnServer")) return;
  player.NpcServices.ShowPawnShop(npc.NpcId(), npc.Object());
}

void PremiumShopDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("PremiumShopDialog::RunOnServer")) return;
  player.NpcServices.ShowPremiumShop(npc.NpcId(), npc.Object());
}

void StorageDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("StorageDialog::RunOnServer")) return;
  player.NpcServices.ShowStorage(npc.NpcId(), npc.Object());
}

void OfflineTrainingDialog::RunOnServer(INpcDialogs& npc, PlayerContext& player) const {
  if (!ServerActive("OfflineTrainingDialog::RunOnServer")) return;
  player.NpcServices.ShowOfflineTraining(npc.NpcId(), npc.Object());
}

// The checks run in the order premium, level, logout block. The first that fails shows its toast
// and ends the step, so the player sees one reason at a time and neither moves nor gets a new
// respawn spot.
void TeleportDialog::RunOnServer(INpcDialogs& /*npc*/, PlayerContext& player) const {
  if (!ServerActive("TeleportDialog::RunOnServer")) return;
  constexpr float kToastSeconds = 3.0f;
  if (PremiumRequired && player.Premium.PremiumDays() <= 0) {
    player.Core.TargetShowErrorToastPopup("you_need_premium_account_to_teleport_message",
                                          kToastSeconds, {});
    return;
  }
  // A RequiredLevel of 0 or less asks for no level. With 20, a level 19 player is turned away and
  // a level 20 player passes.
  if (RequiredLevel > 0 && player.Stats.Level() < RequiredLevel) {
    player.Core.TargetShowErrorToastPopup("you_need_level_to_teleport_message", kToastSeconds,
                                          {std::to_string(RequiredLevel)});
    return;
  }
  if (player.Combat.IsLogoutBlocked()) {
    player.Core.TargetShowErrorToastPopup("you_cant_go_while_logout_blocked_message", kToastSeconds,
                                          {});
    return;
  }
  player.Movement.TeleportToSpot(TeleportSpotName);
  if (SetAsRespawnSpot) player.Combat.SetRespawnSpot(TeleportSpotName);
}

}  // namespace game
