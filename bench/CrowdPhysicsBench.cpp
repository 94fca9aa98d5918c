// One physics step of a server holding a crowd of characters in one small area of a tile map, the
// way the server keeps them: players are dynamic bodies on the "Player" layer that the
// synchronisation places (their transforms set, their velocity held at zero), monsters walk by
// velocity and carry a detection trigger, and the map is thousands of static tile colliders
// with a confiner and a zone over the crowd, and may be strewn with items. How the step grows
// with the crowd: 100, 250, 500.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using engine::Vector2;
using namespace engine::physics;

constexpr int kMapSide = 120;            // tiles, one world unit each
constexpr Vector2 kCrowdCentre{60, 60};  // where everyone came in
constexpr float kCrowdRadius = 4;        // how far a walker strays from it
constexpr float kStep = 0.02f;
constexpr float kPlayerSpeed = 2.2f;  // units a second

LayerSettings GameLayers() {
  return LayerSettings::Load(
      (std::filesystem::path(EMBERVEIL_SOURCE_DIR) / "content/settings/layers.json").string());
}

struct Walker {
  engine::GameObject* object = nullptr;
  Rigidbody2D* body = nullptr;
  Vector2 at, heading;
};

struct CrowdScene {
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{engine::EngineOptions{.clock = clock}};
  PhysicsWorld& world = engine.AddSubsystem<PhysicsWorld>(engine, GameLayers());
  std::mt19937 random{11};
  std::uniform_real_distribution<float> turn{-0.3f, 0.3f};
  std::vector<Walker> players, monsters;
  int tiles = 0;

  int Layer(const char* name) const { return world.layers().NameToLayer(name); }

  CrowdScene(int playerCount, int monsterCount, int itemCount = 0) {
    auto& map = engine.CreateObject("Map");
    // The walls: the border and every sixth tile elsewhere, apart from a clearing at the crowd.
    auto& walls = engine.CreateObject("FullCollision");
    walls.SetParent(&map, false);
    for (int y = 0; y < kMapSide; ++y)
      for (int x = 0; x < kMapSide; ++x) {
        const bool border = x == 0 || y == 0 || x == kMapSide - 1 || y == kMapSide - 1;
        const Vector2 centre{x + 0.5f, y + 0.5f};
        const bool clearing = Vector2::Distance(centre, kCrowdCentre) < kCrowdRadius + 1.5f;
        if (!border && (clearing || (x * 7 + y * 13) % 6 != 0)) continue;
        auto& tile = engine.CreateObject("Tile");
        tile.SetParent(&walls, false);
        tile.SetLayer(Layer("FullCollision"));
        tile.transform().SetLocalPosition({centre.x, centre.y, 0});
        tile.AddComponent<BoxCollider2D>().SetSize({1, 1});
        ++tiles;
      }
    auto area = [&](const char* layer, Vector2 centre, Vector2 size) {
      auto& object = engine.CreateObject(layer);
      object.SetParent(&map, false);
      object.SetLayer(Layer(layer));
      object.transform().SetLocalPosition({centre.x, centre.y, 0});
      auto& box = object.AddComponent<BoxCollider2D>();
      box.SetSize(size);
      box.SetIsTrigger(true);
    };
    area("MapConfiner", {kMapSide / 2.0f, kMapSide / 2.0f}, {kMapSide, kMapSide});
    area("ProtectionZone", kCrowdCentre + Vector2{2, 0}, {4, 4});
    area("Trigger", kCrowdCentre + Vector2{-3, 2}, {2, 2});

    // Items lying about the map, each a trigger of its own that nothing near it moves over.
    std::uniform_real_distribution<float> anywhere(2, kMapSide - 2);
    for (int i = 0; i < itemCount; ++i) {
      auto& item = engine.CreateObject("GroundItem");
      item.SetLayer(Layer("GroundItem"));
      item.transform().SetPosition(Vector2{anywhere(random), anywhere(random)});
      auto& circle = item.AddComponent<CircleCollider2D>();
      circle.SetRadius(0.25f);
      circle.SetIsTrigger(true);
    }

    std::uniform_real_distribution<float> angle(0, 6.2832f), reach(0, 1);
    auto place = [&](float radius) {
      const float a = angle(random);
      return kCrowdCentre + Vector2{std::cos(a), std::sin(a)} * (radius * std::sqrt(reach(random)));
    };
    // Monsters come with the map; players join later.
    for (int i = 0; i < monsterCount; ++i) {
      auto& object = engine.CreateObject("Monster");
      object.SetLayer(Layer("Monster"));
      const Vector2 at = place(kCrowdRadius + 4);
      object.transform().SetPosition(at);
      auto& body = object.AddComponent<Rigidbody2D>();
      body.SetFreezeRotation(true);
      object.AddComponent<CircleCollider2D>().SetRadius(0.3f);
      auto& detection = engine.CreateObject("Detection Area");
      detection.SetParent(&object, false);
      detection.SetLayer(Layer("Trigger"));
      auto& trigger = detection.AddComponent<CircleCollider2D>();
      trigger.SetRadius(6);
      trigger.SetIsTrigger(true);
      const float a = angle(random);
      monsters.push_back({&object, &body, at, {std::cos(a), std::sin(a)}});
    }
    for (int i = 0; i < playerCount; ++i) {
      auto& object = engine.CreateObject("Player");
      object.SetLayer(Layer("Player"));
      const Vector2 at = place(kCrowdRadius);
      object.transform().SetPosition(at);
      auto& body = object.AddComponent<Rigidbody2D>();
      body.SetFreezeRotation(true);
      object.AddComponent<CircleCollider2D>().SetRadius(0.25f);
      const float a = angle(random);
      players.push_back({&object, &body, at, {std::cos(a), std::sin(a)}});
    }
    for (int i = 0; i < 20; ++i) Frame();
  }

