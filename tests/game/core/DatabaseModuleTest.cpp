/*
 * These tests check what the content registry returns for lookups by identifier, by chest and by
 * shop offer. Each one fills a ContentDatabases, gives it to a DatabaseModule through World and
 * compares the answers with what it put into the lists. The expected rules are that the first
 * match wins, a miss gives null and each list answers for itself. The last test covers the
 * singleton: which registry holds it when a second one is added, and what remains after the holder
 * is destroyed.
 */
#include "game/core/DatabaseModule.h"

#include <gtest/gtest.h>

#include "game/core/definitions/ContentDatabases.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// Used for the definitions that the lists own by unique_ptr, such as items, abilities and quests.
template <typename T, typename... Args>
std::unique_ptr<T> Make(Args&&... args) {
  return std::make_unique<T>(std::forward<Args>(args)...);
}

// Two definitions of one identifier in several lists, told apart by a second field.
std::shared_ptr<ContentDatabases> Duplicates() {
  auto d = std::make_shared<ContentDatabases>();
  // The order matters: value 1 goes into each list before value 2, so a lookup that returns 1 has
  // picked the earlier entry and one that returns 2 the later.
  for (int32_t value : {1, 2}) {
    auto item = Make<Item>();
    item->ItemId = ItemIdentifier::GoldCoin;
    item->SellValue = value;
    d->itemDatabase.Items.push_back(std::move(item));
    // Monsters, classes and hunts are stored by value, so these locals are copied in, unlike the
    // item above, which is moved into the list as a pointer.
    Monster monster;
    monster.MonsterId = MonsterIdentifier::Rat;
    monster.Experience = value;
    d->monsterDatabase.Monsters.push_back(monster);
    PlayerClass playerClass;
    playerClass.PlayerClassId = PlayerClassIdentifier::Archer;
    playerClass.HealthGainPerLevel = value;
    d->playerClassDatabase.Classes.push_back(playerClass);
    Hunt hunt;
    hunt.HuntId = HuntIdentifier::RatHunt;
    hunt.Quantity = value;
    d->huntingDatabase.Hunts.push_back(hunt);
  }
  return d;
}

// The engine with its scope entered for the length of a test. The scope is built from host.engine,
// so host has to be declared first; it is then also destroyed last.
struct World {
  testing_support::TestEngine host;
  engine::Engine::Scope scope{host.engine};

  // Every call creates another object named "Database", so calling this twice on one world gives
  // two registries, which the singleton test relies on.
  DatabaseModule& Add(std::shared_ptr<const ContentDatabases> databases) {
    return host.engine.CreateObject("Database").AddComponent<DatabaseModule>(std::move(databases));
  }
};

TEST(DatabaseModule, TheFirstDefinitionOfAnIdentifierWins) {
  World world;
  DatabaseModule& db = world.Add(Duplicates());
  // An ASSERT because the next line dereferences the result; a null item ends the test here
  // instead of crashing it.
  ASSERT_NE(db.GetItem(ItemIdentifier::GoldCoin), nullptr);
  EXPECT_EQ(db.GetItem(ItemIdentifier::GoldCoin)->SellValue, 1);
  EXPECT_EQ(db.GetMonster(MonsterIdentifier::Rat)->Experience, 1);
  EXPECT_EQ(db.GetPlayerClass(PlayerClassIdentifier::Archer)->HealthGainPerLevel, 1);
  EXPECT_EQ(db.GetHunt(HuntIdentifier::RatHunt)->Quantity, 1);
  // The whole lists stay as authored, duplicates included.
  EXPECT_EQ(db.AllHunts().size(), 2u);
}

