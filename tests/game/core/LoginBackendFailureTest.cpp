// What a client hears when the character's load fails at the backend: the backend's own refusal
// is passed on; a failure to reach it, which names internal addresses, is logged in full and the
// client gets the generic text.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/NetworkModule.h"
#include "game/player/GameComponents.h"
#include "tests/game/core/BackendStub.h"
#include "tests/support/NetTestWorld.h"

namespace {

using game::testing::BackendStub;
using game::testing::ClosedPort;

struct LoadFailureCase {
  const char* name;
  std::optional<BackendStub::Reply> reply;  // none: nothing listens at the address
  const char* told;                         // the client's ErrorMessage
  const char* logged;                       // the start of the failure line's message; null: none
};

const LoadFailureCase kCases[] = {
    {"nothing listens", std::nullopt, "character_load_failed_message", "NETWORK ERROR: "},
    {"an error page naming an internal host",
     BackendStub::Reply{502, "<html>upstream 10.0.0.7:7071 unreachable</html>", "text/html"},
     "character_load_failed_message",
     "HTTP ERROR: HTTP/1.1 502 Bad Gateway / <html>upstream 10.0.0.7:7071 unreachable</html>"},
    {"a success that is not an envelope", BackendStub::Reply{200, "[1]"},
     "character_load_failed_message", "INVALID RESPONSE: "},
    {"the backend's refusal",
     BackendStub::Reply{200, R"({"HasErrors":true,"Message":"invalid_player_token"})"},
     "invalid_player_token", nullptr},
    {"an error status with the backend's envelope",
     BackendStub::Reply{401, R"({"HasErrors":true,"Message":"expired_player_token"})"},
     "expired_player_token", nullptr},
};

// A server whose character load goes to `loadUrl`, and one client that logs in.
struct FailureWorld : testing_support::NetTestWorld {
  explicit FailureWorld(const std::string& loadUrl) {
    game::RegisterGameComponents();
    engine::Engine::Scope scope(server.engine);
    auto& network = server.engine.CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
    Listen();
    game::ServerSettings settings;
    settings.LoadPlayerFunctionEndpoint = loadUrl;
    network.StartServer(settings);

    Client& c = AddClient(false);
    c.net.onSceneChanged = [&c](const std::string&) {
      c.net.Ready();
      c.net.Send(game::PlayerSpawnMessage{"a token", 20250811, "test"});
    };
    c.net.RegisterHandler<game::ConnectionFailureMessage>(
        [this](const game::ConnectionFailureMessage& m) { told.push_back(m.ErrorMessage); });
    c.net.Connect(c.transport, "memory");
  }

  // The backend answers over HTTP in real time.
  bool WaitForAnswer() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (told.empty()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  std::vector<std::string> told;
};

TEST(LoginBackendFailure, TheClientHearsTheBackendsRefusalButNeverItsInternals) {
  BackendStub stub;
  ClosedPort closed;
  for (const LoadFailureCase& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::ScopedLogCapture log;
    const std::string path = "/api/LoadPlayerFunction";
    const std::string url = c.reply ? stub.Url(path) : closed.Url(path);
    if (c.reply) stub.Answer(path, *c.reply);

    FailureWorld w(url);
    ASSERT_TRUE(w.WaitForAnswer());

    EXPECT_EQ(w.told, std::vector<std::string>{c.told});
    const std::string line = "(POST) Request Failure (" + url + "): ";
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, line + (c.logged ? c.logged : "")),
              c.logged != nullptr);
  }
}

}  // namespace
