#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct EnumEntry {
  int32_t value;
  std::string_view name;
};

// The members of one enumeration, looked up by number or by name.
class EnumTable {
 public:
  EnumTable(std::initializer_list<EnumEntry> entries);

  // Empty for a number that names no member.
  std::string_view NameOf(int32_t value) const;
  // The member's name, or the decimal number for one that names none.
  std::string ToString(int32_t value) const;
  // Accepts a member name (exact case) or any decimal 32-bit number, since unknown numbers
  // print as numbers; false, leaving `out` alone, for anything else.
  bool Parse(std::string_view text, int32_t& out) const;

  // Sorted by number.
  const std::vector<EnumEntry>& Entries() const { return entries_; }

 private:
  std::vector<EnumEntry> entries_;
};

// An enumeration whose namespace declares `const engine::EnumTable& TableOf(E)`.
template <typename E>
concept TabledEnum = std::is_enum_v<E> && requires(E e) {
  { TableOf(e) } -> std::same_as<const EnumTable&>;
};

}  // namespace engine

// One enumeration from one list of members: the list is a macro taking X and writing
// X(Member, number) for each member, in the order of their numbers.
//   #define EMBERVEIL_SIDE_MEMBERS(X) X(Left, 0) X(Right, 1)
//   EMBERVEIL_ENUM(Side, EMBERVEIL_SIDE_MEMBERS)            // in the header
//   EMBERVEIL_ENUM_TABLE(Side, EMBERVEIL_SIDE_MEMBERS)      // in one .cpp file
#define EMBERVEIL_ENUM_MEMBER(name, number) name = number,
#define EMBERVEIL_ENUM(Type, MEMBERS)                           \
  enum class Type : int32_t { MEMBERS(EMBERVEIL_ENUM_MEMBER) }; \
  const ::engine::EnumTable& TableOf(Type);

#define EMBERVEIL_ENUM_ENTRY(name, number) ::engine::EnumEntry{number, #name},
#define EMBERVEIL_ENUM_TABLE(Type, MEMBERS)                                \
  const ::engine::EnumTable& TableOf(Type) {                               \
    static const ::engine::EnumTable table{MEMBERS(EMBERVEIL_ENUM_ENTRY)}; \
    return table;                                                          \
  }
