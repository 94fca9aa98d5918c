/*
 * Runs the account scene's single connect attempt and watches it from the click until the
 * character enters the world or the attempt ends. Connect checks its input, picks a transport,
 * hands the player token to the NetworkModule and starts the client. From then on Update polls the
 * NetworkClient every frame, moves state_ on and fires the scene's callbacks. state_ is the shared
 * lock: while it is not Idle, Connect refuses to start again.
 */
#include "game/account/AccountSceneModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/transports/kcp/KcpTransportComponent.h"
#include "engine/net/transports/tcp/TcpTransportComponent.h"
#include "game/account/AccountUi.h"
#include "game/account/CharactersWindowModule.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/ApiRecords.h"
#include "game/core/NetworkModule.h"

namespace game {

using namespace account_ui;

AccountSceneModule* AccountSceneModule::Find(engine::Engine& engine) {
  return engine.FindObjectOfType<AccountSceneModule>(true);
}

void AccountSceneModule::Start() {
  // The authenticator's pair as the build configures it; the registration's connect relies on it.
  engine::net::NetworkClient::Of(engine()).SetCredentials(settings.PublicClientKey,
                                                          settings.PublicClientPass);
}

// Returns null when neither transport component is there. The port goes onto the component first,
// so the transport handed back is ready for Connect.
engine::net::ClientTransport* AccountSceneModule::ChooseTransport(engine::GameObject& manager,
                                                                  uint16_t port) {
  engine::net::TransportComponent* chosen = manager.GetComponent<engine::net::KcpTransportComponent>();
  // A switched-off KCP transport stays on the object, unused: the next connect chooses afresh.
  if (!chosen || !chosen->enabled()) chosen = manager.GetComponent<engine::net::TcpTransportComponent>();
  if (!chosen) return nullptr;
  chosen->SetPort(port);
  return &chosen->clientTransport();
}

// The token and the window are served independently: if one of the two objects is missing, the
// other is still updated.
void AccountSceneModule::ShowAccount(const ApiAuthenticateResult& account) {
  if (auto* network = engine().FindSingleton<NetworkModule>())
    network->CredentialJwt = account.CredentialJwt;
  if (auto* window = engine().FindObjectOfType<CharactersWindowModule>(true))
    window->Show(account.PremiumDays, account.Banned, account.Players);
}

void AccountSceneModule::ShowTerms() {
  if (termsPanel) termsPanel->SetActive(true);
}

// Every return of false comes before the progress notice and the state change, so a refused call
// leaves state_ as it was. True means only that the attempt began; Update reports how it ends.
bool AccountSceneModule::Connect(const ApiPlayerResult& character, Route route) {
  if (busy()) return false;
  // A null networkManager ends up in the same error branch, which is what makes the dereferences
  // of it below valid.
  auto* network = networkManager ? networkManager->GetComponent<NetworkModule>() : nullptr;
  if (!network) {
    engine::Log::Error("Connect: the account scene has no network manager");
    return false;
  }
  // Only a real port: cutting a bigger number to 16 bits would knock on some other server.
  if (character.ServerPort < 1 || character.ServerPort > 65535) {
    engine::Log::Warning("Connect: {} has the server port {}", character.Name,
                         character.ServerPort);
    ShowError(engine(), Text(engine(), "invalid_server_port_message"), kErrorSeconds);
    return false;
  }
  // The range check above must stay first: 65616, for example, would become port 80 here.
  const auto port = static_cast<uint16_t>(character.ServerPort);
  // A chooseTransport hook replaces the default completely, so it must set the port itself and may
  // return a different address.
  Target target = chooseTransport
                      ? chooseTransport(*networkManager, character.ServerAddress, port)
                      : Target{ChooseTransport(*networkManager, port), character.ServerAddress};
  if (!target.transport) {
    engine::Log::Error("Connect: the network manager has no KCP or TCP transport");
    return false;
  }

  ShowSuccess(engine(), Progress(engine(), "loading_game_resources"), kUntilReplaced);
  auto& client = engine::net::NetworkClient::Of(engine());
  if (route == Route::CharacterList) {
    if (auto* prefs = engine().FindSingleton<GlobalPlayerPrefs>())
      prefs->SetLastPlayerConnected(character.Name);
    client.SetCredentials(settings.PublicClientKey, settings.PublicClientPass);
  }
  // The token and state are in place before client.Connect, so anything that runs during that call
  // already finds busy() true.
  network->PlayerJwt = character.Jwt;
  network->StartClient();
  state_ = State::Connecting;
  reached_ = false;
  client.Connect(*target.transport, target.address);
  return true;
}

void AccountSceneModule::Update() {
  if (state_ == State::Idle) return;
  auto* client = engine::net::NetworkClient::Find(engine());
  // Connected counts from the transport's side: admission may still be on its way.
  const bool open = client && (client->isConnecting() || client->connection() != nullptr);
  // Stays set for the rest of the attempt, because the connection may be gone again by the frame
  // that notices the failure.
  if (client && client->connection()) reached_ = true;
  if (state_ == State::Connecting) {
    if (client && client->localPlayer()) {
      state_ = State::InWorld;
      HideToast(engine());
      if (onEnteredWorld) onEnteredWorld();
    } else if (!open) {
      // The state changes before the callbacks run, so onConnectFailed may call Connect again at
      // once.
      state_ = State::Idle;
      // Left up, the progress notice would promise a world that is not coming.
      if (!reached_) ShowError(engine(), Text(engine(), "server_unreachable_message"), kErrorSeconds);
      if (onConnectFailed) onConnectFailed();
    }
  } else if (!open) {
    state_ = State::Idle;
    for (engine::GameObject* screen : screens)
      if (screen) screen->SetActive(false);
    if (onLeftWorld) onLeftWorld();
  }
}

}  // namespace game
