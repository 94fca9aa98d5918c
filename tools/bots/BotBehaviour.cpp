/*
 * Turns one bot's frames into play. Tick watches the character's life and passes living frames to
 * Act, where a walker steers by a heading and a fighter chases the main target the server reports,
 * borrowing a walker for wandering and wall checks. Clicks, presses and respawn requests are only
 * asked for here; later frames read the character's synced state to see what came of them and
 * count it in the swarm's statistics. Tick does not call Start for a character first seen alive,
 * so the owner calls it beforehand to set the home point and wall mask.
 */
#include "tools/bots/BotBehaviour.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ILivingCreature.h"
#include "game/core/INavigator.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "tools/bots/SwarmStats.h"

namespace bots {
namespace {

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

// How far ahead a walker looks for a wall, and how wide: a little more than a character's collider.
constexpr float kLookAhead = 0.3f;
constexpr float kClearance = 0.3f;

// Returns 0 for a null object or one without an identity; Shun and Choose both treat 0 as "cannot
// be tracked".
engine::net::NetId NetIdOf(const engine::GameObject* object) {
  const auto* identity = object ? object->GetComponent<engine::net::NetworkIdentity>() : nullptr;
  return identity ? identity->netId() : 0;
}

// Player stats are asked first, then the general creature interface. An object with neither counts
// as alive.
bool IsAlive(const engine::GameObject& object) {
  if (const auto* stats = object.GetComponent<game::PlayerStatsModule>()) return stats->Alive.Value();
  const auto* living = object.GetComponent<game::ILivingCreature>();
  return !living || living->IsAlive();
}

bool IsVisible(const engine::GameObject& object) {
  const auto* conditions = object.GetComponent<game::ConditionModule>();
  return !conditions || !conditions->Invisible.Value();
}

}  // namespace

void BotBehaviour::Tick(BotBody& body, double dt) {
  auto* stats = body.transform.gameObject().GetComponent<game::PlayerStatsModule>();
  const bool alive = !stats || stats->Alive.Value();
  // The first frame takes the state as it finds it, so a character that comes in dead is not
  // counted as a death. nextRespawn_ is still 0 then, and the respawn request goes out in that
  // same frame.
  if (!seen_) {
    seen_ = true;
    alive_ = alive;
  }
  if (alive_ && !alive) {
    body.stats.fight.deaths++;
    Died(body);
    deadFor_ = 0;
    nextRespawn_ = kRespawnWait;
  } else if (!alive_ && alive) {
    body.stats.fight.respawns++;
    Start(body);  // from where the server put it
  }
  alive_ = alive;
  if (alive) {
    Act(body, dt);
    return;
  }
  deadFor_ += dt;
  if (deadFor_ >= nextRespawn_) {
    // stats cannot be null here: without the module the character counts as alive and Tick has
    // already returned.
    stats->Cmd<&game::PlayerStatsModule::CmdRespawnPlayer>();
    body.stats.fight.respawnsAsked++;
    // With a wait of 1.5 s and a retry of 5 s, requests go out about 1.5, 6.5 and 11.5 s after the
    // death, until the character is seen alive.
    nextRespawn_ = deadFor_ + kRespawnRetry;
  }
}

void WalkBehaviour::Start(BotBody& body) {
  home_ = Flat(body.transform.position());
  const int layer = engine::physics::PhysicsWorld::Of(body.transform.gameObject().engine()).layers().NameToLayer(
      "FullCollision");
  // An unknown layer name gives a negative index; walls_ then stays 0 and WallAhead reports no
  // wall anywhere.
  if (layer >= 0) walls_ = 1 << layer;
  Turn(body);
}

void WalkBehaviour::Turn(BotBody& body) {
  std::uniform_real_distribution<float> angle(0, 2 * std::numbers::pi_v<float>);
  const float a = angle(body.random);
  heading_ = {std::cos(a), std::sin(a)};
  untilTurn_ = std::uniform_real_distribution<double>(1, 4)(body.random);
}

// Tests a circle of radius 0.3 centred 0.3 ahead, so it covers from the character's own position
// to 0.6 in front. The heading must be of unit length, or the circle lands at another distance.
bool WalkBehaviour::WallAhead(BotBody& body, engine::Vector2 heading) const {
  const engine::Vector2 at = Flat(body.transform.position());
  return walls_ != 0 &&
         engine::physics::Physics2D::OverlapCircle(body.transform.gameObject().engine(),
                                                   at + heading * kLookAhead, kClearance, walls_);
}

void WalkBehaviour::Act(BotBody& body, double dt) {
  const engine::Vector2 at = Flat(body.transform.position());
  untilTurn_ -= dt;
  if (untilTurn_ <= 0) Turn(body);
  // Outside the radius the way home replaces the random heading every frame, until the walker is
  // back inside.
  if (engine::Vector2::Distance(at, home_) > radius_) heading_ = (home_ - at).Normalized();
  // Checked last so that the way home is tested for walls too. The new random heading is not
  // tested until the next frame, which turns again if it also meets a wall.
  if (WallAhead(body, heading_)) Turn(body);
  Steer(body, heading_);
}

void WalkBehaviour::Stop(BotBody& body) { Steer(body, {}); }

// Through the character's own movement, as a player's input goes: its speed, its body, the
// map's walls and what the server says of it all apply.
void WalkBehaviour::Steer(BotBody& body, engine::Vector2 input) {
  if (auto* movement = body.transform.gameObject().GetComponent<game::PlayerMovementModule>())
    movement->SetMoveInput(input);
}

// ---- fighting

void FightBehaviour::Start(BotBody& body) {
  // Start runs again after each respawn; counted_ keeps one bot from being counted as several
  // fighters.
  if (!counted_) body.stats.fight.fighters++;
  counted_ = true;
  walk_.Start(body);
  walking_ = true;
  asked_.Reset();
  fighting_.Reset();
  fightingSet_ = false;
}

void FightBehaviour::Stop(BotBody& body) {
  walk_.Stop(body);
  // Standing still for the logout: no path after the target either.
  engine::GameObject& self = body.transform.gameObject();
  // The command is sent only while there is a main target to drop.
  if (auto* combat = self.GetComponent<game::PlayerCombatModule>(); combat && combat->MainTarget.Get())
    combat->Cmd<&game::PlayerCombatModule::CmdRemoveTargetAndCancelAttack>();
  if (auto* navigator = self.GetComponent<game::INavigator>()) navigator->Stop();
}

// The fight ends without counting its target as died or lost, and open presses are forgotten so
// that death does not turn them into unanswered ones. Shunned targets and press intervals carry
// over to the next life.
void FightBehaviour::Died(BotBody& body) {
  WalkBehaviour::Steer(body, {});
  asked_.Reset();
  fighting_.Reset();
  fightingSet_ = false;
  pressedAt_.clear();
}

// A target without a net id cannot be shunned. Shunning one twice adds a second entry, and the
// later expiry holds.
void FightBehaviour::Shun(engine::GameObject* target) {
  if (const engine::net::NetId id = NetIdOf(target)) shunned_.emplace_back(id, now_ + kShunFor);
}

bool FightBehaviour::Shunned(engine::net::NetId id) const {
  return std::any_of(shunned_.begin(), shunned_.end(),
                     [&](const auto& entry) { return entry.first == id && entry.second > now_; });
}

// Relies on the caller's order and takes the first match. Candidates without a net id are passed
// over, since they could not be shunned after a refusal.
engine::GameObject* FightBehaviour::Choose(
    const std::vector<engine::GameObject*>& candidates) const {
  for (engine::GameObject* candidate : candidates)
    if (candidate && IsAlive(*candidate) && IsVisible(*candidate) && NetIdOf(candidate) != 0 &&
        !Shunned(NetIdOf(candidate)))
      return candidate;
  return nullptr;
}

void FightBehaviour::Act(BotBody& body, double dt) {
  // This clock advances only in living frames, so shuns and waits stand still while the character
  // is dead.
  now_ += dt;
  std::erase_if(shunned_, [&](const auto& entry) { return entry.second <= now_; });
  engine::GameObject& self = body.transform.gameObject();
  auto* combat = self.GetComponent<game::PlayerCombatModule>();
  if (!combat) return walk_.Act(body, dt);
  // Runs before any new press and whether or not there is a target, so an answer that arrives
  // after the target's death still counts.
  WatchAnswers(body);

  // The server's main target is what this bot fights, for as long as it lives. The server drops
  // a dead monster as main target in the frame it dies: the death is read off the creature.
  engine::GameObject* target = combat->MainTarget.Get();
  // A dead main target is treated as none, which makes it differ from fighting_ below and gets the
  // death counted.
  if (target && !IsAlive(*target)) target = nullptr;
  if (fighting_ && fighting_.Get() != target) {
    engine::GameObject* was = fighting_.Get();
    if (was && !IsAlive(*was))
      body.stats.fight.targetsDied++;
    else
      body.stats.fight.targetsLost++;
    fighting_.Reset();
    fightingSet_ = false;
  } else if (fightingSet_ && !fighting_) {
    body.stats.fight.targetsLost++;  // gone from this client's world
    fightingSet_ = false;
  }
  if (target && target == asked_.Get()) asked_.Reset();
  // The clock starts once per target and is not renewed by progress, so kGiveUpAfter limits the
  // whole fight.
  if (target && !fighting_.Get()) {
    fighting_ = target;
    fightingSet_ = true;
    fightingSince_ = now_;
  }
  if (target && now_ - fightingSince_ > kGiveUpAfter) {
    body.stats.fight.targetsGivenUp++;
    // Shunned before a new choice is made: with target cleared below, this same frame goes on to
    // Choose, which must not return it again.
    Shun(target);
    fighting_.Reset();
    fightingSet_ = false;
    combat->Cmd<&game::PlayerCombatModule::CmdRemoveTargetAndCancelAttack>();
    target = nullptr;
  }
  if (target) {
    Attack(body, *target);
    return;
  }

  // A click waits for the server's answer; one not taken up is left for a while.
  if (engine::GameObject* pending = asked_.Get()) {
    // One click is open at a time; no other candidate is clicked until this one is taken up, times
    // out or dies.
    if (now_ - askedAt_ < kAnswerWait && IsAlive(*pending)) {
      if (walking_) walk_.Act(body, dt);
      return;
    }
    // A creature that died while the click was open is dropped without counting a refusal or
    // shunning it.
    if (now_ - askedAt_ >= kAnswerWait) {
      body.stats.fight.targetsRefused++;
      Shun(pending);
    }
    asked_.Reset();
  }
  if (engine::GameObject* next = Choose(combat->TargetCandidates())) {
    asked_ = next;
    askedAt_ = now_;
    body.stats.fight.targetsAsked++;
    // The click alone starts no fight; that begins once MainTarget shows the creature in a later
    // frame.
    combat->OnCharacterClicked(*next);
  }
  // Restarting moves the walker's home to where the chase ended; otherwise its radius would pull
  // it back to the old one.
  if (!walking_) walk_.Start(body);  // wander about from here
  walking_ = true;
  walk_.Act(body, dt);
}

// Straight at the target while the way is clear; in reach, or before a wall, the character's
// own following of its main target (a path around the walls) takes over.
void FightBehaviour::Approach(BotBody& body, engine::GameObject& target, float reach) {
  const engine::Vector2 at = Flat(body.transform.position());
  const engine::Vector2 to = Flat(target.transform().position()) - at;
  const float distance = to.Magnitude();
  // Stops at 80% of the reach: with a reach of 1.5 it walks until 1.2 away. The distance test
  // comes first and also keeps the division from running at distance 0.
  if (distance > reach * 0.8f && !walk_.WallAhead(body, to / distance))
    WalkBehaviour::Steer(body, to / distance);
  else
    WalkBehaviour::Steer(body, {});
}

void FightBehaviour::Attack(BotBody& body, engine::GameObject& target) {
  // Tells Act to restart the wandering from the spot where this chase ends.
  walking_ = false;
  engine::GameObject& self = body.transform.gameObject();
  auto* abilities = self.GetComponent<game::PlayerAbilityModule>();
  if (!abilities) return;
  const game::PlayerAbility* defaultAttack = nullptr;
  for (const auto& [id, data] : abilities->PlayerAbilities)
    if (data.PlayerAbility && data.PlayerAbility->DefaultAttack) defaultAttack = data.PlayerAbility;
  Approach(body, target, defaultAttack ? defaultAttack->Reach : 1.5f);

  // The default attack's press turns auto-attack on; the client repeats it from then on.
  if (defaultAttack && !abilities->AutoAttackEnabled.Value() && now_ >= nextAutoAttack_) {
    abilities->UseAbility(defaultAttack->AbilityId);
    body.stats.fight.autoAttacks++;
    // While AutoAttackEnabled has not turned on, the press is repeated at most every 2 s.
    nextAutoAttack_ = now_ + kAnswerWait;
  }

  // The others as they are ready, where the client's own checks would let the press through.
  const engine::Vector2 here = Flat(self.transform().position());
  // Several abilities may be pressed in one frame, as the loop does not stop at the first that
  // passes.
  for (const auto& [id, data] : abilities->PlayerAbilities) {
    const game::PlayerAbility* ability = data.PlayerAbility;
    // One press per ability may be open, so that a cooldown can be matched to it. Default attacks
    // are handled above and never enter pressedAt_.
    if (!ability || ability->DefaultAttack || pressedAt_.contains(id)) continue;
    // An ability not pressed before gets a nextPress_ of 0 here and so is not held back by the
    // interval.
    if (abilities->StateOf(id) != game::AbilityState::Ready || now_ < nextPress_[id]) continue;
    engine::GameObject* on = ability->TargetsSelf() ? &self : &target;
    const auto* shooting = dynamic_cast<const game::PlayerShootProjectile*>(ability);
    // shooting is null for abilities that fire no projectile, and the ammunition check is then
    // skipped.
    if (!ability->ValidateEquipment(self) || (shooting && !shooting->ValidateAmmo(&self)) ||
        !ability->Validate(&self, on) ||
        !game::PlayerAbility::ValidatePosition(here, Flat(on->transform().position()),
                                               ability->Reach) ||
        !ability->ValidateMana(&self))
      continue;
    abilities->UseAbility(id);
    body.stats.fight.abilitiesPressed++;
    pressedAt_[id] = now_;
    nextPress_[id] = now_ + kPressInterval;
  }
}

// The server's answer to a use is the ability's cooldown.
void FightBehaviour::WatchAnswers(BotBody& body) {
  auto* abilities = body.transform.gameObject().GetComponent<game::PlayerAbilityModule>();
  if (!abilities) return;
  for (const auto& [id, data] : abilities->PlayerAbilities) {
    const game::AbilityState state = abilities->StateOf(id);
    // The first sight of an ability only records its state, so a cooldown already running then is
    // not taken for an answer.
    auto [seen, added] = states_.try_emplace(id, state);
    // Only the change into cooldown counts, not each frame spent in it.
    if (!added && seen->second != game::AbilityState::Cooldown &&
        state == game::AbilityState::Cooldown) {
      if (data.PlayerAbility && data.PlayerAbility->DefaultAttack) {
        body.stats.fight.attacks++;
      } else if (pressedAt_.erase(id) > 0) {
        body.stats.fight.abilitiesUsed++;
      }
    }
    seen->second = state;
  }
  // Expiry comes after the state check, so an answer seen in the very frame the wait runs out
  // still counts as used.
  for (auto it = pressedAt_.begin(); it != pressedAt_.end();) {
    if (now_ - it->second < kAnswerWait) {
      ++it;
      continue;
    }
    body.stats.fight.abilitiesUnanswered++;
    it = pressedAt_.erase(it);
  }
}

BehaviourMix::BehaviourMix(const std::string& text, float walkRadius)
    : walkRadius_(walkRadius) {
  std::size_t start = 0;
  // The <= lets an empty text or a trailing comma yield an empty item, which is refused below as
  // an unknown kind. A constructed mix therefore has at least one entry, which Pick relies on.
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
        // std::stod throws one type for text that is no number and another for a value out of
        // range; both leave here as std::invalid_argument.
        throw std::invalid_argument("bad weight in '" + item + "'");
      }
    }
    if (kind != "walk" && kind != "fight" && kind != "idle")
      throw std::invalid_argument("unknown behaviour '" + kind + "' (walk, fight, idle)");
    // Written as a negation so that NaN, which fails every comparison, is refused along with zero
    // and negative weights.
    if (!(weight > 0)) throw std::invalid_argument("bad weight in '" + item + "'");
    kinds_.emplace_back(kind, weight);
    start = end + 1;
  }
}

// Draws a point on the summed weights and walks along them. For "walk:3,idle:1" the total is 4: a
// roll of 3.5 is not below 3, becomes 0.5, and that is below 1, so idle is chosen.
std::unique_ptr<BotBehaviour> BehaviourMix::Pick(std::mt19937& random) const {
  double total = 0;
  for (const auto& [kind, weight] : kinds_) total += weight;
  double roll = std::uniform_real_distribution<double>(0, total)(random);
  // The last kind stands in if rounding leaves the roll below none of the weights.
  std::string chosen = kinds_.back().first;
  for (const auto& [kind, weight] : kinds_) {
    if (roll < weight) {
      chosen = kind;
      break;
    }
    roll -= weight;
  }
  if (chosen == "walk") return std::make_unique<WalkBehaviour>(walkRadius_);
  if (chosen == "fight") return std::make_unique<FightBehaviour>(walkRadius_);
  return std::make_unique<IdleBehaviour>();
}

}  // namespace bots
