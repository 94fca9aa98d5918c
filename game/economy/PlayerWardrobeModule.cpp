/*
 * Keeps a character's outfit, its six colours and its owned outfits in synchronised fields, and
 * answers which equipment is worn in a slot. At login the record is either treated as a new
 * character's or checked in full before any field changes; the owned outfits then go in ahead of
 * the selection, because selecting tests ownership. Changes to the outfit or a colour arrive at
 * the On... hooks, which pass the new value on to the skin. Saving turns the outfit, its colours
 * and the owned list back into record entries.
 */
#include "game/economy/PlayerWardrobeModule.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/net/SideGuards.h"
#include "game/core/DatabaseModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/definitions/Equipment.h"
#include "game/core/HtmlColor.h"

namespace game {

namespace {

// Splits a 0xRRGGBB number into channels from 0 to 1, with full opacity. For 0x5C3916 the bytes
// are 92, 57 and 22, which give about 0.36, 0.22 and 0.09.
constexpr engine::Color Rgb(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          1.0f};
}

// A new character's colours.
constexpr engine::Color kStartBody = Rgb(0xFFFFFF);
constexpr engine::Color kStartHair = Rgb(0x5C3916);
constexpr engine::Color kStartHead = Rgb(0x6F4F28);
constexpr engine::Color kStartTorso = Rgb(0x8B5A2B);
constexpr engine::Color kStartLegs = Rgb(0x6F4F28);
constexpr engine::Color kStartFeet = Rgb(0x654321);

}  // namespace

// The worn list stores item identifiers without their slots, so each one is looked up and its
// definition asked for the slot. The cast yields null for an item that is not equipment, and such
// an entry is passed over. If two entries share a slot, the earlier one wins.
const Equipment* PlayerWardrobeModule::GetEquippedItem(EquipmentSlot slot) const {
  const auto* database = engine().FindSingleton<DatabaseModule>();
  if (!database) return nullptr;
  for (const ItemIdentifier id : equippedItems) {
    const auto* equipment = dynamic_cast<const Equipment*>(database->GetItem(id));
    if (equipment && equipment->EquipmentSlot == slot) return equipment;
  }
  return nullptr;
}

// Any stands for an empty slot here, and equally for a database that is not there yet, so callers
// cannot tell the two apart.
EquipmentType PlayerWardrobeModule::EquippedType(EquipmentSlot slot) const {
  const Equipment* item = GetEquippedItem(slot);
  return item ? item->EquipmentType : EquipmentType::Any;
}

bool PlayerWardrobeModule::OwnsOutfit(OutfitIdentifier outfit) const {
  return wardrobe.Contains(outfit);
}

void PlayerWardrobeModule::TryAddToWardrobe(OutfitIdentifier outfit) {
  SERVER_ONLY();
  // The list itself is a plain sequence; this test is what keeps it free of duplicates, for
  // instance when a record names an outfit twice.
  if (!wardrobe.Contains(outfit)) wardrobe.Add(outfit);
}

void PlayerWardrobeModule::SetSelectedOutfit(OutfitIdentifier outfit, engine::Color body,
                                             engine::Color hair, engine::Color head,
                                             engine::Color torso, engine::Color legs,
                                             engine::Color feet) {
  SERVER_ONLY();
  // The fallback is not itself tested for ownership, so Recruit can be selected even when the
  // wardrobe lacks it.
  OutfitId = OwnsOutfit(outfit) ? outfit : OutfitIdentifier::Recruit;
  BodyColor = body;
  HairColor = hair;
  HeadColor = head;
  TorsoColor = torso;
  LegsColor = legs;
  FeetColor = feet;
}

