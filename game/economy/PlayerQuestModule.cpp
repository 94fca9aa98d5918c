/*
 * Moves quests from under way to completed and keeps one of them tracked. A quest's progress
 * travels with it between the two dictionaries, and both are written to the same list in the save
 * record, told apart by a completed flag. The tracked quest and its destination are set and
 * cleared together.
 */
#include "game/economy/PlayerQuestModule.h"

#include "engine/net/SideGuards.h"
#include "game/core/PlayerRecords.h"

namespace game {

void PlayerQuestModule::AddQuest(QuestIdentifier quest) {
  SERVER_ONLY();
  if (CompletedQuests.Contains(quest)) return;
  OngoingQuests.Add(quest, 0);
  if (TrackingQuestId == QuestIdentifier::None) SetTrackingDestination(quest);
}

void PlayerQuestModule::SetTrackingDestination(QuestIdentifier quest) {
  SERVER_ONLY();
  TrackingQuestId = quest;
  TrackingDestination = GetQuestDestination(quest);
}

void PlayerQuestModule::RemoveTrackingDestination() {
  SERVER_ONLY();
  TrackingQuestId = QuestIdentifier::None;
  TrackingDestination = engine::Vector2{};
}

void PlayerQuestModule::CompleteQuest(QuestIdentifier quest) {
  SERVER_ONLY();
  const int32_t* progress = OngoingQuests.TryGet(quest);
  if (!progress) return;
  // Copied before the removal, because the pointer leads into the dictionary entry that is about
  // to go.
  const int32_t finalProgress = *progress;
  OngoingQuests.Remove(quest);
  CompletedQuests.Set(quest, finalProgress);
  // Tracking is cleared first so that the next test sees None and can choose a successor.
  // Completing tracked quest A while B is under way moves tracking to B; completing B while A is
  // tracked leaves A alone.
  if (TrackingQuestId == quest) RemoveTrackingDestination();
  if (TrackingQuestId == QuestIdentifier::None && !OngoingQuests.empty())
    SetTrackingDestination(OngoingQuests.begin()->first);
}

void PlayerQuestModule::LoadFromRecord(const ApiLoadPlayerResult& record) {
  SERVER_ONLY();
  bool tracked = false;
  for (const ApiPlayerQuestResource& saved : record.Quests) {
    const auto quest = static_cast<QuestIdentifier>(saved.QuestId);
    if (saved.Completed) {
      CompletedQuests.Add(quest, saved.Progress);
      continue;
    }
    OngoingQuests.Add(quest, saved.Progress);
    if (!tracked) SetTrackingDestination(quest);
    tracked = true;
  }
}

// The tracked quest is not recorded, so after a login tracking starts from the first saved quest
// under way.
void PlayerQuestModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  record.Quests.clear();
  for (const auto& [quest, progress] : OngoingQuests)
    record.Quests.push_back(ApiPlayerQuestResource{
        .QuestId = static_cast<int32_t>(quest), .Progress = progress, .Completed = false});
  for (const auto& [quest, progress] : CompletedQuests)
    record.Quests.push_back(ApiPlayerQuestResource{
        .QuestId = static_cast<int32_t>(quest), .Progress = progress, .Completed = true});
}

void PlayerQuestModule::OnTrackingDestination(engine::Vector2, engine::Vector2 newValue) {
  // Clearing the destination also counts as a change, and it should stay silent.
  if (newValue == engine::Vector2{}) return;
  PlayNewTrackingSound();
}

bool PlayerQuestModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                 std::string&) {
  LoadFromRecord(loaded);
  return true;
}

void PlayerQuestModule::SaveTo(ApiSavePlayerResource& record) const { WriteToSaveRecord(record); }

}  // namespace game
