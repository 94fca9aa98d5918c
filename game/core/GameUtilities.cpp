/*
 * Stateless helpers turn numbers, names, enum values, angles and rolls into texts, directions,
 * ranks and prices, mostly by fixed thresholds tested in order. Text helpers build on one another:
 * CapitalizeAll splits its input and hands words to CapitalizeFirstWord, which trims and recases
 * them. The translated labels go through a lookup callback supplied by the caller. The one piece
 * of shared state is the last timestamp, an atomic that NextGlobalTimestamp advances for the whole
 * process.
 */
#include "game/core/GameUtilities.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/assets/MapLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Rounding.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/Physics2D.h"
#include "engine/text/FormatCulture.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Utf8Case.h"

namespace game {

namespace {

constexpr unsigned char kLatin1Lead = 0xC3;  // Latin-1 letters are C3 80..C3 BF in UTF-8

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The result is a view into the caller's characters, so it must not outlive them. Only ASCII white
// space is cut.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A failed format yields empty text instead of an error. The invariant culture keeps the decimal
// point the same for every player.
std::string FormatOrEmpty(double value, std::string_view format) {
  return engine::text::NumberFormat::Format(value, format, engine::text::FormatCulture::Invariant())
      .value_or("");
}

int64_t UtcNowTicks() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  // The system clock counts from 1970, so this adds the ticks between 0001-01-01 and that epoch.
  constexpr int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<Ticks>(sinceEpoch).count() + kTicksAtUnixEpoch;
}

// Starts at zero, so the first stamp is simply the clock's value.
std::atomic<int64_t> lastTicks{0};

}  // namespace

std::string GameUtilities::FormatLongNumber(int64_t value, std::string_view cultureName) {
  return engine::text::NumberFormat::Format(value, "N0",
                                            engine::text::FormatCulture::Find(cultureName))
      .value_or("");
}

std::string GameUtilities::FormatFloatNumber(float value, std::string_view cultureName) {
  return engine::text::NumberFormat::Format(value, "N2",
                                            engine::text::FormatCulture::Find(cultureName))
      .value_or("");
}

