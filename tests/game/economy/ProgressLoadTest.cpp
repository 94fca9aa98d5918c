/*
 * Loads hunts, quests, chests, sigils and titles from player records on a server without clients,
 * and checks the state they give and the rows saved from it. A record passes through
 * LoadFromRecord into a component's synced collections, and WriteToSaveRecord turns these back
 * into rows. Several records repeat an identifier on purpose, to show that the first row wins. One
 * test skips the records and adds quests directly, to pin down when AddQuest changes the tracked
 * quest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "game/core/PlayerRecords.h"
#include "game/economy/PlayerChestModule.h"
#include "game/economy/PlayerHuntingModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/economy/PlayerSigilModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "tests/game/economy/EconomyWorld.h"

namespace game {
namespace {

using ProgressLoad = economy_test::LoadWorld;

TEST_F(ProgressLoad, TimeOfflineCountsAgainstHuntCooldowns) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t cooldown;
    int32_t offlineSeconds;
    int32_t loaded;
  };
  // Time away is subtracted and the result stops at 0: 100 less 30 is 70, and 100 less 500 is 0.
  // With no time away even -5 stays as saved, and a negative time away is ignored, so 10 stays 10.
  // The last case would overflow if the subtraction were done in 32 bits.
  const Case cases[] = {
      {100, 0, 100}, {100, 30, 70}, {100, 500, 0},   {-5, 0, -5},
      {-5, 10, 0},   {10, -20, 10}, {kMax, kMax, 0}, {std::numeric_limits<int32_t>::min(), 1, 0},
  };
  for (auto [cooldown, offlineSeconds, loaded] : cases) {
    ApiLoadPlayerResult record;
    record.Player.TotalOfflineSeconds = offlineSeconds;
    record.Hunts = {
        {.HuntId = 2, .Progress = 9, .RewardCollected = true, .RepeatCooldown = cooldown}};
    auto& hunts = *NewPlayer().GetComponent<PlayerHuntingModule>();
    hunts.LoadFromRecord(record);
    const PlayerHunting* hunt = hunts.Hunts.TryGet(HuntIdentifier::SkeletonHunt);
    // TryGet gives a pointer, so the test must stop here if the hunt is missing, before the value
    // is read through it.
    ASSERT_NE(hunt, nullptr);
    EXPECT_EQ(*hunt, (PlayerHunting{9, true, loaded})) << cooldown << " - " << offlineSeconds;
  }
}

TEST_F(ProgressLoad, HuntsSaveAsLoadedAndARepeatedHuntKeepsItsFirstState) {
  ApiLoadPlayerResult record;
  // Hunt 3 appears twice with different values; the later row, with progress 99, must leave no
  // trace.
  record.Hunts = {{.HuntId = 3, .Progress = 4, .RewardCollected = false, .RepeatCooldown = 0},
                  {.HuntId = 1, .Progress = 20, .RewardCollected = true, .RepeatCooldown = 3600},
                  {.HuntId = 3, .Progress = 99, .RewardCollected = true, .RepeatCooldown = 1}};
  auto& hunts = *NewPlayer().GetComponent<PlayerHuntingModule>();
  hunts.LoadFromRecord(record);

  ApiSavePlayerResource save;
  hunts.WriteToSaveRecord(save);
  ASSERT_EQ(save.Hunts.size(), 2u);
  for (const ApiPlayerHuntingResource& hunt : save.Hunts) {
    // Rows are matched by identifier because the test does not rely on the order in which hunts
    // are saved.
    const ApiPlayerHuntingResource& expected = hunt.HuntId == 1 ? record.Hunts[1] : record.Hunts[0];
    EXPECT_EQ(hunt.HuntId, expected.HuntId);
    EXPECT_EQ(hunt.Progress, expected.Progress);
    EXPECT_EQ(hunt.RewardCollected, expected.RewardCollected);
    EXPECT_EQ(hunt.RepeatCooldown, expected.RepeatCooldown);
  }
}

TEST_F(ProgressLoad, QuestsSplitIntoOngoingAndCompletedAndTheFirstOngoingIsTracked) {
  ApiLoadPlayerResult record;
  // The rows are out of key order on purpose. Quest 7 precedes quest 2, so picking the tracked
  // quest by lowest key would give MeetMidas instead of GoHunting.
  record.Quests = {{.QuestId = 5, .Progress = 0, .Completed = true},
                   {.QuestId = 7, .Progress = 3, .Completed = false},
                   {.QuestId = 2, .Progress = 0, .Completed = false},
                   {.QuestId = 1, .Progress = 6, .Completed = true}};
  auto& quests = *NewPlayer().GetComponent<PlayerQuestModule>();
  quests.LoadFromRecord(record);

  EXPECT_EQ(quests.OngoingQuests.values(),
            (std::map<QuestIdentifier, int32_t>{{QuestIdentifier::MeetMidas, 0},
                                                {QuestIdentifier::GoHunting, 3}}));
  EXPECT_EQ(quests.CompletedQuests.values(),
            (std::map<QuestIdentifier, int32_t>{{QuestIdentifier::FirstSteps, 6},
                                                {QuestIdentifier::MeetRichard, 0}}));
  // Saved order, not key order, picks the tracked quest.
  EXPECT_EQ(quests.TrackingQuestId.Value(), QuestIdentifier::GoHunting);

  ApiSavePlayerResource save;
  quests.WriteToSaveRecord(save);
  ASSERT_EQ(save.Quests.size(), 4u);
  // Ongoing quests are saved first, then completed ones, each group in key order. The rows are
  // therefore quests 2, 7, 1 and 5, with progress 0, 3, 6 and 0.
  const bool completed[] = {false, false, true, true};
  const int32_t progress[] = {0, 3, 6, 0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(save.Quests[i].Completed, completed[i]) << i;
    EXPECT_EQ(save.Quests[i].Progress, progress[i]) << i;
  }

  // A second player, because the first already tracks a quest. With nothing ongoing there is
  // nothing to track.
  auto& done = *NewPlayer().GetComponent<PlayerQuestModule>();
  record.Quests = {{.QuestId = 3, .Progress = 0, .Completed = true}};
  done.LoadFromRecord(record);
  EXPECT_EQ(done.TrackingQuestId.Value(), QuestIdentifier::None);
}

TEST_F(ProgressLoad, AddedQuestsNeverRepeatKeepTheirProgressAndTrackOnlyWhenNothingIs) {
  auto& quests = *NewPlayer().GetComponent<PlayerQuestModule>();
  // Filling the maps directly starts no tracking, so the AddQuest calls below begin with None.
  quests.CompletedQuests.Add(QuestIdentifier::MeetDyanna, 0);
  quests.OngoingQuests.Add(QuestIdentifier::GoHunting, 5);

  // A completed quest is neither added again nor tracked.
  quests.AddQuest(QuestIdentifier::MeetDyanna);
  EXPECT_FALSE(quests.OngoingQuests.Contains(QuestIdentifier::MeetDyanna));
  EXPECT_EQ(quests.TrackingQuestId.Value(), QuestIdentifier::None);

  // Already ongoing, so its progress of 5 is not reset to 0, yet it becomes the tracked quest
  // because none was.
  quests.AddQuest(QuestIdentifier::GoHunting);
  EXPECT_EQ(*quests.OngoingQuests.TryGet(QuestIdentifier::GoHunting), 5);
  EXPECT_EQ(quests.TrackingQuestId.Value(), QuestIdentifier::GoHunting);

  // A new quest starts at 0 but does not take tracking away from GoHunting.
  quests.AddQuest(QuestIdentifier::FirstSteps);
  EXPECT_EQ(*quests.OngoingQuests.TryGet(QuestIdentifier::FirstSteps), 0);
  EXPECT_EQ(quests.TrackingQuestId.Value(), QuestIdentifier::GoHunting);

  // Clears the tracked quest as well as the destination.
  quests.RemoveTrackingDestination();
  EXPECT_EQ(quests.TrackingQuestId.Value(), QuestIdentifier::None);
  EXPECT_EQ(quests.TrackingDestination.Value(), engine::Vector2{});
}

TEST_F(ProgressLoad, ChestsSigilsAndTitlesSaveAsLoadedWithRepeatsKeptOnce) {
  ApiLoadPlayerResult record;
  // 0 is a real chest number, so it must not be treated as missing; its repeat is dropped.
  record.Chests = {{.ChestId = 0}, {.ChestId = 7}, {.ChestId = 0}};
  // Rank 0 from the first row has to survive the later rank 4, so 0 counts as a stored value and
  // not as a gap to fill.
  record.Sigils = {{.SigilId = 2, .SigilName = "Reflect", .SigilRankId = 0},
                   {.SigilId = 10, .SigilName = "ManaLeech", .SigilRankId = 5},
                   {.SigilId = 2, .SigilName = "Reflect", .SigilRankId = 4}};
  // The same for titles: title 4 stays unequipped although its repeat says equipped.
  record.Titles = {{.TitleId = 4, .TitleName = "Founder", .Equipped = false},
                   {.TitleId = 1, .TitleName = "SlimeSlicer", .Equipped = true},
                   {.TitleId = 4, .TitleName = "Founder", .Equipped = true}};
  engine::GameObject& player = NewPlayer();
  auto& chests = *player.GetComponent<PlayerChestModule>();
  auto& sigils = *player.GetComponent<PlayerSigilModule>();
  auto& titles = *player.GetComponent<PlayerTitleModule>();
  chests.LoadFromRecord(record);
  sigils.LoadFromRecord(record);
  titles.LoadFromRecord(record);

  EXPECT_TRUE(chests.HasChest(ChestIdentifier::RukoraUnderground1));
  EXPECT_TRUE(chests.HasChest(ChestIdentifier::RukoraIsland5));
  EXPECT_FALSE(chests.HasChest(ChestIdentifier::RukoraIsland1));

  ApiSavePlayerResource save;
  chests.WriteToSaveRecord(save);
  sigils.WriteToSaveRecord(save);
  titles.WriteToSaveRecord(save);
  std::set<int32_t> savedChests;
  for (const auto& chest : save.Chests) savedChests.insert(chest.ChestId);
  // The size is checked on the saved list itself, since the set would hide a chest saved twice.
  // The sigil and title maps below need the same check.
  EXPECT_EQ(save.Chests.size(), 2u);
  EXPECT_EQ(savedChests, (std::set<int32_t>{0, 7}));

  // Keyed by identifier so that the comparison does not depend on the saved order.
  std::map<int32_t, std::pair<std::string, int32_t>> savedSigils;
  for (const auto& sigil : save.Sigils)
    savedSigils[sigil.SigilId] = {sigil.SigilName, sigil.SigilRankId};
  EXPECT_EQ(save.Sigils.size(), 2u);
  EXPECT_EQ(savedSigils, (std::map<int32_t, std::pair<std::string, int32_t>>{
                             {2, {"Reflect", 0}}, {10, {"ManaLeech", 5}}}));

  std::map<int32_t, std::pair<std::string, bool>> savedTitles;
  for (const auto& title : save.Titles)
    savedTitles[title.TitleId] = {title.TitleName, title.Equipped};
  EXPECT_EQ(save.Titles.size(), 2u);
  EXPECT_EQ(savedTitles, (std::map<int32_t, std::pair<std::string, bool>>{
                             {1, {"SlimeSlicer", true}}, {4, {"Founder", false}}}));
}

}  // namespace
}  // namespace game
