#include "game/world/BeaconModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SideGuards.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/PointCloudBuild.h"

namespace game {

namespace {
constexpr float kMinSize = 0.01f;
constexpr int32_t kColumnsPerFrame = 10;
}  // namespace

void BeaconModule::Start() { build_ = StartRoutine(GenerateMesh()); }

void BeaconModule::BuildNow() {
  if (IsBuilding()) StopRoutine(build_);
  pointSize = std::max(pointSize, kMinSize);
  pointSpacing = std::max(pointSpacing, kMinSize);
  lastMeshCenter = transform().position();
  PointCloudBuild cloud(engine::physics::PhysicsWorld::Of(engine()), obstacleMask, lastMeshCenter,
                        area, pointSpacing, pointSize);
  cloud.BuildAll();
  PathPoints = cloud.TakePoints();
  built_ = true;
}

engine::Routine BeaconModule::GenerateMesh() {
  const engine::Vector2 center = transform().position();
  // The first build runs wherever the object stands, the origin included.
  if (built_ && engine::Vector2::Distance(center, lastMeshCenter) < distanceTolerance) co_return;
  lastMeshCenter = center;
  pointSize = std::max(pointSize, kMinSize);
  pointSpacing = std::max(pointSpacing, kMinSize);
  PointCloudBuild cloud(engine::physics::PhysicsWorld::Of(engine()), obstacleMask, center, area,
                        pointSpacing, pointSize);
  for (int32_t column = 0; column < cloud.Side(); ++column) {
    cloud.BuildColumn(column);
    if (column % kColumnsPerFrame == 0) co_await engine::NextFrame();
  }
  // Navigators copy the cloud at any frame: they never see half of one.
  PathPoints = cloud.TakePoints();
  built_ = true;
}

// Only the side that moves the object rebuilds: a server its creatures, a client the character
// it owns. A process that is both leaves it to neither; one that is neither (offline) moves all.
bool BeaconModule::RefreshesHere() const {
  const bool server = engine::net::ServerActive(*this);
  const bool client = engine::net::ClientActive(*this);
  const bool player = gameObject().CompareTag("Player");
  if (server && client) return false;
  if (server) return !player;
  if (client) {
    if (!player) return false;
    const auto* identity = GetComponent<engine::net::NetworkIdentity>();
    return !identity || identity->isOwned();
  }
  return true;
}

void BeaconModule::Update() {
  if (!(meshRefreshInterval > 0)) return;
  const double now = engine().time().time;
  if (now < meshRefreshTime) return;
  meshRefreshTime = now + meshRefreshInterval;
  if (IsBuilding() || !RefreshesHere()) return;
  build_ = StartRoutine(GenerateMesh());
}

}  // namespace game
