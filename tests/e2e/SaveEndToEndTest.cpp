// Real processes on loopback: the dev backend and `emberveil server`, stopped and killed while
// characters are in the world or on their way out, and what the backend holds afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "game/core/ClientSettings.h"
#include "game/core/PlayerRecords.h"
#include "game/player/SaveJournal.h"
#include "tests/e2e/HeadlessClient.h"
#include "tests/e2e/Process.h"

namespace {

namespace fs = std::filesystem;

// The dev backend and a game server in a folder of their own, each started and ended at will:
// the backend keeps its data and its port across starts, the server its working folder.
struct Stack {
  // The order matters: the folder and the backend's settings come first, then the ports, then the
  // backend, which writes the settings file the server is started on.
  Stack() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep parallel runs apart. A test that builds several stacks in
    // turn gets the same path each time, hence the emptying before use.
    work = fs::temp_directory_path() /
           ("emberveil-e2e-saves-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::create_symlink(fs::path(EMBERVEIL_SOURCE_DIR) / "content", work / "content");
    // Few hash iterations keep sign-ins cheap, which counts because StoredAt signs in again on
    // each poll. The access code has to match the one BackendUrl appends.
    nlohmann::json settings = {{"PasswordHashIterations", 1000},
                               {"AccessCodes", nlohmann::json::object()}};
    for (const char* f : {"RegisterWithEmailFunction", "AuthenticateWithEmailFunction"})
      settings["AccessCodes"][f] = "e2e-code";
    std::ofstream(work / "data" / "devbackend-settings.json") << settings.dump();
    backendPort = e2e::FreePort();
    // Nothing listens on the first port yet, so the second search may come up with the same
    // number; it is drawn again until the two differ.
    do gamePort = e2e::FreePort();
    while (gamePort == backendPort);
    StartBackend();
    StartServer();
  }
  ~Stack() {
    // The server goes first so that the backend is still there for whatever it saves on SIGTERM.
    // Both resets wait for their process to end, so nothing writes to the folder while it is
    // removed. The content link is removed without touching its target.
    server.reset();
    backend.reset();
    fs::remove_all(work);
  }

  // On a restart the old backend must already be stopped: the assignment spawns the new process
  // before it destroys the old one, and both use the same port. The counter gives each start its
  // own log, so the wait below can't match a line from an earlier run.
  void StartBackend() {
    backend = std::make_unique<e2e::Process>(
        std::vector<std::string>{EMBERVEIL_DEVBACKEND, "--data", (work / "data").string(), "--port",
                                 std::to_string(backendPort), "--server-settings",
                                 settingsFile().string(), "--game-port", std::to_string(gamePort)},
        work, work / ("backend-" + std::to_string(++backendStarts) + ".log"));
    ASSERT_TRUE(backend->WaitForOutput("Game server settings written")) << backend->Output();
    // The saves' own keys, short enough for a test.
    nlohmann::json server;
    // Edited only after the backend has reported the file written, and again on each backend
    // start. The server has to be started after this to pick the values up.
    std::ifstream(settingsFile()) >> server;
    server["ShutdownSaveSeconds"] = 5;
    server["SaveRetryFirstSeconds"] = 0.2;
    server["SaveRetryMaxSeconds"] = 0.5;
    std::ofstream(settingsFile(), std::ios::trunc) << server.dump(2);
  }
  // Needs the settings file from StartBackend, and any earlier server already stopped, for the
  // same reason as there.
  void StartServer() {
    server = std::make_unique<e2e::Process>(
        std::vector<std::string>{EMBERVEIL_SERVER, "server", "--transport", "tcp"}, work,
        work / ("server-" + std::to_string(++serverStarts) + ".log"));
    ASSERT_TRUE(server->WaitForOutput("Server listening")) << server->Output();
  }

  fs::path settingsFile() const { return work / "Assets/Settings/server.json"; }
  std::string BackendUrl(const std::string& function) const {
    return "http://127.0.0.1:" + std::to_string(backendPort) + "/api/" + function +
           "?code=e2e-code";
  }
  // A missing key gives an empty string; a file that doesn't parse or a value that isn't a string
  // throws.
  std::string ServerSetting(const std::string& key) const {
    std::ifstream in(settingsFile());
    return nlohmann::json::parse(in).value(key, "");
  }

