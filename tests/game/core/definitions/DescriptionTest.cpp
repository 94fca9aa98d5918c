/*
 * Compares the texts that items and quests build for the player with exact expected strings,
 * markup and line breaks included. A small language pack supplies the translations, and World
 * supplies an engine with a DatabaseModule for looking up names of classes, items and monsters.
 * Both are incomplete in places, so the tests also reach what is shown when a key or a definition
 * is absent. Many pack texts are lower case, which makes the capitals in the results the work of
 * the code under test.
 */
#include <gtest/gtest.h>

#include <map>

#include "game/core/DatabaseModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/definitions/Food.h"
#include "game/core/definitions/Potion.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// A language pack: a key it lacks comes back unchanged.
Translate Pack(std::map<std::string, std::string, std::less<>> texts) {
  // The returned function owns the map, so it stays usable after Pack returns. The transparent
  // comparator std::less<> is what allows find to take a string_view without first making a
  // string.
  return [texts = std::move(texts)](std::string_view key) {
    auto it = texts.find(key);
    return it == texts.end() ? std::string(key) : it->second;
  };
}

const Translate kEnglish = Pack({
    {"attack", "Attack"},
    {"hit_chance", "Hit Chance"},
    {"speed", "Speed"},
    {"required_level", "Required Level"},
    {"equipment_type", "Type"},
    {"equipment_type_sword", "Sword"},
    {"equipment_type_armor", "Armor"},
    {"equipment_slot", "Slot"},
    {"equipment_slot_main_hand", "Main Hand"},
    {"equipment_slot_torso", "Torso"},
    {"required_classes", "Classes"},
    {"all_classes", "All Classes"},
    {"class_fighter", "Fighter"},
    {"melee", "Melee"},
    {"shielding", "Shielding"},
    {"item_rapier_description", "a quick blade"},
    {"recovery_power", "Recovery Power"},
    {"food", "Food"},
    {"item_potion_description", "restores health"},
    {"language_culture", "en-US"},
    {"quest_rewards", "Rewards"},
    {"quest_experience", "Experience:"},
    {"quest_loot", "Loot:"},
    {"reward_stars", "Stars"},
    {"item_gold_coin", "gold coin"},
    {"item_small_mana_potion", "small mana potion"},
    {"monster_rat", "rat"},
    {"kill_quest_short_description", "Kill {0} {1}"},
    {"quest_description", "the sewers need you"},
});

// Defines just one class, two items and one monster. Warrior and SimpleArrow are used by tests
// below without being defined here.
std::shared_ptr<ContentDatabases> Content() {
  auto d = std::make_shared<ContentDatabases>();
  PlayerClass fighter;
  fighter.PlayerClassId = PlayerClassIdentifier::Fighter;
  fighter.Name = "class_fighter";
  d->playerClassDatabase.Classes.push_back(fighter);
  for (auto [id, name] : {std::pair{ItemIdentifier::GoldCoin, "item_gold_coin"},
                          std::pair{ItemIdentifier::SmallManaPotion, "item_small_mana_potion"}}) {
    // Items are held by pointer because the list mixes derived kinds, and a unique_ptr has to be
    // moved in.
    auto item = std::make_unique<Item>();
    item->ItemId = id;
    item->ItemName = name;
    d->itemDatabase.Items.push_back(std::move(item));
  }
  Monster rat;
  rat.MonsterId = MonsterIdentifier::Rat;
  rat.Name = "monster_rat";
  d->monsterDatabase.Monsters.push_back(rat);
  return d;
}

// Members are initialised in the order they are declared, and this one matters: the engine must
// exist and its scope be entered before the module is added. db is only a reference to a component
// created on the host's engine, so it must not be used after the World is gone.
struct World {
  testing_support::TestEngine host;
  engine::Engine::Scope scope{host.engine};
  DatabaseModule& db = host.engine.CreateObject().AddComponent<DatabaseModule>(Content());
};

TEST(ItemDescription, EquipmentListsItsStatisticsRequirementsAndBoosts) {
  World world;
  Weapon rapier;
  rapier.Attack = 10;
  rapier.HitChance = 5;  // zero statistics show no line
  rapier.RequiredLevel = 8;
  rapier.EquipmentType = EquipmentType::Sword;
  rapier.EquipmentSlot = EquipmentSlot::MainHand;
  // A class without a definition shows its identifier's name.
  rapier.RequiredPlayerClasses = {PlayerClassIdentifier::Fighter, PlayerClassIdentifier::Warrior};
  rapier.AttributeBoosts = {{AttributeType::Melee, 2}, {AttributeType::Shielding, 1}};
  rapier.ItemDescription = "item_rapier_description";
  // Four blocks separated by blank lines: statistics, requirements, boosts, description. Attack is
  // shown without a sign, hit chance with a sign and a percent. The defined class appears as
  // "fighter" although the pack says "Fighter", while the undefined Warrior keeps its capital.
  // Only the first letter of the description is raised.
  EXPECT_EQ(rapier.BuildDescription(kEnglish, world.db),
            "Attack: <color=orange>10.00</color>\n"
            "Hit Chance: <color=orange>+5.00%</color>\n"
            "\n"
            "Required Level: <color=orange>8</color>\n"
            "Type: <color=orange>Sword</color>\n"
            "Slot: <color=orange>Main Hand</color>\n"
            "Classes: <color=orange>fighter</color>, <color=orange>Warrior</color>\n"
            "\n"
            "Melee: <color=green>2</color>\n"
            "Shielding: <color=green>1</color>\n"
            "\n"
            "A quick blade");
}