TEST(DatabaseModule, MissingDefinitionsAndEmptyListsFindNothing) {
  World world;
  DatabaseModule& db = world.Add(Duplicates());
  // The item list is filled but holds only GoldCoin, so this is a miss in a list with entries.
  EXPECT_EQ(db.GetItem(ItemIdentifier::Gem), nullptr);
  // A raw number cast to the enum is looked up like any other identifier and gives null.
  EXPECT_EQ(db.GetItem(static_cast<ItemIdentifier>(9999)), nullptr);
  // Duplicates leaves the quest, effect, ability and pet lists empty, so from here on the lookups
  // run over lists without entries.
  EXPECT_EQ(db.GetQuest(QuestIdentifier::FirstSteps), nullptr);
  EXPECT_EQ(db.GetEffect(EffectIdentifier::LevelUp), nullptr);
  EXPECT_EQ(db.GetAbility(AbilityIdentifier::Punch), nullptr);
  EXPECT_TRUE(db.AllPets().empty());
}

TEST(DatabaseModule, AbilitiesAreSearchedPlayerThenMonsterThenPet) {
  auto d = std::make_shared<ContentDatabases>();
  auto& abilities = d->abilityDatabase;
  // PetImpact exists only in the pet list, so finding it through GetAbility shows that the search
  // goes on when the player and monster lists have no match.
  auto pet = Make<PetAbility>();
  pet->AbilityId = AbilityIdentifier::PetImpact;
  abilities.PetAbilities.push_back(std::move(pet));
  // One number in all three lists: the player's wins.
  const auto shared = AbilityIdentifier::Slash;
  auto player = Make<PlayerAbility>();
  player->AbilityId = shared;
  // The raw pointer is taken before the move, which leaves the unique_ptr empty. The definition
  // itself stays at the same address, now owned by the list.
  const PlayerAbility* playerDefinition = player.get();
  abilities.PlayerAbilities.push_back(std::move(player));
  auto monster = Make<MonsterAbility>();
  monster->AbilityId = shared;
  const MonsterAbility* monsterDefinition = monster.get();
  abilities.MonsterAbilities.push_back(std::move(monster));
  auto petShared = Make<PetAbility>();
  petShared->AbilityId = shared;
  abilities.PetAbilities.push_back(std::move(petShared));

  World world;
  DatabaseModule& db = world.Add(d);
  ASSERT_NE(db.GetAbility(AbilityIdentifier::PetImpact), nullptr);
  EXPECT_EQ(db.GetAbility(AbilityIdentifier::PetImpact)->AbilityId, AbilityIdentifier::PetImpact);
  EXPECT_EQ(db.GetPlayerAbility(AbilityIdentifier::PetImpact), nullptr);
  EXPECT_EQ(db.GetMonsterAbility(AbilityIdentifier::PetImpact), nullptr);
  // Addresses are compared because all three definitions carry the same AbilityId, so that field
  // could not tell which one was returned.
  EXPECT_EQ(db.GetAbility(shared), playerDefinition);
  EXPECT_EQ(db.GetMonsterAbility(shared), monsterDefinition);
}

TEST(DatabaseModule, OnlyChestQuestsAnswerForAChest) {
  auto d = std::make_shared<ContentDatabases>();
  auto kill = Make<KillQuest>();
  kill->QuestId = QuestIdentifier::GoHunting;
  // The kill quest comes first, so the lookup for RukoraIsland1 has to step past it to reach the
  // chest quest.
  d->questDatabase.Quests.push_back(std::move(kill));
  auto chest = Make<ChestQuest>();
  chest->QuestId = QuestIdentifier::MeetKrist;
  chest->ChestId = ChestIdentifier::RukoraIsland1;
  d->questDatabase.Quests.push_back(std::move(chest));

  World world;
  DatabaseModule& db = world.Add(d);
  // Chest 0 is a real chest, and no quest of another kind stands for it.
  EXPECT_EQ(db.GetQuestForChest(ChestIdentifier::RukoraUnderground1), nullptr);
  ASSERT_NE(db.GetQuestForChest(ChestIdentifier::RukoraIsland1), nullptr);
  EXPECT_EQ(db.GetQuestForChest(ChestIdentifier::RukoraIsland1)->QuestId,
            QuestIdentifier::MeetKrist);
}

