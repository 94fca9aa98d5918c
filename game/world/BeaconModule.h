#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

// Keeps a cloud of walkable points on a regular grid around its object, rebuilt over a few frames
// once the object has moved, for the navigators that search it.
class BeaconModule final : public engine::Component {
 public:
  int32_t obstacleMask = 0;  // layers that block walking
  float distanceTolerance = 0.32f;
  float pointSize = 0.5f;
  float pointSpacing = 0.5f;
  float meshRefreshInterval = 1;  // seconds; 0 never rebuilds
  float area = 5;

  // The walkable points; a rebuild replaces them whole when it ends.
  std::vector<engine::Vector2> PathPoints;
  engine::Vector2 lastMeshCenter;
  double meshRefreshTime = 0;

  float PointSpacing() const { return pointSpacing; }
  bool IsBuilding() const { return !build_.done(); }
  // Builds the cloud now, in one go, wherever the object stands.
  void BuildNow();

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine GenerateMesh();
  bool RefreshesHere() const;

  engine::RoutineHandle build_;
  bool built_ = false;
};

}  // namespace game
