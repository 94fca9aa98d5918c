/*
 * Exercises loading a folder of JSON definitions into ContentDatabases and serving them through
 * DatabaseModule. The sample content must load and hold together: its identifiers resolve, its
 * quests link up and its icons exist on disk. Faulty content must raise a ContentError whose text
 * pins down each problem, which the tests read through LoadError. Single mistakes are tried in a
 * ScratchContent, a temporary folder that loads without error until one file is changed. Tests
 * that look things up through DatabaseModule need an engine and its scope first, while those that
 * only call ContentLoader need neither.
 */
#include "game/core/definitions/ContentLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <typeinfo>

#include "engine/assets/ContentError.h"
#include "game/core/DatabaseModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/Dialog.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/definitions/Food.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/core/definitions/Potion.h"
#include "game/core/definitions/TeleportScroll.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::assets::ContentError;

// Both paths are relative, so the tests must run from the directory that holds the content and
// tests folders.
const fs::path kSample = "content/definitions";
const fs::path kBroken = "tests/game/core/fixtures/broken_definitions";

// Turns the outcome of a load into text that can be searched. A load that succeeds gives
// "(loaded)", which matches no expected message, so a mistake that goes unnoticed fails the test
// and shows why. Only ContentError is caught; another exception type escapes and fails the test by
// itself.
std::string LoadError(const fs::path& folder) {
  try {
    ContentLoader::Load(folder);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST(ContentLoader, TheSampleContentLoads) {
  ContentDatabases d;
  // The databases are declared outside the macro so that they outlive it, and the assertion ends
  // the test here on failure because everything below reads them.
  ASSERT_NO_THROW(d = ContentLoader::Load(kSample));
  testing_support::TestEngine host;
  engine::Engine::Scope scope(host.engine);
  // The databases move into shared, const ownership here, so from this point they are read through
  // db and no longer through d.
  auto& db = host.engine.CreateObject().AddComponent<DatabaseModule>(
      std::make_shared<const ContentDatabases>(std::move(d)));

  for (int32_t rank = 0; rank <= 5; ++rank)
    EXPECT_NE(db.GetStarRank(static_cast<StarRankIdentifier>(rank)), nullptr) << rank;
  for (int32_t id = 1; id <= 9; ++id)
    EXPECT_NE(db.GetPlayerClass(static_cast<PlayerClassIdentifier>(id)), nullptr) << id;
  const PlayerClass* recruit = db.GetPlayerClass(PlayerClassIdentifier::Recruit);
  EXPECT_EQ(recruit->ClassChanges.size(), 4u);

  // The class change's starter kit and every item kind are there.
  for (ItemIdentifier id :
       {ItemIdentifier::Coat, ItemIdentifier::ApprenticesStaff, ItemIdentifier::OldGrimoire,
        ItemIdentifier::Dagger, ItemIdentifier::WoodenShield, ItemIdentifier::Bow,
        ItemIdentifier::StarterArrow, ItemIdentifier::GoldCoin, ItemIdentifier::Gem,
        ItemIdentifier::OldCoin})
    EXPECT_NE(db.GetItem(id), nullptr) << ToString(id);
  EXPECT_NE(dynamic_cast<const Weapon*>(db.GetItem(ItemIdentifier::Bow)), nullptr);
  EXPECT_TRUE(dynamic_cast<const Equipment*>(db.GetItem(ItemIdentifier::StarterArrow))->IsAmmo());
  EXPECT_NE(dynamic_cast<const AetherCore*>(db.GetItem(ItemIdentifier::InvidiaAetherCore)),
            nullptr);
  EXPECT_NE(dynamic_cast<const Food*>(db.GetItem(ItemIdentifier::Cheese)), nullptr);
  EXPECT_NE(dynamic_cast<const ManaPotion*>(db.GetItem(ItemIdentifier::SmallManaPotion)), nullptr);
  EXPECT_NE(dynamic_cast<const StaminaPotion*>(db.GetItem(ItemIdentifier::StaminaPotion)), nullptr);
  EXPECT_NE(dynamic_cast<const TeleportScroll*>(db.GetItem(ItemIdentifier::TeleportScroll)),
            nullptr);

  // The first quest leads, link by link, to the hunting quest.
  std::vector<QuestIdentifier> chain;
  // Follows CompletionChainQuestId until a lookup finds no quest, so the last entry pushed is the
  // quest that leads nowhere further. The limit of 20 ends the walk if the links form a circle,
  // which would otherwise never finish; a chain longer than 20 would be cut there and its true end
  // not reached.
  for (const Quest* q = db.GetQuest(QuestIdentifier::FirstSteps); q && chain.size() < 20;
       q = db.GetQuest(q->CompletionChainQuestId))
    chain.push_back(q->QuestId);
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.back(), QuestIdentifier::GoHunting);

  const Npc* pollock = db.GetNpc(NpcIdentifier::CaptainPollock);
  ASSERT_NE(pollock, nullptr);
  ASSERT_NE(pollock->HandshakeDialog, nullptr);
  EXPECT_FALSE(pollock->HandshakeDialog->Options.empty());
  EXPECT_FALSE(db.AllHunts().empty());
  EXPECT_FALSE(db.AllPremiumShopItems().empty());
  EXPECT_EQ(db.AllSigils().size(), 10u);

  // Every class's abilities are defined, each of a kind, with its icon.
  for (int32_t id = 1; id <= 9; ++id)
    for (AbilityIdentifier ability : db.GetPlayerClass(static_cast<PlayerClassIdentifier>(id))->Abilities) {
      const PlayerAbility* definition = db.GetPlayerAbility(ability);
      // This one is an assertion because the next lines dereference the definition.
      ASSERT_NE(definition, nullptr) << ToString(ability);
      // typeid compares the exact runtime type, so a definition that is merely a PlayerAbility
      // fails. A dynamic_cast to PlayerAbility could not tell, as it succeeds for derived kinds
      // and the base alike.
      EXPECT_NE(typeid(*definition), typeid(PlayerAbility)) << ToString(ability);
      // Icon paths are stored relative to the content folder, so the folder is put in front before
      // looking on disk.
      EXPECT_TRUE(fs::exists(fs::path("content") / definition->Icon)) << definition->Icon;
    }
  EXPECT_NE(dynamic_cast<const PlayerShootProjectile*>(db.GetPlayerAbility(AbilityIdentifier::TripleShot)),
            nullptr);
}

TEST(ContentLoader, ABrokenFileNamesTheFileTheEntryAndTheFieldOfEveryProblem) {
  // One load has to report all three problems in a single message. Entries are counted from zero
  // and followed by their id, so "entry 1 (Coat)" is the second item, and the path after it,
  // /Items/1/Defense, leads to the exact value.
  const std::string error = LoadError(kBroken);
  const std::string file = (kBroken / "items.json").string();
  EXPECT_NE(error.find(file + ": Items entry 1 (Coat): /Items/1/Defense: expected an integer, "
                              "got a string \"ten\""),
            std::string::npos)
      << error;
  EXPECT_NE(error.find(file + ": Items entry 2 (Rapier): /Items/2: unknown field 'Atack'"),
            std::string::npos)
      << error;
  // This problem lies between two files: the loot entry is well formed, but the item it names is
  // not defined in the items.json of the same folder.
  EXPECT_NE(error.find((kBroken / "monsters.json").string() +
                       ": Monsters entry 0 (Rat): /Monsters/0/Loot/0/ItemId: no item Cheese in "
                       "items.json"),
            std::string::npos)
      << error;
  // The total shows that loading goes on past the first problem, and that nothing beyond the three
  // above is reported.
  EXPECT_NE(error.find("(3 problems)"), std::string::npos) << error;
}

TEST(ContentLoader, TheRegistryRefusesToStartOnBrokenContent) {
  testing_support::TestEngine host;
  engine::Engine::Scope scope(host.engine);
  auto& object = host.engine.CreateObject();
  // The error must pass through AddComponent to the caller and leave no singleton registered. The
  // second attempt below uses the same engine, so it also shows that a failed start does not block
  // a later good one.
  EXPECT_THROW(object.AddComponent<DatabaseModule>(kBroken), ContentError);
  EXPECT_EQ(DatabaseModule::SingletonOrNull(), nullptr);

  host.engine.CreateObject().AddComponent<DatabaseModule>();  // the default folder
  ASSERT_NE(DatabaseModule::SingletonOrNull(), nullptr);
  EXPECT_NE(DatabaseModule::Singleton().GetItem(ItemIdentifier::GoldCoin), nullptr);
}

// A folder of empty databases in which one file is replaced (or removed).
class ScratchContent {
 public:
  ScratchContent() {
    // A random number in the folder name keeps test runs that overlap from writing into each
    // other's files.
    std::random_device seed;
    root_ = fs::temp_directory_path() / ("emberveil_definitions_" + std::to_string(seed()));
    fs::create_directories(root_);
    // The fixture's three problems sit in items.json and monsters.json. Copying the whole folder
    // and then overwriting these two with empty lists leaves a set that loads, so an error seen
    // later comes from the one file a test changes. The empty lists also make references to items
    // or monsters dangle unless a test adds them.
    for (const fs::directory_entry& entry : fs::directory_iterator(kBroken))
      fs::copy_file(entry.path(), root_ / entry.path().filename());
    Write("items.json", R"({"Items": []})");
    Write("monsters.json", R"({"Monsters": []})");
  }
  ~ScratchContent() {
    // With an error code, remove_all reports failure instead of throwing. An exception leaving a
    // destructor would end the whole test program, and a leftover temporary folder is not worth
    // that.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a loader opens the file. Truncating drops the copied content completely.
    std::ofstream(root_ / file, std::ios::trunc) << text;
  }
  void Remove(const std::string& file) { fs::remove(root_ / file); }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

// One mistake: the file to change, its new text, and a piece of the message that must appear. Only
// a part is matched, so the expected text can stop before a long list of allowed kinds.
struct BrokenCase {
  const char* file;
  const char* text;  // null: the file is missing
  const char* expected;
};

TEST(ContentLoader, RefusesEachKindOfMistake) {
  // Each row spoils a single file. Syntax errors are located by line, as in "items.json:1:" for
  // the text that breaks off, while errors of content carry the list, entry, id and path. An entry
  // lacking an id is shown as "(no id)", and a numeric id as its number, as with 12. The rows
  // naming Mystic, Midas and SimpleArrow are valid in form and fail only because nothing in the
  // folder defines those names.
  const BrokenCase cases[] = {
      {"items.json", R"({"Items": [{"ItemId": "GoldCoin"}]})",
       "Items entry 0 (GoldCoin): /Items/0: missing field 'Kind'"},
      {"items.json", R"({"Items": [{"Kind": "Sword", "ItemId": "Rapier"}]})",
       "Items entry 0 (Rapier): /Items/0/Kind: unknown Kind 'Sword' (one of: Item, Equipment,"},
      {"items.json", R"({"Items": [{"Kind": "Equipment", "ItemId": 12, "EquipmentSlot": "Hand"}]})",
       "Items entry 0 (12): /Items/0/EquipmentSlot: unknown EquipmentSlot 'Hand'"},
      {"items.json", R"({"Items": [{"Kind": "Item"}]})",
       "Items entry 0 (no id): /Items/0: missing field 'ItemId'"},
      {"items.json", R"({"Items": [{"Kind": "Item", "ItemId": "GoldCoin",)", "items.json:1:"},
      {"starranks.json", R"({"Ranks": [{"StarRankId": "OneStar", "FrameColor": "red"}]})",
       "Ranks entry 0 (OneStar): /Ranks/0/FrameColor: expected a colour"},
      {"titles.json", R"({})", "titles.json: /: missing field 'Titles'"},
      {"titles.json", R"({"Titles": [], "Title": []})",
       "titles.json: /Title: unknown list 'Title'"},
      {"pets.json", nullptr, "pets.json: cannot open"},
      {"npcs.json",
       R"({"Npcs": [{"NpcId": "Midas", "HandshakeDialog": {"Options": [
            {"Caption": "buy", "Dialog": {"Kind": "ShopDialog"}}]}}]})",
       "Npcs entry 0 (Midas): /Npcs/0/HandshakeDialog/Options/0/Dialog/Kind: unknown Kind "
       "'ShopDialog'"},
      {"classes.json",
       R"({"Classes": [{"PlayerClassId": "Recruit", "ClassChanges": [{"NewClassId": "Mystic"}]}]})",
       "Classes entry 0 (Recruit): /Classes/0/ClassChanges/0/NewClassId: no class Mystic in "
       "classes.json"},
      {"quests.json",
       R"({"Quests": [{"Kind": "TalkQuest", "QuestId": "MeetMidas", "TalkToNpcId": "Midas"}]})",
       "Quests entry 0 (MeetMidas): /Quests/0/TalkToNpcId: no non-player character Midas in "
       "npcs.json"},
      {"abilities.json",
       R"({"PlayerAbilities": [{"Kind": "PlayerAbility", "AbilityId": "Punch"}],
           "MonsterAbilities": [], "PetAbilities": []})",
       "PlayerAbilities entry 0 (Punch): /PlayerAbilities/0/Kind: unknown Kind 'PlayerAbility' "
       "(one of: PlayerAreaAttack,"},
      {"abilities.json",
       R"({"PlayerAbilities": [{"Kind": "PlayerTargetAreaAttack", "AbilityId": "FirePillar",
           "AreaRange": "wide"}], "MonsterAbilities": [], "PetAbilities": []})",
       "PlayerAbilities entry 0 (FirePillar): /PlayerAbilities/0/AreaRange: expected a number"},
      {"abilities.json",
       R"({"PlayerAbilities": [{"Kind": "PlayerAreaHealing", "AbilityId": "GroupHeal",
           "damageImpactAmount": 2}], "MonsterAbilities": [], "PetAbilities": []})",
       "PlayerAbilities entry 0 (GroupHeal): /PlayerAbilities/0: unknown field "
       "'damageImpactAmount'"},
      {"abilities.json",
       R"({"PlayerAbilities": [{"Kind": "PlayerItemCreation", "AbilityId": "CreateSimpleArrow",
           "itemId": "SimpleArrow"}], "MonsterAbilities": [], "PetAbilities": []})",
       "PlayerAbilities entry 0 (CreateSimpleArrow): /PlayerAbilities/0/itemId: no item "
       "SimpleArrow in items.json"},
      {"effects.json",
       R"({"Effects": [{"EffectId": "PunchHit", "sfxSettings": [
            {"sfxAudioClip": "sounds/../../secret.wav"}]}]})",
       "Effects entry 0 (PunchHit): /Effects/0/sfxSettings/0/sfxAudioClip: "
       "'sounds/../../secret.wav' is not a .wav or .ogg file under the content folder"},
      {"effects.json",
       R"({"Effects": [{"EffectId": "PunchHit", "sfxSettings": [
            {"sfxAudioClip": "sounds/hit.wav", "sfxPlayDelay": -1}]}]})",
       "Effects entry 0 (PunchHit): /Effects/0/sfxSettings/0/sfxPlayDelay: expected seconds of "
       "0 or more"},
      {"effects.json",
       R"({"Effects": [{"EffectId": "PunchHit", "sfxSettings": [{"sfxPlayDelay": 0.1}]}]})",
       "Effects entry 0 (PunchHit): /Effects/0/sfxSettings/0: missing field 'sfxAudioClip'"},
  };
  for (const BrokenCase& c : cases) {
    // A new folder for every row keeps one row's mistake out of the next. The check below does not
    // stop the loop, so one run shows all the rows that fail.
    ScratchContent content;
    if (c.text)
      content.Write(c.file, c.text);
    else
      content.Remove(c.file);
    const std::string error = LoadError(content.root());
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.expected << "\n  got: " << error;
  }
}

