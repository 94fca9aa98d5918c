#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/ui/RectTransform.h"
#include "game/account/AccountScreens.h"
#include "game/account/AccountUi.h"
#include "game/account/AccountSceneModule.h"
#include "game/account/RegisterPanelModule.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/core/ClientSettings.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/hud/KitScreens.h"
#include "game/hud/ToastPopupModule.h"
#include "tests/support/GameServerWorld.h"
#include "tests/support/UiHarness.h"

namespace testing_support {

// A game server with its dev backend on loopback, and a client whose account scene is built as
// the game builds it, driven through the interface harness. Connects go over the memory
// transport to that server.
struct AccountWorldOptions {
  // The English pack loaded: notices and captions read as a player reads them. Without it they
  // are their translation keys.
  bool translated = false;
  // Runs once the preferences exist and before the scene is built: what a previous run left.
  std::function<void(game::GlobalPlayerPrefs&)> remembered;
};

struct AccountWorld : GameServerWorld {
  explicit AccountWorld(AccountWorldOptions o = {}) : transport(NetTestWorld::network) {
    // A registration hand-over left by an earlier test would reach this one.
    game::RegisterPanelModule::CredentialType = game::RegisterPanelModule::Email;
    game::RegisterPanelModule::RegistrationEmail.clear();
    game::RegisterPanelModule::RegistrationPassword.clear();
    game::RegisterPanelModule::AccessToken.clear();
    engine::Engine::Scope scope(ui.engine());
    for (const auto& t : templates) ui.engine().templates().Register(t);
    prefs = &game::GlobalPlayerPrefs::Install(
        ui.engine(), backend.folder / "client" / "preferences.json",
        std::make_unique<engine::storage::MemoryCredentialStore>());
    if (o.remembered) o.remembered(*prefs);
    if (o.translated) {
      language = &ui.engine().CreateObject("Language").AddComponent<game::LanguageModule>();
      language->LoadItems("english.json");
    }
    manager = &ui.engine().CreateObject("NetworkManager");
    network_ = &manager->AddComponent<game::NetworkModule>();
    network_->deviceIdFile = backend.folder / "client" / "device-id";
    ui.Spawn([](engine::ui::RectTransform& root) -> auto& {
      return game::kit_screens::BuildToast(root);
    });
    game::account_screens::Options options;
    options.settings = Settings();
    options.servers.Servers = {{1, "Local", {0.3f, 0.7f, 0.3f, 1}}};
    options.networkManager = manager;
    scene = &ui.Spawn([&options](engine::ui::RectTransform& root) -> auto& {
      return game::account_screens::BuildAccountScene(root, std::move(options));
    });
    scene->chooseTransport = [this](engine::GameObject&, const std::string&, uint16_t port) {
      ports.push_back(port);
      return game::AccountSceneModule::Target{&transport, "memory"};
    };
  }

  // The client build's settings for this backend.
  game::ClientSettings Settings() const {
    nlohmann::json codes = nlohmann::json::object();
    for (const std::string& f : backend.server.FunctionNames())
      if (!backend.server.IsServerFunction(f)) codes[f] = backend.server.AccessCode(f);
    nlohmann::json root = {{"BackendHost", backend.server.BaseUrl()},
                           {"PublicClientKey", "00000000-0000-0000-0000-000000000001"},
                           {"PublicClientPass", "00000000-0000-0000-0000-000000000002"},
                           {"AccessCodes", codes}};
    for (const char* provider : {"Google", "Apple"})
      root["SignIn"][provider] = {{"AuthorizeUrl", backend.server.BaseUrl() + "/oauth/authorize"},
                                  {"TokenUrl", backend.server.BaseUrl() + "/oauth/token"},
                                  {"ClientId", std::string("emberveil-test-") + provider}};
    return game::ClientSettings::Parse(root.dump(), "test");
  }

  // Steps the server and the client in real time until the condition holds.
  bool Until(const std::function<bool()>& done, double seconds = 15) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      ui.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Clicks, then waits for the backend's answer: the toast's progress notice is replaced.
  void ClickAndWait(std::string_view path) {
    ui.Click(path);
    EXPECT_TRUE(Until([this] { return !Requesting(); })) << "no answer after clicking " << path;
  }
  bool Requesting() {
    const std::string shown = Toast();
    return shown.size() > 3 && shown.ends_with("...") &&
           shown != game::account_ui::Progress(ui.engine(), "loading_game_resources");
  }

  void TypeInto(std::string_view path, std::string_view text) {
    ui.Click(path);
    ui.Key(engine::input::KeyCode::A, false, true);  // whatever was there goes
    ui.Key(engine::input::KeyCode::Backspace);
    ui.Type(text);
  }

  std::string Toast() { return ui.Visible("Toast/Banner") ? ui.Label("Toast/Banner") : ""; }
  engine::net::NetworkClient& ClientNet() { return engine::net::NetworkClient::Of(ui.engine()); }
  bool InWorld() { return ClientNet().localPlayer() != nullptr; }

  // An account made through the backend directly, with one character on server 1.
  void MakeAccount(const std::string& email, const std::string& password,
                   const std::string& character) {
    game::ApiRegisterWithEmailResource r;
    r.RealName = "player";
    r.CharacterName = character;
    r.Email = email;
    r.Password = password;
    r.ServerId = 1;
    r.CredentialType = 2;
    r.Gender = 1;
    auto answer = Ask<game::ApiRegisterNewPlayerResult>("RegisterWithEmailFunction", r);
    ASSERT_FALSE(answer.HasErrors) << answer.Message;
  }

  // Signs in through the e-mail popup and waits for the answer.
  void SignInByPopup(const std::string& email, const std::string& password) {
    if (!ui.Visible("Account/EmailPopup")) ui.Click("Account/SignIn/Panel/EmailButton");
    TypeInto("Account/EmailPopup/Panel/Email", email);
    TypeInto("Account/EmailPopup/Panel/Password", password);
    ClickAndWait("Account/EmailPopup/Panel/SignIn");
  }

  engine::net::MemoryClientTransport transport;  // outlives the client engine that uses it
  UiHarness ui;
  game::GlobalPlayerPrefs* prefs = nullptr;
  game::LanguageModule* language = nullptr;
  engine::GameObject* manager = nullptr;
  game::NetworkModule* network_ = nullptr;
  game::AccountSceneModule* scene = nullptr;
  std::vector<uint16_t> ports;  // the port of every connect, as the transport got it
};

}  // namespace testing_support
