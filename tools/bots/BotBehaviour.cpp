#include "tools/bots/BotBehaviour.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/PlayerMovementModule.h"
#include "tools/bots/SwarmStats.h"

namespace bots {
namespace {

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

// How far ahead a walker looks for a wall, and how wide: a little more than a character's collider.
constexpr float kLookAhead = 0.3f;
constexpr float kClearance = 0.3f;

}  // namespace

void WalkBehaviour::Start(BotBody& body) {
  home_ = Flat(body.transform.position());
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
  const engine::Vector2 at = Flat(body.transform.position());
  untilTurn_ -= dt;
  if (untilTurn_ <= 0) Turn(body);
  if (engine::Vector2::Distance(at, home_) > radius_) heading_ = (home_ - at).Normalized();
  if (walls_ != 0 && engine::physics::Physics2D::OverlapCircle(body.transform.gameObject().engine(),
                                                               at + heading_ * kLookAhead,
                                                               kClearance, walls_)) {
    Turn(body);
  }
  Steer(body, heading_);
}

void WalkBehaviour::Stop(BotBody& body) { Steer(body, {}); }

// Through the character's own movement, as a player's input goes: its speed, its body, the
// map's walls and what the server says of it all apply.
void WalkBehaviour::Steer(BotBody& body, engine::Vector2 input) {
  if (auto* movement = body.transform.gameObject().GetComponent<game::PlayerMovementModule>())
    movement->SetMoveInput(input);
}

BehaviourMix::BehaviourMix(const std::string& text, float walkRadius)
    : walkRadius_(walkRadius) {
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
  if (chosen == "walk") return std::make_unique<WalkBehaviour>(walkRadius_);
  return std::make_unique<IdleBehaviour>();
}

}  // namespace bots
