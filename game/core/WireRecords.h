#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Guid.h"
#include "engine/net/NetId.h"
#include "game/core/Identifiers.h"

// Small records that commands, calls and synchronised fields and collections carry. Fields are
// declared in wire order. A string field never writes null; a null string from a peer reads as
// empty. Format arguments of toasts and chat calls travel as std::vector<std::string>, through
// the generic list serializer.

namespace game {

struct PlayerAttribute {
  game::AttributeType AttributeType = game::AttributeType::None;
  int64_t Experience = 0;
  int32_t Level = 0;
  bool operator==(const PlayerAttribute&) const = default;
};

// What a client asks to say; the server fills the rest of a ChatMessage.
struct InputChatMessage {
  std::string FromId{};
  std::string Content{};
  ChatChannel Channel = ChatChannel::Private;
  bool operator==(const InputChatMessage&) const = default;
};

struct ChatMessage {
  std::string FromId{};
  std::string FromName{};
  int32_t FromLevel = 0;
  double Timestamp = 0;
  std::string Content{};
  ChatChannel Channel = ChatChannel::Private;
  bool operator==(const ChatMessage&) const = default;
};

struct PlayerHunting {
  int32_t Progress = 0;
  bool RewardCollected = false;
  int32_t RepeatCooldown = 0;
  bool operator==(const PlayerHunting&) const = default;
};

struct PlayerInventoryItem {
  engine::Guid Id{};
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t Quantity = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  int64_t Timestamp = 0;
  bool Equipped = false;
  double LastUseTime = 0;
  bool operator==(const PlayerInventoryItem&) const = default;
};

struct PlayerStorageItem {
  engine::Guid Id{};
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t Quantity = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  bool operator==(const PlayerStorageItem&) const = default;
};

struct TradeItem {
  engine::Guid Id{};
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t Quantity = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  bool operator==(const TradeItem&) const = default;
};

struct MarketItem {
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t Quantity = 0;
  int32_t Price = 0;
  int32_t Level = 0;
  int64_t Experience = 0;
  bool operator==(const MarketItem&) const = default;
};

struct Loot {
  ItemIdentifier ItemId = ItemIdentifier::None;
  StarRankIdentifier StarRankId = StarRankIdentifier::None;
  int32_t Quantity = 0;
  bool operator==(const Loot&) const = default;
};

// KillTime travels as an OLE Automation date: it comes back to the millisecond and Unspecified.
struct KillData {
  std::string VictimName{};
  int32_t VictimLevel = 0;
  bool Unjustified = false;
  engine::DateTime KillTime{};
  bool operator==(const KillData&) const = default;
};

struct VipContact {
  std::string ContactName{};
  int32_t ContactPlayerId = 0;
  bool Muted = false;
  bool Online = false;
  bool operator==(const VipContact&) const = default;
};

// May be absent (no party), so it travels only as std::optional<PartyUIData>, behind a presence
// byte. Its member list may itself be null, which differs from an empty one on the wire.
struct PartyUIData {
  uint32_t PartyId = 0;
  bool OnlyLeaderInvites = false;
  bool OnlyLeaderKicks = false;
  engine::net::NetId LeaderNetId = 0;
  std::optional<std::vector<engine::net::NetId>> MembersNetId = std::vector<engine::net::NetId>{};
  bool operator==(const PartyUIData&) const = default;
};

}  // namespace game

namespace engine::net {

class NetworkReader;
class NetworkWriter;
template <typename T>
struct Serializer;

// Defined in WireRecords.cpp; include engine/net/Serializer.h to use them.
template <>
struct Serializer<game::PlayerAttribute> {
  static void Write(NetworkWriter& writer, const game::PlayerAttribute& value);
  static game::PlayerAttribute Read(NetworkReader& reader);
};
template <>
struct Serializer<game::InputChatMessage> {
  static void Write(NetworkWriter& writer, const game::InputChatMessage& value);
  static game::InputChatMessage Read(NetworkReader& reader);
};
template <>
struct Serializer<game::ChatMessage> {
  static void Write(NetworkWriter& writer, const game::ChatMessage& value);
  static game::ChatMessage Read(NetworkReader& reader);
};
template <>
struct Serializer<game::PlayerHunting> {
  static void Write(NetworkWriter& writer, const game::PlayerHunting& value);
  static game::PlayerHunting Read(NetworkReader& reader);
};
template <>
struct Serializer<game::PlayerInventoryItem> {
  static void Write(NetworkWriter& writer, const game::PlayerInventoryItem& value);
  static game::PlayerInventoryItem Read(NetworkReader& reader);
};
template <>
struct Serializer<game::PlayerStorageItem> {
  static void Write(NetworkWriter& writer, const game::PlayerStorageItem& value);
  static game::PlayerStorageItem Read(NetworkReader& reader);
};
template <>
struct Serializer<game::TradeItem> {
  static void Write(NetworkWriter& writer, const game::TradeItem& value);
  static game::TradeItem Read(NetworkReader& reader);
};
template <>
struct Serializer<game::MarketItem> {
  static void Write(NetworkWriter& writer, const game::MarketItem& value);
  static game::MarketItem Read(NetworkReader& reader);
};
template <>
struct Serializer<game::Loot> {
  static void Write(NetworkWriter& writer, const game::Loot& value);
  static game::Loot Read(NetworkReader& reader);
};
template <>
struct Serializer<game::KillData> {
  static void Write(NetworkWriter& writer, const game::KillData& value);
  static game::KillData Read(NetworkReader& reader);
};
template <>
struct Serializer<game::VipContact> {
  static void Write(NetworkWriter& writer, const game::VipContact& value);
  static game::VipContact Read(NetworkReader& reader);
};
template <>
struct Serializer<std::optional<game::PartyUIData>> {
  static void Write(NetworkWriter& writer, const std::optional<game::PartyUIData>& value);
  static std::optional<game::PartyUIData> Read(NetworkReader& reader);
};

}  // namespace engine::net
