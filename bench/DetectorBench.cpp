#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/PlayerDetectorModule.h"
#include "game/player/GameComponents.h"
#include "tests/support/NetTestWorld.h"

namespace {

// A crowded town square on a server: the players stand in a 16 x 16 square (each sees most of
// the crowd within its 12 units), among 50 monsters, 30 ground items and 5 characters.
struct Crowd {
  static constexpr float kSide = 16;
  testing_support::NetTestWorld world;
  engine::Engine& server = world.server.engine;
  std::vector<game::PlayerDetectorModule*> detectors;

  explicit Crowd(int players) {
    game::RegisterGameComponents();
    engine::Engine::Scope scope(server);
    auto& physics = engine::physics::PhysicsWorld::Of(server);
    physics.SetLayers(engine::physics::LayerSettings::Load("content/settings/layers.json"));
    engine::ObjectTemplate player;
    player.name = "BenchPlayer";
    player.tag = "Player";
    player.components = {{"NetworkIdentity", {}},
                         {"PlayerModule", {}},
                         {"PlayerCombatModule", {}},
                         {"ConditionModule", {}},
                         {"PlayerDetectorModule", {}},
                         {"Rigidbody2D", {{"bodyType", std::string("Kinematic")}}},
                         {"CircleCollider2D", {{"radius", 0.25}}}};
    player.build = [](engine::GameObject& object) {
      object.SetLayer(
          engine::physics::PhysicsWorld::Of(object.engine()).layers().NameToLayer("Player"));
    };
    world.AddTemplate(player);
    world.Listen();

    for (int i = 0; i < players; ++i) {
      engine::GameObject* object = server.templates().Instantiate(player.name);
      object->SetScene("bench");
      object->transform().SetPosition(Inside());
      world.net.Spawn(*object);
      detectors.push_back(object->GetComponent<game::PlayerDetectorModule>());
    }
    Place(50, "Monster", true);
    Place(30, "GroundItem", false);
    Place(5, "Npc", false);
    world.server.Frames(5);  // the bodies are in the physics world
  }

  engine::Vector3 Inside() {
    auto& random = server.random();
    return {random.Range(0.0f, kSide), random.Range(0.0f, kSide), 0};
  }

  void Place(int count, const std::string& tag, bool body) {
    const int layer = engine::physics::PhysicsWorld::Of(server).layers().NameToLayer(tag);
    for (int i = 0; i < count; ++i) {
      auto& object = server.CreateObject(tag);
      object.SetTag(tag);
      object.SetLayer(layer);
      object.transform().SetPosition(Inside());
      if (body)
        object.AddComponent<engine::physics::Rigidbody2D>().SetBodyType(
            engine::physics::RigidbodyType2D::Kinematic);
      object.AddComponent<engine::physics::CircleCollider2D>().SetRadius(0.3f);
    }
  }

  // One second of game: ten looks of every player, with the target upkeep after each.
  void Second(bool readCreatures) {
    for (int look = 0; look < 10; ++look) {
      server.time().time += game::PlayerDetectorModule::updateInterval;
      for (game::PlayerDetectorModule* detector : detectors) {
        detector->Refresh();
        detector->UpdateTargets();
        if (readCreatures) {
          benchmark::DoNotOptimize(detector->NearbyPlayerObjects());
          benchmark::DoNotOptimize(detector->NearbyMonsterObjects());
        }
      }
    }
  }
};

// The looks of a crowd in one second of game; with `reading`, every player also reads the
// creatures around it after each look, as if the whole crowd cast area abilities ten times a
// second: the worst case of the readers.
void BM_PlayerLooksInACrowd(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  engine::Engine::Scope scope(crowd.server);
  const bool reading = state.range(1) != 0;
  for (auto _ : state) crowd.Second(reading);
  state.counters["players"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PlayerLooksInACrowd)
    ->ArgNames({"players", "reading"})
    ->ArgsProduct({{100, 250, 500}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

}  // namespace
