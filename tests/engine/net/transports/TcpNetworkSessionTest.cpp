/*
 * Runs a whole login and spawn over real loopback sockets, with a server engine and two client
 * engines stepped in turn on one thread. TcpWorld listens in its constructor, AddClient connects
 * to the port that was chosen, and RunUntil advances every engine until a condition holds. One
 * client has the right password and must end up with its player object; the other must receive the
 * refusal and be disconnected.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SyncVar.h"
#include "engine/net/transports/tcp/TcpTransport.h"
#include "tests/support/TestEngine.h"

using engine::net::NetworkIdentity;
using testing_support::TestEngine;

namespace {

// Gives the avatar a synchronised string, so the test can see that component state reaches the
// client along with the spawn.
class Banner : public engine::net::NetworkBehaviour {
 public:
  engine::net::SyncVar<std::string> Motto{this};
};

// A server engine and its clients, each on its own TCP transport over loopback, stepped together
// in real time.
struct TcpWorld {
  struct Client {
    // Declared before the engine so that it is destroyed after it; the same order holds for
    // serverTransport and server below. The net reference comes last because it is looked up from
    // the engine.
    engine::net::TcpClientTransport transport;
    TestEngine host{"client"};
    engine::net::NetworkClient& net = engine::net::NetworkClient::Of(host.engine);
  };

  TcpWorld() {
    engine::net::RegisterNetComponents();
    // The name must match the entry in the avatar's component list below, which refers to
    // components by name.
    engine::ComponentRegistry::Global().Register<Banner>("TestBanner");
    avatar.name = "Avatar";
    avatar.components = {{"NetworkIdentity", {}}, {"TestBanner", {}}};
    server.engine.templates().Register(avatar);
    engine::net::TcpTransportOptions options;
    options.port = 0;
    serverTransport.options = options;
    net.RequireCredentials({"game", "s3cret"});
    EXPECT_TRUE(net.Listen(serverTransport));
  }

  Client& AddClient(const char* password) {
    // Clients are held by pointer so that growing the vector does not move them. The references
    // returned to the test, and the transport passed to Connect, stay valid when another client is
    // added.
    clients.push_back(std::make_unique<Client>());
    Client& c = *clients.back();
    c.host.engine.templates().Register(avatar);
    c.net.SetCredentials("game", password);
    c.net.Connect(c.transport, "127.0.0.1:" + std::to_string(serverTransport.Port()));
    return c;
  }

  bool RunUntil(const std::function<bool()>& done) {
    // Sleeping alone makes this at least five seconds before it gives up.
    for (int i = 0; i < 5000; ++i) {
      server.Frame();
      for (auto& c : clients) c->host.Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  engine::ObjectTemplate avatar;
  engine::net::TcpServerTransport serverTransport;
  TestEngine server{"server"};
  engine::net::NetworkServer& net = engine::net::NetworkServer::Of(server.engine);
  std::vector<std::unique_ptr<Client>> clients;
};

TEST(TcpNetworkSession, AuthenticatesSpawnsAPlayerAndRefusesABadPassword) {
  engine::ScopedLogCapture log;
  TcpWorld w;
  auto& good = w.AddClient("s3cret");
  auto& bad = w.AddClient("guess");
  std::string refusal;
  // Set before the first RunUntil, so no engine frame has yet run that could report the refusal.
  bad.net.onAuthenticationFailed = [&](const std::string& why) { refusal = why; };

  ASSERT_TRUE(w.RunUntil([&] { return good.net.isConnected(); }));
  engine::net::NetworkConnection* connection = nullptr;
  // The refused client's connection may still be listed at this point, so the authenticated one is
  // picked by its flag and not by position.
  for (auto& [id, c] : w.net.connections())
    if (c->isAuthenticated) connection = c.get();
  ASSERT_NE(connection, nullptr);
  // Only the prefix is fixed, since the client's own port is chosen by the system.
  EXPECT_TRUE(connection->address().starts_with("127.0.0.1:"));

  engine::GameObject* player = w.server.engine.templates().Instantiate("Avatar");
  player->GetComponent<Banner>()->Motto = std::string(20000, 'm');  // more than one segment
  w.net.AddPlayerForConnection(*connection, *player);
  good.net.Ready();
  ASSERT_TRUE(w.RunUntil([&] { return good.net.localPlayer() != nullptr; }));
  EXPECT_EQ(good.net.localPlayer()->netId(), player->GetComponent<NetworkIdentity>()->netId());
  EXPECT_EQ(good.net.localPlayer()->GetComponent<Banner>()->Motto.Value(), std::string(20000, 'm'));

  // The refusal is read before the server hangs up. Between the transport's connection and the
  // answer the client is neither connecting nor connected, so wait for the answer itself.
  ASSERT_TRUE(w.RunUntil([&] { return !refusal.empty(); }));
  EXPECT_EQ(refusal, "Invalid credentials");
  ASSERT_TRUE(w.RunUntil([&] { return !bad.net.isConnecting() && !bad.net.isConnected(); }));
  // The server notices the closed link in its own time, so the count is waited for. The one left
  // is the good client.
  EXPECT_TRUE(w.RunUntil([&] { return w.net.connections().size() == 1; }));
}

}  // namespace
