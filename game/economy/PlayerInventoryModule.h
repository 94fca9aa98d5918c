#pragma once
#include <cstdint>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/IPlayerInventory.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/WireRecords.h"

namespace engine {
class GameObject;
}
namespace engine::net {
template <typename T>
class RemoteCalls;
}

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;

// The character's items, equipped or not, and how many unequipped entries it carries before it
// is overweight. Only the server changes them; every observer receives them.
class PlayerInventoryModule final : public engine::net::NetworkBehaviour,
                                    public PlayerRecordPart,
                                    public IPlayerInventory,
                                    public IPlayerAmmunition {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Change bit 1.
  engine::net::SyncVar<int32_t> InventoryCapacity{this,
                                                  &PlayerInventoryModule::OnInventoryCapacity};
  engine::net::SyncList<PlayerInventoryItem> Items{this};

  // Equipped entries never take capacity.
  int32_t CapacityUsed() const;
  // Never below 0: entries beyond the capacity are overweight, not negative room.
  int32_t CapacityLeft() const;

  // Server: a capacity outside 20..100 is held at the nearer bound.
  void SetInventoryCapacity(int32_t capacity);
  // Server: appends a saved entry. One saved without a timestamp gets a fresh one, and no entry
  // carries a use time over from an earlier session.
  void AddLoadedItem(PlayerInventoryItem item);

  // Server: appends one unequipped entry holding the whole quantity; false and no entry for a
  // quantity of 0 or less or a negative level or experience. Stacks, the registry check and the
  // chat notice come with the inventory's own rules.
  bool AddToInventory(ItemIdentifier itemId, StarRankIdentifier starRankId, int32_t level,
                      int64_t experience, int32_t quantity, bool showInSystemChat) override;
  // Server: marks the entry at the index equipped; an index outside the list changes nothing.
  void EquipFromIndexOnServer(int32_t index) override;
  int32_t ItemCount() const override { return static_cast<int32_t>(Items.size()); }
  // Server: takes the units from the matching entries in list order; an emptied entry goes.
  bool RemoveFromInventory(ItemIdentifier itemId, int32_t quantity, StarRankIdentifier starRankId,
                           int32_t level, int64_t experience) override;
  int64_t GetQuantity(ItemIdentifier itemId, StarRankIdentifier starRankId, int32_t level,
                      int64_t experience) const override;
  const Equipment* GetEquipment(EquipmentSlot slot) const override;
  PlayerInventoryItem GetEquippedItem(ItemIdentifier itemId) const override;
  bool RemoveEntry(const PlayerInventoryItem& entry) override;
  void UnequipItemsThatAreTooStrongForPlayer() override;
  // Server. What drops is put on the ground, which comes with the ground items; until then death
  // drops nothing, so no item is lost without a trace.
  void DropItems(float chance) override;
  void AddKillExperienceToEquippedItems() override;

  // Server: picks an item up from the ground. The collector must be alive and within the
  // distance (0: anywhere); an item reserved for another player is only for that player's party.
  // False, changing nothing, when any rule fails or the item was already collected.
  bool CollectLoot(engine::GameObject& groundItem, float maxDistance);
  // Client: asks the server to pick the item up; nothing for a dead player, an object that is
  // not a ground item or one already collected here.
  void CollectLoot(engine::GameObject& groundItem);
  // The owner's pickup of an item it observes, within the interaction distance.
  void CmdCollectLoot(engine::net::NetId groundItem);
  static void RegisterRemoteCalls(engine::net::RemoteCalls<PlayerInventoryModule>& calls);

  // The quantity of the first equipped item of the type; 0 without one.
  int32_t GetAmmoQuantity(EquipmentType ammoType) const override;
  // Server: takes the quantity from the first equipped item of the type (an emptied entry goes);
  // true at once for Any or nothing to take, false without such an item or enough in it.
  bool ConsumeAmmo(EquipmentType ammoType, int32_t quantity) override;

  // Server, at login: the capacity and the entries of the loaded character, in saved order.
  // False with the reason, adding no entry, when an entry's identifier does not parse.
  bool LoadFromRecord(const ApiLoadPlayerResult& record, std::string& error);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;

 private:
  void OnInventoryCapacity(int32_t oldValue, int32_t newValue);
  // The index of the first equipped entry of the equipment type, or -1.
  int32_t FirstEquippedOfType(EquipmentType type) const;
  // The inventory window of the current layout rebuilds its slots here, once the HUD exists.
  void RebuildInventorySlots() {}
};

}  // namespace game
