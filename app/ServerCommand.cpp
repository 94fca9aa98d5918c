#include "app/ServerCommand.h"

#include <csignal>
#include <exception>

#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ServerLoop.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/kcp/KcpTransportComponent.h"
#include "engine/net/transports/tcp/TcpTransportComponent.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/ClientSettings.h"
#include "game/core/DatabaseModule.h"
#include "game/core/LanguageModule.h"
#include "game/player/GameComponents.h"
#include "game/core/NetworkModule.h"
#include "game/core/ServerModule.h"
#include "game/core/ServerSettings.h"

namespace app {
namespace {

engine::ServerLoop* running = nullptr;

void OnStopSignal(int) {
  if (running) running->RequestStop();
}

// Stops the loop after the set number of frames (smoke runs), or as soon as the server start
// has failed, so that the process ends with an error instead of idling.
class LoopWatch final : public engine::Component {
 public:
  LoopWatch(engine::ServerLoop& loop, long frames, const game::ServerModule& server)
      : loop_(loop), left_(frames), server_(server) {}

 protected:
  void Update() override {
    if (server_.failed() || (left_ > 0 && --left_ == 0)) loop_.RequestStop();
  }

 private:
  engine::ServerLoop& loop_;
  long left_;
  const game::ServerModule& server_;
};

}  // namespace

int RunServer(const ServerOptions& options) {
  game::RegisterGameComponents();

  engine::EngineOptions engineOptions;
  engineOptions.name = "server";
  engine::Engine engine(engineOptions);
  engine::Engine::Scope scope(engine);
  engine::GameObject* manager = nullptr;
  try {
    engine.AddSubsystem<engine::physics::PhysicsWorld>(
        engine, engine::physics::LayerSettings::Load(options.layers));
    engine.CreateObject("Database").AddComponent<game::DatabaseModule>(options.definitions);
    // The same translation service as on a client, for texts the server itself builds.
    engine.CreateObject("Language").AddComponent<game::LanguageModule>();
    engine.templates().Register(game::MakePlayerTemplate());
    const game::ClientSettings shared = game::ClientSettings::Load(options.clientSettings);
    engine::net::NetworkServer::Of(engine).RequireCredentials(
        {shared.PublicClientKey, shared.PublicClientPass});
    engine::net::NetworkServer::Of(engine).limits =
        engine::net::LoadServerLimits(game::ServerSettingsPath());
    float offsetX = 0;
    for (const std::string& map : options.maps) {
      engine::assets::LoadMap(engine, map, {.offset = {offsetX, 0}, .server = true});
      offsetX += 1000;  // maps never overlap in the shared world
    }
    manager = &engine.CreateObject("NetworkManager");
    manager->AddComponent<game::NetworkModule>();
    manager->AddComponent<engine::net::AsioTransport>().SetEnabled(options.transport == "native");
    manager->AddComponent<engine::net::KcpTransportComponent>().SetEnabled(options.transport !=
                                                                           "tcp");
    manager->AddComponent<engine::net::TcpTransportComponent>();
    manager->AddComponent<game::ServerModule>();
  } catch (const std::exception& e) {
    engine::Log::Error("Server start failed: {}", e.what());
    return 1;
  }

  engine::ServerLoop loop(engine, options.ticksPerSecond);
  auto& server = *manager->GetComponent<game::ServerModule>();
  engine.CreateObject("LoopWatch").AddComponent<LoopWatch>(loop, options.frames, server);
  running = &loop;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine::Log::Info("Server running at {} ticks per second", options.ticksPerSecond);
  loop.Run();
  running = nullptr;
  if (auto* native = manager->GetComponent<engine::net::AsioTransport>())
    native->OnApplicationQuit();
  if (server.failed()) {
    engine::Log::Error("Server stopped: it could not start");
    return 1;
  }
  engine::Log::Info("Server stopped after {} frames", engine.time().frameCount);
  return 0;
}

}  // namespace app