  // Wanders about the crowd's centre, turning back at its edge.
  void Wander(Walker& w, float radius, float speed) {
    const float a = turn(random);
    w.heading = {w.heading.x * std::cos(a) - w.heading.y * std::sin(a),
                 w.heading.x * std::sin(a) + w.heading.y * std::cos(a)};
    if (Vector2::Distance(w.at, kCrowdCentre) > radius)
      w.heading = (kCrowdCentre - w.at).Normalized();
    w.at += w.heading * (speed * kStep);
  }

  // What the server does around one step: the players go where their owners put them, with no
  // velocity; monsters steer by velocity.
  void Frame() {
    for (Walker& p : players) {
      Wander(p, kCrowdRadius, kPlayerSpeed);
      if (p.body->velocity().SqrMagnitude() > 0) p.body->SetVelocity({});
      p.object->transform().SetPosition(p.at);
    }
    for (Walker& m : monsters) {
      const engine::Vector3 at = m.object->transform().position();
      m.at = {at.x, at.y};
      Wander(m, kCrowdRadius + 4, 1.5f);
      m.body->SetVelocity(m.heading * 1.5f);
    }
    world.FixedStep(kStep);
  }
};

void BM_CrowdStep(benchmark::State& state) {
  CrowdScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) scene.Frame();
  state.SetLabel(std::to_string(state.range(0)) + " players, " + std::to_string(state.range(1)) +
                 " monsters, " + std::to_string(scene.tiles) + " tiles");
}
BENCHMARK(BM_CrowdStep)
    ->ArgsProduct({{100, 250, 500}, {0, 30}})
    ->ArgNames({"players", "monsters"})
    ->Unit(benchmark::kMicrosecond);

// The same crowd on a map strewn with items: what the triggers away from the crowd cost.
void BM_CrowdStepAmongItems(benchmark::State& state) {
  CrowdScene scene(static_cast<int>(state.range(0)), 30, static_cast<int>(state.range(1)));
  for (auto _ : state) scene.Frame();
  state.SetLabel(std::to_string(state.range(0)) + " players, 30 monsters, " +
                 std::to_string(state.range(1)) + " items");
}
BENCHMARK(BM_CrowdStepAmongItems)
    ->ArgsProduct({{100, 250, 500}, {2000}})
    ->ArgNames({"players", "items"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
