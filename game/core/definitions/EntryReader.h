#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/JsonReader.h"
#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

// Loader internals: reading one definition entry of a content file.

namespace game::content {

// Which database an identifier written in content must name.
enum class ReferenceKind {
  Item,
  Monster,
  Npc,
  Quest,
  Pet,
  PlayerClass,
  Effect,
  PlayerAbility,
  MonsterAbility,
  PetAbility,
  Condition,
};

// An identifier to check once every database is loaded.
struct PendingReference {
  ReferenceKind Kind;
  int32_t Value;
  std::string Name;      // as the identifier prints
  std::string Location;  // file, entry and JSON pointer
};

struct ReadContext {
  std::vector<PendingReference>& References;
  std::string Entry;  // "<file>: <list> entry <i> (<id>)", for the references
};

template <typename E>
inline constexpr std::string_view kEnumName = "enumeration";
#define EMBERVEIL_ENUM_NAME(E) \
  template <>                  \
  inline constexpr std::string_view kEnumName<E> = #E
EMBERVEIL_ENUM_NAME(ItemIdentifier);
EMBERVEIL_ENUM_NAME(AbilityIdentifier);
EMBERVEIL_ENUM_NAME(EffectIdentifier);
EMBERVEIL_ENUM_NAME(MonsterIdentifier);
EMBERVEIL_ENUM_NAME(HuntIdentifier);
EMBERVEIL_ENUM_NAME(NpcIdentifier);
EMBERVEIL_ENUM_NAME(ConditionIdentifier);
EMBERVEIL_ENUM_NAME(OutfitIdentifier);
EMBERVEIL_ENUM_NAME(ChestIdentifier);
EMBERVEIL_ENUM_NAME(SigilIdentifier);
EMBERVEIL_ENUM_NAME(PetIdentifier);
EMBERVEIL_ENUM_NAME(PlayerClassIdentifier);
EMBERVEIL_ENUM_NAME(QuestIdentifier);
EMBERVEIL_ENUM_NAME(StarRankIdentifier);
EMBERVEIL_ENUM_NAME(TitleIdentifier);
EMBERVEIL_ENUM_NAME(ProjectileIdentifier);
EMBERVEIL_ENUM_NAME(AttributeType);
EMBERVEIL_ENUM_NAME(EquipmentType);
EMBERVEIL_ENUM_NAME(EquipmentSlot);
EMBERVEIL_ENUM_NAME(Gender);
EMBERVEIL_ENUM_NAME(AnimationType);
EMBERVEIL_ENUM_NAME(AbilityType);
EMBERVEIL_ENUM_NAME(AreaEffectTarget);
EMBERVEIL_ENUM_NAME(AttackAnimationType);
EMBERVEIL_ENUM_NAME(OutfitSlot);
EMBERVEIL_ENUM_NAME(OutfitType);
#undef EMBERVEIL_ENUM_NAME

// One JSON object of a content file. Every member it reads is remembered, so that Finish can
// refuse a member nobody reads: a misspelt field would otherwise fall back to its default.
class EntryReader {
 public:
  EntryReader(engine::assets::JsonReader json, ReadContext& context);

  const engine::assets::JsonReader& json() const { return json_; }
  ReadContext& context() const { return context_; }

  // Optional members with their defaults.
  bool Bool(std::string_view key, bool fallback = false);
  int32_t Int(std::string_view key, int32_t fallback = 0);
  int64_t Long(std::string_view key, int64_t fallback = 0);
  float Float(std::string_view key, float fallback = 0);
  std::string String(std::string_view key, std::string_view fallback = {});
  // "#RRGGBB" or "#RRGGBBAA".
  engine::Color Color(std::string_view key, engine::Color fallback);
  // [x, y]
  engine::Vector2 Vector2(std::string_view key);
  std::string RequiredString(std::string_view key);

  // Enumerations by member name or number.
  template <typename E>
  E Enum(std::string_view key, E fallback) {
    auto member = Take(key);
    return member ? ReadEnum<E>(*member) : fallback;
  }
  template <typename E>
  E RequiredEnum(std::string_view key) {
    Mark(key);
    return ReadEnum<E>(json_[key]);
  }
  template <typename E>
  std::vector<E> EnumList(std::string_view key) {
    auto member = Take(key);
    if (!member) return {};
    return member->List([](const engine::assets::JsonReader& item) { return ReadEnum<E>(item); });
  }

  // An identifier of another definition; None (0) names nothing and is never checked.
  template <typename E>
  E Reference(std::string_view key, ReferenceKind kind, E fallback = E{}) {
    auto member = Take(key);
    if (!member) return fallback;
    E value = ReadEnum<E>(*member);
    Expect(kind, static_cast<int32_t>(value), ToString(value), member->pointer());
    return value;
  }
  template <typename E>
  E RequiredReference(std::string_view key, ReferenceKind kind) {
    Mark(key);
    engine::assets::JsonReader member = json_[key];
    E value = ReadEnum<E>(member);
    Expect(kind, static_cast<int32_t>(value), ToString(value), member.pointer());
    return value;
  }
  template <typename E>
  std::vector<E> ReferenceList(std::string_view key, ReferenceKind kind) {
    auto member = Take(key);
    if (!member) return {};
    std::vector<E> values;
    for (const engine::assets::JsonReader& item : member->Items()) {
      E value = ReadEnum<E>(item);
      Expect(kind, static_cast<int32_t>(value), ToString(value), item.pointer());
      values.push_back(value);
    }
    return values;
  }

  // An optional array of objects, each read by `read` (EntryReader&) and then finished.
  template <typename F>
  auto ObjectList(std::string_view key, F&& read) {
    std::vector<std::decay_t<std::invoke_result_t<F&, EntryReader&>>> out;
    auto member = Take(key);
    if (!member) return out;
    for (const engine::assets::JsonReader& item : member->Items()) {
      EntryReader entry(item, context_);
      out.push_back(read(entry));
      entry.Finish();
    }
    return out;
  }
  // An optional object member; the caller finishes it.
  std::optional<EntryReader> Object(std::string_view key);

  // The definition's class: `fallback` when the member is missing, an error when it is missing
  // and there is no fallback.
  std::string Kind(std::string_view fallback = {});

  // Refuses members that were not read.
  void Finish() const;

 private:
  template <typename E>
  static E ReadEnum(const engine::assets::JsonReader& value) {
    return value.Enum<E>(
        [](std::string_view name) -> std::optional<E> {
          E parsed{};
          if (TryParse(name, parsed)) return parsed;
          return std::nullopt;
        },
        kEnumName<E>);
  }
  std::optional<engine::assets::JsonReader> Take(std::string_view key);
  void Mark(std::string_view key);
  void Expect(ReferenceKind kind, int32_t value, std::string name, const std::string& pointer);

  engine::assets::JsonReader json_;
  ReadContext& context_;
  std::vector<std::string> read_;
};

}  // namespace game::content
