#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncDictionary.h"
#include "engine/net/SyncVar.h"
#include "game/core/IPlayerQuests.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;

// The character's quests under way and completed, each with its progress, and the one quest
// tracked with the place it leads to.
class PlayerQuestModule final : public engine::net::NetworkBehaviour,
                                public PlayerRecordPart,
                                public IPlayerQuests {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Progress counts kills for kill quests and stays 0 for the other kinds.
  engine::net::SyncDictionary<QuestIdentifier, int32_t> OngoingQuests{this};
  // The progress a quest had when it was completed.
  engine::net::SyncDictionary<QuestIdentifier, int32_t> CompletedQuests{this};
  // Change bit 1; (0, 0) when nothing is tracked.
  engine::net::SyncVar<engine::Vector2> TrackingDestination{
      this, &PlayerQuestModule::OnTrackingDestination};
  // Change bit 2.
  engine::net::SyncVar<QuestIdentifier> TrackingQuestId{this, QuestIdentifier::None};

  // Server: a completed quest is never taken again, and one under way keeps its progress. The
  // quest is tracked when nothing else is.
  void AddQuest(QuestIdentifier quest) override;
  // Server.
  void SetTrackingDestination(QuestIdentifier quest);
  void RemoveTrackingDestination();
  // Server: moves a quest under way to the completed ones and ends its tracking. Its rewards and
  // the quest it chains to come with the quest definitions' rules.
  void CompleteQuest(QuestIdentifier quest) override;
  bool HasOngoingQuest(QuestIdentifier quest) const override {
    return OngoingQuests.Contains(quest);
  }

  // Server, at login: completed entries and those under way each go to their dictionary; the
  // first one under way, in saved order, is tracked.
  void LoadFromRecord(const ApiLoadPlayerResult& record);
  // The quests under way first, then the completed ones.
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;

 private:
  void OnTrackingDestination(engine::Vector2 oldValue, engine::Vector2 newValue);
  // The interface sound source plays the new-destination sound here, once the HUD exists.
  void PlayNewTrackingSound() {}
  // Where a quest leads is read from the world's chests, spawners and walk targets, with the
  // quest definitions; until then no quest has a destination.
  engine::Vector2 GetQuestDestination(QuestIdentifier) const { return {}; }
};

}  // namespace game