std::string GameUtilities::AbbreviateLongNumber(int64_t value) {
  // Negative values also leave here, unabbreviated: -5000 gives "-5000".
  if (value < 1'000) return std::to_string(value);
  if (value <= 999'999) return FormatOrEmpty(static_cast<double>(value) / 1e3, "0.#") + "K";
  if (value < 1'000'000'000) return FormatOrEmpty(static_cast<double>(value) / 1e6, "0.#") + "M";
  return FormatOrEmpty(static_cast<double>(value) / 1e9, "0.#") + "B";
}

// Each unit takes the remainder of the larger one, and zero units below the largest stay visible:
// 86400 gives "1d, 0h, 0m, 0s".
std::string GameUtilities::FormatTimeFromSeconds(int32_t seconds) {
  int32_t days = seconds / 86'400;
  int32_t hours = seconds % 86'400 / 3'600;
  int32_t minutes = seconds % 3'600 / 60;
  std::string s = std::to_string(seconds % 60) + "s";
  if (seconds >= 86'400) {
    return std::to_string(days) + "d, " + std::to_string(hours) + "h, " + std::to_string(minutes) +
           "m, " + s;
  }
  if (seconds >= 3'600) return std::to_string(hours) + "h, " + std::to_string(minutes) + "m, " + s;
  if (seconds >= 60) return std::to_string(minutes) + "m, " + s;
  // Prints the whole value, not the remainder, so a negative input such as -90 reads "-90s" and
  // not "-30s".
  return std::to_string(seconds) + "s";
}

std::string GameUtilities::CapitalizeFirstWord(std::string_view text) {
  // Lowering everything first means capitals inside the text are lost: " hELLO wORLD" becomes
  // "Hello world".
  return engine::text::ToUpperFirst(engine::text::ToLower(Trim(text)));
}

// Words of one or two characters after the first are copied unchanged unless includeSmallWords is
// set: "sword of the king" becomes "Sword of The King". Repeated spaces between words make empty
// words, which keeps the spacing.
std::string GameUtilities::CapitalizeAll(std::string_view text, bool includeSmallWords) {
  if (text.empty()) return std::string(text);
  std::string out;
  size_t wordIndex = 0;
  for (size_t start = 0;; ++wordIndex) {
    size_t end = text.find(' ', start);
    // The last word has no space after it; npos as the length then takes the rest of the text.
    std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (wordIndex > 0) out += ' ';
    if (wordIndex == 0 || includeSmallWords || engine::text::CodePointCount(word) > 2) {
      out += CapitalizeFirstWord(word);
    } else {
      out += word;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  while (!out.empty() && IsAsciiSpace(out.back())) out.pop_back();
  return out;
}

bool GameUtilities::ValidateName(std::string_view text) {
  std::string_view name = Trim(text);
  if (name.empty()) return false;

  // Each character as: ' ', a letter, or a symbol of the allowed range (× and ÷).
  std::vector<char> kinds;
  // Builds one entry per character, not per byte, so the length and pattern checks below count an
  // accented letter once.
  for (size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c == ' ') {
      if (!kinds.empty() && kinds.back() == ' ') return false;  // double space
      kinds.push_back(' ');
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      kinds.push_back('L');
    } else if (c == kLatin1Lead && i + 1 < name.size() &&
               (static_cast<unsigned char>(name[i + 1]) & 0xC0) == 0x80) {
      // Steps over the second byte of the pair, so the loop does not meet it as a character of its
      // own.
      auto next = static_cast<unsigned char>(name[++i]);
      kinds.push_back(next == 0x97 || next == 0xB7 ? 'S' : 'L');
    } else {
      return false;
    }
  }
  if (kinds.size() <= 2) return false;

  // Single letters separated by spaces ("a b c") are refused.
  bool spacedLetters = kinds.size() % 2 == 1;
  // Such a name has an odd length with letters at even positions and spaces at odd ones. "a b"
  // matches and is refused; "ab c" has four characters and passes.
  for (size_t i = 0; spacedLetters && i < kinds.size(); ++i) {
    spacedLetters = kinds[i] == (i % 2 == 0 ? 'L' : ' ');
  }
  return !spacedLetters;
}

std::string GameUtilities::GetRoleText(GuildRole role, const Translate& translate) {
  // The lower-case role name is itself the translation key.
  return translate(engine::text::ToLower(ToString(role)));
}

std::string GameUtilities::GetEquipmentType(EquipmentType type, const Translate& translate) {
  // Indexed by the enum's numeric value, so the order must follow EquipmentType. An empty entry
  // gives the untranslated "none".
  static constexpr std::string_view kKeys[] = {
      "any",   "",     "aether_core", "sword",  "spear",   "shield", "grimoire", "staff", "bow",
      "armor", "legs", "boots",       "helmet", "bracers", "ring",   "necklace", "belt",  "arrow"};
  auto index = static_cast<size_t>(type);
  // A negative enum value turns into a huge index in the unsigned cast, so this single bound
  // covers both ends.
  if (index >= std::size(kKeys) || kKeys[index].empty()) return "none";
  return translate("equipment_type_" + std::string(kKeys[index]));
}

std::string GameUtilities::GetSlotName(EquipmentSlot slot, const Translate& translate) {
  // Positions must match EquipmentSlot's numeric values, as in the table above.
  static constexpr std::string_view kKeys[] = {"",     "pet",      "head",      "waist",
                                               "neck", "torso",    "arms",      "legs",
                                               "feet", "off_hand", "main_hand", "finger"};
  auto index = static_cast<size_t>(slot);
  if (index >= std::size(kKeys) || kKeys[index].empty()) return "none";
  return translate("equipment_slot_" + std::string(kKeys[index]));
}

engine::Color GameUtilities::GetPlayerTypeColor(PlayerType type) {
  switch (type) {
    case PlayerType::Tutor:
      return {0.68f, 0.85f, 0.9f, 1.0f};
    case PlayerType::GameMaster:
      return {1.0f, 0.5f, 0.0f, 1.0f};
    case PlayerType::Administrator:
      return {1.0f, 0.0f, 0.0f, 1.0f};
    default:
      return {1.0f, 1.0f, 1.0f, 1.0f};
  }
}

Direction GameUtilities::AngleToDirection(float degrees) {
  // Expects degrees from -180 to 180. The 40-degree cones around up and down are tested first, so
  // Right really keeps only what lies between -70 and 70: 45 is Right, 70 is Top, 111 is Left.
  if (degrees >= 70.0f && degrees <= 110.0f) return Direction::Top;
  if (degrees >= -110.0f && degrees <= -70.0f) return Direction::Bottom;
  if (degrees >= -90.0f && degrees < 90.0f) return Direction::Right;
  return Direction::Left;
}

Direction GameUtilities::FindTargetDirection(engine::Vector2 casterPosition,
                                             engine::Vector2 targetPosition) {
  engine::Vector2 offset = (targetPosition - casterPosition).Normalized();
  // atan2 gives radians from -pi to pi, which convert to the range AngleToDirection expects.
  return AngleToDirection(std::atan2(offset.y, offset.x) * engine::math::kRad2Deg);
}

bool GameUtilities::IsClose(engine::Vector2 a, engine::Vector2 b, float distance) {
  return engine::Vector2::Distance(a, b) < distance;
}

engine::Vector3 GameUtilities::RandomCircle(engine::Vector3 center, float radius,
                                            engine::Random& random) {
  // The point lies on the rim, not inside the circle. Angle 0 points along +y, and a random value
  // of 0.25 gives 90 degrees, along +x. The centre's z is kept.
  float angle = random.Value() * 360.0f * engine::math::kDeg2Rad;
  return {center.x + radius * std::sin(angle), center.y + radius * std::cos(angle), center.z};
}

StarRankIdentifier GameUtilities::GenerateRandomStarRank(engine::Random& random) {
  return StarRankForRoll(random.Range(0.0f, 100.0f));
}

// The bounds are cumulative and inclusive, so their order matters: 75 gives two stars, 96 gives
// four, and only rolls above 99.5 give five.
StarRankIdentifier GameUtilities::StarRankForRoll(float roll) {
  if (roll <= 50.0f) return StarRankIdentifier::OneStar;
  if (roll <= 75.0f) return StarRankIdentifier::TwoStars;
  if (roll <= 95.0f) return StarRankIdentifier::ThreeStars;
  if (roll <= 99.5f) return StarRankIdentifier::FourStars;
  return StarRankIdentifier::FiveStars;
}

int64_t GameUtilities::NextGlobalTimestamp() {
  int64_t last = lastTicks.load();
  for (;;) {
    int64_t now = UtcNowTicks();
    // If the clock stands still or steps back, the stamp moves on by one: last 100 and now 90 give
    // 101.
    int64_t next = now > last ? now : last + 1;
    // Only one thread can replace a given last value. A failed exchange reloads `last` with the
    // current one, and the loop computes a new stamp from it.
    if (lastTicks.compare_exchange_weak(last, next)) return next;
  }
}

float GameUtilities::CalculatePremiumUnitPrice(int32_t days) {
  if (days < 15) return 12.857f;
  if (days < 30) return 12.333f;
  if (days < 60) return 11.666f;
  if (days < 90) return 11.083f;
  if (days < 180) return 10.555f;
  if (days < 360) return 10.0f;
  return 9.5f;
}

int32_t GameUtilities::CalculatePremiumDaysPrice(int32_t days, float& unitPrice) {
  // The tier's rate applies to all the days, not just those past the threshold: 29 days cost 29 *
  // 12.333, rounded to 358, while 30 cost 30 * 11.666, rounded to 350.
  unitPrice = CalculatePremiumUnitPrice(days);
  return engine::RoundToInt(unitPrice * static_cast<float>(days));
}

float GameUtilities::GetLuminance(engine::Color color) {
  // The weights add up to 1, so white gives 1 and black 0. Green counts most and alpha is ignored;
  // pure blue (0.0722) is therefore darker than pure red (0.2126).
  return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

bool GameUtilities::IsDarker(engine::Color a, engine::Color b) {
  return GetLuminance(a) < GetLuminance(b);
}

bool GameUtilities::HasWorldCollisionInPath(const engine::GameObject& from,
                                            const engine::GameObject& to) {
  const engine::Vector2 a = from.transform().position();
  const engine::Vector2 b = to.transform().position();
  const float distance = engine::Vector2::Distance(a, b);
  // Objects at the same spot have nothing between them, and the division below needs a distance
  // above zero.
  if (distance <= 0) return false;
  const int wall = engine::physics::Physics2D::Layers().NameToLayer("FullCollision");
  // A negative index means the layer is unknown; it must not reach the shift below, so the path
  // counts as clear.
  if (wall < 0) return false;
  // Dividing by the distance makes the direction a unit vector, and the mask's single bit limits
  // the ray to the wall layer.
  return static_cast<bool>(
      engine::physics::Physics2D::Raycast(a, (b - a) / distance, distance, 1 << wall));
}

bool GameUtilities::IsSceneLoaded(std::string_view name) {
  return engine::assets::IsMapLoaded(engine::Engine::Current(), name);
}

}  // namespace game