TEST(ContentLoader, ReadsEnumerationsByNameOrNumber) {
  ScratchContent content;
  // Covers the accepted spellings: the bare number 14 is read as GoldCoin and 8 as Bow, MainHand
  // is matched by name, and "9999" is a number written as a string.
  content.Write("items.json", R"({"Items": [
      {"Kind": "Equipment", "ItemId": 14, "EquipmentSlot": "MainHand", "EquipmentType": 8},
      {"Kind": "Item", "ItemId": "9999"}]})");
  ContentDatabases d = ContentLoader::Load(content.root());
  ASSERT_EQ(d.itemDatabase.Items.size(), 2u);
  // The cast shows that the Kind field chose the class that was built, and index 0 relies on the
  // list keeping the order of the file.
  const auto* first = dynamic_cast<const Equipment*>(d.itemDatabase.Items[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ItemId, ItemIdentifier::GoldCoin);
  EXPECT_EQ(first->EquipmentSlot, EquipmentSlot::MainHand);
  EXPECT_EQ(first->EquipmentType, EquipmentType::Bow);
  // A number that names no member is kept: lookups by it simply find this definition.
  EXPECT_EQ(static_cast<int32_t>(d.itemDatabase.Items[1]->ItemId), 9999);
}

}  // namespace
}  // namespace game
