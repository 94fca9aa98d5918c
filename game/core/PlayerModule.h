#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetId.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

class IPlayerNotices;
class PlayerClass;
class PlayerStatsModule;
struct ApiSavePlayerResource;

// Identity, rights and class of a player object, its server-side credentials, and its saves.
class PlayerModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Synchronised to every observer, change bits in declaration order (1, 2, 4, 8).
  engine::net::SyncVar<int32_t> PlayerId{this};
  engine::net::SyncVar<game::PlayerType> PlayerType{this, game::PlayerType::Player};
  engine::net::SyncVar<bool> FirstLogin{this};
  engine::net::SyncVar<PlayerClassIdentifier> PlayerClassId{this, &PlayerModule::OnPlayerClassId};

  // Server only: never synchronised, never logged.
  int32_t CredentialId = 0;
  std::string ServerPlayerJwt;
  std::string ServerSecretKey;
  std::string DeviceInfo;
  bool DataLoaded = false;
  double lastSaveTime = 0;
  int32_t saveTimeInterval = 0;
  static constexpr int32_t minSaveInterval = 150;
  static constexpr int32_t maxSaveInterval = 210;

  // Client: set once the local player's own object has started.
  bool localPlayerLoaded = false;
  // Client, set in the editor: played when the local player's class changes.
  std::string classChangedSfx;

  // The definition of PlayerClassId; null until the class is first set or heard.
  const game::PlayerClass* PlayerClass() const { return playerClass_; }
  bool Alive() const;

  void SetPlayerClass(PlayerClassIdentifier id);  // server
  // Server: the first items of a character that leaves Recruit, each added and equipped.
  void AddStarterPlayerEquipments(PlayerClassIdentifier id);

  // Client, local player: asks twice, then sends the account deletion.
  void DeleteCredential();
  // Client: the translation of the content floating at the position, by default the player's.
  void ShowTextEffect(std::string_view content, engine::Color colour);
  void ShowTextEffect(std::string_view content, engine::Color colour, engine::Vector3 position);
  // Client, local player: the content is a translation key. The error text is formatted with the
  // arguments when there are any.
  void ShowErrorToastPopup(std::string_view content, float duration,
                           const std::optional<std::vector<std::string>>& args);
  void ShowSuccessToastPopup(std::string_view content, float duration);
  void ShowInfoToastPopup(std::string_view content, float duration);

  // Network surface, reliable. Commands come from the owner only; observer calls include it.
  // The overloaded observer calls travel under their own names ("RpcShowEffectAtPosition",
  // "RpcShowTextEffectAtPosition"); call them through the member pointers below the class.
  void CmdChangePlayerClass(PlayerClassIdentifier newPlayerClassId);
  void CmdDeleteCredential();
  void TargetShowErrorToastPopup(const std::string& content, float duration,
                                 const std::optional<std::vector<std::string>>& args);
  void TargetShowSuccessToastPopup(const std::string& content, float duration);
  void TargetShowInfoToastPopup(const std::string& content, float duration);
  void TargetShowEffect(engine::Vector2 position, EffectIdentifier effectId);
  void TargetShowTextEffect(const std::string& content, engine::Color colour);
  void RpcShowEffect(EffectIdentifier effectId);
  void RpcShowEffect(engine::Vector2 position, EffectIdentifier effectId);
  void RpcShowTextEffect(const std::string& content, engine::Color colour);
  void RpcShowTextEffect(const std::string& content, engine::Color colour,
                         engine::Vector2 position);
  // The caster travels as its net id; one the client does not have reads as none.
  void RpcPlayConditionEffects(engine::net::NetId caster, ConditionIdentifier conditionId,
                               int32_t damage, bool superEffective);

  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerModule>& calls);

  // Starts a save on the network manager, so that it completes even when this object goes.
  // Saves of one character run one after another, each with the token the previous one got.
  void SavePlayerData(std::function<void(bool accepted)> callback = {});  // server
  // The record as the components stand now; its Jwt is filled when the save is sent.
  ApiSavePlayerResource BuildSaveRecord() const;

  // Its part of the character's record: the token, key and device of the login, the number,
  // account, rights and class of the character, and the address it saves from.
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // One character's saves and its account deletion, one after another: the token travels from
  // each answer into the next request. Shared with the routines that outlive the object.
  struct SaveQueue {
    bool busy = false;
    std::string jwt;
  };
  const std::shared_ptr<SaveQueue>& saveQueue() const { return saves_; }
  // The account was deleted: no save, the final one included, may write it back.
  bool credentialDeleted() const { return credentialDeleted_; }

  PlayerStatsModule* stats() const { return stats_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnStartServer() override;
  void OnStopServer() override;
  void OnStartLocalPlayer() override;

 private:
  void OnPlayerClassId(PlayerClassIdentifier oldValue, PlayerClassIdentifier newValue);
  // False, with the client-only warning, anywhere but on the local player's object.
  bool OnLocalPlayer(std::string_view function) const;
  // Hands the current class to every sibling that follows it.
  void PassClassOn();
  IPlayerNotices* notices() const;
  std::string GetText(std::string_view key) const;
  // The ability bars of both layouts take the class's abilities, and the class-change notice
  // hides, here once the HUD exists.
  void UpdateAbilityButtons() {}
  void HideClassChangeNotification() {}

  struct CredentialDeletion;

  const game::PlayerClass* playerClass_ = nullptr;
  std::shared_ptr<SaveQueue> saves_;
  bool credentialDeleted_ = false;      // server
  PlayerStatsModule* stats_ = nullptr;  // sibling, taken in Awake
};

// The overloaded observer calls, one member pointer each:
//   Rpc<kRpcShowEffectAtPosition>(position, EffectIdentifier::LevelUp);
inline constexpr void (PlayerModule::*kRpcShowEffect)(EffectIdentifier) =
    &PlayerModule::RpcShowEffect;
inline constexpr void (PlayerModule::*kRpcShowEffectAtPosition)(engine::Vector2, EffectIdentifier) =
    &PlayerModule::RpcShowEffect;
inline constexpr void (PlayerModule::*kRpcShowTextEffect)(const std::string&, engine::Color) =
    &PlayerModule::RpcShowTextEffect;
inline constexpr void (PlayerModule::*kRpcShowTextEffectAtPosition)(
    const std::string&, engine::Color, engine::Vector2) = &PlayerModule::RpcShowTextEffect;

}  // namespace game
