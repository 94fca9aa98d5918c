/*
 * Fills a ground item on the server and dresses it up on clients. Setup stores the content and
 * starts two timers, one ending the kill owner's reservation and one removing the object. On a
 * client the item id is turned into an icon, and the star rank into a glow colour.
 */
#include "game/creatures/GroundItemModule.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SideGuards.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameSettings.h"
#include "game/core/definitions/Item.h"
#include "game/core/definitions/StarRank.h"

namespace game {

namespace {

// Looks at direct children only and gives null when none has the name, so callers must check.
engine::GameObject* Child(engine::GameObject& object, std::string_view name) {
  for (engine::GameObject* child : object.children())
    if (child->name() == name) return child;
  return nullptr;
}

}  // namespace

void GroundItemModule::Setup(ItemIdentifier itemId, StarRankIdentifier starRankId,
                             int32_t quantity, float duration, engine::GameObject* owner) {
  SERVER_ONLY();
  ItemId = itemId;
  StarRankId = starRankId;
  killOwner_ = owner;
  quantity_ = quantity;
  // The server shows nothing.
  for (const char* name : {kParticlesChild, kSpotlightChild})
    if (engine::GameObject* child = Child(gameObject(), name)) engine().Destroy(*child);
  Invoke([this] { RemoveKillOwner(); }, GameSettings::GroundLootOwnerDuration);
  Invoke([this] { DestroyItemObject(); }, duration);
}

// From here on KillOwner and ReservedFor give null, which leaves the item without a reservation.
void GroundItemModule::RemoveKillOwner() {
  SERVER_ONLY();
  killOwner_.Reset();
}

void GroundItemModule::DestroyItemObject() {
  SERVER_ONLY();
  engine::net::NetworkServer::Of(engine()).Destroy(gameObject());
}

// Without a database or a matching definition the icon becomes empty, so OnStartClient looks it up
// once more.
void GroundItemModule::OnItemId(ItemIdentifier, ItemIdentifier newValue) {
  CLIENT_ONLY();
  auto* database = DatabaseModule::SingletonOrNull();
  const Item* item = database ? database->GetItem(newValue) : nullptr;
  icon = item ? item->ItemIcon : std::string();
}

void GroundItemModule::OnStartClient() {
  if (isServer()) return;
  // Covers an id whose change hook has not filled the icon yet.
  if (icon.empty()) OnItemId(ItemIdentifier::None, ItemId.Value());
  // Without a local player yet the item shows its icon only.
  if (!engine::net::NetworkClient::Of(engine()).localPlayer()) return;
  auto* database = DatabaseModule::SingletonOrNull();
  // A rank without definition leaves the glow white, and the effects are still switched on.
  if (const StarRank* rank = database ? database->GetStarRank(StarRankId.Value()) : nullptr)
    glowColor = rank->FrameColor;
  for (const char* name : {kParticlesChild, kSpotlightChild})
    if (engine::GameObject* child = Child(gameObject(), name)) child->SetActive(true);
}

}  // namespace game
