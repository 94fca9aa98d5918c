/*
 * Runs a player's ability use from key press to effect. The owning client checks a press, or the
 * repeated default attack, and sends a command; the server repeats the checks, takes the mana,
 * sets the synced state to Cooldown and activates the ability. That state change travels back
 * through AbilityStates, where MirrorState starts the client's countdown and closes the open
 * request. PlayerAbilities holds the definitions and seconds left on each side, while
 * AbilityStates tells whether a use may start. Update counts both sides down, but the step back to
 * Ready is the server's. Effects go out as observer calls carrying net ids.
 */
#include "game/combat/PlayerAbilityModule.h"
#include "game/core/IPlayerParty.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/ILivingCreature.h"
#include "game/core/IPlayerAfkDetector.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/PlayerStatsNeighbours.h"
#include "game/core/definitions/PlayerAbilityKinds.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr float kLogoutBlockSeconds = 60;

// Zero stands for "no object", both for a null pointer and for an object without a network
// identity. Spawned turns it back into null on the receiving side.
engine::net::NetId NetIdOf(engine::GameObject* object) {
  auto* identity = object ? object->GetComponent<engine::net::NetworkIdentity>() : nullptr;
  return identity ? identity->netId() : 0;
}

engine::Vector2 At(const engine::GameObject& object) { return object.transform().position(); }

// Player stats decide first, then the general creature interface. An object with neither counts as
// not dead, so ClosestTarget does not drop it for that reason.
bool IsDeadCreature(const engine::GameObject& object) {
  if (auto* stats = object.GetComponent<PlayerStatsModule>()) return !stats->Alive.Value();
  auto* living = object.GetComponent<ILivingCreature>();
  return living && !living->IsAlive();
}

bool IsInvisible(const engine::GameObject& object) {
  auto* conditions = object.GetComponent<ConditionModule>();
  return conditions && conditions->Invisible.Value();
}

// The area attack alone looks for a target of its own when none is chosen.
bool SeeksClosestTarget(const PlayerAbility& ability) {
  return dynamic_cast<const PlayerAreaAttack*>(&ability) && !ability.NeedTarget();
}

}  // namespace

void PlayerAbilityModule::Awake() {
  // The callback passes on the new value of an entry and ignores the old one, since MirrorState
  // acts on the state that was reached, not on the change.
  AbilityStates.onChange = [this](engine::net::SyncOperation op, const AbilityIdentifier& id,
                                  const AbilityState&,
                                  const AbilityState& state) { MirrorState(op, id, state); };
}

double PlayerAbilityModule::Now() const { return engine().time().time; }

AbilityState PlayerAbilityModule::StateOf(AbilityIdentifier id) const {
  // An id without a state reads as Cooldown, so it fails the Ready test in both UseAbility and
  // UseAbilityOnServer.
  const AbilityState* state = AbilityStates.TryGet(id);
  return state ? *state : AbilityState::Cooldown;
}

void PlayerAbilityModule::AddAbility(AbilityIdentifier id) {
  auto* database = engine().FindSingleton<DatabaseModule>();
  const PlayerAbility* ability = database ? database->GetPlayerAbility(id) : nullptr;
  // An id the database does not know is logged and skipped, so no entry with a null definition
  // gets into PlayerAbilities. MirrorState relies on that.
  if (!ability) {
    engine::Log::Warning("The class gives the unknown player ability {}", static_cast<int>(id));
    return;
  }
  if (engine::net::ServerActive(*this)) AbilityStates.Add(id, AbilityState::Ready);
  // An entry that exists is kept with its running cooldown. The same id can arrive twice on the
  // client, from OnStartLocalPlayer and from an Add seen by MirrorState.
  PlayerAbilities.try_emplace(id, PlayerAbilityData{ability, 0});
}

void PlayerAbilityModule::ClearAbilities() {
  SERVER_ONLY();
  // The synced Clear also reaches the owning client, where MirrorState empties that side's
  // definitions and open requests.
  AbilityStates.Clear();
  PlayerAbilities.clear();
}

// The login sets the class while loading the character, before it is spawned: the side is the
// engine's, not the object's.
void PlayerAbilityModule::SetPlayerClass(const PlayerClass* playerClass) {
  if (!engine::net::ServerActive(*this)) return;
  ClearAbilities();
  // The clearing comes before this test, so a null class leaves the character with no abilities.
  if (!playerClass) return;
  for (AbilityIdentifier id : playerClass->Abilities) AddAbility(id);
}

