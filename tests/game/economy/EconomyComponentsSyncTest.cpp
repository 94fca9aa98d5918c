/*
 * Fills or changes the economy components of a server player and compares the copy held by one
 * client with what the server was given. The first test fills the components inside the callback
 * passed to Join, so the state has to arrive with the player object. The others join an unfilled
 * player and hand their changes to ExpectChanges, which makes one, checks the pending masks, and
 * runs ten frames before making the next. That order matters: two changes pending together would
 * merge their bits and match neither expectation. Results are then read through Seen, which throws
 * if the client has no copy.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/core/Guid.h"
#include "game/economy/PlayerChestModule.h"
#include "game/economy/PlayerHuntingModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/economy/PlayerSigilModule.h"
#include "game/economy/PlayerStorageModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/economy/PlayerWardrobeModule.h"
#include "tests/game/economy/EconomyWorld.h"

namespace game {
namespace {

using economy_test::PendingChange;
using economy_test::SyncWorld;

// Bits count from 1, so Collection(1) is mask 1 and Collection(2) is mask 2. The field half stays
// zero, which makes the check also fail when a change touches a field it should leave alone. A bit
// of 0 would shift by a negative amount, so the lowest valid argument is 1.
constexpr PendingChange Collection(int bit) { return {uint64_t{1} << (bit - 1), 0}; }
// Same counting in the second mask: Field(1) is 1 and Field(7), the highest used here, is 64.
constexpr PendingChange Field(int bit) { return {0, uint64_t{1} << (bit - 1)}; }

// Serves as both the input and the expected value. Its four numbers differ from one another, so
// two of them swapped on the way could not pass for the original.
const PlayerInventoryItem kSword{.Id = engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e"),
                                 .ItemId = ItemIdentifier::Sword,
                                 .StarRankId = StarRankIdentifier::TwoStars,
                                 .Quantity = 1,
                                 .Level = 3,
                                 .Experience = 200,
                                 .Timestamp = 42,
                                 .Equipped = true};
const PlayerStorageItem kStored{.Id = engine::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7"),
                                .ItemId = ItemIdentifier::Gem,
                                .StarRankId = StarRankIdentifier::OneStar,
                                .Quantity = 40};
// Fills all six colour slots in the first test, which therefore cannot tell the slots apart; the
// wardrobe test uses six different colours for that.
constexpr engine::Color kRed{1, 0, 0, 1};

using SyncedComponents = SyncWorld;

// What the login road fills before the connection takes the object arrives whole at spawn.
TEST_F(SyncedComponents, AFilledPlayerReachesTheClientWhole) {
  // No Frames call follows in this test, so the checks rest on what Join itself has delivered.
  engine::GameObject& player = Join([](engine::GameObject& p) {
    auto& inventory = *p.GetComponent<PlayerInventoryModule>();
    inventory.SetInventoryCapacity(30);
    // AddLoadedItem clears LastUseTime. The constant leaves that member unset, so the held item
    // can still equal it.
    inventory.AddLoadedItem(kSword);
    auto& storage = *p.GetComponent<PlayerStorageModule>();
    storage.SetStorageCapacity(25);
    storage.AddLoadedItem(kStored);
    p.GetComponent<PlayerChestModule>()->AddChest(ChestIdentifier::RukoraIsland3);
    p.GetComponent<PlayerSigilModule>()->AddNewSigil(SigilIdentifier::Luck,
                                                     StarRankIdentifier::ThreeStars);
    p.GetComponent<PlayerTitleModule>()->AddTitle(TitleIdentifier::Founder, true);
    // The arguments run progress, cooldown, collected, while PlayerHunting lists progress,
    // collected, cooldown: 7, 0, false here becomes {7, false, 0} in the check below.
    p.GetComponent<PlayerHuntingModule>()->AddHunt(HuntIdentifier::ImpHunt, 7, 0, false);
    auto& quests = *p.GetComponent<PlayerQuestModule>();
    // Nothing is tracked yet, so AddQuest also makes this the tracked quest. The direct Add to
    // CompletedQuests on the next line leaves tracking alone.
    quests.AddQuest(QuestIdentifier::MeetMidas);
    quests.CompletedQuests.Add(QuestIdentifier::FirstSteps, 2);
    auto& wardrobe = *p.GetComponent<PlayerWardrobeModule>();
    wardrobe.TryAddToWardrobe(OutfitIdentifier::Pirate);
    wardrobe.SetSelectedOutfit(OutfitIdentifier::Pirate, kRed, kRed, kRed, kRed, kRed, kRed);
    wardrobe.equippedItems.Add(ItemIdentifier::Sword);
  });

  const auto& inventory = Seen<PlayerInventoryModule>(player);
  EXPECT_EQ(inventory.InventoryCapacity.Value(), 30);
  EXPECT_EQ(inventory.Items.values(), std::vector<PlayerInventoryItem>{kSword});
  const auto& storage = Seen<PlayerStorageModule>(player);
  EXPECT_EQ(storage.StorageCapacity.Value(), 25);
  EXPECT_EQ(storage.Items.values(), std::vector<PlayerStorageItem>{kStored});
  EXPECT_TRUE(Seen<PlayerChestModule>(player).HasChest(ChestIdentifier::RukoraIsland3));
  EXPECT_EQ(Seen<PlayerSigilModule>(player).Sigils.values(),
            (std::map<SigilIdentifier, StarRankIdentifier>{
                {SigilIdentifier::Luck, StarRankIdentifier::ThreeStars}}));
  EXPECT_EQ(Seen<PlayerTitleModule>(player).Titles.values(),
            (std::map<TitleIdentifier, bool>{{TitleIdentifier::Founder, true}}));
  EXPECT_EQ(Seen<PlayerHuntingModule>(player).Hunts.values(),
            (std::map<HuntIdentifier, PlayerHunting>{{HuntIdentifier::ImpHunt, {7, false, 0}}}));
  const auto& quests = Seen<PlayerQuestModule>(player);
  EXPECT_EQ(quests.OngoingQuests.values(),
            (std::map<QuestIdentifier, int32_t>{{QuestIdentifier::MeetMidas, 0}}));
  EXPECT_EQ(quests.CompletedQuests.values(),
            (std::map<QuestIdentifier, int32_t>{{QuestIdentifier::FirstSteps, 2}}));
  // Never assigned in the callback; it is the side effect of AddQuest there.
  EXPECT_EQ(quests.TrackingQuestId.Value(), QuestIdentifier::MeetMidas);
  const auto& wardrobe = Seen<PlayerWardrobeModule>(player);
  EXPECT_EQ(wardrobe.OutfitId.Value(), OutfitIdentifier::Pirate);
  EXPECT_EQ(wardrobe.FeetColor.Value(), kRed);
  EXPECT_EQ(wardrobe.Wardrobe(), std::vector<OutfitIdentifier>{OutfitIdentifier::Pirate});
  EXPECT_EQ(wardrobe.equippedItems.values(), std::vector<ItemIdentifier>{ItemIdentifier::Sword});
}

TEST_F(SyncedComponents, InventoryAndStorageChangesTravelUnderTheirBits) {
  engine::GameObject& player = Join();
  auto& inventory = *player.GetComponent<PlayerInventoryModule>();
  // Fields and collections are numbered separately, so both changes can use bit 1 and still
  // differ: capacity gives the masks {0, 1} and items gives {1, 0}.
  ExpectChanges(inventory, {{"capacity", [&] { inventory.InventoryCapacity = 44; }, Field(1)},
                            {"items", [&] { inventory.Items.Add(kSword); }, Collection(1)}});
  auto& storage = *player.GetComponent<PlayerStorageModule>();
  ExpectChanges(storage, {{"capacity", [&] { storage.StorageCapacity = 61; }, Field(1)},
                          {"items", [&] { storage.Items.Add(kStored); }, Collection(1)}});

  // ExpectChanges has already run the frames that carry both changes, so the client's copy can be
  // read at once.
  EXPECT_EQ(Seen<PlayerInventoryModule>(player).InventoryCapacity.Value(), 44);
  EXPECT_EQ(Seen<PlayerInventoryModule>(player).Items.values(),
            std::vector<PlayerInventoryItem>{kSword});
  EXPECT_EQ(Seen<PlayerStorageModule>(player).StorageCapacity.Value(), 61);
  EXPECT_EQ(Seen<PlayerStorageModule>(player).Items.values(),
            std::vector<PlayerStorageItem>{kStored});
}

// Bits are numbered per component, so four collections on the same player can each be
// Collection(1). The component passed to ExpectChanges decides whose masks are read.
TEST_F(SyncedComponents, ChestSigilTitleAndHuntChangesTravelUnderTheirBits) {
  engine::GameObject& player = Join();
  auto& chests = *player.GetComponent<PlayerChestModule>();
  auto& sigils = *player.GetComponent<PlayerSigilModule>();
  auto& titles = *player.GetComponent<PlayerTitleModule>();
  auto& hunts = *player.GetComponent<PlayerHuntingModule>();
  // Chest 0 is a real chest, not an empty value.
  ExpectChanges(chests, {{"chests", [&] { chests.AddChest(ChestIdentifier{0}); }, Collection(1)}});
  // A sigil of rank None has to arrive as an entry, just like the title stored with false below. A
  // value that looks empty is not the same as a missing key.
  ExpectChanges(
      sigils,
      {{"sigils", [&] { sigils.AddNewSigil(SigilIdentifier::Dodge, StarRankIdentifier::None); },
        Collection(1)}});
  ExpectChanges(titles, {{"titles", [&] { titles.AddTitle(TitleIdentifier::ThePurifier, false); },
                          Collection(1)}});
  ExpectChanges(
      hunts, {{"hunts", [&] { hunts.AddHunt(HuntIdentifier::SkeletonWarriorHunt, 10, 600, true); },
               Collection(1)}});

  EXPECT_EQ(Seen<PlayerChestModule>(player).Chests.values(),
            std::set<ChestIdentifier>{ChestIdentifier{0}});
  EXPECT_EQ(Seen<PlayerSigilModule>(player).Sigils.values(),
            (std::map<SigilIdentifier, StarRankIdentifier>{
                {SigilIdentifier::Dodge, StarRankIdentifier::None}}));
  EXPECT_EQ(Seen<PlayerTitleModule>(player).Titles.values(),
            (std::map<TitleIdentifier, bool>{{TitleIdentifier::ThePurifier, false}}));
  EXPECT_EQ(Seen<PlayerHuntingModule>(player).Hunts.values(),
            (std::map<HuntIdentifier, PlayerHunting>{
                {HuntIdentifier::SkeletonWarriorHunt, {10, true, 600}}}));
}

TEST_F(SyncedComponents, QuestChangesTravelUnderTheirBits) {
  engine::GameObject& player = Join();
  auto& quests = *player.GetComponent<PlayerQuestModule>();
  // Adds to the maps directly, because AddQuest would also set the tracked quest while none is
  // tracked and so raise Field(2) together with Collection(1).
  ExpectChanges(
      quests,
      {{"ongoing", [&] { quests.OngoingQuests.Add(QuestIdentifier::GoHunting, 4); }, Collection(1)},
       {"completed", [&] { quests.CompletedQuests.Add(QuestIdentifier::MeetKrist, 1); },
        Collection(2)},
       {"destination",
        [&] {
          // One coordinate has a fraction and the other is negative, and both are exact in binary,
          // so the equality check below needs no tolerance.
          quests.TrackingDestination = engine::Vector2{12.5f, -3};
        },
        Field(1)},
       {"tracked quest", [&] { quests.TrackingQuestId = QuestIdentifier::GoHunting; }, Field(2)}});

  const auto& seen = Seen<PlayerQuestModule>(player);
  EXPECT_EQ(seen.OngoingQuests.values(),
            (std::map<QuestIdentifier, int32_t>{{QuestIdentifier::GoHunting, 4}}));
  EXPECT_EQ(seen.CompletedQuests.values(),
            (std::map<QuestIdentifier, int32_t>{{QuestIdentifier::MeetKrist, 1}}));
  EXPECT_EQ(seen.TrackingDestination.Value(), (engine::Vector2{12.5f, -3}));
  EXPECT_EQ(seen.TrackingQuestId.Value(), QuestIdentifier::GoHunting);
}

TEST_F(SyncedComponents, WardrobeChangesTravelUnderTheirBits) {
  engine::GameObject& player = Join();
  auto& wardrobe = *player.GetComponent<PlayerWardrobeModule>();
  // Six different values, one with an alpha of 0.5, so a colour that lands in another's slot shows
  // up in the final comparison.
  const engine::Color colors[] = {{0.1f, 0, 0, 1},    {0, 0.2f, 0, 1}, {0, 0, 0.3f, 1},
                                  {0.4f, 0, 0, 0.5f}, {0, 0.5f, 0, 1}, {0, 0, 0.6f, 1}};
  // The order here is the order of the bits: entry i is expected at Field(i + 2), from BodyColor
  // at bit 2 to FeetColor at bit 7. Reordering the list breaks the expected masks.
  engine::net::SyncVar<engine::Color>* fields[] = {&wardrobe.BodyColor, &wardrobe.HairColor,
                                                   &wardrobe.HeadColor, &wardrobe.TorsoColor,
                                                   &wardrobe.LegsColor, &wardrobe.FeetColor};
  std::vector<SyncWorld::Change> changes = {
      {"outfit", [&] { wardrobe.OutfitId = OutfitIdentifier::Wizard; }, Field(1)}};
  // The lambda takes i by value because it runs later, inside ExpectChanges, when the loop
  // variable is gone. The arrays can be held by reference since they outlive that call.
  for (int i = 0; i < 6; ++i)
    changes.push_back(
        {"colour " + std::to_string(i), [&, i] { *fields[i] = colors[i]; }, Field(i + 2)});
  // Adding an outfit must mark the collection alone; the selected outfit is a separate field,
  // already changed and sent by the first entry.
  changes.push_back(
      {"wardrobe", [&] { wardrobe.TryAddToWardrobe(OutfitIdentifier::Wizard); }, Collection(1)});
  changes.push_back(
      {"equipped items", [&] { wardrobe.equippedItems.Add(ItemIdentifier::Gem); }, Collection(2)});
  ExpectChanges(wardrobe, changes);

  const auto& seen = Seen<PlayerWardrobeModule>(player);
  EXPECT_EQ(seen.OutfitId.Value(), OutfitIdentifier::Wizard);
  // Listed in the same order as the pointers above, so index i means the same colour on both
  // sides.
  const engine::Color received[] = {seen.BodyColor,  seen.HairColor, seen.HeadColor,
                                    seen.TorsoColor, seen.LegsColor, seen.FeetColor};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(received[i], colors[i]) << i;
  EXPECT_EQ(seen.Wardrobe(), std::vector<OutfitIdentifier>{OutfitIdentifier::Wizard});
  EXPECT_EQ(seen.equippedItems.values(), std::vector<ItemIdentifier>{ItemIdentifier::Gem});
}

}  // namespace
}  // namespace game
