#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/SyncDictionary.h"
#include "game/core/IPlayerClassFollower.h"
#include "game/core/IPlayerSpeed.h"
#include "game/core/IVitalMaxima.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/WireRecords.h"

namespace game {

class ConditionModule;
class PlayerClass;
class PlayerStatsModule;
struct ApiPlayerAttributeResource;
struct ApiPlayerAttributeResult;

// The trainable attributes of a player character and the maxima derived from level and class.
class PlayerAttributeModule final : public engine::net::NetworkBehaviour,
                                    public PlayerRecordPart,
                                    public IVitalMaxima,
                                    public IPlayerClassFollower,
                                    public IPlayerAttributeLoss,
                                    public IPlayerSpeed {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Synchronised to every observer.
  engine::net::SyncDictionary<AttributeType, PlayerAttribute> Attributes{this};

  // Server, at login: each saved attribute under its type, at level MinAttributeLevel or above.
  // A type given twice keeps its first entry, with a warning.
  void LoadAttributes(const std::vector<ApiPlayerAttributeResult>& attributes);
  // The save's attributes, one entry per attribute held.
  std::vector<ApiPlayerAttributeResource> AttributeRecords() const;

  // The class whose gains per level the maxima use; none counts no gains. The player component
  // passes its class on whenever it changes, on both sides.
  void SetPlayerClass(const PlayerClass* playerClass) override { playerClass_ = playerClass; }

  // Both sides; they follow the current level, class and condition boosts.
  int32_t MaxHealth() const override;
  int32_t MaxMana() const override;
  int32_t MaxStamina() const override;
  // Base speed and the condition boosts, nothing while paralysed; the attributes' own share
  // comes with the speed rules.
  float Speed() const override;

  // Server, at death. The attributes' own experience curve and its loss come with attribute
  // training; until then death costs the attributes nothing.
  void LooseExperienceInAllAttributes() override {}

 protected:
  void Awake() override;

 private:
  // The Life sigil raises the maximum health once the sigils component exists.
  int32_t LifeSigilPower() const { return 0; }
  int32_t Level() const;

  const PlayerClass* playerClass_ = nullptr;
  PlayerStatsModule* stats_ = nullptr;  // siblings, taken in Awake
  ConditionModule* conditions_ = nullptr;
};

}  // namespace game