// ---- the client's side

void PlayerAbilityModule::OnStartLocalPlayer() {
  // Builds entries for the states that are already there when the local player starts. MirrorState
  // ignores changes while the object is not yet the local player, so those ids would otherwise
  // have no definition.
  for (const auto& [id, state] : AbilityStates) AddAbility(id);
}

void PlayerAbilityModule::MirrorState(engine::net::SyncOperation op, AbilityIdentifier id,
                                      AbilityState state) {
  // The server writes its own PlayerAbilities directly, and other players' objects on a client
  // keep no entries, so the mirror serves the owning client alone.
  if (isServer() || !isLocalPlayer()) return;
  // The remaining seconds are not synced, just the state, so the client starts from the
  // definition's full cooldown. Reaching Cooldown is also the server's answer to a request:
  // erasing the time lets RequestUse send again without waiting for the retry.
  const auto startCooldown = [&] {
    if (auto it = PlayerAbilities.find(id); it != PlayerAbilities.end())
      it->second.CooldownTime = it->second.PlayerAbility->Cooldown;
    requestedAt_.erase(id);
  };
  switch (op) {
    case engine::net::SyncOperation::Add:
      AddAbility(id);
      if (state == AbilityState::Cooldown) startCooldown();
      break;
    case engine::net::SyncOperation::Set:
      // A Set to Ready needs no work here, because UseAbility and Update read the state through
      // StateOf.
      if (state == AbilityState::Cooldown) startCooldown();
      break;
    case engine::net::SyncOperation::Remove:
      PlayerAbilities.erase(id);
      requestedAt_.erase(id);
      break;
    case engine::net::SyncOperation::Clear:
      PlayerAbilities.clear();
      requestedAt_.clear();
      break;
    default:
      break;
  }
}

engine::GameObject* PlayerAbilityModule::MainTarget() const {
  auto* combat = GetComponent<PlayerCombatModule>();
  return combat ? combat->MainTarget.Get() : nullptr;
}

