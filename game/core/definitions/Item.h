#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Identifiers.h"
#include "game/core/definitions/Translate.h"

namespace game {

class DatabaseModule;
struct PlayerContext;

// A bonus to one trainable attribute while the item is worn.
struct AttributeBoost {
  AttributeType AttributeId = AttributeType::None;
  int32_t BoostLevel = 0;
};

// The read-only definition of one kind of item.
class Item {
 public:
  virtual ~Item() = default;

  ItemIdentifier ItemId = ItemIdentifier::None;
  std::string ItemIcon;         // picture asset path
  std::string ItemName;         // translation key
  std::string ItemDescription;  // translation key; may be empty
  bool Sellable = false;
  int32_t SellValue = 0;
  bool Stackable = false;
  bool Destructible = false;
  bool Consumable = false;
  bool Droppable = false;  // whether death can drop it
  int32_t RequiredLevel = 0;
  std::vector<PlayerClassIdentifier> RequiredPlayerClasses;  // empty: every class
  float ActiveDuration = 0;
  float CooldownDuration = 0;

  // Level first, then class.
  bool CanUse(const PlayerContext& player) const;
  // Server. True when the item was used; the plain item is used with no effect.
  virtual bool UseOnServer(PlayerContext& player) const;

  std::string TranslatedItemName(const Translate& translate) const;
  std::string TranslatedItemDescription(const Translate& translate) const;
  // The shop and tooltip text; the registry names the required classes.
  virtual std::string BuildDescription(const Translate& translate,
                                       const DatabaseModule& database) const;

 protected:
  // "" when no description key is set; else an empty line and the description.
  std::string DescriptionTail(const Translate& translate) const;
};

}  // namespace game
