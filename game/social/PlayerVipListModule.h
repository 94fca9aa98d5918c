#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/SyncList.h"
#include "game/core/PlayerRecordPart.h"
#include "game/core/WireRecords.h"

namespace game {

struct ApiGetVipListContactsResponse;

// The character's contact list. The backend keeps it; the character save does not carry it.
class PlayerVipListModule final : public engine::net::NetworkBehaviour, public PlayerRecordPart {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  PlayerVipListModule();

  // Synchronised to the owner only, whose contact window shows it; collection bit 1. In the order
  // the contacts were added.
  engine::net::SyncList<VipContact> VipContacts{this};

  // Server: the loaded character's contacts, each marked online when that character is connected.
  void LoadContacts(const std::vector<ApiGetVipListContactsResponse>& vipList);

  // Server: whether a connected player has that name, letter case ignored; false elsewhere.
  bool IsOnline(std::string_view contactName) const;
};

}  // namespace game
