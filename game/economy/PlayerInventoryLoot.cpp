// Picking items up from the ground and the experience equipped items gain from kills. Nothing a
// client sends is taken on trust: the item must be one the sender sees and stands next to.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/SideGuards.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IGroundItem.h"
#include "game/core/IPlayerParty.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/Item.h"
#include "game/economy/PlayerInventoryModule.h"

namespace game {

namespace {

// A player object without stats counts as not alive and so cannot collect.
bool CollectorAlive(const engine::GameObject& player) {
  auto* stats = player.GetComponent<PlayerStatsModule>();
  return stats && stats->Alive.Value();
}

}  // namespace

void PlayerInventoryModule::AddKillExperienceToEquippedItems() {
  SERVER_ONLY();
  auto* database = DatabaseModule::SingletonOrNull();
  for (std::size_t i = 0; i < Items.size(); ++i) {
    // Works on a copy and writes it back with Set, the list being changed through its own call
    // rather than in place.
    PlayerInventoryItem entry = Items[i];
    if (!entry.Equipped) continue;
    const Item* item = database ? database->GetItem(entry.ItemId) : nullptr;
    // Stackable items gain nothing. When the definition cannot be found the item is treated as not
    // stackable and still gets its point.
    if (item && item->Stackable) continue;
    entry.Experience += 1;
    Items.Set(i, entry);
  }
}

// All refusals come before SetCollected, so a false result leaves the ground item as it was and
// still collectable.
bool PlayerInventoryModule::CollectLoot(engine::GameObject& groundItem, float maxDistance) {
  SERVER_ONLY_OR(false);
  if (!CollectorAlive(gameObject()) || groundItem.IsBeingDestroyed()) return false;
  if (groundItem.tag() != "GroundItem") return false;
  auto* item = groundItem.GetComponent<IGroundItem>();
  if (!item || item->IsCollected()) return false;
  const engine::Vector2 at = groundItem.transform().position();
  // A maxDistance of 0 or less switches the range check off.
  if (maxDistance > 0 &&
      engine::Vector2::Distance(at, gameObject().transform().position()) > maxDistance)
    return false;
  // An item reserved for nobody is open to everyone. A reserved one goes to its owner or to a
  // member of the owner's party; others are told why they were refused.
  if (engine::GameObject* owner = item->ReservedFor(); owner && owner != &gameObject()) {
    auto* party = owner->GetComponent<IPlayerParty>();
    if (!party || !party->InParty() || !party->IsMember(gameObject())) {
      if (auto* player = GetComponent<PlayerModule>())
        player->Target<&PlayerModule::TargetShowTextEffect>("belongs_to_another_player",
                                                            engine::Color{1, 1, 1, 1});
      return false;
    }
  }
  // Marked before the item is handed over, so a further call for the same object stops at the
  // IsCollected check above.
  item->SetCollected();
  AddToInventory(item->GroundItemId(), item->GroundStarRankId(), 0, 0, item->GroundQuantity(),
                 true);
  // Uses the position read earlier, and runs before the ground object is destroyed.
  if (auto* player = GetComponent<PlayerModule>())
    player->Rpc<kRpcShowEffectAtPosition>(at, EffectIdentifier::LootCollected);
  item->DestroyItemObject();
  return true;
}

// Client half of the pick-up: it only filters out requests that would fail anyway and sends the
// net id. The server repeats the tag and alive checks itself.
void PlayerInventoryModule::CollectLoot(engine::GameObject& groundItem) {
  CLIENT_ONLY();
  if (groundItem.tag() != "GroundItem" || !CollectorAlive(gameObject())) return;
  // The client's copy carries no content; its identity names it to the server.
  auto* identity = groundItem.GetComponent<engine::net::NetworkIdentity>();
  if (identity) Cmd<&PlayerInventoryModule::CmdCollectLoot>(identity->netId());
}

void PlayerInventoryModule::CmdCollectLoot(engine::net::NetId groundItem) {
  engine::net::NetworkConnection* sender = connectionToClient();
  engine::net::NetworkIdentity* identity =
      engine::net::NetworkServer::Of(engine()).FindSpawned(groundItem);
  // An id that is not spawned, or an object the sender does not observe, is dropped without an
  // answer.
  if (!sender || !identity || !identity->observers().contains(sender)) return;
  // The second argument selects the server overload and applies the interaction range to the
  // request.
  CollectLoot(identity->gameObject(), GameSettings::MaxInteractionDistance);
}

void PlayerInventoryModule::RegisterRemoteCalls(
    engine::net::RemoteCalls<PlayerInventoryModule>& calls) {
  calls.Command<&PlayerInventoryModule::CmdCollectLoot>("CmdCollectLoot");
}

}  // namespace game
