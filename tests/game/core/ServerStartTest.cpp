/*
 * Checks how a game server comes up: reading its settings file, removing the root object that
 * belongs to the other side, and choosing a network transport. The settings cases call the loader
 * directly on a temporary file and read the captured log for the reason of a failure. The
 * transport cases build a manager object with three transports, let a few frames start the server,
 * and then ask which component the running server uses.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/kcp/KcpTransportComponent.h"
#include "engine/net/transports/tcp/TcpTransportComponent.h"
#include "game/player/GameComponents.h"
#include "game/core/NetworkModule.h"
#include "game/core/ServerModule.h"
#include "game/core/ServerSettings.h"
#include "game/core/SideRootModules.h"
#include "tests/support/NetTestWorld.h"

namespace {

// The name is built from the running test, so an object of this type can only be made inside one.
// Two alive at once in the same test would share a path; the tests here let one go before making
// the next.
struct TempFile {
  explicit TempFile(const std::string& text)
      : path(std::filesystem::temp_directory_path() /
             ("emberveil-settings-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json")) {
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before anyone opens the file.
    std::ofstream(path) << text;
  }
  ~TempFile() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

}  // namespace

// An unknown key is passed over without failing the load, and an absent text key stays an empty
// string.
TEST(ServerSettings, ReadsKnownKeysAndLeavesMissingOnesEmpty) {
  engine::ScopedLogCapture log;
  TempFile file(R"({"ServerId": 3, "ServerPort": 7777,
                    "LoadPlayerFunctionEndpoint": "http://b/api/LoadPlayerFunction?code=x",
                    "SomethingElse": true})");
  auto settings = game::ServerModule::LoadServerSettings(file.path);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->ServerId, 3);
  EXPECT_EQ(settings->ServerPort, 7777);
  EXPECT_EQ(settings->LoadPlayerFunctionEndpoint, "http://b/api/LoadPlayerFunction?code=x");
  EXPECT_EQ(settings->SavePlayerFunctionEndpoint, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Settings loaded for server id: 3 @ port 7777"));
}

TEST(ServerSettings, MissingOrBrokenFilesAreReportedAndGiveNothing) {
  engine::ScopedLogCapture log;
  EXPECT_FALSE(game::ServerModule::LoadServerSettings("/nonexistent/Assets/Settings/server.json"));
  EXPECT_TRUE(
      log.Contains("Settings file not found on path: /nonexistent/Assets/Settings/server.json"));
  struct Case {
    const char* text;
    const char* error;
  };
  // The second text is valid JSON but not an object. A number in quotes is not converted,
  // 7.77889e+91 is beyond the integer range, and 1.5 has a fraction; all of these give no settings
  // at all instead of a partly filled result.
  const Case cases[] = {
      {"{\"ServerId\": ", "parse error"},
      {"[1, 2]", "not a JSON object"},
      {"{\"ServerPort\": \"7777\"}", "'ServerPort' has the wrong type"},
      {"{\"ServerPort\": 7.77889e+91}", "'ServerPort' is not an integer in range"},
      {"{\"ServerId\": 1.5}", "'ServerId' is not an integer in range"},
  };
  for (const Case& c : cases) {
    TempFile file(c.text);
    // Without this, a message left by an earlier case could satisfy the check.
    log.Clear();
    EXPECT_FALSE(game::ServerModule::LoadServerSettings(file.path)) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.text;
  }
}

TEST(SideRoots, EachSideRemovesTheOthersRootWhenItIsMade) {
  testing_support::NetTestWorld w;
  w.Listen();
  auto& client = w.AddClient();
  w.RunUntil([&] { return client.net.isConnected(); });

  // A Ref turns false once its object is destroyed, so it can be asked after the frame in which a
  // raw pointer might dangle.
  engine::Ref<engine::GameObject> clientRootOnServer(&w.server.engine.CreateObject("client-only"));
  clientRootOnServer->AddComponent<game::ClientRootModule>();
  engine::Ref<engine::GameObject> serverRootOnServer(&w.server.engine.CreateObject("server-only"));
  serverRootOnServer->AddComponent<game::ServerRootModule>();
  engine::Ref<engine::GameObject> serverRootOnClient(&client.engine().CreateObject("server-only"));
  serverRootOnClient->AddComponent<game::ServerRootModule>();
  // The removal is looked for after a frame, not straight after AddComponent.
  w.Frame();
  EXPECT_FALSE(clientRootOnServer);
  EXPECT_TRUE(serverRootOnServer);
  EXPECT_FALSE(serverRootOnClient);
}

namespace {

// A network manager object with the three transports as the scene sets them.
struct StartWorld {
  // Port 0 leaves the choice of a free port to the system, so the server does not collide with one
  // already in use.
  explicit StartWorld(bool nativeEnabled, bool kcpEnabled, bool tcpEnabled)
      : settings(R"({"ServerId": 9, "ServerPort": 0})") {
    game::RegisterGameComponents();
    engine::Engine::Scope scope(t.engine);
    manager = &t.engine.CreateObject("NetworkManager");
    manager->AddComponent<game::NetworkModule>();
    native = &manager->AddComponent<engine::net::AsioTransport>();
    native->SetEnabled(nativeEnabled);
    kcp = &manager->AddComponent<engine::net::KcpTransportComponent>();
    kcp->SetEnabled(kcpEnabled);
    tcp = &manager->AddComponent<engine::net::TcpTransportComponent>();
    tcp->SetEnabled(tcpEnabled);
    server = &manager->AddComponent<game::ServerModule>();
    // Set before the frames below, because the server reads its settings while they run and not
    // when the component is added.
    server->settingsPath = settings.path;
    t.Frames(2);
  }
  // Stops the server while the engine and its transports still exist; Find gives null when none
  // was made.
  ~StartWorld() {
    if (auto* net = engine::net::NetworkServer::Find(t.engine)) net->Shutdown();
  }
  // The server knows only the transport itself, so the owning component is found by comparing
  // addresses. Null means that there is no server, that it has no transport, or that no component
  // here owns it.
  engine::net::TransportComponent* Chosen() {
    auto* net = engine::net::NetworkServer::Find(t.engine);
    if (!net || !net->transport()) return nullptr;
    for (auto* c : manager->GetComponents<engine::net::TransportComponent>())
      if (&c->serverTransport() == net->transport()) return c;
    return nullptr;
  }

  // Declared before the engine, so the file is written first and removed last.
  TempFile settings;
  testing_support::TestEngine t;
  engine::GameObject* manager = nullptr;
  engine::net::AsioTransport* native = nullptr;
  engine::net::KcpTransportComponent* kcp = nullptr;
  engine::net::TcpTransportComponent* tcp = nullptr;
  game::ServerModule* server = nullptr;
};

}  // namespace

TEST(ServerStart, PassesOverDisabledTransportsAndFallsBackToTcpWhateverItsFlag) {
  engine::ScopedLogCapture log;
  {
    StartWorld w(false, true, true);  // native present but off: removed, KCP taken
    ASSERT_TRUE(w.server->started());
    // TCP is enabled as well, so this also shows that KCP comes before it.
    EXPECT_EQ(w.Chosen(), w.kcp);
    EXPECT_EQ(w.manager->GetComponent<engine::net::AsioTransport>(), nullptr);
  }
  {
    // With all three off, TCP is taken and its own flag is turned on, while the unused KCP
    // component is removed from the manager.
    StartWorld w(false, false, false);  // nothing usable: TCP, switched on
    ASSERT_TRUE(w.server->started());
    EXPECT_EQ(w.Chosen(), w.tcp);
    EXPECT_TRUE(w.tcp->enabled());
    EXPECT_EQ(w.manager->GetComponent<engine::net::KcpTransportComponent>(), nullptr);
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Settings loaded for server id: 9 @ port 0"));
}