// With PvP on, the nearest living, visible player outside the own party; else the nearest
// living, visible monster.
engine::GameObject* PlayerAbilityModule::ClosestTarget() const {
  auto* nearby = GetComponent<INearbyCreatures>();
  if (!nearby) return nullptr;
  auto* standing = GetComponent<IPlayerStanding>();
  const bool pvp = standing && standing->PvPSwitchedOn();
  auto* party = GetComponent<IPlayerParty>();
  // Party id 0 means no party. The member test below is skipped for it, or two players without a
  // party would count as allies.
  const int32_t ownParty = party ? party->CurrentPartyId() : 0;
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (engine::GameObject* candidate :
       pvp ? nearby->NearbyPlayerObjects() : nearby->NearbyMonsterObjects()) {
    if (!candidate || candidate == &gameObject() || IsDeadCreature(*candidate) ||
        IsInvisible(*candidate))
      continue;
    if (pvp && ownParty != 0)
      if (auto* theirs = candidate->GetComponent<IPlayerParty>();
          theirs && theirs->CurrentPartyId() == ownParty)
        continue;
    const float d = engine::Vector2::Distance(At(gameObject()), At(*candidate));
    // The first candidate is taken whatever its distance, so the starting 0 is not compared. On
    // equal distances the earlier one in the list stays.
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

// Both sides resolve the target here, so the client's range check follows the same rule as the
// server's. A chosen main target wins over the closest one, even for the area attack. Null means
// that nothing fits, and both callers then give up.
engine::GameObject* PlayerAbilityModule::ResolveTarget(const PlayerAbility& ability) const {
  if (ability.TargetsSelf()) return &gameObject();
  engine::GameObject* target = MainTarget();
  if (!target && SeeksClosestTarget(ability)) target = ClosestTarget();
  return target;
}

// Switching the auto attack off matters as much as the text: Update would otherwise run into the
// same refusal on the next frame and show the message again. A refused press of any ability ends
// it too, not just the default attack's.
void PlayerAbilityModule::RefuseOnClient(const char* key) {
  if (auto* player = GetComponent<PlayerModule>()) player->ShowTextEffect(key, kRed);
  Cmd<&PlayerAbilityModule::CmdCancelAutoAttack>();
}

// One request per use: a press while the last one waits for the server's answer sends nothing.
void PlayerAbilityModule::RequestUse(AbilityIdentifier id) {
  const double now = Now();
  // With requestRetry at 0.5, a request at 10.0 s blocks a press at 10.3 s, and one at 10.5 s is
  // sent again. If the cooldown arrives earlier, MirrorState has erased the entry and this test
  // does not hold anything back.
  if (auto it = requestedAt_.find(id); it != requestedAt_.end() && now - it->second < requestRetry)
    return;
  requestedAt_[id] = now;
  Cmd<&PlayerAbilityModule::CmdUseAbility>(id);
}

void PlayerAbilityModule::UseAbility(AbilityIdentifier id) {
  CLIENT_ONLY();
  auto it = PlayerAbilities.find(id);
  if (it == PlayerAbilities.end() || !it->second.PlayerAbility) return;
  const PlayerAbility& ability = *it->second.PlayerAbility;
  // Equipment and ammunition come before the state check, so the player is told about them even
  // while the ability is cooling down.
  if (!ability.ValidateEquipment(gameObject())) return RefuseOnClient("weapon_is_not_equipped");
  if (auto* shooting = dynamic_cast<const PlayerShootProjectile*>(&ability);
      shooting && !shooting->ValidateAmmo(&gameObject()))
    return RefuseOnClient("insufficient_ammo");
  // Sent before the Ready and target checks: pressing the default attack during its cooldown, or
  // with no target yet, still turns the repetition on, and Update attacks once it can.
  if (ability.DefaultAttack) Cmd<&PlayerAbilityModule::CmdStartAutoAttack>();
  if (StateOf(id) != AbilityState::Ready) return;
  engine::GameObject* target = ResolveTarget(ability);
  // From here on a failed check ends the press silently. No text is shown and a running auto
  // attack goes on.
  if (!ability.Validate(&gameObject(), target)) return;
  if (!target || !PlayerAbility::ValidatePosition(At(gameObject()), At(*target), ability.Reach))
    return;
  if (!ability.ValidateMana(&gameObject())) return;
  RequestUse(id);
}

void PlayerAbilityModule::AutoAttack(const PlayerAbility& ability) {
  engine::GameObject* target = MainTarget();
  // Works on the chosen target alone, without the search for a closest one. A missing, dead or
  // distant target merely skips this frame: the flag stays on, and the attack resumes when a
  // target fits again.
  if (!target || IsDeadCreature(*target)) return;
  if (!ability.ValidateEquipment(gameObject())) return RefuseOnClient("weapon_is_not_equipped");
  if (!ability.Validate(&gameObject(), target) ||
      !PlayerAbility::ValidatePosition(At(gameObject()), At(*target), ability.Reach))
    return;
  // Update comes here every frame while the ability is not cooling, so RequestUse is what keeps
  // this from sending a command per frame. Too little mana ends the repetition instead of waiting
  // for it to refill.
  if (ability.ValidateMana(&gameObject()))
    RequestUse(ability.AbilityId);
  else
    Cmd<&PlayerAbilityModule::CmdCancelAutoAttack>();
}

// ---- the server's side

void PlayerAbilityModule::CmdUseAbility(AbilityIdentifier id) {
  // The budget covers requests that come from the client. Server code that calls
  // UseAbilityOnServer directly is not counted against it.
  if (!useBudget_.Take(Now(), useRequestsPerSecond, useRequestBurst)) return;
  UseAbilityOnServer(id);
}

// Just the synced flag changes. The attacks themselves come from the owning client's Update, which
// reads the flag and sends ordinary use requests.
void PlayerAbilityModule::CmdStartAutoAttack() { AutoAttackEnabled = true; }
void PlayerAbilityModule::CmdCancelAutoAttack() { AutoAttackEnabled = false; }
void PlayerAbilityModule::CancelAutoAttackOnServer() {
  SERVER_ONLY();
  AutoAttackEnabled = false;
}

void PlayerAbilityModule::UseAbilityOnServer(AbilityIdentifier id) {
  SERVER_ONLY();
  auto it = PlayerAbilities.find(id);
  if (it == PlayerAbilities.end() || !it->second.PlayerAbility) return;
  if (StateOf(id) != AbilityState::Ready) return;
  // Stopped movement and paralysis are tested by the server alone. UseAbility does not look at
  // them, so a request may end here unanswered and the client may ask again after requestRetry.
  if (auto* movement = GetComponent<PlayerMovementModule>();
      movement && movement->IsMovementStopped)
    return;
  if (auto* conditions = GetComponent<ConditionModule>();
      conditions && conditions->Paralyzed.Value())
    return;
  const PlayerAbility& ability = *it->second.PlayerAbility;
  engine::GameObject* caster = &gameObject();
  engine::GameObject* target = ResolveTarget(ability);
  if (!ability.Validate(caster, target)) return;
  if (!target || !PlayerAbility::ValidatePosition(At(*caster), At(*target), ability.Reach)) return;
  const auto* shooting = dynamic_cast<const PlayerShootProjectile*>(&ability);
  if (shooting && !shooting->ValidateAmmo(caster)) return;
  // Taking the mana is the last check because it changes something: a use refused by a check above
  // costs nothing.
  if (!ability.ConsumeMana(caster, target)) return;

  // The synced state starts the countdown on the owner's client. The server's own seconds are set
  // by hand, since MirrorState returns early on the server.
  AbilityStates.Set(id, AbilityState::Cooldown);
  it->second.CooldownTime = ability.Cooldown;
  auto* standing = GetComponent<IPlayerStanding>();
  // With PvP on, every successful use blocks the logout for 60 seconds; with it off, just the
  // abilities marked BlockLogout do.
  if ((standing && standing->PvPSwitchedOn()) || ability.BlockLogout)
    if (auto* combat = GetComponent<IPlayerCombatState>())
      combat->SetLogoutBlock(kLogoutBlockSeconds);
  Rpc<&PlayerAbilityModule::RpcAnimate>(ability.AnimationType);
  TrainAttribute(ability, target);

  // The chosen target is handed on, not the resolved one. It may be null when the checks passed on
  // the caster itself or on a closest target.
  engine::GameObject* mainTarget = MainTarget();
  if (shooting) {
    shooting->ShootProjectile(caster, mainTarget);
    return;
  }
  ability.ActivateOnServer(caster, mainTarget);
  // The default attack repeats without a press, so it does not count as a sign that the player is
  // at the keyboard.
  if (!ability.DefaultAttack)
    if (auto* detector = GetComponent<IPlayerAfkDetector>()) detector->SetLastAbilityUseTime();
}

void PlayerAbilityModule::TrainAttribute(const PlayerAbility& ability, engine::GameObject* target) {
  if (!ability.DefaultAttack) return;
  // Hitting a player who stands in a protection zone trains nothing. The attacker's own zone is
  // checked later, in AddExperienceToAttribute.
  if (target && target->CompareTag("Player"))
    if (auto* combat = target->GetComponent<PlayerCombatModule>();
        combat && combat->IsOnProtectionZone.Value())
      return;
  auto* attributes = GetComponent<PlayerAttributeModule>();
  if (!attributes) return;
  AttributeType trained = AttributeType::None;
  switch (ability.AbilityType) {
    case AbilityType::Melee:
      trained = AttributeType::Melee;
      break;
    case AbilityType::Distance:
      trained = AttributeType::Distance;
      break;
    case AbilityType::Magic:
      trained = AttributeType::Magic;
      break;
    default:
      // A default attack of another type is logged and left untrained, so None does not reach the
      // attribute module.
      engine::Log::Error("Unknown attacking ability type: {}.",
                         static_cast<int>(ability.AbilityType));
      return;
  }
  attributes->AddExperienceToAttribute(trained,
                                       GameSettings::Runtime(engine()).TrainingExperiencePerHit);
}

// ---- both sides, each frame

void PlayerAbilityModule::Update() {
  const float dt = engine().time().deltaTime;
  if (isServer()) {
    // Both maps are ordered by the id: walked side by side, each ability's state is found
    // without a search of its own (a missing state counts as Cooldown, as StateOf says). A Set
    // changes or adds an entry and moves no iterator.
    const auto& states = AbilityStates.values();
    auto state = states.begin();
    // With abilities 2 and 5 and states 2 and 7, the walk for 5 moves on to state 7, finds 5
    // missing and treats it as cooling. Its CooldownTime of 0 then makes Set add it as Ready.
    for (auto& [id, data] : PlayerAbilities) {
      while (state != states.end() && state->first < id) ++state;
      const bool cooling =
          state == states.end() || id < state->first || state->second == AbilityState::Cooldown;
      if (!cooling) continue;
      // The time is tested before it is reduced, so Ready comes one frame after it runs out. A
      // cooldown of 1 s at 0.25 s per frame reaches 0 in the fourth frame and turns Ready in the
      // fifth.
      if (data.CooldownTime > FLT_MIN)
        data.CooldownTime -= dt;
      else
        AbilityStates.Set(id, AbilityState::Ready);
    }
    return;
  }
  if (!isLocalPlayer()) return;
  for (auto& [id, data] : PlayerAbilities) {
    if (StateOf(id) == AbilityState::Cooldown) {
      // The client stops at zero and waits. Its own countdown does not make the ability usable;
      // the server's Ready does.
      data.CooldownTime = std::max(0.0f, data.CooldownTime - dt);
      continue;
    }
    if (AutoAttackEnabled.Value() && data.PlayerAbility && data.PlayerAbility->DefaultAttack)
      AutoAttack(*data.PlayerAbility);
  }
}

// ---- observer calls

void PlayerAbilityModule::PlayCastAbilityEffects(engine::GameObject* target,
                                                 AbilityIdentifier ability) {
  // Called on the caster's module. The target travels as a net id, because a pointer means nothing
  // on another machine.
  SERVER_ONLY();
  Rpc<&PlayerAbilityModule::RpcPlayCastAbilityEffects>(NetIdOf(target), ability);
}

void PlayerAbilityModule::PlayImpactAbilityEffects(engine::GameObject* attacker,
                                                   AbilityIdentifier ability, int32_t damage,
                                                   bool critical, bool armorBlock) {
  // Called on the module of the one who was hit, so here the attacker is the one sent by id.
  SERVER_ONLY();
  Rpc<&PlayerAbilityModule::RpcPlayImpactAbilityEffects>(NetIdOf(attacker), ability, damage,
                                                         critical, armorBlock);
}

namespace {

engine::GameObject* Spawned(engine::Engine& engine, engine::net::NetId id) {
  if (id == 0) return nullptr;
  // An object that is not spawned on this client gives null, and the effect call then gets null
  // for that partner.
  auto* identity = engine::net::NetworkClient::Of(engine).FindSpawned(id);
  return identity ? &identity->gameObject() : nullptr;
}

// Asks the database rather than PlayerAbilities: a client keeps entries for its own player alone,
// while these effects also play on other players' objects.
const Ability* Find(engine::Engine& engine, AbilityIdentifier id) {
  auto* database = engine.FindSingleton<DatabaseModule>();
  return database ? database->GetAbility(id) : nullptr;
}

}  // namespace

void PlayerAbilityModule::RpcAnimate(AnimationType animation) {
  if (auto* animator = GetComponent<IPlayerAnimation>()) animator->Animate(animation);
}

void PlayerAbilityModule::RpcPlayCastAbilityEffects(engine::net::NetId target,
                                                    AbilityIdentifier id) {
  if (const Ability* ability = Find(engine(), id))
    ability->PlayCastEffectsOnClient(&gameObject(), Spawned(engine(), target));
}

void PlayerAbilityModule::RpcPlayImpactAbilityEffects(engine::net::NetId attacker,
                                                      AbilityIdentifier id, int32_t damage,
                                                      bool critical, bool armorBlock) {
  if (const Ability* ability = Find(engine(), id))
    ability->PlayImpactEffectsOnClient(Spawned(engine(), attacker), &gameObject(), damage, critical,
                                       armorBlock);
}

// Lists each method that this module sends through Cmd or Rpc, under the method's own name. A new
// one has to be added here as well.
void PlayerAbilityModule::RegisterRemoteCalls(
    engine::net::RemoteCalls<PlayerAbilityModule>& calls) {
  calls.Command<&PlayerAbilityModule::CmdUseAbility>("CmdUseAbility");
  calls.Command<&PlayerAbilityModule::CmdStartAutoAttack>("CmdStartAutoAttack");
  calls.Command<&PlayerAbilityModule::CmdCancelAutoAttack>("CmdCancelAutoAttack");
  calls.Rpc<&PlayerAbilityModule::RpcAnimate>("RpcAnimate");
  calls.Rpc<&PlayerAbilityModule::RpcPlayCastAbilityEffects>("RpcPlayCastAbilityEffects");
  calls.Rpc<&PlayerAbilityModule::RpcPlayImpactAbilityEffects>("RpcPlayImpactAbilityEffects");
}

}  // namespace game
