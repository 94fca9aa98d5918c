#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ApiModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/core/DiscordModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerPetModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/player/PlayerAssembly.h"
#include "game/player/PlayerParts.h"
#include "game/player/SaveQueue.h"

namespace game {

using engine::net::NetworkConnection;
using engine::net::NetworkServer;


engine::Routine PlayerAssembly::Login(engine::Ref<NetworkModule> network, int connectionId,
                                      PlayerSpawnMessage message) const {
  // Frees the account for its next login however the road ends.
  struct AccountLock {
    engine::Ref<NetworkModule> network;
    int32_t account = 0;
    ~AccountLock() {
      if (network && account) network->EndAccountLogin(account);
    }
  } lock{network};

  NetworkServer& server = NetworkServer::Of(network->engine());
  auto connection = [&]() -> NetworkConnection* { return server.FindConnection(connectionId); };
  auto refuse = [&](const auto& refusal) {
    if (NetworkConnection* c = connection()) {
      c->Send(refusal);
      network->CloseLaterIfStillOpen(connectionId);
    }
  };
  auto failure = [&](std::string text) { refuse(ConnectionFailureMessage{std::move(text)}); };

  ApiPlayerJwtResource request{message.Jwt.value_or("")};
  const std::string loadUrl = network->Settings().LoadPlayerFunctionEndpoint;
  ApiResponse<ApiLoadPlayerResult> answer =
      co_await ApiModule::Post<ApiLoadPlayerResult>(loadUrl, request);
  if (!network || !connection()) co_return;
  const ApiPlayerResult& p = answer.Object.Player;
  // The answer's refusals; true when the road ends here.
  auto refused = [&]() -> bool {
    if (answer.HasErrors) {
      // The backend's own refusal is a key for the player; a failure to reach it was logged in
      // full and names internal addresses, so the player gets the generic text.
      failure(answer.LocalFailure ? "character_load_failed_message" : answer.Message);
      return true;
    }
    if (network->LockdownMode && p.PlayerType < static_cast<int32_t>(PlayerType::GameMaster)) {
      failure("server_in_lockdown_mode_message");
      return true;
    }
    if (p.Banned) {
      // Named, not a braced temporary: g++ 12 mishandles those in coroutine bodies.
      PlayerBannedMessage banned;
      banned.DaysLeft = PlayerBannedMessage::DaysLeftUntil(p.BanUntil, engine::DateTime::UtcNow());
      banned.Reason = p.BanReason;
      refuse(banned);
      return true;
    }
    return false;
  };
  if (refused()) co_return;

  // Logins of one account, one at a time: two at once would each find nobody online.
  while (network && !network->BeginAccountLogin(p.CredentialId)) co_await engine::NextFrame();
  if (!network) co_return;
  lock.account = p.CredentialId;
  if (!connection()) co_return;

  // A record loaded while a save of the character was still on its way is older than that
  // save: the save is delivered first and the character loaded again, or the login is refused.
  // The same holds when the object a take-over waited for went away meanwhile.
  bool reload = false;
  for (int round = 0;; ++round) {
    if (!network->loginRefusal().empty()) {
      failure(network->loginRefusal());
      co_return;
    }
    SaveQueue* queue = SaveQueue::Find(network->engine());
    if (queue && queue->Pending(p.PlayerId)) {
      queue->RetryNow(p.PlayerId);
      engine::Signal settled = queue->Settled(p.PlayerId);
      const double deadline = network->engine().RealTime() + queue->settings().LoginSaveWaitSeconds;
      while (network && !settled.IsSet() && network->engine().RealTime() < deadline)
        co_await engine::NextFrame();
      if (!network || !connection()) co_return;
      if (!settled.IsSet()) {
        engine::Log::Warning("Login of '{}' refused: its last save is not delivered yet", p.Name);
        failure("character_save_pending_message");
        co_return;
      }
      reload = true;
    }
    if (reload) {
      // Every round but the first waited for a save or an object: a third means something keeps
      // saving the character, and the login gives way.
      if (round >= 3) {
        failure("character_save_pending_message");
        co_return;
      }
      reload = false;
      answer = co_await ApiModule::Post<ApiLoadPlayerResult>(loadUrl, request);
      if (!network || !connection()) co_return;
      if (refused()) co_return;
      continue;
    }

    bool tookOver = false;
    for (PlayerModule* other : network->engine().FindObjectsOfType<PlayerModule>(true)) {
      if (other->CredentialId != p.CredentialId || !other->DataLoaded) continue;
      if (other->PlayerId.Value() == p.PlayerId) {
        engine::Ref<PlayerModule> kept(other);
        engine::Signal saved;
        other->SavePlayerData([saved](bool) mutable { saved.Set(); });
        // An undelivered save stays queued; the take-over need not wait for the backend's
        // return: the object keeps its live state.
        SaveQueue* saves = SaveQueue::Find(network->engine());
        const double deadline =
            network->engine().RealTime() + (saves ? saves->settings().LoginSaveWaitSeconds : 10.0);
        while (network && !saved.IsSet() && network->engine().RealTime() < deadline)
          co_await engine::NextFrame();
        if (!network || !connection()) co_return;
        if (!kept || !kept->DataLoaded) {
          // Gone meanwhile (its final save is queued) or deleted: what was loaded before is
          // stale.
          reload = true;
          break;
        }
        auto* identity = kept->netIdentity();
        if (NetworkConnection* old = identity ? identity->connectionToClient() : nullptr) {
          old->Disconnect();
          refuse(SamePlayerAlreadyOnlineMessage());
          co_return;
        }
        if (!network->loginRefusal().empty()) {
          failure(network->loginRefusal());
          co_return;
        }
        identity->serverOnly = false;
        if (auto* market = kept->GetComponent<PlayerMarketModule>()) market->StopMarket();
        server.ReplacePlayerForConnection(*connection(), kept->gameObject());
        if (auto* pet = kept->GetComponent<PlayerPetModule>()) pet->SummonPetIfAvailable();
        if (auto* net = kept->GetComponent<engine::net::NetworkTransform>())
          net->ServerTeleport(kept->transform().position());
        tookOver = true;
        break;
      }
      auto* market = other->GetComponent<PlayerMarketModule>();
      if (market && market->IsMarketActive.Value()) continue;
      PlayerAlreadyOnlineMessage online;
      if (auto* otherStats = other->stats()) online.PlayerName = otherStats->PlayerName.Value();
      refuse(online);
      co_return;
    }
    if (tookOver) co_return;
    if (!reload) break;
  }

  std::string error;
  engine::GameObject* object =
      network->engine().templates().Instantiate(network->playerTemplate, &error);
  if (!object) {
    engine::Log::Error("Login of '{}' failed: {}", p.Name, error);
    failure("character_load_failed_message");
    co_return;
  }
  object->SetName(p.Name);
  bool filled = false;
  try {
    LoadContext at{message};
    filled = LoadPlayerParts(*object, answer.Object, at, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  engine::Vector2 position{p.PosX, p.PosY};
  auto* stats = object->GetComponent<PlayerStatsModule>();
  engine::GameObject* spot = nullptr;
  const bool firstLogin =
      filled && stats->Experience.Value() == 0 && position.SqrMagnitude() < 1e-10f;
  if (firstLogin) {
    spot = network->engine().Find("default_respawn_spot");
    if (!spot) {
      filled = false;
      error = "the world has no object named \"default_respawn_spot\"";
    }
  }
  if (!filled) {
    engine::Log::Error("Login of '{}' failed: {}", p.Name, error);
    network->engine().DestroyImmediate(*object);
    failure("character_load_failed_message");
    co_return;
  }
  auto* player = object->GetComponent<PlayerModule>();
  if (firstLogin) {
    auto* attributes = object->GetComponent<PlayerAttributeModule>();
    player->FirstLogin = true;
    position = spot->transform().position();
    stats->Alive = true;
    stats->UpdateHealth(nullptr, attributes->MaxHealth());
    stats->UpdateMana(attributes->MaxMana());
    stats->UpdateStamina(attributes->MaxStamina());
    object->GetComponent<PlayerQuestModule>()->AddQuest(QuestIdentifier::FirstSteps);
  }
  if (auto* database = DatabaseModule::SingletonOrNull())
    object->GetComponent<ConditionModule>()->StartLoginProtection(
        database->GetCondition(ConditionIdentifier::LoginProtection));

  object->transform().SetPosition(engine::Vector3(position.x, position.y, 0));
  const auto& layers = engine::physics::Physics2D::Layers();
  const int confiners = layers.NameToLayer("MapConfiner");
  if (confiners >= 0)
    if (auto* confiner =
            engine::physics::Physics2D::OverlapPoint(network->engine(), position, 1 << confiners)) {
      object->GetComponent<PlayerMapModule>()->SetCurrentScene(confiner->gameObject().scene());
      // Only the players on the same map are shown the character.
      object->SetScene(confiner->gameObject().scene());
    }

  player->DataLoaded = true;
  server.AddPlayerForConnection(*connection(), *object);
}

bool PlayerAssembly::KeepInWorld(NetworkModule& network, NetworkConnection& connection) const {
  engine::net::NetworkIdentity* identity = connection.identity();
  auto* combat = identity ? identity->GetComponent<PlayerCombatModule>() : nullptr;
  if (!combat || !combat->IsLogoutBlocked.Value()) return false;
  auto* stats = identity->GetComponent<PlayerStatsModule>();
  const std::string name = stats ? stats->PlayerName.Value() : identity->gameObject().name();
  network.StartRoutine(DiscordModule::SendActivityLogChannel(
      WebhooksOf(network.Settings()), "Player " + name + " disconnected (logout blocked)"));
  return true;
}

}  // namespace game
