#include "game/combat/PlayerDetectorModule.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ILivingCreature.h"
#include "game/core/PlayerModule.h"

namespace game {

namespace {

engine::Vector2 PlanarPosition(const engine::GameObject& object) {
  const engine::Vector3 p = object.transform().position();
  return {p.x, p.y};
}

float SquaredDistance(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// The creature or item a collider belongs to: its body's object, or its own.
engine::GameObject& OwnerOf(engine::Collider2D& collider) {
  auto* body = collider.attachedRigidbody();
  return body ? body->gameObject() : collider.gameObject();
}

bool IsCreature(engine::Collider2D& collider) {
  const engine::GameObject& object = OwnerOf(collider);
  return object.CompareTag("Monster") || object.CompareTag("Player");
}

bool IsThing(engine::Collider2D& collider) {
  const engine::GameObject& object = OwnerOf(collider);
  return object.CompareTag("GroundItem") || object.CompareTag("Npc");
}

template <typename T, typename Object>
void DropAbsent(std::vector<engine::Ref<T>>& list, const SeenObjects& inside, Object object) {
  std::erase_if(list, [&](const engine::Ref<T>& entry) {
    const T* item = entry.Get();
    return !item || !inside.Contains(object(*item));
  });
}

const engine::GameObject* Self(const engine::GameObject& object) { return &object; }
const engine::GameObject* OfPlayer(const PlayerModule& player) { return &player.gameObject(); }

template <typename T, typename Object>
void AddListed(const std::vector<engine::Ref<T>>& list, Object object, SeenObjects& listed) {
  for (const auto& entry : list) listed.Insert(object(*entry.Get()));
}

// The closest entry within the squared distance; the first found wins a tie.
engine::GameObject* Closest(const std::vector<engine::Ref<engine::GameObject>>& list,
                            engine::Vector2 from, float squaredDistance) {
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (const auto& entry : list) {
    engine::GameObject* item = entry.Get();
    if (!item) continue;
    const float d = SquaredDistance(from, PlanarPosition(*item));
    if (d > squaredDistance || (best && d >= bestDistance)) continue;
    best = item;
    bestDistance = d;
  }
  return best;
}

}  // namespace

void PlayerDetectorModule::Start() { nextUpdate_ = engine().time().time + startDelay; }

// The area is looked at on a fixed period instead of raised by contacts: a look finds bodies of
// every kind, resting items and characters included, and an object seen through several of its
// colliders once. The period looks for what the target rules read; the creatures wait for a
// reader.
void PlayerDetectorModule::Update() {
  // A client's lists serve its own character (its target choice); another's are never read.
  if (!isServer() && !isLocalPlayer()) return;
  const double now = engine().time().time;
  if (now < nextUpdate_) return;
  // Counted from the first look: a late frame would otherwise pull every look it held onto one
  // frame, and a crowd's looks would stay together from then on.
  nextUpdate_ = engine::NextBeat(nextUpdate_, updateInterval, now);
  Refresh();
  if (isServer()) UpdateTargets();
}

void PlayerDetectorModule::Refresh() { Look(Kinds::Things); }

void PlayerDetectorModule::LookAtCreatures() {
  if (!isServer() && !isLocalPlayer()) return;
  const double now = engine().time().time;
  if (now < creaturesDue_) return;
  creaturesDue_ = now + updateInterval;
  Look(Kinds::Creatures);
}

// One look keeps the lists of one kind: the others' objects are passed over as soon as found.
void PlayerDetectorModule::Look(Kinds kinds) {
  const bool creatures = kinds == Kinds::Creatures;
  auto& physics = engine::physics::PhysicsWorld::Of(engine());
  // Neither a ground item nor a character of the world lies on the layers of the players and
  // monsters, who are most of the bodies in a crowd.
  int32_t mask = engine::physics::kAllLayers;
  if (!creatures)
    for (const char* layer : {"Player", "Monster"})
      if (const int bit = physics.layers().NameToLayer(layer); bit >= 0) mask &= ~(1 << bit);
  // The kind is told before a shape is tested: a map's walls, zones and confiners under the
  // area are many pieces, none of them wanted.
  physics.OverlapCircleAll(PlanarPosition(gameObject()), radius, hits_, mask,
                           creatures ? IsCreature : IsThing);
  // An object seen through several of its colliders counts once, where first found.
  inside_.Reset(hits_.size());
  found_.clear();
  for (engine::Collider2D* collider : hits_) {
    engine::GameObject& object = OwnerOf(*collider);
    if (&object == &gameObject() || object.IsBeingDestroyed()) continue;
    if (inside_.Insert(&object)) found_.push_back(&object);
  }
  if (creatures) {
    DropAbsent(nearbyMonsters_, inside_, Self);
    DropAbsent(nearbyPlayers_, inside_, OfPlayer);
    listed_.Reset(nearbyMonsters_.size() + nearbyPlayers_.size());
    AddListed(nearbyMonsters_, Self, listed_);
    AddListed(nearbyPlayers_, OfPlayer, listed_);
  } else {
    DropAbsent(NearbyGroundItems, inside_, Self);
    DropAbsent(NearbyNpcs, inside_, Self);
    listed_.Reset(NearbyGroundItems.size() + NearbyNpcs.size());
    AddListed(NearbyGroundItems, Self, listed_);
    AddListed(NearbyNpcs, Self, listed_);
  }
  for (engine::GameObject* object : found_)
    if (!listed_.Contains(object)) Enter(*object);
}

// Coming into the area changes no target: the look that follows decides about them. A look
// enters only what no list holds yet.
void PlayerDetectorModule::Enter(engine::GameObject& object) {
  if (object.CompareTag("Monster")) {
    nearbyMonsters_.emplace_back(&object);
  } else if (object.CompareTag("Player")) {
    if (auto* player = object.GetComponent<PlayerModule>()) nearbyPlayers_.emplace_back(player);
  } else if (object.CompareTag("GroundItem")) {
    NearbyGroundItems.emplace_back(&object);
  } else if (object.CompareTag("Npc")) {
    NearbyNpcs.emplace_back(&object);
  }
}

void PlayerDetectorModule::UpdateTargets() {
  if (!isServer()) return;
  auto* combat = GetComponent<PlayerCombatModule>();
  if (!combat) return;
  const engine::Vector2 at = PlanarPosition(gameObject());
  if (engine::GameObject* main = combat->MainTarget.Get()) {
    const auto* living = main->GetComponent<ILivingCreature>();
    const auto* conditions = main->GetComponent<ConditionModule>();
    const bool deadMonster = main->CompareTag("Monster") && living && !living->IsAlive();
    const bool invisible = conditions && conditions->Invisible.Value();
    const bool far = SquaredDistance(at, PlanarPosition(*main)) > mainTargetSquaredDistance;
    if (deadMonster || invisible || far) combat->MainTarget.Reset();
  }
  engine::GameObject* secondary = Closest(NearbyGroundItems, at, groundItemSquaredDistance);
  if (!secondary) secondary = Closest(NearbyNpcs, at, npcSquaredDistance);
  combat->SecondaryTarget = secondary;
}

const std::vector<engine::Ref<engine::GameObject>>& PlayerDetectorModule::NearbyMonsters() {
  LookAtCreatures();
  return nearbyMonsters_;
}

const std::vector<engine::Ref<PlayerModule>>& PlayerDetectorModule::NearbyPlayers() {
  LookAtCreatures();
  return nearbyPlayers_;
}

std::vector<engine::GameObject*> PlayerDetectorModule::NearbyPlayerObjects() {
  std::vector<engine::GameObject*> objects;
  for (const auto& entry : NearbyPlayers())
    if (PlayerModule* player = entry.Get()) objects.push_back(&player->gameObject());
  return objects;
}

std::vector<engine::GameObject*> PlayerDetectorModule::NearbyMonsterObjects() {
  std::vector<engine::GameObject*> objects;
  for (const auto& entry : NearbyMonsters())
    if (engine::GameObject* monster = entry.Get()) objects.push_back(monster);
  return objects;
}

}  // namespace game
