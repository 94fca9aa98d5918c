#include "game/core/NetworkModule.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/ApiModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/core/DeviceInfo.h"
#include "game/core/DiscordModule.h"
#include "game/core/GameSettings.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerChestModule.h"
#include "game/economy/PlayerHuntingModule.h"
#include "game/economy/PlayerInventoryModule.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerOfflineTrainingModule.h"
#include "game/economy/PlayerPetModule.h"
#include "game/economy/PlayerPremiumModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/economy/PlayerSigilModule.h"
#include "game/economy/PlayerStorageModule.h"
#include "game/economy/PlayerTitleModule.h"
#include "game/economy/PlayerWardrobeModule.h"
#include "game/social/PlayerChatModule.h"
#include "game/social/PlayerGuildModule.h"
#include "game/social/PlayerVipListModule.h"

namespace game {

using engine::net::NetworkConnection;
using engine::net::NetworkServer;

NetworkModule& NetworkModule::Singleton() {
  if (auto* found = SingletonOrNull()) return *found;
  throw std::logic_error("there is no network manager in this engine");
}

NetworkModule* NetworkModule::SingletonOrNull() {
  auto* engine = engine::Engine::CurrentOrNull();
  return engine ? engine->FindSingleton<NetworkModule>() : nullptr;
}

void NetworkModule::Awake() { engine().SetSingleton<NetworkModule>(this); }

void NetworkModule::OnDestroy() {
  if (engine().FindSingleton<NetworkModule>() == this)
    engine().SetSingleton<NetworkModule>(nullptr);
}

namespace {

DiscordSettings WebhooksOf(const ServerSettings& s) {
  return {s.ServerId, s.DiscordServerLogWebhookEndpoint, s.DiscordActivityLogWebhookEndpoint,
          s.DiscordInGameChatWebhookEndpoint};
}

// Fills a fresh player object from the loaded character; false with the reason when the record
// cannot be taken as it is.
bool Fill(engine::GameObject& object, const ApiLoadPlayerResult& record,
          const PlayerSpawnMessage& message, std::string& error) {
  const ApiPlayerResult& p = record.Player;
  auto* player = object.GetComponent<PlayerModule>();
  auto* stats = object.GetComponent<PlayerStatsModule>();
  auto* training = object.GetComponent<PlayerOfflineTrainingModule>();
  auto* combat = object.GetComponent<PlayerCombatModule>();
  auto* chat = object.GetComponent<PlayerChatModule>();
  auto* guild = object.GetComponent<PlayerGuildModule>();
  auto* premium = object.GetComponent<PlayerPremiumModule>();
  auto* attributes = object.GetComponent<PlayerAttributeModule>();
  auto* chests = object.GetComponent<PlayerChestModule>();
  auto* sigils = object.GetComponent<PlayerSigilModule>();
  auto* pvp = object.GetComponent<PlayerPvPModule>();
  auto* titles = object.GetComponent<PlayerTitleModule>();
  auto* hunts = object.GetComponent<PlayerHuntingModule>();
  auto* quests = object.GetComponent<PlayerQuestModule>();
  auto* wardrobe = object.GetComponent<PlayerWardrobeModule>();
  auto* inventory = object.GetComponent<PlayerInventoryModule>();
  auto* storage = object.GetComponent<PlayerStorageModule>();
  auto* contacts = object.GetComponent<PlayerVipListModule>();
  if (!player || !stats || !training || !combat || !chat || !guild || !premium || !attributes ||
      !chests || !sigils || !pvp || !titles || !hunts || !quests || !wardrobe || !inventory ||
      !storage || !contacts) {
    error = "the player template lacks a player component";
    return false;
  }
  player->ServerPlayerJwt = message.Jwt.value_or("");
  player->ServerSecretKey = p.ServerSecretKey;
  player->DeviceInfo = message.DeviceInfo;
  training->SetLastOfflineTraining(p.OfflineTrainingMinutes, p.TotalOfflineSeconds);
  player->PlayerId = p.PlayerId;
  player->CredentialId = p.CredentialId;
  player->PlayerType = static_cast<PlayerType>(p.PlayerType);
  player->SetPlayerClass(static_cast<PlayerClassIdentifier>(p.PlayerClassId));
  combat->SetRespawnSpot(p.RespawnSpot);
  chat->SetMuteEndDate(p.MuteEndDate);
  guild->SetGuild(p.GuildId, p.GuildName, static_cast<GuildRole>(p.GuildRole));
  guild->SetGuildKillsAndDeaths(p.GuildKills, p.GuildDeaths);
  premium->SetPremiumEndDate(p.PremiumEndDate);
  attributes->LoadAttributes(record.Attributes);
  chests->LoadFromRecord(record);
  sigils->LoadFromRecord(record);
  pvp->LoadStanding(p, record.Kills);
  titles->LoadFromRecord(record);
  hunts->LoadFromRecord(record);
  quests->LoadFromRecord(record);
  if (!wardrobe->LoadFromRecord(record, error)) return false;
  stats->LoadStats(p);
  if (!inventory->LoadFromRecord(record, error)) return false;
  if (!storage->LoadFromRecord(record, error)) return false;
  contacts->LoadContacts(record.VipList);
  return true;
}

}  // namespace

void NetworkModule::StartServer(ServerSettings settings) {
  settings_ = std::move(settings);
  auto& server = NetworkServer::Of(engine());
  server.RegisterHandler<PlayerSpawnMessage>(
      [this](NetworkConnection& c, const PlayerSpawnMessage& m) { OnPlayerSpawnMessage(c, m); });
  // The scene message is what makes a client ready and send its login.
  server.onConnected = [](NetworkConnection& c) { c.Send(engine::net::SceneMessage{"World"}); };
  server.onDisconnected = [this](NetworkConnection& c) { OnServerDisconnect(c); };
  InvokeRepeating([this] { SendConnectedPlayers(); }, 60, 60);
}

void NetworkModule::SendConnectedPlayers() {
  auto* server = NetworkServer::Find(engine());
  const size_t count = server ? server->connections().size() : 0;
  try {
    StartRoutine(DiscordModule::SendActivityLogChannel(
        WebhooksOf(settings_), fmt::format("Players Connected: {}", count)));
  } catch (const std::exception& e) {
    engine::Log::Error("Connected players post failed: {}", e.what());
  }
}

void NetworkModule::StartClient() {
  auto& client = engine::net::NetworkClient::Of(engine());
  client.onSceneChanged = [this, &client](const std::string&) {
    if (client.isReady()) return;
    client.Ready();
    if (!client.isReady()) return;
    PlayerSpawnMessage login;
    login.Jwt = PlayerJwt;
    login.ConnectionVersion = GameSettings::ConnectionVersion;
    login.DeviceInfo = FormatDeviceInfo(DescribeThisDevice(
        "Unknown", "1.0", LoadOrCreateDeviceId(DefaultDeviceIdFile(), engine().random())));
    client.Send(login);
  };
}

void NetworkModule::Disconnect(float delaySeconds) {
  auto* server = NetworkServer::Find(engine());
  if (server && server->active()) return;
  if (auto* client = engine::net::NetworkClient::Find(engine())) client->Disconnect(delaySeconds);
}

void NetworkModule::CloseLaterIfStillOpen(int connectionId) {
  Invoke(
      [this, connectionId] {
        auto* server = NetworkServer::Find(engine());
        NetworkConnection* c = server ? server->FindConnection(connectionId) : nullptr;
        if (c && !c->identity() && !LoginRunning(connectionId)) c->Disconnect();
      },
      refusedConnectionGrace);
}

// The login road of one connection, resumed over frames while the backend answers. It holds
// only ids and Refs: the connection or the manager may go while it waits.
struct LoginRoad {
  static engine::Routine Run(engine::Ref<NetworkModule> self, int connectionId,
                             PlayerSpawnMessage message) {
    struct Running {
      engine::Ref<NetworkModule> self;
      int id;
      int32_t account = 0;
      ~Running() {
        if (!self) return;
        self->loginsRunning_.erase(id);
        if (account) self->accountsLoggingIn_.erase(account);
      }
    } running{self, connectionId};

    NetworkServer& server = NetworkServer::Of(self->engine());
    auto connection = [&]() -> NetworkConnection* { return server.FindConnection(connectionId); };
    auto refuse = [&](const auto& refusal) {
      if (NetworkConnection* c = connection()) {
        c->Send(refusal);
        self->CloseLaterIfStillOpen(connectionId);
      }
    };
    auto failure = [&](std::string text) { refuse(ConnectionFailureMessage{std::move(text)}); };

    if (message.ConnectionVersion != GameSettings::ConnectionVersion) {
      IncorrectVersionMessage version;
      version.RequiredVersion = GameSettings::ConnectionVersion;
      refuse(version);
      co_return;
    }
    if (static_cast<int64_t>(server.connections().size()) + 1 >
        GameSettings::MaxPlayersConnections) {
      failure("too_many_players_online_message");
      co_return;
    }

    ApiPlayerJwtResource request{message.Jwt.value_or("")};
    ApiResponse<ApiLoadPlayerResult> answer = co_await ApiModule::Post<ApiLoadPlayerResult>(
        self->settings_.LoadPlayerFunctionEndpoint, request);
    if (!self || !connection()) co_return;
    if (answer.HasErrors) {
      failure(answer.Message);
      co_return;
    }
    const ApiPlayerResult& p = answer.Object.Player;
    if (self->LockdownMode && p.PlayerType < static_cast<int32_t>(PlayerType::GameMaster)) {
      failure("server_in_lockdown_mode_message");
      co_return;
    }
    if (p.Banned) {
      // Named, not a braced temporary: g++ 12 mishandles those in coroutine bodies.
      PlayerBannedMessage banned;
      banned.DaysLeft = PlayerBannedMessage::DaysLeftUntil(p.BanUntil, engine::DateTime::UtcNow());
      banned.Reason = p.BanReason;
      refuse(banned);
      co_return;
    }

    // Logins of one account, one at a time: two at once would each find nobody online.
    while (self && self->accountsLoggingIn_.contains(p.CredentialId)) co_await engine::NextFrame();
    if (!self || !connection()) co_return;
    running.account = p.CredentialId;
    self->accountsLoggingIn_.insert(p.CredentialId);

    for (PlayerModule* other : self->engine().FindObjectsOfType<PlayerModule>(true)) {
      if (other->CredentialId != p.CredentialId || !other->DataLoaded) continue;
      if (other->PlayerId.Value() == p.PlayerId) {
        engine::Ref<PlayerModule> kept(other);
        engine::Signal saved;
        other->SavePlayerData([saved](bool) mutable { saved.Set(); });
        co_await saved;
        if (!self || !connection()) co_return;
        if (!kept) break;  // gone meanwhile: a fresh login follows
        auto* identity = kept->netIdentity();
        if (NetworkConnection* old = identity ? identity->connectionToClient() : nullptr) {
          old->Disconnect();
          refuse(SamePlayerAlreadyOnlineMessage());
          co_return;
        }
        identity->serverOnly = false;
        if (auto* market = kept->GetComponent<PlayerMarketModule>()) market->StopMarket();
        server.ReplacePlayerForConnection(*connection(), kept->gameObject());
        if (auto* pet = kept->GetComponent<PlayerPetModule>()) pet->SummonPetIfAvailable();
        if (auto* net = kept->GetComponent<engine::net::NetworkTransform>())
          net->ServerTeleport(kept->transform().position());
        co_return;
      }
      auto* market = other->GetComponent<PlayerMarketModule>();
      if (market && market->IsMarketActive.Value()) continue;
      PlayerAlreadyOnlineMessage online;
      if (auto* otherStats = other->stats()) online.PlayerName = otherStats->PlayerName.Value();
      refuse(online);
      co_return;
    }

    std::string error;
    engine::GameObject* object =
        self->engine().templates().Instantiate(self->playerTemplate, &error);
    if (!object) {
      engine::Log::Error("Login of '{}' failed: {}", p.Name, error);
      failure("character_load_failed_message");
      co_return;
    }
    object->SetName(p.Name);
    bool filled = false;
    try {
      filled = Fill(*object, answer.Object, message, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    engine::Vector2 position{p.PosX, p.PosY};
    auto* stats = object->GetComponent<PlayerStatsModule>();
    engine::GameObject* spot = nullptr;
    const bool firstLogin =
        filled && stats->Experience.Value() == 0 && position.SqrMagnitude() < 1e-10f;
    if (firstLogin) {
      spot = self->engine().Find("default_respawn_spot");
      if (!spot) {
        filled = false;
        error = "the world has no object named \"default_respawn_spot\"";
      }
    }
    if (!filled) {
      engine::Log::Error("Login of '{}' failed: {}", p.Name, error);
      self->engine().DestroyImmediate(*object);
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
              engine::physics::Physics2D::OverlapPoint(self->engine(), position, 1 << confiners)) {
        object->GetComponent<PlayerMapModule>()->SetCurrentScene(confiner->gameObject().scene());
        // Only the players on the same map are shown the character.
        object->SetScene(confiner->gameObject().scene());
      }

    player->DataLoaded = true;
    server.AddPlayerForConnection(*connection(), *object);
  }
};

void NetworkModule::OnPlayerSpawnMessage(NetworkConnection& connection,
                                         const PlayerSpawnMessage& message) {
  // One road per connection: a repeated message while one runs, or once admitted, is ignored.
  if (connection.identity() || loginsRunning_.contains(connection.connectionId())) return;
  loginsRunning_.insert(connection.connectionId());
  // The road ends in a player or in a refusal that closes the connection.
  NetworkServer::Of(engine()).MarkLoggedIn(connection);
  StartRoutine(
      LoginRoad::Run(engine::Ref<NetworkModule>(this), connection.connectionId(), message));
}

void NetworkModule::OnServerDisconnect(NetworkConnection& connection) {
  auto* server = NetworkServer::Find(engine());
  engine::net::NetworkIdentity* identity = connection.identity();
  if (!server || !identity) return;
  auto* combat = identity->GetComponent<PlayerCombatModule>();
  if (combat && combat->IsLogoutBlocked.Value()) {
    auto* stats = identity->GetComponent<PlayerStatsModule>();
    const std::string name = stats ? stats->PlayerName.Value() : identity->gameObject().name();
    StartRoutine(DiscordModule::SendActivityLogChannel(
        WebhooksOf(settings_), "Player " + name + " disconnected (logout blocked)"));
    server->DetachPlayer(connection);
    return;
  }
  // The object goes with its connection; its final save starts as it stops on the server.
  server->DestroyPlayerForConnection(connection);
}

}  // namespace game
