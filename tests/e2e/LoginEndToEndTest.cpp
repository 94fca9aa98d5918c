// Real processes on loopback: the dev backend, `emberveil server` from the settings file the
// backend writes, and a headless client in this process that signs in over HTTP, connects over
// KCP or TCP, is admitted, and is saved when it leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "game/core/ApiModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/ClientSettings.h"
#include "game/player/GameComponents.h"
#include "game/core/NetworkModule.h"
#include "tests/e2e/Process.h"
#include "tests/support/PostToEnd.h"
#include "tools/devbackend/Tokens.h"

namespace {

namespace fs = std::filesystem;

// A loopback port free for both TCP and UDP at once: the native transport takes both.
int FreePort() {
  // Port 0 in the zeroed address asks the kernel for any free TCP port, and getsockname writes the
  // chosen one back into `a`. If that is 40123, the UDP bind then asks for 40123 too; when it is
  // taken, the next round tries another. The TCP socket stays open meanwhile, which holds the
  // number during the UDP check.
  for (int attempt = 0; attempt < 50; ++attempt) {
    int tcp = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof(a);
    bind(tcp, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    getsockname(tcp, reinterpret_cast<sockaddr*>(&a), &length);
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    const bool both = bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    // Both sockets are closed before the number is returned, so that the process it is meant for
    // can bind it.
    close(udp);
    close(tcp);
    if (both) return ntohs(a.sin_port);
  }
  return 0;
}

// One backend and one game server with a folder of their own. The constructor returns after both
// have been waited for, and the folder goes with the object.
struct Deployment {
  explicit Deployment(const std::string& transport) {
    // The transport's name is part of the path as well as the process id, so the tests of this
    // file, which may share one process, don't share a folder.
    work =
        fs::temp_directory_path() / ("emberveil-e2e-" + std::to_string(getpid()) + "-" + transport);
    fs::remove_all(work);
    fs::create_directories(work / "data");
    fs::create_symlink(fs::path(EMBERVEIL_SOURCE_DIR) / "content", work / "content");
    // Known client access codes and a light password hash, as a developer might set them.
    nlohmann::json settings = {{"PasswordHashIterations", 1000},
                               {"AccessCodes", nlohmann::json::object()}};
    // BackendUrl sends this same code in its query, so the two must change together.
    for (const char* f : {"RegisterWithEmailFunction", "AuthenticateWithEmailFunction"})
      settings["AccessCodes"][f] = "e2e-code";
    // Written before the backend starts, with the stream closed at the end of the statement, so
    // the backend finds complete settings in its data folder.
    std::ofstream(work / "data" / "devbackend-settings.json") << settings.dump();
    backendPort = FreePort();
    // The first port is already released when the second is asked for, so the kernel may hand out
    // the same number again; the loop goes on until they differ.
    do gamePort = FreePort();
    while (gamePort == backendPort);
    backend = std::make_unique<e2e::Process>(
        std::vector<std::string>{EMBERVEIL_DEVBACKEND, "--data", (work / "data").string(), "--port",
                                 std::to_string(backendPort), "--server-settings",
                                 (work / "Assets/Settings/server.json").string(), "--game-port",
                                 std::to_string(gamePort)},
        work, work / "backend.log");
    // A fatal assertion can't be used in a constructor, so a failed wait is only recorded here and
    // construction goes on. The server needs the settings file this wait is for.
    EXPECT_TRUE(backend->WaitForOutput("Game server settings written")) << backend->Output();
    server = std::make_unique<e2e::Process>(
        std::vector<std::string>{EMBERVEIL_SERVER, "server", "--transport", transport}, work,
        work / "server.log");
    EXPECT_TRUE(server->WaitForOutput("Server listening")) << server->Output();
  }
  ~Deployment() {
    // The server goes first, so the backend it saves characters to outlives it; the folder is
    // removed once neither process object is left.
    server.reset();
    backend.reset();
    fs::remove_all(work);
  }
  std::string BackendUrl(const std::string& function) const {
    return "http://127.0.0.1:" + std::to_string(backendPort) + "/api/" + function +
           "?code=e2e-code";
  }
  // The file is parsed anew on each call. A key that isn't there gives an empty string, while a
  // missing or malformed file makes the parser throw.
  std::string ServerSetting(const std::string& key) const {
    std::ifstream in(work / "Assets/Settings/server.json");
    return nlohmann::json::parse(in).value(key, "");
  }

  fs::path work;
  int backendPort = 0;
  int gamePort = 0;
  std::unique_ptr<e2e::Process> backend;
  std::unique_ptr<e2e::Process> server;
};

// An empty component whose only use is to be the object that Post starts its requests from.
struct Host : engine::Component {};

// A headless client: its own engine on the real clock, stepped in real time.
struct HeadlessClient {
  HeadlessClient() {
    game::RegisterGameComponents();
    engine.templates().Register(game::MakePlayerTemplate());
    host = &engine.CreateObject("host").AddComponent<Host>();
    network = &engine.CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
  }
  // Returns true as soon as the condition holds and false once the time is up. The 2 ms sleep
  // between steps keeps the wait from taking a whole core.
  bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  template <typename T, typename Record>
  game::ApiResponse<T> Post(const std::string& url, const Record& record) {
    return testing_support::PostToEnd<T>(
        *host, url, record, [this](const std::function<bool()>& done) { return StepUntil(done); });
  }

  engine::Engine engine;
  engine::Engine::Scope scope{engine};
  Host* host = nullptr;
  game::NetworkModule* network = nullptr;
};

// Plays one whole visit: register over HTTP, connect with the token received, wait for the
// character, leave, then ask the backend whether the save has happened. The name goes unchanged to
// the server's --transport option.
void PlayOnce(const std::string& transportName) {
  engine::ScopedLogCapture log;
  Deployment deployment(transportName);
  ASSERT_TRUE(deployment.server->started());
  HeadlessClient client;

  game::ApiRegisterWithEmailResource registration;
  registration.RealName = "E2E";
  registration.CharacterName = "Wayfarer";
  registration.Email = "wayfarer@example.test";
  registration.Password = "a long enough password";
  registration.ServerId = 1;
  registration.CredentialType = 2;
  registration.Gender = 1;
  auto registered = client.Post<game::ApiRegisterNewPlayerResult>(
      deployment.BackendUrl("RegisterWithEmailFunction"), registration);
  ASSERT_FALSE(registered.HasErrors) << registered.Message;
  const std::string playerJwt = registered.Object.Players.at(0).Jwt;

  const auto shared =
      game::ClientSettings::Load(fs::path(EMBERVEIL_SOURCE_DIR) / "content/settings/client.json");
  auto& net = engine::net::NetworkClient::Of(client.engine);
  // The credentials, the player's token and the device file are all set before the client starts
  // and connects. The device file lies in the deployment's folder, so it is removed with it.
  net.SetCredentials(shared.PublicClientKey, shared.PublicClientPass);
  client.network->PlayerJwt = playerJwt;
  client.network->deviceIdFile = deployment.work / "device-id";
  client.network->StartClient();
  std::unique_ptr<engine::net::ClientTransport> transport;
  // Only "tcp" selects the TCP client; "kcp" and "native" both connect with the KCP one, so those
  // two runs differ in the server's transport alone.
  if (transportName == "tcp") {
    engine::net::TcpTransportOptions options;
    options.port = static_cast<uint16_t>(deployment.gamePort);
    transport = std::make_unique<engine::net::TcpClientTransport>(options);
  } else {
    engine::net::KcpOptions options;
    options.port = static_cast<uint16_t>(deployment.gamePort);
    transport = std::make_unique<engine::net::KcpClientTransport>(options);
  }
  net.Connect(*transport, "127.0.0.1");
  ASSERT_TRUE(client.StepUntil([&] { return net.localPlayer() != nullptr; }))
      << deployment.server->Output();
  // The name was given only in the registration, so finding it on the spawned character shows that
  // the record reached the game server through the backend.
  EXPECT_EQ(net.localPlayer()->gameObject().name(), "Wayfarer");

  net.Disconnect();
  // The transport is declared after the client and so is destroyed before the client's engine; the
  // network client has to let go of it first.
  net.Release(*transport);
  // The final save spends the token the character logged in with: the backend then refuses it
  // as stale, and for no other reason.
  game::ApiPlayerJwtResource load{playerJwt};
  // The address comes from the settings the backend wrote for the server, so this asks the same
  // endpoint the server is configured with.
  const std::string loadUrl = deployment.ServerSetting("LoadPlayerFunctionEndpoint");
  std::string refusal;
  // The save happens in another process, so the load is repeated until it is refused. A load that
  // succeeds means the token is still good; 100 rounds with 50 ms pauses give the save at least 5
  // seconds. The first error ends the loop whatever its text, and without one `refusal` stays
  // empty and the comparison below fails.
  for (int i = 0; i < 100; ++i) {
    auto answer = client.Post<game::ApiLoadPlayerResult>(loadUrl, load);
    if (answer.HasErrors) {
      refusal = answer.Message;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(refusal, devbackend::kStalePlayerTokenMessage) << deployment.server->Output();
  // Stopped here rather than left to the destructor, so that the exit status can be checked.
  EXPECT_EQ(deployment.server->Stop(), 0) << deployment.server->Output();
}

}  // namespace

TEST(LoginEndToEnd, AHeadlessClientIsAdmittedOverKcpAndSavedWhenItLeaves) { PlayOnce("kcp"); }

TEST(LoginEndToEnd, AHeadlessClientIsAdmittedOverTcpAndSavedWhenItLeaves) { PlayOnce("tcp"); }

// The native library serves KCP on the game port.
TEST(LoginEndToEnd, TheNativeTransportAdmitsAKcpClient) { PlayOnce("native"); }
