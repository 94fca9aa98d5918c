/*
 * Checks a JSON request against a schema and returns a new record holding the checked fields.
 * ReadRecord goes through the schema's fields in order and hands each value to ReadField, which
 * calls ReadRecord again for objects and list entries. The path grows with each level, so that a
 * refusal deep inside can name the exact place. The first problem ends the whole read with an
 * ApiError, and no partial record is returned.
 */
#include "tools/devbackend/RecordSchema.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "tools/devbackend/ApiError.h"

namespace devbackend {
namespace {

using Json = nlohmann::ordered_json;

// Being noreturn, it lets the checks below go on as if the value were good, with no return after
// each refusal.
[[noreturn]] void Refuse(const std::string& path, const char* what) {
  throw ApiError(status::kBadRequest, "Field '" + path + "' " + what + ".");
}

// nlohmann keeps parsed non-negative integers as unsigned, so those need a check against the upper
// limit: 9223372036854775808 is refused. Negative ones are already held as int64. A number with a
// fraction part, even 5.0, is not an integer here.
bool FitsInt64(const Json& v) {
  if (v.is_number_integer() && !v.is_number_unsigned()) return true;
  return v.is_number_unsigned() &&
         v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
}

Json ReadField(const Json& v, const Field& field, const std::string& path) {
  switch (field.Type) {
    case FieldType::Text:
      if (v.is_null()) return "";
      if (!v.is_string()) Refuse(path, "must be a text");
      return v;
    case FieldType::Int: {
      // This has to come before the conversion: 18446744073709551611 would otherwise turn into -5
      // and pass the range check.
      if (!FitsInt64(v)) Refuse(path, "must be a 32-bit integer");
      const auto n = v.get<int64_t>();
      if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
        Refuse(path, "must be a 32-bit integer");
      }
      return n;
    }
    case FieldType::Long:
      if (!FitsInt64(v)) Refuse(path, "must be a 64-bit integer");
      return v.get<int64_t>();
    case FieldType::Flag:
      if (!v.is_boolean()) Refuse(path, "must be true or false");
      return v;
    case FieldType::Float:
      // Whole numbers are accepted too and come back as floating point, 3 as 3.0. Infinity and NaN
      // have no form in JSON.
      if (!v.is_number() || !std::isfinite(v.get<double>())) Refuse(path, "must be a number");
      return v.get<double>();
    case FieldType::Object:
      return ReadRecord(v, *field.Of, path);
    case FieldType::List: {
      if (v.is_null()) return Json::array();
      if (!v.is_array()) Refuse(path, "must be a list");
      Json list = Json::array();
      for (std::size_t i = 0; i < v.size(); ++i) {
        // The index becomes part of the path, as in "Inventory[2].Quantity".
        list.push_back(ReadRecord(v[i], *field.Of, path + "[" + std::to_string(i) + "]"));
      }
      return list;
    }
  }
  // Reached only if the type is none of the listed values.
  Refuse(path, "has an unknown type");
}

}  // namespace

bool RecordSchema::Has(const char* field) const {
  for (const auto& f : Fields) {
    if (std::strcmp(f.Name, field) == 0) return true;
  }
  return false;
}

Json ReadRecord(const Json& value, const RecordSchema& schema, const std::string& path) {
  if (!value.is_object()) {
    if (path.empty()) {
      throw ApiError(status::kBadRequest,
                     std::string("The body must be a JSON object (") + schema.Name + ").");
    }
    Refuse(path, "must be an object");
  }
  Json record = Json::object();
  for (const auto& field : schema.Fields) {
    const std::string fieldPath = path.empty() ? field.Name : path + "." + field.Name;
    const auto it = value.find(field.Name);
    // A key that is absent is refused even for texts and lists, where an explicit null would be
    // accepted.
    if (it == value.end()) Refuse(fieldPath, "is missing");
    record[field.Name] = ReadField(*it, field, fieldPath);
  }
  if (schema.KeepsParts) {
    std::size_t parts = 0;
    for (const auto& [key, part] : value.items()) {
      if (schema.Has(key.c_str())) continue;
      // Counts before comparing, so part 64 is kept and part 65 refuses the request.
      if (++parts > kMaxParts) {
        throw ApiError(status::kBadRequest, std::string(schema.Name) + " carries more than " +
                                                std::to_string(kMaxParts) + " parts.");
      }
      // Parts are copied without any check of their type or content.
      record[key] = part;
    }
  }
  return record;
}

}  // namespace devbackend
