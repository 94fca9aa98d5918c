/*
 * Reads the content files into ContentDatabases, checks the references between entries, and either
 * returns the full set or throws one ContentError with the problems found. Loading::File opens a
 * file and gives its caller a function that reads one list; ReadList then builds the entries one
 * at a time, while the readers note the references they meet. References wait until the last file
 * is read, because an entry may name one from a later file or from further down its own list. A
 * broken entry is noted and left out, and reading goes on with the next.
 */
#include "game/core/definitions/ContentLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/assets/JsonReader.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/DefinitionReaders.h"

namespace game {

namespace {

using content::EntryReader;
using content::PendingReference;
using content::ReadContext;
using content::ReferenceKind;
using engine::assets::ContentError;
using engine::assets::JsonReader;

// These names serve both the loading and the reference check, so a message about a missing target
// names the file that was read for it.
constexpr const char* kItemsFile = "items.json";
constexpr const char* kStarRanksFile = "starranks.json";
constexpr const char* kMonstersFile = "monsters.json";
constexpr const char* kAbilitiesFile = "abilities.json";
constexpr const char* kEffectsFile = "effects.json";
constexpr const char* kClassesFile = "classes.json";
constexpr const char* kNpcsFile = "npcs.json";
constexpr const char* kQuestsFile = "quests.json";
constexpr const char* kHuntsFile = "hunts.json";
constexpr const char* kSigilsFile = "sigils.json";
constexpr const char* kConditionsFile = "conditions.json";
constexpr const char* kGameShopFile = "gameshop.json";
constexpr const char* kProjectilesFile = "projectiles.json";
constexpr const char* kOutfitsFile = "outfits.json";
constexpr const char* kTitlesFile = "titles.json";
constexpr const char* kPetsFile = "pets.json";
constexpr const char* kPremiumShopFile = "premiumshop.json";

// Collects the problems of the whole folder so that one run shows them all.
class Loading {
 public:
  explicit Loading(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // In the order found. If it is still empty after the reference check, the load has succeeded.
  std::vector<std::string> problems;
  // Filled by the readers through ReadContext and resolved only in CheckReferences.
  std::vector<PendingReference> references;

  // Reads one file whose root object holds the named lists; `read` is called once per file
  // with a function that reads one list.
  template <typename ReadLists>
  void File(const char* name, ReadLists&& read) {
    const std::filesystem::path path = folder_ / name;
    // A ContentError that gets out of here ends this file alone; it is noted below, and the caller
    // goes on to the next file.
    try {
      JsonReader root = engine::assets::LoadJsonFile(path);
      if (!root.IsObject()) root.FailExpected("an object holding the database's lists");
      std::vector<std::string> lists;
      auto list = [&](std::string_view listName, std::string_view idKey, auto&& readEntry,
                      auto& out) {
        // Noted before the list is read, so a list that fails still counts as known and is not
        // reported again as unknown.
        lists.emplace_back(listName);
        ReadList(root, listName, idKey, readEntry, out);
      };
      // Has to run before the keys are compared, since these calls fill `lists`.
      read(list);
      for (const std::string& key : root.Keys())
        if (std::find(lists.begin(), lists.end(), key) == lists.end())
          problems.push_back(fmt::format("{}: /{}: unknown list '{}'", root.file(), key, key));
    } catch (const ContentError& e) {
      problems.emplace_back(e.what());
    }
  }

 private:
  // Appends the good entries to `out` in file order. The first ContentError ends an entry, so an
  // entry adds at most one problem here, and after a skipped entry the positions in `out` no
  // longer match those in the file.
  template <typename ReadEntry, typename Out>
  void ReadList(const JsonReader& root, std::string_view listName, std::string_view idKey,
                ReadEntry& readEntry, Out& out) {
    std::vector<JsonReader> entries;
    try {
      entries = root[listName].Items();
    } catch (const ContentError& e) {
      problems.emplace_back(e.what());
      return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      // Made before the entry is read, because both the context and the failure message need it.
      const std::string label = EntryLabel(root.file(), listName, i, entries[i], idKey);
      ReadContext context{references, label};
      // Marks where this entry's references begin. With 10 before it and 3 added by the entry, a
      // failure cuts the list from 13 back to 10.
      const size_t referencesBefore = references.size();
      try {
        EntryReader entry(entries[i], context);
        auto definition = readEntry(entry);
        // Comes after the reader has asked for its fields and before the definition is stored, so
        // an entry that Finish rejects does not reach `out`.
        entry.Finish();
        out.push_back(std::move(definition));
      } catch (const ContentError& e) {
        // The references of an entry that failed would only add noise.
        references.resize(referencesBefore);
        problems.push_back(fmt::format("{}: {}", label, WithoutFile(e.what(), root.file())));
      }
    }
  }

  // Has to work on malformed entries, so it tests for an object and for the key before reading the
  // identifier. The index counts from 0: the fourth item, with ItemId "Sword", is labelled "Items
  // entry 3 (Sword)". An identifier that is not a string is shown as its JSON text, and a missing
  // one as "no id".
  static std::string EntryLabel(const std::string& file, std::string_view listName, size_t index,
                                const JsonReader& entry, std::string_view idKey) {
    std::string id = "no id";
    if (entry.IsObject() && entry.Has(idKey)) {
      const JsonReader value = entry[idKey];
      id = value.IsString() ? value.String() : value.json().dump();
    }
    return fmt::format("{}: {} entry {} ({})", file, listName, index, id);
  }

  // The label already starts with the file, so this cuts the repeated one: "a.json: /Items: x"
  // becomes "/Items: x" for the file "a.json". A message without that prefix, or with nothing
  // after it, is returned whole. The result points into `message`, which must outlive it.
  static std::string_view WithoutFile(std::string_view message, std::string_view file) {
    if (message.size() > file.size() + 2 && message.substr(0, file.size()) == file &&
        message.substr(file.size(), 2) == ": ")
      return message.substr(file.size() + 2);
    return message;
  }

  std::filesystem::path folder_;
};

// Gathers one identifier member from each entry as int32_t, so that enums of different types fit
// the same kind of set. An identifier borne by several entries is held once.
template <typename List, typename Member>
void Collect(std::set<int32_t>& ids, const List& list, Member member) {
  for (const auto& entry : list) {
    // Entries with a get() are taken for smart pointers and dereferenced first. A definition type
    // held by value must therefore not have a get() of its own.
    if constexpr (requires { entry.get(); })
      ids.insert(static_cast<int32_t>((*entry).*member));
    else
      ids.insert(static_cast<int32_t>(entry.*member));
  }
}

// What references of one kind may point to, with the word and the file name for the message. The
// views refer to string constants, so they do not dangle.
struct Target {
  std::set<int32_t> ids;
  std::string_view what;
  std::string_view file;
};

void CheckReferences(const ContentDatabases& d, const std::vector<PendingReference>& references,
                     std::vector<std::string>& problems) {
  // One slot per kind, indexed by the enum's value. Condition must keep the highest value in
  // ReferenceKind, or a later kind would index past the end.
  std::vector<Target> targets(static_cast<size_t>(ReferenceKind::Condition) + 1);
  auto target = [&](ReferenceKind kind) -> Target& { return targets[static_cast<size_t>(kind)]; };
  // Names the slot and returns its set for Collect to fill. A kind that is not set up here keeps
  // an empty set, so each reference of that kind would be reported as missing.
  auto set = [&](ReferenceKind kind, std::string_view what, std::string_view file) -> auto& {
    target(kind).what = what;
    target(kind).file = file;
    return target(kind).ids;
  };
  Collect(set(ReferenceKind::Item, "item", kItemsFile), d.itemDatabase.Items, &Item::ItemId);
  Collect(set(ReferenceKind::Monster, "monster", kMonstersFile), d.monsterDatabase.Monsters,
          &Monster::MonsterId);
  Collect(set(ReferenceKind::Npc, "non-player character", kNpcsFile), d.npcDatabase.Npcs,
          &Npc::NpcId);
  Collect(set(ReferenceKind::Quest, "quest", kQuestsFile), d.questDatabase.Quests, &Quest::QuestId);
  Collect(set(ReferenceKind::Pet, "pet", kPetsFile), d.petDatabase.Pets, &Pet::PetId);
  Collect(set(ReferenceKind::PlayerClass, "class", kClassesFile), d.playerClassDatabase.Classes,
          &PlayerClass::PlayerClassId);
  Collect(set(ReferenceKind::Effect, "effect", kEffectsFile), d.effectDatabase.Effects,
          &Effect::EffectId);
  // AbilityId belongs to the base Ability, so the same member pointer serves all three lists.
  Collect(set(ReferenceKind::PlayerAbility, "player ability", kAbilitiesFile),
          d.abilityDatabase.PlayerAbilities, &Ability::AbilityId);
  Collect(set(ReferenceKind::MonsterAbility, "monster ability", kAbilitiesFile),
          d.abilityDatabase.MonsterAbilities, &Ability::AbilityId);
  Collect(set(ReferenceKind::PetAbility, "pet ability", kAbilitiesFile),
          d.abilityDatabase.PetAbilities, &Ability::AbilityId);
  Collect(set(ReferenceKind::Condition, "condition", kConditionsFile),
          d.conditionDatabase.Conditions, &Condition::ConditionId);

  // An entry that failed to load is absent from its set, so sound entries that refer to it are
  // reported too. One broken item can thus bring several messages.
  for (const PendingReference& reference : references) {
    const Target& t = target(reference.Kind);
    if (!t.ids.contains(reference.Value))
      problems.push_back(
          fmt::format("{}: no {} {} in {}", reference.Location, t.what, reference.Name, t.file));
  }
}

}  // namespace

// The order of the files does not affect the reference check, only the order in which problems are
// listed.
ContentDatabases ContentLoader::Load(const std::filesystem::path& folder) {
  ContentDatabases d;
  Loading loading(folder);
  using namespace content;

  // `list` is copied into the lambda, but it captures by reference, so the copy still records
  // names in the same place. The second string is the identifier's key and serves only for labels.
  loading.File(kItemsFile,
               [&](auto list) { list("Items", "ItemId", ReadItem, d.itemDatabase.Items); });
  loading.File(kStarRanksFile, [&](auto list) {
    list("Ranks", "StarRankId", ReadStarRank, d.starRankDatabase.Ranks);
  });
  loading.File(kMonstersFile, [&](auto list) {
    list("Monsters", "MonsterId", ReadMonster, d.monsterDatabase.Monsters);
  });
  loading.File(kAbilitiesFile, [&](auto list) {
    list("PlayerAbilities", "AbilityId", ReadPlayerAbility, d.abilityDatabase.PlayerAbilities);
    list("MonsterAbilities", "AbilityId", ReadMonsterAbility, d.abilityDatabase.MonsterAbilities);
    list("PetAbilities", "AbilityId", ReadPetAbility, d.abilityDatabase.PetAbilities);
  });
  loading.File(kEffectsFile, [&](auto list) {
    list("Effects", "EffectId", ReadEffect, d.effectDatabase.Effects);
  });
  loading.File(kClassesFile, [&](auto list) {
    list("Classes", "PlayerClassId", ReadPlayerClass, d.playerClassDatabase.Classes);
  });
  loading.File(kNpcsFile, [&](auto list) { list("Npcs", "NpcId", ReadNpc, d.npcDatabase.Npcs); });
  loading.File(kQuestsFile,
               [&](auto list) { list("Quests", "QuestId", ReadQuest, d.questDatabase.Quests); });
  loading.File(kHuntsFile,
               [&](auto list) { list("Hunts", "HuntId", ReadHunt, d.huntingDatabase.Hunts); });
  loading.File(kSigilsFile,
               [&](auto list) { list("Sigils", "SigilId", ReadSigil, d.sigilDatabase.Sigils); });
  loading.File(kConditionsFile, [&](auto list) {
    list("Conditions", "ConditionId", ReadCondition, d.conditionDatabase.Conditions);
  });
  loading.File(kGameShopFile, [&](auto list) {
    list("GroceryShopItems", "ItemId", ReadGameShopItem, d.gameShopDatabase.GroceryShopItems);
    list("FoodShopItems", "ItemId", ReadGameShopItem, d.gameShopDatabase.FoodShopItems);
    list("EquipmentShopItems", "ItemId", ReadGameShopItem, d.gameShopDatabase.EquipmentShopItems);
  });
  loading.File(kProjectilesFile, [&](auto list) {
    list("Projectiles", "ProjectileId", ReadProjectile, d.projectileDatabase.Projectiles);
  });
  loading.File(kOutfitsFile, [&](auto list) {
    list("Outfits", "OutfitId", ReadOutfit, d.outfitDatabase.Outfits);
  });
  loading.File(kTitlesFile,
               [&](auto list) { list("Titles", "TitleId", ReadTitle, d.titleDatabase.Titles); });
  loading.File(kPetsFile, [&](auto list) { list("Pets", "PetId", ReadPet, d.petDatabase.Pets); });
  loading.File(kPremiumShopFile, [&](auto list) {
    list("PremiumShopItems", "ItemId", ReadPremiumShopItem, d.premiumShopDatabase.PremiumShopItems);
  });

  // Runs even when some entries were rejected, so one load shows both sorts of problem.
  CheckReferences(d, loading.references, loading.problems);
  // Throwing here, before `d` is returned, means a caller does not get half-filled databases.
  if (!loading.problems.empty()) {
    std::string message =
        fmt::format("broken content in {} ({} problem{}):", folder.string(),
                    loading.problems.size(), loading.problems.size() == 1 ? "" : "s");
    for (const std::string& problem : loading.problems) message += "\n  " + problem;
    throw ContentError(message);
  }
  return d;
}

}  // namespace game
