#pragma once
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/net/NetId.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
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

// What a bot does in the world, one client frame at a time. Whatever it does, a dead character
// asks to come back as a player does, through the revive window's respawn button, and starts
// again where the server put it.
class BotBehaviour {
 public:
  virtual ~BotBehaviour() = default;
  virtual void Start(BotBody&) {}
  void Tick(BotBody& body, double dt);
  // The bot is about to leave: it stands still from now on.
  virtual void Stop(BotBody&) {}

  // A player reads the revive window a moment before pressing; an unanswered press is repeated.
  static constexpr double kRespawnWait = 1.5;
  static constexpr double kRespawnRetry = 5;

 protected:
  // One frame of a living character.
  virtual void Act(BotBody& body, double dt) = 0;
  // The character died: whatever it was doing ends.
  virtual void Died(BotBody&) {}

 private:
  bool seen_ = false;
  bool alive_ = true;
  double deadFor_ = 0;
  double nextRespawn_ = 0;
};

// Stands where it came in; it only keeps the connection up.
class IdleBehaviour final : public BotBehaviour {
 protected:
  void Act(BotBody&, double) override {}
};

// Wanders near where it came in through the character's own movement (at its speed), turning
// now and then and before a wall ahead.
class WalkBehaviour final : public BotBehaviour {
 public:
  explicit WalkBehaviour(float radius) : radius_(radius) {}
  void Start(BotBody& body) override;
  void Stop(BotBody& body) override;
  void Act(BotBody& body, double dt) override;
  // Whether a wall lies just ahead in that direction.
  bool WallAhead(BotBody& body, engine::Vector2 heading) const;
  static void Steer(BotBody& body, engine::Vector2 input);

 protected:
  void Died(BotBody& body) override { Steer(body, {}); }

 private:
  void Turn(BotBody& body);

  float radius_;
  int32_t walls_ = 0;  // the layer mask of the map's walls
  engine::Vector2 home_;
  engine::Vector2 heading_{1, 0};
  double untilTurn_ = 0;
};

// Goes for what its client shows nearby, as a player would: clicks the closest living creature
// it may attack (a monster; a player while its PvP is on), walks to it through the character's
// own movement, turns auto-attack on with the default attack and presses its class's other
// abilities as they are ready and the client's own checks pass. Nothing in sight: it wanders.
// The server decides every step: a click it does not take up, or a press it answers with no
// cooldown, is counted as refused.
class FightBehaviour final : public BotBehaviour {
 public:
  // How long the server has to take up a click or answer a press before it counts as refused.
  static constexpr double kAnswerWait = 2;
  // A target that neither dies nor goes in this long is left for another.
  static constexpr double kGiveUpAfter = 30;
  // A refused or abandoned target is left alone this long.
  static constexpr double kShunFor = 20;
  static constexpr double kPressInterval = 1;

  explicit FightBehaviour(float walkRadius) : walk_(walkRadius) {}
  void Start(BotBody& body) override;
  void Stop(BotBody& body) override;
  void Act(BotBody& body, double dt) override;

  // The target a fighter clicks among the candidates its client lists (the closest first): the
  // first living one it does not shun; none when there is none.
  engine::GameObject* Choose(const std::vector<engine::GameObject*>& candidates) const;

 protected:
  void Died(BotBody& body) override;

 private:
  void Shun(engine::GameObject* target);
  bool Shunned(engine::net::NetId id) const;
  void Approach(BotBody& body, engine::GameObject& target, float reach);
  void Attack(BotBody& body, engine::GameObject& target);
  void WatchAnswers(BotBody& body);

  WalkBehaviour walk_;
  bool counted_ = false;
  double now_ = 0;  // seconds since the start
  engine::Ref<engine::GameObject> asked_;  // clicked, not yet the main target
  double askedAt_ = 0;
  engine::Ref<engine::GameObject> fighting_;  // the server's main target, while alive
  bool fightingSet_ = false;                  // fighting_ was set (a handle reads none once gone)
  double fightingSince_ = 0;
  bool walking_ = true;  // wandering (not chasing)
  double nextAutoAttack_ = 0;
  std::vector<std::pair<engine::net::NetId, double>> shunned_;  // until when
  std::map<game::AbilityIdentifier, double> pressedAt_;         // awaiting the server's answer
  std::map<game::AbilityIdentifier, game::AbilityState> states_;  // as last seen
  std::map<game::AbilityIdentifier, double> nextPress_;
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
