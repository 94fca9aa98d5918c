#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "game/core/Identifiers.h"

namespace engine {
class GameObject;
class Random;
}  // namespace engine

namespace game {

// Small operations shared by both sides: number and time texts, name checks, facings, random
// rolls and premium prices.
class GameUtilities final {
 public:
  // Looks a translation key up; the language packs provide it.
  using Translate = std::function<std::string(std::string_view key)>;

  GameUtilities() = delete;

  // "N0" and "N2" in the culture of that name ("en-US", "pt-BR"; others get the invariant one).
  static std::string FormatLongNumber(int64_t value, std::string_view cultureName);
  static std::string FormatFloatNumber(float value, std::string_view cultureName);
  // 999 -> "999", 1250 -> "1.3K", 999999 -> "1000K", 1000000 -> "1M", then "B".
  static std::string AbbreviateLongNumber(int64_t value);
  // "1d, 1h, 1m, 1s", "1h, 0m, 0s", "1m, 0s", "59s".
  static std::string FormatTimeFromSeconds(int32_t seconds);

  // UTF-8 in and out; case changes cover the letters of engine::text::ToUpper and ToLower.
  static std::string CapitalizeFirstWord(std::string_view text);
  static std::string CapitalizeAll(std::string_view text, bool includeSmallWords = false);
  // A character name: letters (a-z, A-Z, U+00C0 to U+00FF) and single spaces, longer than two
  // characters, not single letters separated by spaces.
  static bool ValidateName(std::string_view text);

  static std::string GetRoleText(GuildRole role, const Translate& translate);
  static std::string GetEquipmentType(EquipmentType type, const Translate& translate);
  static std::string GetSlotName(EquipmentSlot slot, const Translate& translate);
  static engine::Color GetPlayerTypeColor(PlayerType type);

  static Direction AngleToDirection(float degrees);
  static Direction FindTargetDirection(engine::Vector2 casterPosition,
                                       engine::Vector2 targetPosition);
  // Strictly closer than the distance.
  static bool IsClose(engine::Vector2 a, engine::Vector2 b, float distance);
  // A wall ("FullCollision" layer) between the two objects' positions, on the current engine.
  static bool HasWorldCollisionInPath(const engine::GameObject& from, const engine::GameObject& to);
  // A map of exactly that name is loaded in the current engine.
  static bool IsSceneLoaded(std::string_view name);
  static engine::Vector3 RandomCircle(engine::Vector3 center, float radius, engine::Random& random);
  static StarRankIdentifier GenerateRandomStarRank(engine::Random& random);
  // The rank of a roll in [0, 100]: the odds are 50, 25, 20, 4.5 and 0.5 percent.
  static StarRankIdentifier StarRankForRoll(float roll);

  // Strictly increasing across all threads: universal time in 100 ns ticks since 0001-01-01,
  // moved past the last stamp handed out when the clock has not advanced.
  static int64_t NextGlobalTimestamp();

  // Gems per premium day, cheaper for longer purchases.
  static float CalculatePremiumUnitPrice(int32_t days);
  // Unit price times days, rounded half to even; the unit price is given back too.
  static int32_t CalculatePremiumDaysPrice(int32_t days, float& unitPrice);

  static float GetLuminance(engine::Color color);
  static bool IsDarker(engine::Color a, engine::Color b);
};

}  // namespace game
