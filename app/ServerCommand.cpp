#include "app/ServerCommand.h"

#include <atomic>
#include <csignal>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ServerLoop.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/transports/asio/AsioTransport.h"
#include "engine/net/transports/kcp/KcpTransportComponent.h"
#include "engine/net/transports/tcp/TcpTransportComponent.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ProjectileModule.h"
#include "game/core/ClientSettings.h"
#include "game/core/DatabaseModule.h"
#include "game/core/LanguageModule.h"
#include "game/core/NetworkModule.h"
#include "game/core/ServerModule.h"
#include "game/core/ServerSettings.h"
#include "game/creatures/CreatureComponents.h"
#include "game/creatures/SpawnFactory.h"
#include "game/player/GameComponents.h"
#include "game/player/SaveQueue.h"
#include "game/player/SaveSettings.h"
#include "game/player/ShutdownSaver.h"
#include "game/world/TeleportValidatorModule.h"
#include "game/world/WorldClock.h"
#include "game/world/WorldModule.h"

namespace app {
namespace {

engine::ServerLoop* running = nullptr;
// The first stop signal starts the orderly stop; a second one cuts its wait for the backend
// short (the save journal keeps what is left).
std::atomic<int> stopSignals{0};

void OnStopSignal(int) {
  stopSignals.fetch_add(1);
  if (running) running->RequestStop();
}

// Stops the loop after the set number of frames (smoke runs), or as soon as the server start
// has failed, so that the process ends with an error instead of idling.
class LoopWatch final : public engine::Component {
 public:
  LoopWatch(engine::ServerLoop& loop, long frames, const game::ServerModule& server,
            const game::WorldModule& world)
      : loop_(loop), left_(frames), server_(server), world_(world) {}

 protected:
  void Update() override {
    if (failed() || (left_ > 0 && --left_ == 0)) loop_.RequestStop();
  }

 public:
  bool failed() const { return server_.failed() || world_.failed(); }

 private:
  engine::ServerLoop& loop_;
  long left_;
  const game::ServerModule& server_;
  const game::WorldModule& world_;
};

// A line every few seconds of what the server holds: what an operator (and the soak) reads to
// see that players who left leave nothing behind.
class StatusReport final : public engine::Component {
 protected:
  void Update() override {
    const double now = engine::Time::unscaledTime();
    // The first line a moment after the start: the world's own objects are in by then.
    if (next_ < 0) next_ = now + 1;
    if (now < next_) return;
    next_ = now + engine::ServerLoop::kFrameReportSeconds;
    auto& net = engine::net::NetworkServer::Of(engine());
    // A few of the characters that stay without a connection, by name: whatever keeps them
    // should let them go in time.
    std::string unowned;
    int named = 0;
    for (const auto& [id, identity] : net.spawned()) {
      if (identity->connectionToClient() || !identity->gameObject().CompareTag("Player")) continue;
      if (named++ < 3) unowned += (unowned.empty() ? "; without a connection: " : ", ") +
                                  identity->gameObject().name();
    }
    engine::Log::Info("Server status: {} connections, {} networked objects{}",
                      net.connections().size(), net.spawned().size(), unowned);
  }

 private:
  double next_ = -1;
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
    engine.templates().Register(game::MakeProjectileTemplate());
    engine.CreateObject("Projectiles").AddComponent<game::ProjectileSpawnerModule>();
    game::RegisterCreatureTemplates(engine);
    const game::ClientSettings shared = game::ClientSettings::Load(options.clientSettings);
    engine::net::NetworkServer::Of(engine).RequireCredentials(
        {shared.PublicClientKey, shared.PublicClientPass});
    engine::net::NetworkServer::Of(engine).limits =
        engine::net::LoadServerLimits(game::ServerSettingsPath());
    engine.templates().Register(
        game::MakeWorldClockTemplate(game::WorldClockSettings::Load(options.world)));
    // Before the maps, whose spawners rely on it from their first loop.
    engine.CreateObject("SpawnFactory").AddComponent<game::SpawnFactory>();
    auto& world = engine.CreateObject("World");
    auto& root = world.AddComponent<game::WorldModule>();
    root.worldScenes = options.maps;
    root.worldObjects = {std::string(game::kWorldClockTemplate)};
    world.AddComponent<game::TeleportValidatorModule>();
    manager = &engine.CreateObject("NetworkManager");
    manager->AddComponent<game::NetworkModule>();
    // Before the server listens: what the last run could not deliver is queued again first.
    manager->AddComponent<game::SaveQueue>(
        game::SaveSettings::ForServer(game::ServerSettingsPath()));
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
  auto& watch = engine.CreateObject("LoopWatch")
                    .AddComponent<LoopWatch>(loop, options.frames, server,
                                             *engine.FindObjectOfType<game::WorldModule>(true));
  engine.CreateObject("StatusReport").AddComponent<StatusReport>();
  running = &loop;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine::Log::Info("Server running at {} ticks per second", options.ticksPerSecond);
  loop.Run();
  if (watch.failed()) {
    running = nullptr;
    engine::Log::Error("Server stopped: it could not start");
    return 1;
  }
  const game::ShutdownSaver::Summary saved = game::ShutdownSaver::Run(
      engine, options.ticksPerSecond, [] { return stopSignals.load() > 1; });
  running = nullptr;
  if (auto* native = manager->GetComponent<engine::net::AsioTransport>())
    native->OnApplicationQuit();
  engine::Log::Info("Server stopped after {} frames", engine.time().frameCount);
  return saved.AllSaved() ? 0 : 1;
}

}  // namespace app
