#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"
#include "game/core/IGroundItem.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
}

namespace game {

// An item lying on the ground: loot of a monster or a dying player's drop. The server keeps its
// content, the reservation for the kill owner and its lifetime; observers see the item and its
// star rank.
class GroundItemModule final : public engine::net::NetworkBehaviour, public IGroundItem {
 public:
  static constexpr const char* kParticlesChild = "Particles";
  static constexpr const char* kSpotlightChild = "Spotlight";
  static constexpr const char* kIndicatorChild = "SecondaryTarget Indicator";

  // Change bits 1 and 2.
  engine::net::SyncVar<ItemIdentifier> ItemId{this, &GroundItemModule::OnItemId};
  engine::net::SyncVar<StarRankIdentifier> StarRankId{this};

  // Server: the content and the reservation, then the owner is dropped after the owner period
  // and the object after the duration. Call before spawning the object.
  void Setup(ItemIdentifier itemId, StarRankIdentifier starRankId, int32_t quantity,
             float duration, engine::GameObject* owner);
  void RemoveKillOwner();
  void DestroyItemObject() override;

  int32_t Quantity() const { return quantity_; }
  bool Collected() const { return collected_; }
  engine::GameObject* KillOwner() const { return killOwner_.Get(); }

  // What the pickup rule reads.
  ItemIdentifier GroundItemId() const override { return ItemId.Value(); }
  StarRankIdentifier GroundStarRankId() const override { return StarRankId.Value(); }
  int32_t GroundQuantity() const override { return quantity_; }
  bool IsCollected() const override { return collected_; }
  void SetCollected() override { collected_ = true; }
  engine::GameObject* ReservedFor() const override { return killOwner_.Get(); }

  // Client: the icon the item's sprite shows, from its definition, and the glow and light
  // colour of its star rank.
  std::string icon;
  engine::Color glowColor{1, 1, 1, 1};

 protected:
  void OnStartClient() override;

 private:
  void OnItemId(ItemIdentifier oldValue, ItemIdentifier newValue);

  int32_t quantity_ = 0;
  bool collected_ = false;
  engine::Ref<engine::GameObject> killOwner_;
};

}  // namespace game
