#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devbackend {

enum class FieldType { Text, Int, Long, Flag, Float, Object, List };

struct RecordSchema;

struct Field {
  const char* Name;
  FieldType Type;
  const RecordSchema* Of = nullptr;  // the record of an Object field or of a List's entries
};

// The fields of a request record, in declaration order.
struct RecordSchema {
  const char* Name;
  std::vector<Field> Fields;

  bool Has(const char* field) const;
};

// Checks every field of the schema and returns them in declaration order; unknown keys are
// dropped. A null text reads as empty and a null list as empty, since writers of optional
// values emit null. Throws ApiError (400) naming the first missing or mistyped field.
nlohmann::ordered_json ReadRecord(const nlohmann::ordered_json& value, const RecordSchema& schema,
                                  const std::string& path = "");

}  // namespace devbackend