TEST(ItemDescription, EquipmentForEveryClassWithoutBoostsOrDescription) {
  World world;
  Equipment coat;
  coat.Speed = 3;
  coat.EquipmentType = EquipmentType::Armor;
  coat.EquipmentSlot = EquipmentSlot::Torso;
  // An empty class list means that everyone may wear it. The blocks for boosts and description
  // vanish along with their blank lines, so nothing trails at the end, yet a required level of 0
  // is still printed, unlike a statistic of 0.
  EXPECT_EQ(coat.BuildDescription(kEnglish, world.db),
            "Speed: <color=orange>+3.00</color>\n"
            "\n"
            "Required Level: <color=orange>0</color>\n"
            "Type: <color=orange>Armor</color>\n"
            "Slot: <color=orange>Torso</color>\n"
            "Classes: <color=orange>All Classes</color>");
}

TEST(ItemDescription, UsableItemsLeadWithTheirPower) {
  World world;
  HealthPotion potion;
  potion.RecoveryPower = 80;
  potion.ItemDescription = "item_potion_description";
  Food food;
  food.FoodPower = 120;
  Item plain;
  plain.ItemDescription = "item_rapier_description";
  // The power line and the description are joined by a blank line only if both exist: food has no
  // description and the plain item no power. Food power reads as seconds, 120 becoming "+120s".
  EXPECT_EQ(potion.BuildDescription(kEnglish, world.db),
            "Recovery Power: <color=orange>80</color>\n\nRestores health");
  EXPECT_EQ(food.BuildDescription(kEnglish, world.db), "Food: <color=orange>+120s</color>");
  EXPECT_EQ(plain.BuildDescription(kEnglish, world.db), "A quick blade");
}

TEST(QuestText, AQuestWithoutExperienceOrRewardsShowsOnlyItsDescription) {
  World world;
  TalkQuest quest;
  quest.Description = "quest_description";
  EXPECT_EQ(quest.BuildFullDescription(PlayerClassIdentifier::Mystic, kEnglish, world.db),
            "The sewers need you");
}

TEST(QuestText, RewardsShowOnlyTheLinesMeantForTheClass) {
  World world;
  KillQuest quest;
  quest.Description = "quest_description";
  quest.Experience = 1500;
  // An empty class list makes a reward open to everyone. A Mystic therefore gets the coins and the
  // potion, a Fighter only the coins, and the arrows appear for neither, so their missing
  // definition plays no part.
  quest.Rewards = {
      {ItemIdentifier::GoldCoin, StarRankIdentifier::None, {}, 20},
      {ItemIdentifier::SmallManaPotion,
       StarRankIdentifier::OneStar,
       {PlayerClassIdentifier::Mystic},
       5},
      {ItemIdentifier::SimpleArrow, StarRankIdentifier::None, {PlayerClassIdentifier::Archer}, 100},
  };
  // Experience is grouped by thousands, so 1500 reads "1,500". Item names get a capital on each
  // word, and the star count is printed even when it is 0.
  EXPECT_EQ(quest.BuildFullDescription(PlayerClassIdentifier::Mystic, kEnglish, world.db),
            "The sewers need you\n\n\n<color=orange>Rewards</color>\n"
            "Experience: 1,500\n"
            "Loot: 20x Gold Coin (0 Stars), 5x Small Mana Potion (1 Stars)");
  // Without experience only its line goes; the heading stays as long as a reward is left for the
  // class.
  quest.Experience = 0;
  EXPECT_EQ(quest.BuildFullDescription(PlayerClassIdentifier::Fighter, kEnglish, world.db),
            "The sewers need you\n\n\n<color=orange>Rewards</color>\n"
            "Loot: 20x Gold Coin (0 Stars)");
}

TEST(QuestText, ShortDescriptionsNameTheObjective) {
  World world;
  KillQuest kill;
  kill.KillMonsterId = MonsterIdentifier::Rat;
  kill.Quantity = 1000;
  // The pack's "Kill {0} {1}" takes the grouped quantity first and the monster's capitalised name
  // second.
  EXPECT_EQ(kill.TranslatedShortDescription(kEnglish, world.db), "Kill 1,000 Rat");
  EXPECT_EQ(kill.ObjectiveQuantity(), 1000);
  WalkQuest walk;
  // The pack has no text for this key, so the key itself comes through unchanged. The objective of
  // a walk counts as a single step.
  EXPECT_EQ(walk.TranslatedShortDescription(kEnglish, world.db), "walk_quest_short_description");
  EXPECT_EQ(walk.ObjectiveQuantity(), 1);
  ChestQuest chest;
  EXPECT_EQ(chest.TranslatedShortDescription(kEnglish, world.db), "chest_quest_short_description");
}

}  // namespace
}  // namespace game
