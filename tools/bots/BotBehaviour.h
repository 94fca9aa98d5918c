#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}
namespace engine::net {
class NetworkClient;
}

namespace bots {

class SwarmStats;

// What a behaviour may use of its bot while the character is in the world.
struct BotBody {
  engine::Transform& transform;  // the local player's, synced to the server
  engine::net::NetworkClient& net;
  std::mt19937& random;
  SwarmStats& stats;
};

// What a bot does in the world, one client frame at a time. Fighting and abilities come as
// further kinds of this.
class BotBehaviour {
 public:
  virtual ~BotBehaviour() = default;
  virtual void Start(BotBody&) {}
  virtual void Tick(BotBody& body, double dt) = 0;
  // The bot is about to leave: it stands still from now on.
  virtual void Stop(BotBody&) {}
};

// Stands where it came in; it only keeps the connection up.
class IdleBehaviour final : public BotBehaviour {
 public:
  void Tick(BotBody&, double) override {}
};

// Wanders near where it came in through the character's own movement (at its speed), turning
// now and then and before a wall ahead.
class WalkBehaviour final : public BotBehaviour {
 public:
  explicit WalkBehaviour(float radius) : radius_(radius) {}
  void Start(BotBody& body) override;
  void Tick(BotBody& body, double dt) override;
  void Stop(BotBody& body) override;

 private:
  void Turn(BotBody& body);
  void Steer(BotBody& body, engine::Vector2 input);

  float radius_;
  int32_t walls_ = 0;  // the layer mask of the map's walls
  engine::Vector2 home_;
  engine::Vector2 heading_{1, 0};
  double untilTurn_ = 0;
};

// Named kinds and their weights, as "walk:3,idle:1"; picks a kind for each bot.
class BehaviourMix {
 public:
  // Throws std::invalid_argument on an unknown kind or a bad weight.
  explicit BehaviourMix(const std::string& text, float walkRadius = 4);
  std::unique_ptr<BotBehaviour> Pick(std::mt19937& random) const;

 private:
  std::vector<std::pair<std::string, double>> kinds_;
  float walkRadius_;
};

}  // namespace bots
