#include "game/combat/PlayerDetectorModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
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

bool Contains(const std::vector<const engine::GameObject*>& sorted,
              const engine::GameObject* object) {
  return std::binary_search(sorted.begin(), sorted.end(), object);
}

template <typename T, typename Object>
void DropAbsent(std::vector<engine::Ref<T>>& list,
                const std::vector<const engine::GameObject*>& inside, Object object) {
  std::erase_if(list, [&](const engine::Ref<T>& entry) {
    const T* item = entry.Get();
    return !item || !Contains(inside, object(*item));
  });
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
// colliders once.
void PlayerDetectorModule::Update() {
  // A client's lists serve its own character (its target choice); another's are never read.
  if (!isServer() && !isLocalPlayer()) return;
  const double now = engine().time().time;
  if (now < nextUpdate_) return;
  nextUpdate_ = now + updateInterval;
  Refresh();
  if (isServer()) UpdateTargets();
}

void PlayerDetectorModule::Refresh() {
  found_.clear();
  for (engine::Collider2D* collider : engine::physics::Physics2D::OverlapCircleAll(
           engine(), PlanarPosition(gameObject()), radius)) {
    engine::GameObject& object = OwnerOf(*collider);
    if (&object == &gameObject() || object.IsBeingDestroyed()) continue;
    found_.push_back(&object);
  }
  inside_.assign(found_.begin(), found_.end());
  std::sort(inside_.begin(), inside_.end());
  auto self = [](const engine::GameObject& object) { return &object; };
  auto ofPlayer = [](const PlayerModule& p) { return &p.gameObject(); };
  DropAbsent(NearbyMonsters, inside_, self);
  DropAbsent(NearbyGroundItems, inside_, self);
  DropAbsent(NearbyNpcs, inside_, self);
  DropAbsent(NearbyPlayers, inside_, ofPlayer);
  listed_.clear();
  for (const auto* list : {&NearbyMonsters, &NearbyGroundItems, &NearbyNpcs})
    for (const auto& entry : *list) listed_.push_back(entry.Get());
  for (const auto& entry : NearbyPlayers) listed_.push_back(ofPlayer(*entry.Get()));
  std::sort(listed_.begin(), listed_.end());
  const std::size_t before = listed_.size();
  for (engine::GameObject* object : found_) {
    // An object seen through several of its colliders is entered once: those entered by this
    // look are few and sit unsorted after the listed ones.
    const auto tail = listed_.begin() + static_cast<std::ptrdiff_t>(before);
    if (std::binary_search(listed_.begin(), tail, object) ||
        std::find(tail, listed_.end(), object) != listed_.end())
      continue;
    listed_.push_back(object);
    Enter(*object);
  }
}

// Coming into the area changes no target: the look that follows decides about them. Refresh
// enters only what no list holds yet.
void PlayerDetectorModule::Enter(engine::GameObject& object) {
  if (object.CompareTag("Monster")) {
    NearbyMonsters.emplace_back(&object);
  } else if (object.CompareTag("Player")) {
    if (auto* player = object.GetComponent<PlayerModule>()) NearbyPlayers.emplace_back(player);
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

std::vector<engine::GameObject*> PlayerDetectorModule::NearbyPlayerObjects() const {
  std::vector<engine::GameObject*> objects;
  for (const auto& entry : NearbyPlayers)
    if (PlayerModule* player = entry.Get()) objects.push_back(&player->gameObject());
  return objects;
}

std::vector<engine::GameObject*> PlayerDetectorModule::NearbyMonsterObjects() const {
  std::vector<engine::GameObject*> objects;
  for (const auto& entry : NearbyMonsters)
    if (engine::GameObject* monster = entry.Get()) objects.push_back(monster);
  return objects;
}

}  // namespace game
