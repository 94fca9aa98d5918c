/*
 * Sorts worn items into groups and writes their tooltip text. Some groups are told by equipment
 * type and others by slot, so the tests are independent of each other. BuildDescription writes the
 * non-zero stats, the requirements, the classes and the attribute boosts, in that order, and ends
 * with the item's own description. Line breaks are part of the result, so a change in one block
 * can shift the spacing of the next.
 */
#include "game/core/definitions/Equipment.h"

#include <string_view>

#include "engine/text/TextFormat.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/definitions/PlayerClass.h"

namespace game {

namespace {

// Changes only the bytes A to Z, whatever the locale, so multi-byte UTF-8 letters in a translated
// name pass through whole and keep their case.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The prefix and suffix sit inside the orange tag, so "+" and "%" are coloured with the number.
std::string StatLine(const Translate& translate, std::string_view key, int32_t value,
                     std::string_view prefix = {}, std::string_view suffix = {}) {
  return engine::text::TextFormat::Format("{0}: <color=orange>{1}{2:0.00}{3}</color>",
                                          {translate(key), prefix, value, suffix});
}

}  // namespace

bool Equipment::IsAmmo() const { return EquipmentType == game::EquipmentType::Arrow; }

bool Equipment::IsShield() const {
  return EquipmentType == game::EquipmentType::Shield ||
         EquipmentType == game::EquipmentType::Grimoire;
}

bool Equipment::IsWeapon() const {
  switch (EquipmentType) {
    case game::EquipmentType::Sword:
    case game::EquipmentType::Spear:
    case game::EquipmentType::Staff:
    case game::EquipmentType::Bow:
      return true;
    default:
      return false;
  }
}

// Looks at the slot alone; the equipment type plays no part, so a piece of any type in one of
// these slots counts.
bool Equipment::IsArmor() const {
  switch (EquipmentSlot) {
    case game::EquipmentSlot::Head:
    case game::EquipmentSlot::Waist:
    case game::EquipmentSlot::Neck:
    case game::EquipmentSlot::Torso:
    case game::EquipmentSlot::Arms:
    case game::EquipmentSlot::Legs:
    case game::EquipmentSlot::Feet:
      return true;
    default:
      return false;
  }
}

bool Equipment::IsAetherCore() const { return EquipmentSlot == game::EquipmentSlot::Pet; }

std::string Equipment::BuildDescription(const Translate& translate,
                                        const DatabaseModule& database) const {
  std::string text;
  auto line = [&](const std::string& content) {
    text += content;
    text += '\n';
  };
  if (Attack != 0) line(StatLine(translate, "attack", Attack));
  if (Defense != 0) line(StatLine(translate, "defense", Defense));
  if (Armor != 0) line(StatLine(translate, "armor", Armor));
  if (PetAttack != 0) line(StatLine(translate, "pet_attack", PetAttack));
  if (HitChance != 0) line(StatLine(translate, "hit_chance", HitChance, "+", "%"));
  if (Speed != 0) line(StatLine(translate, "speed", Speed, "+"));
  line("");
  line(engine::text::TextFormat::Format("{0}: <color=orange>{1}</color>",
                                        {translate("required_level"), RequiredLevel}));
  line(translate("equipment_type") + ": <color=orange>" +
       GameUtilities::GetEquipmentType(EquipmentType, translate) + "</color>");
  line(translate("equipment_slot") + ": <color=orange>" +
       GameUtilities::GetSlotName(EquipmentSlot, translate) + "</color>");

  std::string classes = translate("required_classes") + ": ";
  if (RequiredPlayerClasses.empty()) {
    classes += "<color=orange>" + translate("all_classes") + "</color>";
  } else {
    for (size_t i = 0; i < RequiredPlayerClasses.size(); ++i) {
      const PlayerClass* playerClass = database.GetPlayerClass(RequiredPlayerClasses[i]);
      // A class without a definition is shown by its enum name, neither translated nor lowered, so
      // the list stays complete.
      std::string name = playerClass ? AsciiLower(translate(playerClass->Name))
                                     : ToString(RequiredPlayerClasses[i]);
      if (i > 0) classes += ", ";
      classes += "<color=orange>" + name + "</color>";
    }
  }
  // Added without a line break, because the boosts and the description tail each begin with their
  // own.
  text += classes;

  if (!AttributeBoosts.empty()) {
    // This break and the one before the first boost leave one empty line under the classes.
    text += "\n";
    for (const AttributeBoost& boost : AttributeBoosts) {
      text += "\n" + engine::text::TextFormat::Format(
                         "{0}: <color=green>{1}</color>",
                         {translate(AsciiLower(ToString(boost.AttributeId))), boost.BoostLevel});
    }
  }
  return text + DescriptionTail(translate);
}

}  // namespace game
