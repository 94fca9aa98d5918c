#pragma once
#include <cstdint>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/WireRecords.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;

// The character's storage beside the inventory: its entries and how many it may hold. Only the
// server changes them; every observer receives them.
class PlayerStorageModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Change bit 1.
  engine::net::SyncVar<int32_t> StorageCapacity{this, &PlayerStorageModule::OnStorageCapacity};
  engine::net::SyncList<PlayerStorageItem> Items{this};

  // Never below 0.
  int32_t CapacityLeft() const;

  // Server: a capacity outside 20..100 is held at the nearer bound.
  void SetStorageCapacity(int32_t capacity);
  // Server: appends a saved entry.
  void AddLoadedItem(const PlayerStorageItem& item);

  // Server, at login: the capacity and the entries of the loaded character, in saved order.
  // False with the reason, adding no entry, when an entry's identifier does not parse.
  bool LoadFromRecord(const ApiLoadPlayerResult& record, std::string& error);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;

 private:
  void OnStorageCapacity(int32_t oldValue, int32_t newValue);
  // The storage window of the current layout rebuilds its slots here, once the HUD exists.
  void RebuildStorageSlots() {}
};

}  // namespace game
