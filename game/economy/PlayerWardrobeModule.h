#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "game/core/IMovementControl.h"
#include "game/core/Identifiers.h"
#include "game/core/PlayerRecordPart.h"

namespace game {

struct ApiLoadPlayerResult;
struct ApiSavePlayerResource;
class Equipment;

// The outfit a character wears with the colours of its six tintable parts, the outfits it owns
// and the items it wears, which every observer receives to draw the character.
class PlayerWardrobeModule final : public engine::net::NetworkBehaviour,
                                   public PlayerRecordPart,
                                   public IEquippedTypes {
 public:
  // Its part of the character's record (server).
  bool LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext& at,
                std::string& error) override;
  void SaveTo(ApiSavePlayerResource& record) const override;

  // Change bits 1 to 7, in this order.
  engine::net::SyncVar<OutfitIdentifier> OutfitId{this, &PlayerWardrobeModule::OnSelectedOutfit};
  engine::net::SyncVar<engine::Color> BodyColor{this, &PlayerWardrobeModule::OnBodyColor};
  engine::net::SyncVar<engine::Color> HairColor{this, &PlayerWardrobeModule::OnHairColor};
  engine::net::SyncVar<engine::Color> HeadColor{this, &PlayerWardrobeModule::OnHeadColor};
  engine::net::SyncVar<engine::Color> TorsoColor{this, &PlayerWardrobeModule::OnTorsoColor};
  engine::net::SyncVar<engine::Color> LegsColor{this, &PlayerWardrobeModule::OnLegsColor};
  engine::net::SyncVar<engine::Color> FeetColor{this, &PlayerWardrobeModule::OnFeetColor};

  // Owned outfits, without duplicates; it only grows.
  engine::net::SyncList<OutfitIdentifier> wardrobe{this};
  // One entry per occupied equipment slot.
  engine::net::SyncList<ItemIdentifier> equippedItems{this};

  std::vector<OutfitIdentifier> Wardrobe() const { return wardrobe.values(); }

  // The definition of the item worn in the slot, or null; the outfit layers draw by it.
  const Equipment* GetEquippedItem(EquipmentSlot slot) const;
  EquipmentType EquippedType(EquipmentSlot slot) const override;

  // Free outfits are owned by everyone and premium ones during premium time, which needs the
  // outfit definitions; for now an outfit is owned when it is in the wardrobe.
  bool OwnsOutfit(OutfitIdentifier outfit) const;
  // Server.
  void TryAddToWardrobe(OutfitIdentifier outfit);
  // Server: an outfit the character does not own selects Recruit; the colours apply either way.
  void SetSelectedOutfit(OutfitIdentifier outfit, engine::Color body, engine::Color hair,
                         engine::Color head, engine::Color torso, engine::Color legs,
                         engine::Color feet);

  // Server, at login. A character with an empty wardrobe is new: it gets Recruit in the starting
  // colours. False with the reason, changing nothing, when a saved colour does not parse.
  bool LoadFromRecord(const ApiLoadPlayerResult& record, std::string& error);
  void WriteToSaveRecord(ApiSavePlayerResource& record) const;

 private:
  void OnSelectedOutfit(OutfitIdentifier oldValue, OutfitIdentifier newValue);
  void OnBodyColor(engine::Color oldValue, engine::Color newValue);
  void OnHairColor(engine::Color oldValue, engine::Color newValue);
  void OnHeadColor(engine::Color oldValue, engine::Color newValue);
  void OnTorsoColor(engine::Color oldValue, engine::Color newValue);
  void OnLegsColor(engine::Color oldValue, engine::Color newValue);
  void OnFeetColor(engine::Color oldValue, engine::Color newValue);

  // The outfit's visual template is built under the skins container here, once outfit layers
  // are drawn.
  void BuildSkin(OutfitIdentifier) {}
  // The skin's outfit layers of that slot take the colour here, once outfit layers are drawn.
  void ApplyColor(OutfitSlot, engine::Color) {}
};

}  // namespace game
