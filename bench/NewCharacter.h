#pragma once

// A character on its first login, as the dev backend makes one and the login road fills it: the
// crowd benches' players.

#include <string>

#include "engine/core/GameObject.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/player/PlayerParts.h"

namespace bench {

// `loginProtection`: the condition a fresh login starts with, which keeps the character's
// state changing for its first seconds.
inline bool FillNewCharacter(engine::GameObject& object, int index, bool loginProtection) {
  game::ApiLoadPlayerResult loaded;
  game::ApiPlayerResult& p = loaded.Player;
  p.PlayerId = p.CredentialId = index + 1;
  p.PlayerClassId = 1;
  p.InventoryCapacity = p.StorageCapacity = 20;
  p.Name = object.name();
  p.Alive = true;
  p.Gender = 1 + index % 2;
  p.Level = 1;
  game::PlayerSpawnMessage message;
  game::LoadContext at{message};
  std::string error;
  if (!game::LoadPlayerParts(object, loaded, at, error)) return false;
  auto* stats = object.GetComponent<game::PlayerStatsModule>();
  auto* attributes = object.GetComponent<game::PlayerAttributeModule>();
  object.GetComponent<game::PlayerModule>()->FirstLogin = true;
  stats->Alive = true;
  stats->UpdateHealth(nullptr, attributes->MaxHealth());
  stats->UpdateMana(attributes->MaxMana());
  stats->UpdateStamina(attributes->MaxStamina());
  object.GetComponent<game::PlayerQuestModule>()->AddQuest(game::QuestIdentifier::FirstSteps);
  if (loginProtection)
    if (auto* database = game::DatabaseModule::SingletonOrNull())
      object.GetComponent<game::ConditionModule>()->StartLoginProtection(
          database->GetCondition(game::ConditionIdentifier::LoginProtection));
  object.GetComponent<game::PlayerModule>()->DataLoaded = true;
  return true;
}

}  // namespace bench
