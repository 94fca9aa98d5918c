// The client half of targeting: the synchronised target ids become handles, and the local
// player picks targets by click and by rotation. The server still decides every target.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/ILivingCreature.h"
#include "game/core/IPlayerParty.h"
#include "game/core/PlayerStatsModule.h"

namespace game {
namespace {

// Gives 0 for a null object and for one without a network identity alike; ResolveOnClient reads 0
// as no target.
engine::net::NetId NetIdOf(const engine::GameObject* object) {
  const auto* identity = object ? object->GetComponent<engine::net::NetworkIdentity>() : nullptr;
  return identity ? identity->netId() : 0;
}

// Player stats are asked first, then the creature interface. An object with neither counts as
// alive, so TargetCandidates keeps it.
bool IsAlive(const engine::GameObject& object) {
  if (const auto* stats = object.GetComponent<PlayerStatsModule>()) return stats->Alive.Value();
  const auto* living = object.GetComponent<ILivingCreature>();
  return !living || living->IsAlive();
}

bool IsVisible(const engine::GameObject& object) {
  const auto* conditions = object.GetComponent<ConditionModule>();
  return !conditions || !conditions->Invisible.Value();
}

// 0 stands for no party, so callers check their own id against 0 first; otherwise two players
// without a party would count as allies.
int32_t PartyOf(const engine::GameObject& object) {
  const auto* party = object.GetComponent<IPlayerParty>();
  return party ? party->CurrentPartyId() : 0;
}

}  // namespace

// Update runs this on every server frame, so the ids follow the handles. A handle that yields no
// object turns its id to 0.
void PlayerCombatModule::MirrorTargetsOnServer() {
  MainTargetId = NetIdOf(MainTarget.Get());
  SecondaryTargetId = NetIdOf(SecondaryTarget.Get());
}

engine::GameObject* PlayerCombatModule::ResolveOnClient(engine::net::NetId id) const {
  if (id == 0) return nullptr;
  auto* client = engine().FindSubsystem<engine::net::NetworkClient>();
  engine::net::NetworkIdentity* identity = client ? client->FindSpawned(id) : nullptr;
  return identity ? &identity->gameObject() : nullptr;
}

// An id whose object is not spawned here yet leaves the handle empty, and ResolvePendingTargets
// tries it again from Update.
void PlayerCombatModule::OnMainTargetId(engine::net::NetId, engine::net::NetId newValue) {
  MainTarget = ResolveOnClient(newValue);
}

void PlayerCombatModule::OnSecondaryTargetId(engine::net::NetId, engine::net::NetId newValue) {
  SecondaryTarget = ResolveOnClient(newValue);
}

// A target can arrive before the client has spawned its object: it is taken up once it shows.
void PlayerCombatModule::ResolvePendingTargets() {
  if (MainTargetId.Value() != 0 && !MainTarget.Get()) MainTarget = ResolveOnClient(MainTargetId);
  if (SecondaryTargetId.Value() != 0 && !SecondaryTarget.Get())
    SecondaryTarget = ResolveOnClient(SecondaryTargetId);
}

// Lists either players or monsters, never both, depending on the PvP switch; without the PvP
// component it is monsters. The result is nearest first and leaves out the player, the dead, the
// invisible and, among players, members of the same party.
std::vector<engine::GameObject*> PlayerCombatModule::TargetCandidates() const {
  std::vector<engine::GameObject*> candidates;
  auto* nearby = GetComponent<INearbyCreatures>();
  if (!nearby) return candidates;
  const auto* pvp = GetComponent<PlayerPvPModule>();
  const bool players = pvp && pvp->PvPEnabled.Value();
  const int32_t party = PartyOf(gameObject());
  for (engine::GameObject* object :
       players ? nearby->NearbyPlayerObjects() : nearby->NearbyMonsterObjects()) {
    if (!object || object == &gameObject() || !IsAlive(*object) || !IsVisible(*object)) continue;
    if (players && party != 0 && PartyOf(*object) == party) continue;
    candidates.push_back(object);
  }
  const engine::Vector2 here = transform().position();
  // The stable sort keeps equally distant candidates in the order they were gathered, so ties do
  // not reshuffle the rotation.
  std::stable_sort(candidates.begin(), candidates.end(), [here](auto* a, auto* b) {
    return engine::Vector2::Distance(here, a->transform().position()) <
           engine::Vector2::Distance(here, b->transform().position());
  });
  return candidates;
}

// The list is rebuilt and sorted again on each call, while targetRotation_ carries over as an
// index into it. With three candidates, index 0 and the first as current target, the next call
// moves to index 1 and asks the server for the second.
void PlayerCombatModule::SelectNextTarget() {
  CLIENT_ONLY();
  if (!isLocalPlayer()) return;
  const std::vector<engine::GameObject*> candidates = TargetCandidates();
  if (candidates.empty()) return;
  const engine::GameObject* current = MainTarget.Get();
  // With the current target as the only candidate there is nothing to rotate to, so the call drops
  // it. Index -1 makes the next rotation start at 0, the nearest.
  if (candidates.size() == 1 && candidates.front() == current) {
    targetRotation_ = -1;
    Cmd<&PlayerCombatModule::CmdRemoveMainTarget>();
    return;
  }
  // The rotation skips the current target; with two or more entries one is always another.
  const auto count = static_cast<int32_t>(candidates.size());
  for (int32_t tries = 0; tries < count; ++tries) {
    // Comparing against the fresh count also wraps an index left over from a longer list: index 4
    // with two candidates becomes 0.
    targetRotation_ = targetRotation_ + 1 >= count ? 0 : targetRotation_ + 1;
    engine::GameObject* next = candidates[static_cast<size_t>(targetRotation_)];
    if (next == current) continue;
    Cmd<&PlayerCombatModule::CmdSetMainTarget>(NetIdOf(next));
    return;
  }
}

void PlayerCombatModule::SelectAndAttackNextTarget() {
  CLIENT_ONLY();
  if (!isLocalPlayer()) return;
  SelectNextTarget();
  if (auto* abilities = GetComponent<PlayerAbilityModule>())
    abilities->Cmd<&PlayerAbilityModule::CmdStartAutoAttack>();
}

// The market window and the player information window a click opens come with those windows.
void PlayerCombatModule::OnCharacterClicked(engine::GameObject& clicked) {
  CLIENT_ONLY();
  if (!isLocalPlayer() || &clicked == &gameObject()) return;
  const bool isMonster = clicked.tag() == "Monster";
  if (!isMonster && clicked.tag() != "Player") return;
  // A repeated click on the current target sends no new target command, but on a player it still
  // goes on to the auto-attack checks below.
  if (MainTarget.Get() != &clicked)
    Cmd<&PlayerCombatModule::CmdSetMainTarget>(NetIdOf(&clicked));
  if (isMonster) return;
  const auto* pvp = GetComponent<PlayerPvPModule>();
  if (!pvp || !pvp->PvPEnabled.Value()) return;
  const int32_t party = PartyOf(gameObject());
  if (party != 0 && PartyOf(clicked) == party) return;
  if (auto* abilities = GetComponent<PlayerAbilityModule>())
    abilities->Cmd<&PlayerAbilityModule::CmdStartAutoAttack>();
}

}  // namespace game