bool PlayerWardrobeModule::LoadFromRecord(const ApiLoadPlayerResult& record, std::string& error) {
  SERVER_ONLY_OR(false);
  // For a new character the saved outfit and colour texts are not even read, so malformed ones
  // cannot make this branch fail.
  if (record.Wardrobe.empty()) {
    TryAddToWardrobe(OutfitIdentifier::Recruit);
    SetSelectedOutfit(OutfitIdentifier::Recruit, kStartBody, kStartHair, kStartHead, kStartTorso,
                      kStartLegs, kStartFeet);
    return true;
  }
  const ApiPlayerResult& player = record.Player;
  // Pairs each field's name, used in the error text, with a pointer into the record, which avoids
  // copying the strings. The order is that of SetSelectedOutfit's colour parameters, since
  // colors[0] to colors[5] are passed on by position; reordering the rows would swap colours
  // without any compile error.
  const std::array<std::pair<const char*, const std::string*>, 6> texts = {{
      {"OutfitBodyColor", &player.OutfitBodyColor},
      {"OutfitHairColor", &player.OutfitHairColor},
      {"OutfitHeadColor", &player.OutfitHeadColor},
      {"OutfitTorsoColor", &player.OutfitTorsoColor},
      {"OutfitLegsColor", &player.OutfitLegsColor},
      {"OutfitFeetColor", &player.OutfitFeetColor},
  }};
  std::array<engine::Color, 6> colors{};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::optional<engine::Color> color = HtmlColor::TryParse(*texts[i].second);
    if (!color) {
      error = std::string(texts[i].first) + " '" + *texts[i].second +
              "' is not a colour of the form #RRGGBB";
      return false;
    }
    colors[i] = *color;
  }
  // Must come before the selection: with the wardrobe still empty, SetSelectedOutfit would replace
  // the saved outfit with Recruit.
  for (const ApiPlayerWardrobeResource& saved : record.Wardrobe)
    TryAddToWardrobe(static_cast<OutfitIdentifier>(saved.OutfitId));
  SetSelectedOutfit(static_cast<OutfitIdentifier>(player.OutfitId), colors[0], colors[1], colors[2],
                    colors[3], colors[4], colors[5]);
  return true;
}

void PlayerWardrobeModule::WriteToSaveRecord(ApiSavePlayerResource& record) const {
  record.Outfit = ApiPlayerOutfitResource{.OutfitId = static_cast<int32_t>(OutfitId.Value()),
                                          .OutfitName = ToString(OutfitId.Value()),
                                          .BodyColor = HtmlColor::ToRgbText(BodyColor),
                                          .HairColor = HtmlColor::ToRgbText(HairColor),
                                          .HeadColor = HtmlColor::ToRgbText(HeadColor),
                                          .TorsoColor = HtmlColor::ToRgbText(TorsoColor),
                                          .LegsColor = HtmlColor::ToRgbText(LegsColor),
                                          .FeetColor = HtmlColor::ToRgbText(FeetColor)};
  // The list is rebuilt whole, so entries already in the caller's record do not survive beside the
  // current ones.
  record.Wardrobe.clear();
  for (OutfitIdentifier outfit : wardrobe)
    record.Wardrobe.push_back(ApiPlayerWardrobeResource{.OutfitId = static_cast<int32_t>(outfit),
                                                        .OutfitName = ToString(outfit)});
}

void PlayerWardrobeModule::OnSelectedOutfit(OutfitIdentifier, OutfitIdentifier newValue) {
  BuildSkin(newValue);
}

// The six colour hooks differ just in the slot they name. Another tintable part would need its own
// synchronised field and hook, plus a place in the loading order, in SetSelectedOutfit and in the
// saved outfit.
void PlayerWardrobeModule::OnBodyColor(engine::Color, engine::Color newValue) {
  ApplyColor(OutfitSlot::Body, newValue);
}

void PlayerWardrobeModule::OnHairColor(engine::Color, engine::Color newValue) {
  ApplyColor(OutfitSlot::Hair, newValue);
}

void PlayerWardrobeModule::OnHeadColor(engine::Color, engine::Color newValue) {
  ApplyColor(OutfitSlot::Head, newValue);
}

void PlayerWardrobeModule::OnTorsoColor(engine::Color, engine::Color newValue) {
  ApplyColor(OutfitSlot::Torso, newValue);
}

void PlayerWardrobeModule::OnLegsColor(engine::Color, engine::Color newValue) {
  ApplyColor(OutfitSlot::Legs, newValue);
}

void PlayerWardrobeModule::OnFeetColor(engine::Color, engine::Color newValue) {
  ApplyColor(OutfitSlot::Feet, newValue);
}

bool PlayerWardrobeModule::LoadFrom(const ApiLoadPlayerResult& loaded, const LoadContext&,
                                    std::string& error) {
  return LoadFromRecord(loaded, error);
}

void PlayerWardrobeModule::SaveTo(ApiSavePlayerResource& record) const {
  WriteToSaveRecord(record);
}

}  // namespace game