TEST(DatabaseModule, ShopOffersMatchItemAndPackSizeInTheirOwnList) {
  auto d = std::make_shared<ContentDatabases>();
  auto& shops = d->gameShopDatabase;
  // The last two fields are the price in gold and the pack size: one potion for 10, or ten for 90.
  // Asking for 10 must match the pack size of the second offer, not the price of the first.
  shops.GroceryShopItems = {{ItemIdentifier::SmallHealthPotion, {}, 10, 1},
                            {ItemIdentifier::SmallHealthPotion, {}, 90, 10}};
  shops.FoodShopItems = {{ItemIdentifier::Cheese, {}, 3, 1}};
  shops.EquipmentShopItems = {{ItemIdentifier::Dagger, StarRankIdentifier::OneStar, 20, 1}};
  d->premiumShopDatabase.PremiumShopItems = {{ItemIdentifier::TeleportScroll, {}, 5, 10}};

  World world;
  DatabaseModule& db = world.Add(d);
  ASSERT_NE(db.GetGroceryShopItem(ItemIdentifier::SmallHealthPotion, 10), nullptr);
  EXPECT_EQ(db.GetGroceryShopItem(ItemIdentifier::SmallHealthPotion, 10)->GoldCoinsPrice, 90);
  // Only an exact pack size matches; 5 lies between the two offers and finds neither.
  EXPECT_EQ(db.GetGroceryShopItem(ItemIdentifier::SmallHealthPotion, 5), nullptr);
  EXPECT_NE(db.GetFoodShopItem(ItemIdentifier::Cheese, 1), nullptr);
  EXPECT_EQ(db.GetFoodShopItem(ItemIdentifier::Cheese, 2), nullptr);
  // The dagger's offer carries a star rank, yet the lookup takes only the item and the pack size.
  EXPECT_NE(db.GetEquipmentShopItem(ItemIdentifier::Dagger, 1), nullptr);
  EXPECT_EQ(db.GetEquipmentShopItem(ItemIdentifier::Dagger, 10), nullptr);
  // GetGemShopItem answers from the premium shop's list, which lives in a database of its own.
  EXPECT_NE(db.GetGemShopItem(ItemIdentifier::TeleportScroll, 10), nullptr);
  EXPECT_EQ(db.GetGemShopItem(ItemIdentifier::TeleportScroll, 1), nullptr);
  // Each list answers only for its own offers.
  EXPECT_EQ(db.GetFoodShopItem(ItemIdentifier::SmallHealthPotion, 1), nullptr);
  EXPECT_EQ(db.GetGroceryShopItem(ItemIdentifier::TeleportScroll, 10), nullptr);
}

TEST(DatabaseModule, ALaterRegistryDestroysItselfAndTheFirstKeepsAnswering) {
  World world;
  DatabaseModule& first = world.Add(Duplicates());
  EXPECT_EQ(&DatabaseModule::Singleton(), &first);

  // The second registry gets empty content, so any answer about GoldCoin further down can only
  // come from the first.
  world.Add(std::make_shared<ContentDatabases>());
  // The expectations hold once a frame has run; nothing is checked about the state between adding
  // the second registry and this frame.
  world.host.Frame();
  EXPECT_EQ(world.host.engine.Find("Database"), &first.gameObject());
  EXPECT_EQ(world.host.engine.FindObjectsOfType<DatabaseModule>().size(), 1u);
  EXPECT_EQ(&DatabaseModule::Singleton(), &first);
  EXPECT_NE(DatabaseModule::Singleton().GetItem(ItemIdentifier::GoldCoin), nullptr);

  // Destroying the holder gives up the singleton, so SingletonOrNull returns null after the frame.
  // The reference `first` must not be used from there on.
  world.host.engine.Destroy(first.gameObject());
  world.host.Frame();
  EXPECT_EQ(DatabaseModule::SingletonOrNull(), nullptr);
}

}  // namespace
}  // namespace game
