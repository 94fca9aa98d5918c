#pragma once
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Random;

// A 128-bit unique identifier. Held in text order, so comparing the bytes orders identifiers the
// way their text (and the platform's own comparison) does.
class Guid {
 public:
  static constexpr std::size_t kSize = 16;
  using Bytes = std::array<uint8_t, kSize>;

  constexpr Guid() = default;

  static constexpr Guid Empty() { return Guid{}; }
  // A version 4 identifier drawn from the given source, so seeded tests are repeatable.
  static Guid NewGuid(Random& random);

  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", either case, optionally in braces.
  static std::optional<Guid> TryParse(std::string_view text);
  // As TryParse; throws std::invalid_argument naming the text.
  static Guid Parse(std::string_view text);

  // The platform's byte order: the first three groups little-endian, the rest as written.
  static Guid FromBytes(std::span<const uint8_t, kSize> bytes);
  Bytes ToBytes() const;

  // Lowercase, hyphenated, no braces.
  std::string ToString() const;

  constexpr bool IsEmpty() const { return *this == Guid{}; }
  constexpr auto operator<=>(const Guid&) const = default;

  std::size_t Hash() const;

 private:
  Bytes text_{};  // the 16 bytes in the order their hex digits are written
};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
  std::size_t operator()(const engine::Guid& guid) const noexcept { return guid.Hash(); }
};
