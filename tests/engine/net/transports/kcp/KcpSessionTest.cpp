/*
 * Runs a server engine and a client engine in one process, joined by KCP transports over loopback,
 * and checks that a player created on the server becomes the client's local player. The test steps
 * both engines by hand, so every wait alternates their frames until a condition holds or ten
 * seconds pass.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/kcp/KcpTransport.h"
#include "tests/support/TestEngine.h"

using engine::net::KcpClientTransport;
using engine::net::KcpServerTransport;
using engine::net::NetworkIdentity;
using testing_support::TestEngine;

TEST(KcpSession, APlayerSpawnedByTheServerReachesItsClientOverUdp) {
  engine::net::RegisterNetComponents();
  engine::ObjectTemplate avatar;
  avatar.name = "KcpAvatar";
  avatar.components = {{"NetworkIdentity", {}}};

  // The transports outlive the engines that use them.
  KcpServerTransport serverTransport({.port = 0});
  // Declared here for its lifetime, since locals are destroyed in reverse order, but filled only
  // once the server's port is known.
  std::unique_ptr<KcpClientTransport> clientTransport;
  TestEngine server("server"), client("client");
  server.engine.templates().Register(avatar);
  client.engine.templates().Register(avatar);
  auto& serverNet = engine::net::NetworkServer::Of(server.engine);
  auto& clientNet = engine::net::NetworkClient::Of(client.engine);
  ASSERT_TRUE(serverNet.Listen(serverTransport));
  clientTransport = std::make_unique<KcpClientTransport>(
      engine::net::KcpOptions{.port = serverTransport.BoundPort()});
  clientNet.Connect(*clientTransport, "127.0.0.1");

  // Real sockets: frames go by on the manual clocks, the wait is bounded in real time.
  auto runUntil = [&](auto done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      server.Frame();
      client.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more after the loop, so a condition met by the very last frame still counts.
    return done();
  };
  // Waits for both ends: the server's connection map must not be empty when begin() is
  // dereferenced below.
  ASSERT_TRUE(
      runUntil([&] { return clientNet.isConnected() && !serverNet.connections().empty(); }));

  auto& connection = *serverNet.connections().begin()->second;
  engine::GameObject* player = server.engine.templates().Instantiate("KcpAvatar");
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(serverNet.AddPlayerForConnection(connection, *player));
  clientNet.Ready();
  const auto netId = player->GetComponent<NetworkIdentity>()->netId();
  // The id comes from the server's object, so finding it on the client shows the same identity
  // arrived.
  ASSERT_TRUE(runUntil([&] { return clientNet.FindSpawned(netId) != nullptr; }));
  ASSERT_NE(clientNet.localPlayer(), nullptr);
  EXPECT_EQ(clientNet.localPlayer()->netId(), netId);

  clientNet.Disconnect();
  // Only the client disconnects; the server has to drop its connection while frames go on.
  EXPECT_TRUE(runUntil([&] { return serverNet.connections().empty(); }));
}
