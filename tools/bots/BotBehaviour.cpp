#include "tools/bots/BotBehaviour.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/world/NoPushModule.h"
#include "tools/bots/SwarmStats.h"

namespace bots {
namespace {

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

// How far from a wall a walker's centre keeps: a little more than a character's collider.
constexpr float kClearance = 0.35f;

}  // namespace

void WalkBehaviour::Start(BotBody& body) {
  home_ = placed_ = Flat(body.transform.position());
  const int layer = engine::physics::PhysicsWorld::Of(body.transform.gameObject().engine()).layers().NameToLayer(
      "FullCollision");
  if (layer >= 0) walls_ = 1 << layer;
  Turn(body);
}

void WalkBehaviour::Turn(BotBody& body) {
  std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
  const float a = angle(body.random);
  heading_ = {std::cos(a), std::sin(a)};
  untilTurn_ = std::uniform_real_distribution<double>(1, 4)(body.random);
}

void WalkBehaviour::Tick(BotBody& body, double dt) {
  const engine::Vector3 now = body.transform.position();
  if (engine::Vector2::Distance(Flat(now), placed_) > 0.05f) {
    // The server put the character back (a wall, or too fast): walk on from there, elsewhere.
    body.stats.Refused("pulled back");
    placed_ = Flat(now);
    Turn(body);
  }
  untilTurn_ -= dt;
  if (untilTurn_ <= 0) Turn(body);
  if (engine::Vector2::Distance(placed_, home_) > radius_)
    heading_ = (home_ - placed_).Normalized();
  const engine::Vector2 next = placed_ + heading_ * (speed_ * static_cast<float>(dt));
  if (walls_ != 0 &&
      engine::physics::Physics2D::OverlapCircle(body.transform.gameObject().engine(), next, kClearance, walls_)) {
    Turn(body);  // a wall ahead: another way, from here, next frame
    Hold(body, {});
    return;
  }
  placed_ = next;
  body.transform.SetPosition({placed_.x, placed_.y, now.z});
  Hold(body, heading_ * speed_);
}

void WalkBehaviour::Stop(BotBody& body) { Hold(body, {}); }

// The character's keeper against being pushed puts back a body it believes at rest: it is told
// the pace and where the body stands, as the game's own movement tells it.
void WalkBehaviour::Hold(BotBody& body, engine::Vector2 velocity) {
  if (auto* keeper = body.transform.gameObject().GetComponent<game::NoPushModule>()) {
    keeper->SetVelocity(velocity);
    keeper->lastPosition = placed_;
  }
}

BehaviourMix::BehaviourMix(const std::string& text, float walkSpeed, float walkRadius)
    : walkSpeed_(walkSpeed), walkRadius_(walkRadius) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    const std::size_t colon = item.find(':');
    const std::string kind = item.substr(0, colon);
    double weight = 1;
    if (colon != std::string::npos) {
      try {
        weight = std::stod(item.substr(colon + 1));
      } catch (const std::exception&) {
        throw std::invalid_argument("bad weight in '" + item + "'");
      }
    }
    if (kind != "walk" && kind != "idle")
      throw std::invalid_argument("unknown behaviour '" + kind + "' (walk, idle)");
    if (!(weight > 0)) throw std::invalid_argument("bad weight in '" + item + "'");
    kinds_.emplace_back(kind, weight);
    start = end + 1;
  }
}

std::unique_ptr<BotBehaviour> BehaviourMix::Pick(std::mt19937& random) const {
  double total = 0;
  for (const auto& [kind, weight] : kinds_) total += weight;
  double roll = std::uniform_real_distribution<double>(0, total)(random);
  std::string chosen = kinds_.back().first;
  for (const auto& [kind, weight] : kinds_) {
    if (roll < weight) {
      chosen = kind;
      break;
    }
    roll -= weight;
  }
  if (chosen == "walk") return std::make_unique<WalkBehaviour>(walkSpeed_, walkRadius_);
  return std::make_unique<IdleBehaviour>();
}

}  // namespace bots
