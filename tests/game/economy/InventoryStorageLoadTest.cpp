/*
 * Loads saved player records into the inventory and storage components of a server without
 * clients, then checks what they hold and what they write back. LoadFromRecord turns rows into
 * items and reports a bad one through its result and error text, AddLoadedItem adds a single item
 * without a record, and WriteToSaveRecord goes the other way. Tests that loop over cases take a
 * new player on every pass, so nothing loaded by one case counts in the next. The ammunition test
 * also sets up a database object, which gives the arrows their equipment type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/Equipment.h"
#include "game/economy/PlayerInventoryModule.h"
#include "game/economy/PlayerStorageModule.h"
#include "tests/game/economy/EconomyWorld.h"

namespace game {
namespace {

using InventoryStorageLoad = economy_test::LoadWorld;

// Three spellings that must all load: lower case, upper case, and lower case inside braces.
constexpr const char* kIdA = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kIdB = "7C9E6679-7425-40DE-944B-E07FC1F90AE7";
constexpr const char* kIdC = "{16fd2706-8baf-433b-82eb-8c7fada847da}";

TEST_F(InventoryStorageLoad, SavedCapacitiesAreHeldWithin20To100) {
  struct Case {
    int32_t saved;
    int32_t loaded;
  };
  // Values below the range rise to 20 and values above it fall to 100, so 5 and -3 give 20 and 250
  // gives 100. The bounds themselves and 57 between them pass unchanged.
  const Case cases[] = {{5, 20}, {-3, 20}, {20, 20}, {57, 57}, {100, 100}, {250, 100}};
  for (auto [saved, loaded] : cases) {
    engine::GameObject& player = NewPlayer();
    ApiLoadPlayerResult record;
    record.Player.InventoryCapacity = saved;
    record.Player.StorageCapacity = saved;
    std::string error;
    // A capacity outside the range is corrected, not refused, so the load still has to succeed.
    ASSERT_TRUE(player.GetComponent<PlayerInventoryModule>()->LoadFromRecord(record, error));
    ASSERT_TRUE(player.GetComponent<PlayerStorageModule>()->LoadFromRecord(record, error));
    EXPECT_EQ(player.GetComponent<PlayerInventoryModule>()->InventoryCapacity.Value(), loaded)
        << saved;
    EXPECT_EQ(player.GetComponent<PlayerStorageModule>()->StorageCapacity.Value(), loaded) << saved;
  }
}

TEST_F(InventoryStorageLoad, InventoryKeepsSavedOrderAndStampsUnstampedEntries) {
  ApiLoadPlayerResult record;
  record.Player.InventoryCapacity = 20;
  // A timestamp of 0 marks an entry as unstamped. The first row keeps its 500, while the other two
  // need stamps of their own from the loader.
  record.Inventory = {
      {.Id = kIdA,
       .ItemId = 50,
       .Equipped = true,
       .StarRankId = 3,
       .Level = 4,
       .Experience = 800,
       .Timestamp = 500,
       .Quantity = 1},
      {.Id = kIdB, .ItemId = 14, .StarRankId = 1, .Timestamp = 0, .Quantity = 6000},
      {.Id = kIdC, .ItemId = 20, .StarRankId = 1, .Timestamp = 0, .Quantity = 12},
  };
  auto& inventory = *NewPlayer().GetComponent<PlayerInventoryModule>();
  std::string error;
  ASSERT_TRUE(inventory.LoadFromRecord(record, error)) << error;

  ASSERT_EQ(inventory.Items.size(), 3u);
  // Saved numbers map straight to enum values: item 50 is Sword and star rank 3 is ThreeStars.
  // Below, 14 is GoldCoin and 20 is Meat.
  EXPECT_EQ(inventory.Items[0], (PlayerInventoryItem{.Id = engine::Guid::Parse(kIdA),
                                                     .ItemId = ItemIdentifier::Sword,
                                                     .StarRankId = StarRankIdentifier::ThreeStars,
                                                     .Quantity = 1,
                                                     .Level = 4,
                                                     .Experience = 800,
                                                     .Timestamp = 500,
                                                     .Equipped = true}));
  EXPECT_EQ(inventory.Items[1].Id, engine::Guid::Parse(kIdB));
  EXPECT_EQ(inventory.Items[1].ItemId, ItemIdentifier::GoldCoin);
  EXPECT_EQ(inventory.Items[2].ItemId, ItemIdentifier::Meat);
  // Fresh stamps keep the windows' order by creation the same as the saved order.
  EXPECT_GT(inventory.Items[1].Timestamp, 500);
  // Strictly greater, because two equal stamps would leave the order of these entries undecided
  // when sorted by time.
  EXPECT_GT(inventory.Items[2].Timestamp, inventory.Items[1].Timestamp);
}

TEST_F(InventoryStorageLoad, ALoadedUseTimeDoesNotOutliveTheSession) {
  auto& inventory = *NewPlayer().GetComponent<PlayerInventoryModule>();
  // Whatever use time the caller passes is dropped: 75.5 goes in and 0.0 is held.
  inventory.AddLoadedItem({.ItemId = ItemIdentifier::Meat, .Timestamp = 9, .LastUseTime = 75.5});
  EXPECT_EQ(inventory.Items[0].LastUseTime, 0.0);
}

TEST_F(InventoryStorageLoad, AMalformedEntryIdentifierFailsTheLoadAndAddsNothing) {
  // The third text is close to valid: its last group has eleven digits instead of twelve.
  for (const char* id : {"", "not-a-guid", "0f8fad5b-d9cb-469f-a165-70867728950", "12"}) {
    engine::GameObject& player = NewPlayer();
    ApiLoadPlayerResult record;
    // The good row comes first on purpose. A loader that added items while still parsing would
    // leave that row behind, and the check for an empty list would catch it.
    record.Inventory = {{.Id = kIdA, .ItemId = 14, .Quantity = 1}, {.Id = id, .ItemId = 15}};
    record.Storage = {{.Id = kIdA, .ItemId = 14, .Quantity = 1}, {.Id = id, .ItemId = 15}};

    std::string error;
    EXPECT_FALSE(player.GetComponent<PlayerInventoryModule>()->LoadFromRecord(record, error));
    // Rows are counted from 0 in the message, so the second row is entry 1.
    EXPECT_NE(error.find("inventory entry 1"), std::string::npos) << error;
    EXPECT_NE(error.find("'" + std::string(id) + "'"), std::string::npos) << error;
    EXPECT_TRUE(player.GetComponent<PlayerInventoryModule>()->Items.empty());

    // Cleared so that the text searched below can only come from the storage load.
    error.clear();
    EXPECT_FALSE(player.GetComponent<PlayerStorageModule>()->LoadFromRecord(record, error));
    EXPECT_NE(error.find("storage entry 1"), std::string::npos) << error;
    EXPECT_TRUE(player.GetComponent<PlayerStorageModule>()->Items.empty());
  }
}

TEST_F(InventoryStorageLoad, SavedEntriesComeBackWithItemNamesAndWithoutIdentifiers) {
  ApiLoadPlayerResult record;
  record.Player.InventoryCapacity = 33;
  record.Player.StorageCapacity = 44;
  record.Inventory = {
      {.Id = kIdA,
       .ItemId = 50,
       .Equipped = true,
       .StarRankId = 2,
       .Level = 1,
       .Experience = 60,
       .Timestamp = 77,
       .Quantity = 1},
      // A number that names no item still saves, under its number.
      {.Id = kIdB, .ItemId = 9999, .StarRankId = 1, .Timestamp = 78, .Quantity = 3}};
  record.Storage = {
      {.Id = kIdC, .ItemId = 15, .StarRankId = 1, .Level = 0, .Experience = 0, .Quantity = 900}};
  engine::GameObject& player = NewPlayer();
  std::string error;
  ASSERT_TRUE(player.GetComponent<PlayerInventoryModule>()->LoadFromRecord(record, error));
  ASSERT_TRUE(player.GetComponent<PlayerStorageModule>()->LoadFromRecord(record, error));

  ApiSavePlayerResource save;
  save.Inventory.resize(5);  // a reused record holds no stale entries afterwards
  // Both components write into the same record, so neither may disturb what the other wrote. The
  // checks run after both calls for that reason.
  player.GetComponent<PlayerInventoryModule>()->WriteToSaveRecord(save);
  player.GetComponent<PlayerStorageModule>()->WriteToSaveRecord(save);

  EXPECT_EQ(save.InventoryCapacity, 33);
  EXPECT_EQ(save.StorageCapacity, 44);
  ASSERT_EQ(save.Inventory.size(), 2u);
  const ApiPlayerInventoryResource& sword = save.Inventory[0];
  EXPECT_EQ(sword.ItemId, 50);
  // The loaded row carried just the number 50; the name is worked out while saving. For 9999,
  // which has no name, the digits themselves become the text.
  EXPECT_EQ(sword.ItemName, "Sword");
  EXPECT_EQ(sword.Quantity, 1);
  EXPECT_TRUE(sword.Equipped);
  EXPECT_EQ(sword.StarRankId, 2);
  EXPECT_EQ(sword.Level, 1);
  EXPECT_EQ(sword.Experience, 60);
  EXPECT_EQ(sword.Timestamp, 77);
  EXPECT_EQ(save.Inventory[1].ItemName, "9999");
  ASSERT_EQ(save.Storage.size(), 1u);
  EXPECT_EQ(save.Storage[0].ItemName, "Gem");
  EXPECT_EQ(save.Storage[0].Quantity, 900);
  EXPECT_EQ(save.Storage[0].StarRankId, 1);
}

TEST_F(InventoryStorageLoad, EquippedEntriesTakeNoCapacityAndOverweightLeavesNone) {
  struct Case {
    int unequipped;
    int equipped;
    int32_t used;
    int32_t left;
  };
  // Traced with a capacity of 20: two loose entries and one equipped use 2 and leave 18. With 25
  // loose entries the use is reported as 25, but the space left stops at 0 instead of going to -5.
  const Case cases[] = {{2, 1, 2, 18}, {20, 3, 20, 0}, {25, 1, 25, 0}};
  for (auto [unequipped, equipped, used, left] : cases) {
    auto& inventory = *NewPlayer().GetComponent<PlayerInventoryModule>();
    inventory.SetInventoryCapacity(20);
    // The first entries made are the equipped ones. AddLoadedItem does not refuse entries beyond
    // the capacity, which is how 25 loose ones fit into 20.
    for (int i = 0; i < unequipped + equipped; ++i)
      inventory.AddLoadedItem(
          {.ItemId = ItemIdentifier::Sword, .Quantity = 1, .Equipped = i < equipped});
    EXPECT_EQ(inventory.CapacityUsed(), used) << unequipped << "+" << equipped;
    EXPECT_EQ(inventory.CapacityLeft(), left) << unequipped << "+" << equipped;
  }
  auto& storage = *NewPlayer().GetComponent<PlayerStorageModule>();
  storage.SetStorageCapacity(20);
  // Storage follows the same floor: 22 entries in 20 places leave 0, not -2.
  for (int i = 0; i < 22; ++i) storage.AddLoadedItem({.ItemId = ItemIdentifier::Gem});
  EXPECT_EQ(storage.CapacityLeft(), 0);
}

TEST_F(InventoryStorageLoad, AmmunitionIsTheFirstEquippedItemOfItsTypeAndSpendsFromIt) {
  auto content = std::make_shared<ContentDatabases>();
  // Two different items share one equipment type, so the lookups below have to go by type and not
  // by item.
  for (ItemIdentifier id : {ItemIdentifier::StarterArrow, ItemIdentifier::WoodenArrow}) {
    auto arrow = std::make_unique<Equipment>();
    arrow->ItemId = id;
    arrow->EquipmentType = EquipmentType::Arrow;
    content->itemDatabase.Items.push_back(std::move(arrow));
  }
  {
    // The braces end the scope once the database object exists, before the player is created.
    engine::Engine::Scope scope(world.server.engine);
    world.server.engine.CreateObject("Database").AddComponent<DatabaseModule>(
        std::shared_ptr<const ContentDatabases>(content));
  }
  auto& inventory = *NewPlayer().GetComponent<PlayerInventoryModule>();
  EXPECT_EQ(inventory.GetAmmoQuantity(EquipmentType::Arrow), 0);
  EXPECT_FALSE(inventory.ConsumeAmmo(EquipmentType::Arrow, 1)) << "none equipped";
  // Any stands for no ammunition requirement, so spending 5 succeeds even with an empty inventory.
  EXPECT_TRUE(inventory.ConsumeAmmo(EquipmentType::Any, 5));
  // The order of these three sets up the rule: the unequipped 9 must be passed over, and the
  // equipped 3 comes before the equipped 50.
  inventory.AddLoadedItem({.ItemId = ItemIdentifier::StarterArrow, .Quantity = 9});
  inventory.AddLoadedItem({.ItemId = ItemIdentifier::WoodenArrow, .Quantity = 3, .Equipped = true});
  inventory.AddLoadedItem({.ItemId = ItemIdentifier::StarterArrow, .Quantity = 50, .Equipped = true});
  EXPECT_EQ(inventory.GetAmmoQuantity(EquipmentType::Arrow), 3);
  // Asking for 4 fails although 53 are equipped in total, since a request is not spread over two
  // entries. It also takes nothing: spending 2 next still leaves 1.
  EXPECT_FALSE(inventory.ConsumeAmmo(EquipmentType::Arrow, 4)) << "more than the first holds";
  EXPECT_TRUE(inventory.ConsumeAmmo(EquipmentType::Arrow, 2));
  EXPECT_EQ(inventory.GetAmmoQuantity(EquipmentType::Arrow), 1);
  EXPECT_TRUE(inventory.ConsumeAmmo(EquipmentType::Arrow, 1));
  EXPECT_EQ(inventory.Items.size(), 2u) << "the emptied entry goes";
  // With the emptied entry gone, the next equipped arrow becomes the first, so the count jumps
  // from 1 to 50.
  EXPECT_EQ(inventory.GetAmmoQuantity(EquipmentType::Arrow), 50);
}

}  // namespace
}  // namespace game