  // A new account with one character of the name; its player token.
  std::string Register(const std::string& name) {
    game::ApiRegisterWithEmailResource r;
    r.RealName = name;
    r.CharacterName = name;
    r.Email = name + "@example.test";
    r.Password = "a long enough password";
    r.ServerId = 1;
    r.CredentialType = 2;
    r.Gender = 1;
    auto answer =
        http.Post<game::ApiRegisterNewPlayerResult>(BackendUrl("RegisterWithEmailFunction"), r);
    EXPECT_FALSE(answer.HasErrors) << answer.Message;
    // An error marks the test as failed but doesn't end it; an answer without players gives an
    // empty token.
    return answer.Object.Players.empty() ? "" : answer.Object.Players[0].Jwt;
  }
  // The character as the backend holds it, loaded with the token of a new sign-in.
  std::optional<game::ApiPlayerResult> Stored(const std::string& name) {
    game::ApiAuthenticateWithEmailResource signIn;
    signIn.Email = name + "@example.test";
    signIn.Password = "a long enough password";
    auto account =
        http.Post<game::ApiAuthenticateResult>(BackendUrl("AuthenticateWithEmailFunction"), signIn);
    // A failed sign-in or load gives nullopt, which StoredAt takes as "not there yet" and polls
    // on.
    if (account.HasErrors || account.Object.Players.empty()) return std::nullopt;
    game::ApiPlayerJwtResource load{account.Object.Players[0].Jwt};
    auto loaded =
        http.Post<game::ApiLoadPlayerResult>(ServerSetting("LoadPlayerFunctionEndpoint"), load);
    if (loaded.HasErrors) return std::nullopt;
    return loaded.Object.Player;
  }
  // Polls the backend until the character stands there.
  bool StoredAt(const std::string& name, engine::Vector2 at, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      // Both axes must agree within 0.05. After Walk({1.5, 2.5}), which takes 145 steps of about
      // 0.017 in y, a save three steps short of the end is 0.052 off and doesn't pass.
      if (auto p = Stored(name);
          p && std::abs(p->PosX - at.x) < 0.05f && std::abs(p->PosY - at.y) < 0.05f)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  fs::path work;
  int backendPort = 0;
  int gamePort = 0;
  int backendStarts = 0;
  int serverStarts = 0;
  e2e::HeadlessClient http;  // the test's own backend calls
  std::unique_ptr<e2e::Process> backend;
  std::unique_ptr<e2e::Process> server;
};

// A player on a client of its own, over TCP.
struct Player {
  // The credentials and token are set before connecting. Admission shows as a local player
  // appearing; a timeout only leaves `admitted` false, so the tests check it before they walk.
  Player(Stack& stack, const std::string& jwt) {
    const auto shared =
        game::ClientSettings::Load(fs::path(EMBERVEIL_SOURCE_DIR) / "content/settings/client.json");
    auto& net = engine::net::NetworkClient::Of(client.engine);
    net.SetCredentials(shared.PublicClientKey, shared.PublicClientPass);
    client.network->PlayerJwt = jwt;
    client.network->StartClient();
    engine::net::TcpTransportOptions options;
    options.port = static_cast<uint16_t>(stack.gamePort);
    transport = std::make_unique<engine::net::TcpClientTransport>(options);
    net.Connect(*transport, "127.0.0.1");
    admitted = client.StepUntil([&] { return net.localPlayer() != nullptr; });
  }
  // The network client must let go of the transport here, because members are destroyed in reverse
  // order and the transport goes before the client. After Leave this disconnects a second time.
  ~Player() {
    auto& net = engine::net::NetworkClient::Of(client.engine);
    net.Disconnect();
    net.Release(*transport);
  }
  // Walks the character by the offset, a little each frame at no more than a character's pace
  // (the server refuses faster moves); returns where it ends.
  engine::Vector2 Walk(engine::Vector2 by) {
    engine::Engine::Scope scope(client.engine);
    engine::Transform& body =
        engine::net::NetworkClient::Of(client.engine).localPlayer()->gameObject().transform();
    const engine::Vector3 from = body.position();
    // Steps of about 0.02 units, at least 20 of them: {2.5, -1.5} is 2.92 long, which gives 145.
    // With 10 ms or more between steps that is at most about 2 units a second.
    const int steps = std::max(20, static_cast<int>(by.Magnitude() / 0.02f));
    for (int step = 1; step <= steps; ++step) {
      const float t = static_cast<float>(step) / static_cast<float>(steps);
      // Each position is worked out from the start, not added to the last one, so rounding doesn't
      // build up and the last step (t = 1) lands on the returned point.
      body.SetPosition({from.x + by.x * t, from.y + by.y * t, from.z});
      client.engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Long enough for the last position to reach the server.
    client.StepUntil([] { return false; }, 0.5);
    return {from.x + by.x, from.y + by.y};
  }
  void Leave() {
    auto& net = engine::net::NetworkClient::Of(client.engine);
    net.Disconnect();
    // The condition never holds, so this simply keeps the client running for 0.3 s after the
    // disconnect.
    client.StepUntil([] { return false; }, 0.3);
  }

  e2e::HeadlessClient client;
  std::unique_ptr<engine::net::ClientTransport> transport;
  bool admitted = false;
};

}  // namespace

TEST(SaveEndToEnd, AStopSignalSavesEveryoneInTheWorldBeforeTheServerEnds) {
  engine::ScopedLogCapture log;
  Stack stack;
  Player first(stack, stack.Register("Rover"));
  Player second(stack, stack.Register("Drifter"));
  ASSERT_TRUE(first.admitted && second.admitted) << stack.server->Output();
  const engine::Vector2 firstAt = first.Walk({2.5f, -1.5f});
  const engine::Vector2 secondAt = second.Walk({-3.0f, 2.0f});

  // Both players are still connected here. Stop returns once the process has ended, so the output
  // read next is complete.
  EXPECT_EQ(stack.server->Stop(SIGTERM), 0) << stack.server->Output();
  const std::string output = stack.server->Output();
  EXPECT_NE(output.find("Shutdown: 2 character(s) to save: 2 saved"), std::string::npos) << output;
  EXPECT_NE(output.find("Shutdown: Rover saved"), std::string::npos) << output;
  EXPECT_TRUE(stack.StoredAt("Rover", firstAt, 5));
  EXPECT_TRUE(stack.StoredAt("Drifter", secondAt, 5));
}

namespace {

// What becomes of the server while the backend is down.
enum class Meanwhile { KeepsRunning, IsKilled, IsStopped };

struct OutageCase {
  const char* name;
  Meanwhile server;
};

constexpr OutageCase kOutages[] = {
    {"the server keeps running", Meanwhile::KeepsRunning},
    {"the server is killed and started again", Meanwhile::IsKilled},
    {"the server is stopped and started again", Meanwhile::IsStopped},
};

// The permission bits, or -1 when the path can't be read, which equals no mode and so fails the
// comparison.
int ModeOf(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

}  // namespace

// Each case gets a fresh stack. The logout's save fails against a dead backend, the server then
// goes through the case's fate, and the position must still arrive after the restart.
TEST(SaveEndToEnd, ALogoutSavedWhileTheBackendIsKilledReachesItOnceItIsBack) {
  for (const OutageCase& c : kOutages) {
    engine::ScopedLogCapture log;
    Stack stack;
    engine::Vector2 at;
    {
      Player player(stack, stack.Register("Wanderer"));
      ASSERT_TRUE(player.admitted) << c.name << stack.server->Output();
      at = player.Walk({1.5f, 2.5f});
      // Killed before the player leaves, so the logout's save finds no backend. Stop gives -1
      // because a signal ended the process.
      EXPECT_EQ(stack.backend->Stop(SIGKILL), -1) << c.name;
      player.Leave();
    }
    // Once this line is out the delivery has failed at least once; ending the server earlier could
    // catch it before that.
    ASSERT_TRUE(stack.server->WaitForOutput("Save of Wanderer not delivered", 10))
        << c.name << stack.server->Output();
    const fs::path journal = stack.work / "Data" / game::SaveJournal::kFileName;
    EXPECT_EQ(ModeOf(stack.work / "Data"), 0700) << c.name;
    EXPECT_EQ(ModeOf(journal), 0600) << c.name;
    if (c.server == Meanwhile::IsKilled) {
      stack.server->Stop(SIGKILL);
    } else if (c.server == Meanwhile::IsStopped) {
      EXPECT_EQ(stack.server->Stop(SIGTERM), 1) << c.name;  // a save was not delivered
      EXPECT_NE(stack.server->Output().find("the save journal keeps it"), std::string::npos)
          << c.name << stack.server->Output();
    }
    // Same port and data folder as before, so the account is still known and a server that kept
    // running finds the backend where it was.
    stack.StartBackend();
    if (c.server != Meanwhile::KeepsRunning) {
      stack.StartServer();
      EXPECT_TRUE(stack.server->WaitForOutput("save(s) of the last run to post again", 5))
          << c.name << stack.server->Output();
    }
    // Nobody has come back into the world, so only the save posted again can bring this position
    // to the backend.
    EXPECT_TRUE(stack.StoredAt("Wanderer", at)) << c.name << stack.server->Output();
    EXPECT_EQ(stack.server->Stop(SIGTERM), 0) << c.name << stack.server->Output();
    // Delivered saves leave the journal empty but in place: file_size throws if the file is gone.
    EXPECT_EQ(fs::file_size(journal), 0u) << c.name;
  }
}
