#include "app/ServerCommand.h"

#include <csignal>
#include <exception>

#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ServerLoop.h"
#include "engine/net/NetComponents.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"

namespace app {
namespace {

engine::ServerLoop* running = nullptr;

void OnStopSignal(int) {
  if (running) running->RequestStop();
}

// Counts frames and stops the loop after the set number (smoke runs and tests).
class FrameLimit final : public engine::Component {
 public:
  FrameLimit(engine::ServerLoop& loop, long frames) : loop_(loop), left_(frames) {}

 protected:
  void Update() override {
    if (--left_ <= 0) loop_.RequestStop();
  }

 private:
  engine::ServerLoop& loop_;
  long left_;
};

}  // namespace

int RunServer(const ServerOptions& options) {
  engine::physics::RegisterPhysicsComponents();
  engine::net::RegisterNetComponents();

  engine::EngineOptions engineOptions;
  engineOptions.name = "server";
  engine::Engine engine(engineOptions);
  engine::Engine::Scope scope(engine);
  try {
    engine.AddSubsystem<engine::physics::PhysicsWorld>(
        engine, engine::physics::LayerSettings::Load(options.layers));
    float offsetX = 0;
    for (const std::string& map : options.maps) {
      engine::GameObject& root =
          engine::assets::LoadMap(engine, map, {.offset = {offsetX, 0}, .server = true});
      (void)root;
      offsetX += 1000;  // maps never overlap in the shared world
    }
  } catch (const std::exception& e) {
    engine::Log::Error("Server start failed: {}", e.what());
    return 1;
  }

  engine::ServerLoop loop(engine, options.ticksPerSecond);
  if (options.frames > 0)
    engine.CreateObject("FrameLimit").AddComponent<FrameLimit>(loop, options.frames);
  running = &loop;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  engine::Log::Info("Server running at {} ticks per second", options.ticksPerSecond);
  loop.Run();
  running = nullptr;
  engine::Log::Info("Server stopped after {} frames", engine.time().frameCount);
  return 0;
}

}  // namespace app
