/*
 * Sends small game records as their bare field values, one after another, with no field names or
 * tags added here. Nothing on the wire tells the reader what comes next, so a Read must take the
 * same types in the same order as its Write, and both peers must agree on them. The encoding of a
 * single value is left to WriteValue and ReadValue. Storage and trade items go through one shared
 * pair of helpers, and the optional party record is the one that starts with a presence flag.
 */
#include "game/core/WireRecords.h"

#include "engine/net/Serializer.h"

namespace engine::net {

// WriteValue takes its type from the field, while Read names the type itself. If Level became
// int64_t in the struct, this side would follow at once and Read would still ask for an int32_t,
// so the two must be edited together.
void Serializer<game::PlayerAttribute>::Write(NetworkWriter& writer,
                                              const game::PlayerAttribute& value) {
  WriteValue(writer, value.AttributeType);
  WriteValue(writer, value.Experience);
  WriteValue(writer, value.Level);
}

// One statement per field fixes the order in which the reader advances. As arguments of a single
// function call, the reads could run in an unspecified order.
game::PlayerAttribute Serializer<game::PlayerAttribute>::Read(NetworkReader& reader) {
  game::PlayerAttribute value;
  value.AttributeType = ReadValue<game::AttributeType>(reader);
  value.Experience = ReadValue<int64_t>(reader);
  value.Level = ReadValue<int32_t>(reader);
  return value;
}

void Serializer<game::InputChatMessage>::Write(NetworkWriter& writer,
                                               const game::InputChatMessage& value) {
  WriteValue(writer, value.FromId);
  WriteValue(writer, value.Content);
  WriteValue(writer, value.Channel);
}

// FromId and Content are both strings, so swapping their reads would still compile and deliver the
// sender as the text.
game::InputChatMessage Serializer<game::InputChatMessage>::Read(NetworkReader& reader) {
  game::InputChatMessage value;
  value.FromId = ReadValue<std::string>(reader);
  value.Content = ReadValue<std::string>(reader);
  value.Channel = ReadValue<game::ChatChannel>(reader);
  return value;
}

// Not an extension of the InputChatMessage layout: FromName follows FromId here, where the input
// record has Content, so neither can be read as the other.
void Serializer<game::ChatMessage>::Write(NetworkWriter& writer, const game::ChatMessage& value) {
  WriteValue(writer, value.FromId);
  WriteValue(writer, value.FromName);
  WriteValue(writer, value.FromLevel);
  WriteValue(writer, value.Timestamp);
  WriteValue(writer, value.Content);
  WriteValue(writer, value.Channel);
}

game::ChatMessage Serializer<game::ChatMessage>::Read(NetworkReader& reader) {
  game::ChatMessage value;
  value.FromId = ReadValue<std::string>(reader);
  value.FromName = ReadValue<std::string>(reader);
  value.FromLevel = ReadValue<int32_t>(reader);
  value.Timestamp = ReadValue<double>(reader);
  value.Content = ReadValue<std::string>(reader);
  value.Channel = ReadValue<game::ChatChannel>(reader);
  return value;
}

void Serializer<game::PlayerHunting>::Write(NetworkWriter& writer,
                                            const game::PlayerHunting& value) {
  WriteValue(writer, value.Progress);
  WriteValue(writer, value.RewardCollected);
  WriteValue(writer, value.RepeatCooldown);
}

// Progress and RepeatCooldown share a type; their place on either side of the flag is all that
// tells them apart.
game::PlayerHunting Serializer<game::PlayerHunting>::Read(NetworkReader& reader) {
  game::PlayerHunting value;
  value.Progress = ReadValue<int32_t>(reader);
  value.RewardCollected = ReadValue<bool>(reader);
  value.RepeatCooldown = ReadValue<int32_t>(reader);
  return value;
}

// The first six values have the order of WriteStackedItem but are spelled out here, so a change to
// that helper does not reach inventory items. The three that follow exist in this record alone.
void Serializer<game::PlayerInventoryItem>::Write(NetworkWriter& writer,
                                                  const game::PlayerInventoryItem& value) {
  WriteValue(writer, value.Id);
  WriteValue(writer, value.ItemId);
  WriteValue(writer, value.StarRankId);
  WriteValue(writer, value.Quantity);
  WriteValue(writer, value.Level);
  WriteValue(writer, value.Experience);
  WriteValue(writer, value.Timestamp);
  WriteValue(writer, value.Equipped);
  WriteValue(writer, value.LastUseTime);
}

game::PlayerInventoryItem Serializer<game::PlayerInventoryItem>::Read(NetworkReader& reader) {
  game::PlayerInventoryItem value;
  value.Id = ReadValue<Guid>(reader);
  value.ItemId = ReadValue<game::ItemIdentifier>(reader);
  value.StarRankId = ReadValue<game::StarRankIdentifier>(reader);
  value.Quantity = ReadValue<int32_t>(reader);
  value.Level = ReadValue<int32_t>(reader);
  value.Experience = ReadValue<int64_t>(reader);
  // Timestamp is a whole number and LastUseTime below a double; the two are not interchangeable on
  // the wire.
  value.Timestamp = ReadValue<int64_t>(reader);
  value.Equipped = ReadValue<bool>(reader);
  value.LastUseTime = ReadValue<double>(reader);
  return value;
}

namespace {

// Storage and trade entries share one shape on the wire.
template <typename Item>
void WriteStackedItem(NetworkWriter& writer, const Item& value) {
  // This must compile for both item types, so a field that just one of them has cannot be added
  // here. A field added to both structs is not sent until it is written here and read in
  // ReadStackedItem.
  WriteValue(writer, value.Id);
  WriteValue(writer, value.ItemId);
  WriteValue(writer, value.StarRankId);
  WriteValue(writer, value.Quantity);
  WriteValue(writer, value.Level);
  WriteValue(writer, value.Experience);
}

// Item appears only in the return type and cannot be deduced, so callers name it.
template <typename Item>
Item ReadStackedItem(NetworkReader& reader) {
  Item value;
  value.Id = ReadValue<Guid>(reader);
  value.ItemId = ReadValue<game::ItemIdentifier>(reader);
  value.StarRankId = ReadValue<game::StarRankIdentifier>(reader);
  value.Quantity = ReadValue<int32_t>(reader);
  value.Level = ReadValue<int32_t>(reader);
  value.Experience = ReadValue<int64_t>(reader);
  return value;
}

}  // namespace

void Serializer<game::PlayerStorageItem>::Write(NetworkWriter& writer,
                                                const game::PlayerStorageItem& value) {
  WriteStackedItem(writer, value);
}

game::PlayerStorageItem Serializer<game::PlayerStorageItem>::Read(NetworkReader& reader) {
  return ReadStackedItem<game::PlayerStorageItem>(reader);
}

void Serializer<game::TradeItem>::Write(NetworkWriter& writer, const game::TradeItem& value) {
  WriteStackedItem(writer, value);
}

game::TradeItem Serializer<game::TradeItem>::Read(NetworkReader& reader) {
  return ReadStackedItem<game::TradeItem>(reader);
}

// There is no Id, and Price sits between Quantity and Level, so the stacked item helpers do not
// fit this record.
void Serializer<game::MarketItem>::Write(NetworkWriter& writer, const game::MarketItem& value) {
  WriteValue(writer, value.ItemId);
  WriteValue(writer, value.StarRankId);
  WriteValue(writer, value.Quantity);
  WriteValue(writer, value.Price);
  WriteValue(writer, value.Level);
  WriteValue(writer, value.Experience);
}

game::MarketItem Serializer<game::MarketItem>::Read(NetworkReader& reader) {
  game::MarketItem value;
  value.ItemId = ReadValue<game::ItemIdentifier>(reader);
  value.StarRankId = ReadValue<game::StarRankIdentifier>(reader);
  value.Quantity = ReadValue<int32_t>(reader);
  // Quantity and Price are neighbours of one type: with these two reads swapped, 5 pieces at 200
  // would arrive as 200 pieces at 5.
  value.Price = ReadValue<int32_t>(reader);
  value.Level = ReadValue<int32_t>(reader);
  value.Experience = ReadValue<int64_t>(reader);
  return value;
}

void Serializer<game::Loot>::Write(NetworkWriter& writer, const game::Loot& value) {
  WriteValue(writer, value.ItemId);
  WriteValue(writer, value.StarRankId);
  WriteValue(writer, value.Quantity);
}

game::Loot Serializer<game::Loot>::Read(NetworkReader& reader) {
  game::Loot value;
  value.ItemId = ReadValue<game::ItemIdentifier>(reader);
  value.StarRankId = ReadValue<game::StarRankIdentifier>(reader);
  value.Quantity = ReadValue<int32_t>(reader);
  return value;
}

void Serializer<game::KillData>::Write(NetworkWriter& writer, const game::KillData& value) {
  WriteValue(writer, value.VictimName);
  WriteValue(writer, value.VictimLevel);
  WriteValue(writer, value.Unjustified);
  WriteValue(writer, value.KillTime);
}

// KillTime loses what is finer than a millisecond: a time ending in .1234 seconds comes back as
// .123. A record that was sent may therefore differ from its copy under operator==.
game::KillData Serializer<game::KillData>::Read(NetworkReader& reader) {
  game::KillData value;
  value.VictimName = ReadValue<std::string>(reader);
  value.VictimLevel = ReadValue<int32_t>(reader);
  value.Unjustified = ReadValue<bool>(reader);
  value.KillTime = ReadValue<DateTime>(reader);
  return value;
}

void Serializer<game::VipContact>::Write(NetworkWriter& writer, const game::VipContact& value) {
  WriteValue(writer, value.ContactName);
  WriteValue(writer, value.ContactPlayerId);
  WriteValue(writer, value.Muted);
  WriteValue(writer, value.Online);
}

game::VipContact Serializer<game::VipContact>::Read(NetworkReader& reader) {
  game::VipContact value;
  value.ContactName = ReadValue<std::string>(reader);
  value.ContactPlayerId = ReadValue<int32_t>(reader);
  // Two flags in a row: in the wrong order, a muted contact who is offline would show as online
  // and not muted.
  value.Muted = ReadValue<bool>(reader);
  value.Online = ReadValue<bool>(reader);
  return value;
}

// An absent party is the single value false and nothing more. A present one is true followed by
// the five fields.
void Serializer<std::optional<game::PartyUIData>>::Write(
    NetworkWriter& writer, const std::optional<game::PartyUIData>& value) {
  WriteValue(writer, value.has_value());
  if (!value) return;
  WriteValue(writer, value->PartyId);
  WriteValue(writer, value->OnlyLeaderInvites);
  WriteValue(writer, value->OnlyLeaderKicks);
  WriteValue(writer, value->LeaderNetId);
  // The list is passed as the optional itself, not unwrapped, which keeps a null list distinct
  // from an empty one.
  WriteValue(writer, value->MembersNetId);
}

std::optional<game::PartyUIData> Serializer<std::optional<game::PartyUIData>>::Read(
    NetworkReader& reader) {
  // Returning here matters for whatever follows in the same message: reading on after false would
  // consume values that belong to the next field.
  if (!ReadValue<bool>(reader)) return std::nullopt;
  game::PartyUIData value;
  value.PartyId = ReadValue<uint32_t>(reader);
  value.OnlyLeaderInvites = ReadValue<bool>(reader);
  value.OnlyLeaderKicks = ReadValue<bool>(reader);
  value.LeaderNetId = ReadValue<NetId>(reader);
  // This replaces the empty list a new PartyUIData starts with, so a null list from the peer ends
  // as nullopt and not as an empty vector.
  value.MembersNetId = ReadValue<std::optional<std::vector<NetId>>>(reader);
  return value;
}

}  // namespace engine::net
