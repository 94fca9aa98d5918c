/*
 * Stands in for the player and the character that item and dialog definitions act on, without a
 * network or a scene. One object implements every player interface a context needs, so tests set
 * its public fields, hand out Context() and read the fields back afterwards. Queries answer
 * straight from those fields, while actions either change them or append to a list in call order.
 * No game rule is applied here, so limits and refusals seen in a test come from the definition
 * under test.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/definitions/Dialog.h"
#include "game/core/definitions/PlayerContext.h"

namespace game::testing {

// Filled by position in TargetShowErrorToastPopup, so the order of the members must match the
// order used there.
struct Toast {
  std::string Content;
  float Duration;
  std::vector<std::string> Args;
};

// A player character that records what the definitions asked of it.
class FakePlayer final : public IPlayerCore,
                         public IPlayerStats,
                         public IPlayerMovement,
                         public IPlayerCombat,
                         public IPlayerPremium,
                         public IPlayerQuests,
                         public IPlayerNpcServices {
 public:
  PlayerClassIdentifier ClassId = PlayerClassIdentifier::Recruit;
  int32_t CurrentLevel = 1;
  int32_t CurrentFood = 0;
  int32_t Health = 0, Mana = 0, Stamina = 0;  // amounts added
  bool LogoutBlocked = false;
  std::string RespawnSpot;
  int32_t Premium = 0;

  // Lists grow in call order and are never cleared here, so a test that wants a single result uses
  // a new player.
  std::vector<EffectIdentifier> Effects;
  std::vector<Toast> Toasts;
  std::vector<std::string> FloatingTexts;
  std::vector<std::string> Teleports;
  std::vector<std::string> Calls;  // quests and services, in order

  // The same object fills all seven roles, so a change made through one is visible through the
  // others. The context works on this player rather than on a snapshot, so the player has to
  // outlive it.
  PlayerContext Context() { return {*this, *this, *this, *this, *this, *this, *this}; }

  PlayerClassIdentifier PlayerClassId() const override { return ClassId; }
  void RpcShowEffect(EffectIdentifier effect) override { Effects.push_back(effect); }
  void TargetShowErrorToastPopup(const std::string& content, float duration,
                                 const std::vector<std::string>& args) override {
    Toasts.push_back({content, duration, args});
  }
  // The colour is dropped, so tests can compare the text alone.
  void TargetShowFloatingText(const std::string& content, engine::Color /*colour*/) override {
    FloatingTexts.push_back(content);
  }

  int32_t Level() const override { return CurrentLevel; }
  int32_t Food() const override { return CurrentFood; }
  // Adds without a cap and changes what Food() returns next. A maximum such as 900 therefore has
  // to be enforced by the food.
  void AddToFood(int32_t value) override { CurrentFood += value; }
  // Sums the amounts restored, starting from 0; it isn't a current health value. After one potion
  // it equals that potion's recovery.
  void AddToHealth(int32_t value) override { Health += value; }
  void AddToMana(int32_t value) override { Mana += value; }
  void AddToStamina(int32_t value) override { Stamina += value; }

  void TeleportToSpot(const std::string& spotName) override { Teleports.push_back(spotName); }

  bool IsLogoutBlocked() const override { return LogoutBlocked; }
  std::string GetRespawnSpot() const override { return RespawnSpot; }
  void SetRespawnSpot(const std::string& spotName) override { RespawnSpot = spotName; }

  int32_t PremiumDays() const override { return Premium; }

  void AddQuest(QuestIdentifier quest) override { Calls.push_back("AddQuest " + ToString(quest)); }
  // Stays false even after AddQuest, so a definition that asks sees a player without ongoing
  // quests.
  bool HasOngoingQuest(QuestIdentifier) const override { return false; }
  void CompleteQuest(QuestIdentifier quest) override {
    Calls.push_back("CompleteQuest " + ToString(quest));
  }

  // The shop and service calls ignore the object, so they work with the null that
  // FakeNpc::Object() hands out.
  void ShowGroceryShop(NpcIdentifier id, engine::GameObject*) override { Service("Grocery", id); }
  void ShowFoodShop(NpcIdentifier id, engine::GameObject*) override { Service("Food", id); }
  void ShowEquipmentShop(NpcIdentifier id, engine::GameObject*) override {
    Service("Equipment", id);
  }
  void ShowPawnShop(NpcIdentifier id, engine::GameObject*) override { Service("Pawn", id); }
  void ShowPremiumShop(NpcIdentifier id, engine::GameObject*) override { Service("Premium", id); }
  void ShowStorage(NpcIdentifier id, engine::GameObject*) override { Service("Storage", id); }
  void ShowOfflineTraining(NpcIdentifier id, engine::GameObject*) override {
    Service("OfflineTraining", id);
  }

 private:
  // Builds entries such as "Grocery Midas", which tests compare literally. The first part must
  // become a std::string, as two character pointers can't be joined with +.
  void Service(const char* name, NpcIdentifier id) {
    Calls.push_back(std::string(name) + " " + ToString(id));
  }
};

// The character a dialog runs for; records the calls to the player's client.
class FakeNpc final : public INpcDialogs {
 public:
  // The default identity is what puts "Midas" into the service entries of the player.
  NpcIdentifier Id = NpcIdentifier::Midas;
  std::vector<std::string> Calls;

  NpcIdentifier NpcId() const override { return Id; }
  engine::GameObject* Object() override { return nullptr; }
  // Records that a call was made, but not for which player.
  void TargetCloseDialog(PlayerContext&) override { Calls.push_back("CloseDialog"); }
  void TargetShowQuestsForNpc(PlayerContext&) override { Calls.push_back("ShowQuests"); }
};

}  // namespace game::testing
