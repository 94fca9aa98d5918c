/*
 * Runs the login exchange on both sides and decides what happens to a player object when its
 * connection closes. The client answers a scene change with its login message; the server screens
 * that message in OnPlayerSpawnMessage, then starts LoginRoad as a routine, which hands over to
 * the installed player assembly. While a road runs, loginsRunning_ holds its connection id, which
 * blocks a repeated login and holds off the delayed close.
 */
#include "game/core/NetworkModule.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkServer.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DeviceInfo.h"
#include "game/core/DiscordModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IPlayerAssembly.h"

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
  // Awake takes the slot without looking, so a later instance may have replaced this one; its
  // entry must stay.
  if (engine().FindSingleton<NetworkModule>() == this)
    engine().SetSingleton<NetworkModule>(nullptr);
}


void NetworkModule::StartServer(ServerSettings settings) {
  settings_ = std::move(settings);
  auto& server = NetworkServer::Of(engine());
  server.RegisterHandler<PlayerSpawnMessage>(
      [this](NetworkConnection& c, const PlayerSpawnMessage& m) { OnPlayerSpawnMessage(c, m); });
  // The scene message is what makes a client ready and send its login.
  server.onConnected = [](NetworkConnection& c) { c.Send(engine::net::SceneMessage{"World"}); };
  server.onDisconnected = [this](NetworkConnection& c) { OnServerDisconnect(c); };
  InvokeRepeating([this] { SendConnectedPlayersToDiscord(); }, 60, 60);
}

void NetworkModule::SendConnectedPlayersToDiscord() {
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
    // A client that is already ready sends no second login on a later scene change. The token is
    // read here, when the scene arrives, so PlayerJwt may still be set after StartClient.
    if (client.isReady()) return;
    client.Ready();
    if (!client.isReady()) return;
    PlayerSpawnMessage login;
    login.Jwt = PlayerJwt;
    login.ConnectionVersion = GameSettings::ConnectionVersion;
    const auto idFile = deviceIdFile.empty() ? DefaultDeviceIdFile() : deviceIdFile;
    login.DeviceInfo = FormatDeviceInfo(
        DescribeThisDevice("Unknown", "1.0", LoadOrCreateDeviceId(idFile, engine().random())));
    client.Send(login);
  };
}

void NetworkModule::Disconnect(float delaySeconds) {
  auto* server = NetworkServer::Find(engine());
  // Does nothing in an engine whose server is active.
  if (server && server->active()) return;
  if (auto* client = engine::net::NetworkClient::Find(engine())) client->Disconnect(delaySeconds);
}

void NetworkModule::CloseLaterIfStillOpen(int connectionId) {
  // The timer keeps the id and looks the connection up when it fires, because the connection may
  // be gone by then.
  Invoke(
      [this, connectionId] {
        auto* server = NetworkServer::Find(engine());
        NetworkConnection* c = server ? server->FindConnection(connectionId) : nullptr;
        // A client that logged in again during the grace time is spared: it has a player by now,
        // or its road is still running.
        if (c && !c->identity() && !LoginRunning(connectionId)) c->Disconnect();
      },
      refusedConnectionGrace);
}

// The login road of one connection, resumed over frames while the backend answers. It holds
// only ids and Refs: the connection or the manager may go while it waits. The checks that need
// no character come first; the assembled player takes over from the backend's load on.
struct LoginRoad {
  static engine::Routine Run(engine::Ref<NetworkModule> self, int connectionId,
                             PlayerSpawnMessage message) {
    struct Running {
      engine::Ref<NetworkModule> self;
      int id;
      // The destructor frees the id on every way out of the routine: a refusal, an exception or a
      // normal end. The Ref is tested because the manager may have gone first.
      ~Running() {
        if (self) self->loginsRunning_.erase(id);
      }
    } running{self, connectionId};

    NetworkServer& server = NetworkServer::Of(self->engine());
    auto refuse = [&](const auto& refusal) {
      // Looked up at the moment of refusal; if the client has already left, nothing is sent and no
      // close is scheduled.
      if (NetworkConnection* c = server.FindConnection(connectionId)) {
        c->Send(refusal);
        self->CloseLaterIfStillOpen(connectionId);
      }
    };

    if (message.ConnectionVersion != GameSettings::ConnectionVersion) {
      IncorrectVersionMessage version;
      version.RequiredVersion = GameSettings::ConnectionVersion;
      refuse(version);
      co_return;
    }
    // One is added to the current count before the comparison: with a limit of 100, a count of 99
    // passes and a count of 100 is refused.
    if (static_cast<int64_t>(server.connections().size()) + 1 >
        GameSettings::MaxPlayersConnections) {
      refuse(ConnectionFailureMessage{"too_many_players_online_message"});
      co_return;
    }
    const IPlayerAssembly* assembly = IPlayerAssembly::Installed();
    if (!assembly) {
      engine::Log::Error("Login refused: no player assembly is installed");
      refuse(ConnectionFailureMessage{"character_load_failed_message"});
      co_return;
    }
    // Waiting here keeps the guard above alive, so the connection counts as logging in until the
    // assembly's own login ends.
    co_await assembly->Login(self, connectionId, std::move(message));
  }
};

void NetworkModule::OnPlayerSpawnMessage(NetworkConnection& connection,
                                         const PlayerSpawnMessage& message) {
  // One road per connection: a repeated message while one runs, or once admitted, is ignored.
  if (connection.identity() || loginsRunning_.contains(connection.connectionId())) return;
  if (!loginRefusal_.empty()) {
    connection.Send(ConnectionFailureMessage{loginRefusal_});
    CloseLaterIfStillOpen(connection.connectionId());
    return;
  }
  // Must come before the routine starts: a road that ended at once would erase the id first, and a
  // later insert would leave it behind and block further logins on this connection.
  loginsRunning_.insert(connection.connectionId());
  // The road ends in a player or in a refusal that closes the connection.
  NetworkServer::Of(engine()).MarkLoggedIn(connection);
  // The message is copied into the routine's frame, since the handler's reference need not outlive
  // this call.
  StartRoutine(
      LoginRoad::Run(engine::Ref<NetworkModule>(this), connection.connectionId(), message));
}

void NetworkModule::OnServerDisconnect(NetworkConnection& connection) {
  auto* server = NetworkServer::Find(engine());
  // Without a player object there is nothing to keep or destroy; a login still running finds out
  // through its own connection lookups.
  if (!server || !connection.identity()) return;
  const IPlayerAssembly* assembly = IPlayerAssembly::Installed();
  // The assembly decides whether the object outlives its connection. With none installed, the
  // object is destroyed.
  if (assembly && assembly->KeepInWorld(*this, connection)) {
    server->DetachPlayer(connection);
    return;
  }
  // The object goes with its connection; its final save starts as it stops on the server.
  server->DestroyPlayerForConnection(connection);
}

}  // namespace game
