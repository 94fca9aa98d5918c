/*
 * Steps a server and its clients in lockstep inside one process, passing messages over a shared
 * in-memory network. AddClient builds a client, registers the stored templates in it and connects
 * it, and Frame then moves both sides forward. Listen is left to the test, as neither the
 * constructor nor AddClient calls it.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/memory/MemoryTransport.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

// One server engine and any number of client engines joined by the memory transport, all on
// manual clocks stepped together.
class NetTestWorld {
 public:
  // Members are built in the order declared: net comes from host.engine and told binds to net, so
  // moving either one up would use a member not yet built.
  struct Client {
    explicit Client(std::shared_ptr<engine::net::MemoryNetwork> network, const char* name)
        : transport(std::move(network)),
          host(name),
          net(engine::net::NetworkClient::Of(host.engine)) {}
    engine::net::MemoryClientTransport transport;  // outlives the engine that uses it
    TestEngine host;
    engine::net::NetworkClient& net;
    MessageCapture told{net};
    engine::Engine& engine() { return host.engine; }

    template <typename T>
    void Send(const T& message) {
      net.Send(message);
    }
    // What the server told this client: see MessageCapture.
    template <typename T>
    bool Got() {
      return told.Got<T>();
    }
    template <typename T>
    const T& Last() {
      return told.Last<T>();
    }
  };

  NetTestWorld()
      : network(std::make_shared<engine::net::MemoryNetwork>()),
        serverTransport(network),
        server("server"),
        net(engine::net::NetworkServer::Of(server.engine)) {}

  // Registers a template in the server and every client engine (also those added later).
  void AddTemplate(const engine::ObjectTemplate& objectTemplate) {
    templates.push_back(objectTemplate);
    server.engine.templates().Register(objectTemplate);
    for (auto& c : clients) c->engine().templates().Register(objectTemplate);
  }

  void Listen() { net.Listen(serverTransport); }

  // With connect false the test can set up captures first and connect later. The returned
  // reference survives further AddClient calls, because the vector holds pointers and only those
  // move when it grows.
  Client& AddClient(bool connect = true) {
    clients.push_back(std::make_unique<Client>(network, "client"));
    Client& c = *clients.back();
    for (auto& t : templates) c.engine().templates().Register(t);
    if (connect) c.net.Connect(c.transport, "memory");
    return c;
  }

  void Frame(double seconds = 0.02) {
    server.Frame(seconds);
    for (auto& c : clients) c->host.Frame(seconds);
  }
  void Frames(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
  // Checks before each frame and once after the last, so a condition already true costs no frame.
  // The defaults allow 500 frames of 0.02, which is 10 simulated seconds.
  template <typename Done>
  bool RunUntil(Done done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  std::shared_ptr<engine::net::MemoryNetwork> network;
  engine::net::MemoryServerTransport serverTransport;
  TestEngine server;
  engine::net::NetworkServer& net;
  std::vector<engine::ObjectTemplate> templates;
  std::vector<std::unique_ptr<Client>> clients;
};

}  // namespace testing_support
