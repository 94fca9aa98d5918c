/*
 * Gathers the translation keys of the content by walking the databases one after another and
 * adding each text field to a KeySet. The set drops repeats, so a key shared by two items comes
 * out once, and it hands the keys back sorted. A new text field or database must be added to the
 * walk by hand, or its keys stay out of the result.
 */
#include "game/core/definitions/TranslationKeys.h"

#include <utility>

#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/Dialog.h"

namespace game {

namespace {

class KeySet {
 public:
  void Add(const std::string& key) {
    // An empty key is an optional text left out, as an item without description.
    if (!key.empty()) keys_.insert(key);
  }

  // Adds a dialog and, depth first, the dialogs its options lead to. An option without a dialog
  // ends its branch through the null check. Nothing remembers visited dialogs, so options must not
  // lead back to an earlier one.
  void AddDialog(const Dialog* dialog) {
    if (dialog == nullptr) return;
    Add(dialog->Title);
    Add(dialog->Message);
    for (const DialogOption& option : dialog->Options) {
      Add(option.Caption);
      AddDialog(option.Dialog.get());
    }
  }

  // Moves the keys out instead of copying them, so call it last.
  std::set<std::string> Take() { return std::move(keys_); }

 private:
  std::set<std::string> keys_;
};

}  // namespace

std::set<std::string> CollectTranslationKeys(const ContentDatabases& databases) {
  KeySet keys;
  for (const auto& item : databases.itemDatabase.Items) {
    keys.Add(item->ItemName);
    keys.Add(item->ItemDescription);
  }
  for (const auto& ability : databases.abilityDatabase.PlayerAbilities) {
    keys.Add(ability->Name);
    keys.Add(ability->Description);
  }
  for (const auto& condition : databases.conditionDatabase.Conditions) {
    keys.Add(condition->Name);
    keys.Add(condition->Description);
  }
  for (const PlayerClass& playerClass : databases.playerClassDatabase.Classes) {
    keys.Add(playerClass.Name);
    keys.Add(playerClass.Description);
  }
  for (const Monster& monster : databases.monsterDatabase.Monsters) keys.Add(monster.Name);
  for (const Npc& npc : databases.npcDatabase.Npcs) {
    keys.Add(npc.Name);
    keys.Add(npc.Title);
    keys.AddDialog(npc.HandshakeDialog.get());
  }
  for (const auto& quest : databases.questDatabase.Quests) {
    keys.Add(quest->Title);
    keys.Add(quest->Description);
  }
  for (const Sigil& sigil : databases.sigilDatabase.Sigils) {
    keys.Add(sigil.SigilName);
    keys.Add(sigil.SigilInfo);
  }
  for (const Title& title : databases.titleDatabase.Titles) {
    keys.Add(title.Name);
    keys.Add(title.Description);
  }
  for (const Outfit& outfit : databases.outfitDatabase.Outfits) keys.Add(outfit.Name);
  for (const Pet& pet : databases.petDatabase.Pets) keys.Add(pet.Name);
  return keys.Take();
}

}  // namespace game
