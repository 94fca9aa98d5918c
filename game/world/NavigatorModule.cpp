/*
 * Searches a path from the character to its target in the background and steps along the result
 * each frame. UpdatePath starts a search, ApplyPath takes in its answer, and Update moves towards
 * the current point by transform or by velocity. findPathTimeout doubles as the mark of a running
 * search, and generation_ tells an answer that is still wanted from one that Stop has cancelled.
 */
#include "game/world/NavigatorModule.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/world/BeaconModule.h"

namespace game {

namespace {
constexpr float kUpdatePathInterval = 1;
constexpr float kSlowFrame = 0.033f;
constexpr float kTransformReach = 0.1f;
constexpr float kTransformReachSlow = 0.2f;
constexpr float kPhysicsReach = 0.5f;
// A factor on the physics reach, unlike kTransformReachSlow, which replaces the transform reach.
constexpr float kPhysicsReachSlow = 1.5f;
constexpr float kFollowFactor = 0.8f;
constexpr float kVelocityFactor = 0.5f;
constexpr float kDefaultSpacing = 0.5f;
}  // namespace

void NavigatorModule::Awake() {
  body_ = GetComponent<engine::physics::Rigidbody2D>();
  // Without the tag the gate stays null, and Update then never pauses the character.
  if (gameObject().CompareTag("Player")) movement_ = GetComponent<IMovementGate>();
  if (!beacon) beacon = GetComponent<BeaconModule>();
}

void NavigatorModule::Start() {
  UpdatePath();
  if (!manualControl)
    InvokeRepeating([this] { UpdatePath(); }, kUpdatePathInterval, kUpdatePathInterval);
}

engine::Vector2 NavigatorModule::Position() const {
  return body_ ? body_->position() : engine::Vector2(transform().position());
}

void NavigatorModule::SetVelocity(engine::Vector2 velocity) {
  if (body_) body_->SetVelocity(velocity);
}

// A walk under way keeps its old path until a search brings a new one. With manualControl that
// search is asked for at once; otherwise the one-second repeat picks up the new target.
void NavigatorModule::Navigate(engine::Vector2 targetPoint, float newSpeed, bool priority) {
  target = targetPoint;
  speed = newSpeed;
  priorityPath = priority;
  if (manualControl) UpdatePath();
}

void NavigatorModule::Navigate(engine::Vector2 targetPoint, float newSpeed, bool priority,
                               BeaconModule* with) {
  // Set first, because the call below may search at once and must use this beacon's points.
  beacon = with;
  Navigate(targetPoint, newSpeed, priority);
}

// The target goes too: a walk that ended is not searched again every second, nor walked back to.
void NavigatorModule::Stop() {
  speed = 0;
  SetVelocity({});
  priorityPath = false;
  foundPath.clear();
  currentPointIndex = 0;
  target = {};
  ++generation_;
}

// Path, index and target stay, so Resume can go on from the same point; both step methods return
// early while the speed is 0.
void NavigatorModule::Pause() {
  speed = 0;
  SetVelocity({});
}

void NavigatorModule::Resume(float newSpeed) {
  if (!foundPath.empty()) speed = newSpeed;
}

void NavigatorModule::UpdatePath() {
  if (target == engine::Vector2() || findPathTimeout > 0 || !beacon) return;
  const engine::Vector2 origin = Position();
  if (engine::Vector2::Distance(origin, target) <= stopDistance) {
    Stop();
    return;
  }
  findPathTimeout = kFindPathTimeout;
  // The search works on copies of the points and settings, so this component may change or be
  // destroyed meanwhile; the answer comes back through the Ref for the same reason.
  auto points = std::make_shared<const std::vector<engine::Vector2>>(beacon->PathPoints);
  auto found = std::make_shared<std::vector<engine::Vector2>>();
  const engine::Vector2 goal = target;
  const float spacing = beacon->PointSpacing();
  const float reach = stopDistance;
  const PathSearchLimits limits = searchLimits;
  engine::Ref<NavigatorModule> self(this);
  const uint64_t generation = generation_;
  engine().RunOnWorker(
      [points, found, origin, goal, spacing, reach, limits] {
        try {
          PathSearchResult result = PathSearch::Find(*points, origin, goal, spacing, reach, limits);
          if (result.outcome == PathSearchOutcome::OverBudget)
            engine::Log::Warning("Path search gave up after {} points", result.rounds);
          *found = std::move(result.path);
        } catch (const std::exception& e) {
          engine::Log::Error("Path search failed: {}", e.what());
        }
      },
      [self, found, generation, goal] {
        if (NavigatorModule* navigator = self.Get())
          navigator->ApplyPath(generation, goal, std::move(*found));
      });
}

// An empty or one-point answer leaves the former path in place. Example with manualControl: a
// search for A starts in generation 0, Stop makes it 1, and Navigate to B cannot search yet
// because the timeout is still positive. A's answer then arrives with 0, is dropped, and B is
// searched from here.
void NavigatorModule::ApplyPath(uint64_t generation, engine::Vector2 searched,
                                std::vector<engine::Vector2> path) {
  findPathTimeout = 0;
  const bool current = generation == generation_;
  if (current && path.size() > 1) {
    // The first point is where the character stands already.
    path.erase(path.begin());
    foundPath = std::move(path);
    currentPointIndex = 0;
  }
  // Stopped or sent elsewhere while this search ran: the target now in force is searched.
  if (manualControl && (!current || target != searched)) UpdatePath();
}

void NavigatorModule::Update() {
  const float deltaTime = engine().time().deltaTime;
  // Must come before the return for an empty path, or a first search that never answers would
  // block later ones for good.
  if (findPathTimeout > 0) findPathTimeout = std::max(0.0f, findPathTimeout - deltaTime);
  if (foundPath.empty()) return;
  if (movement_ && !movement_->CanMove()) {
    Pause();
    return;
  }
  if (movementType == game::MovementType::Physics)
    StepPhysics(deltaTime);
  else
    StepTransform(deltaTime);
}

void NavigatorModule::StepTransform(float deltaTime) {
  if (speed == 0) return;
  const engine::Vector2 position = Position();
  if (currentPointIndex >= static_cast<int32_t>(foundPath.size()) ||
      engine::Vector2::Distance(position, target) <= stopDistance) {
    Stop();
    return;
  }
  const engine::Vector2 point = foundPath[currentPointIndex];
  const engine::Vector2 step = engine::Vector2::MoveTowards(position, point, speed * deltaTime);
  // Only 0.8 of the step is taken: at speed 2 and a 0.02 s frame the step is 0.04 and the move
  // 0.032. The character thus closes in on a point without landing exactly on it, which is why a
  // reach decides the arrival.
  const engine::Vector2 moved = position + (step - position) * kFollowFactor;
  transform().SetPosition(engine::Vector3(moved.x, moved.y, 0));
  const float reach = deltaTime > kSlowFrame ? kTransformReachSlow : kTransformReach;
  if (engine::Vector2::Distance(moved, point) <= reach) {
    if (++currentPointIndex >= static_cast<int32_t>(foundPath.size())) Stop();
  }
}

void NavigatorModule::StepPhysics(float deltaTime) {
  if (speed == 0) return;
  if (!body_) {
    Stop();
    return;
  }
  const engine::Vector2 position = Position();
  if (currentPointIndex >= static_cast<int32_t>(foundPath.size()) ||
      engine::Vector2::Distance(position, target) <= stopDistance) {
    Stop();
    return;
  }
  const engine::Vector2 point = foundPath[currentPointIndex];
  const engine::Vector2 direction = (point - position).Normalized();
  const engine::Vector2 velocity = body_->velocity();
  const float fixedStep = engine().time().fixedDeltaTime;
  body_->SetVelocity(velocity + (direction * speed * fixedStep - velocity) * kVelocityFactor);
  const float spacing = beacon ? beacon->PointSpacing() : kDefaultSpacing;
  // With a spacing of 0.5 a point counts as reached within 0.25, or within 0.375 on a slow frame.
  float reach = spacing * kPhysicsReach;
  if (deltaTime > kSlowFrame) reach *= kPhysicsReachSlow;
  // Past the last point only the index moves on; the next step sees it and stops the body.
  if (engine::Vector2::Distance(position, point) <= reach) ++currentPointIndex;
}

}  // namespace game
