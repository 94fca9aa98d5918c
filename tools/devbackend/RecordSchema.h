#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devbackend {

enum class FieldType { Text, Int, Long, Flag, Float, Object, List };

struct RecordSchema;

inline constexpr std::size_t kMaxParts = 64;

struct Field {
  const char* Name;
  FieldType Type;
  const RecordSchema* Of = nullptr;  // the record of an Object field or of a List's entries
};

// The fields of a request record, in declaration order.
struct RecordSchema {
  const char* Name;
  std::vector<Field> Fields;
  // Keys the fields do not name are kept after them, as they came: the parts the game's
  // components store under keys of their own, so that a new one needs nothing here.
  bool KeepsParts = false;

  bool Has(const char* field) const;
};

// Checks every field of the schema and returns them in declaration order; unknown keys are
// dropped, or kept after the fields (at most kMaxParts of them) where the schema keeps parts. A null text reads as empty and a null list as empty, since writers of optional
// values emit null. Throws ApiError (400) naming the first missing or mistyped field.
nlohmann::ordered_json ReadRecord(const nlohmann::ordered_json& value, const RecordSchema& schema,
                                  const std::string& path = "");

}  // namespace devbackend
