/*
 * Converts backend records to JSON and back by walking each record's Fields with a visitor. The
 * overloads of WriteValue and ReadValue choose by type: plain values, lists, records whose Fields
 * are visible here, and other classes, which go through WriteNestedJson and ReadNestedJson. A
 * mismatch while reading throws ApiRecordError with a path such as "/Object/2/Name". WriteJson,
 * ReadJson, ToJsonText and FromJsonText wrap these overloads, and the macros at the end
 * instantiate them for each record.
 */
#pragma once
// The JSON form of the backend records, only for the files that list records' fields. Such a
// file defines, in namespace game, `template <typename F> void Fields(Record& r, F&& f)` for each
// of its records (the fields in declaration order, under their JSON names), then expands
// EMBERVEIL_API_RECORD_JSON(Record) for each. A record nested from another file goes through
// that file's conversion, which its header declares with EMBERVEIL_API_RECORD_DECLARE.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/JsonInteger.h"
#include "game/core/ApiRecords.h"

namespace game {

// LocalFailure is not listed, so it is neither sent nor read: DecodeAnswer sets it on this side
// only.
template <typename T, typename F>
void Fields(ApiResponse<T>& r, F&& f) {
  f("HasErrors", r.HasErrors);
  f("TotalRecords", r.TotalRecords);
  f("Message", r.Message);
  f("Object", r.Object);
}

namespace api_json {
// Internal to each record file: which records' fields are visible differs from file to file.
// A file uses only the conversions its records need, hence [[maybe_unused]].
namespace {

using Json = nlohmann::ordered_json;

// Something a field visitor can be applied to.
struct ProbeVisitor {
  template <typename V>
  void operator()(const char*, V&) const {}
};
// True when a Fields overload for T can be found. The answer must not change within a file, so
// define Fields before anything converts the record.
template <typename T>
concept Record = requires(T& record) {
  Fields(record, ProbeVisitor{});
};

// Writing.

[[maybe_unused]] Json WriteValue(const std::string& value) { return value; }
[[maybe_unused]] Json WriteValue(bool value) { return value; }
[[maybe_unused]] Json WriteValue(int32_t value) { return value; }
[[maybe_unused]] Json WriteValue(int64_t value) { return value; }
// The float's shortest decimal text, so that 0.1f goes out as 0.1 and not 0.10000000149011612.
[[maybe_unused]] Json WriteValue(float value) {
  // A float's shortest text, for example -1.1754944e-38, is far below 32 characters, which leaves
  // room for the terminator that strtod needs.
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}
[[maybe_unused]] Json WriteValue(const engine::DateTime& value) { return value.ToIsoString(); }

// Records and lists can contain each other, and argument-dependent lookup does not search
// api_json. Both templates must therefore be declared before the first body that calls them.
template <Record R>
Json WriteValue(const R& record);
template <typename T>
Json WriteValue(const std::vector<T>& list);

// A record whose fields another file lists goes through that file's conversion.
template <typename R>
requires(std::is_class_v<R> && !Record<R>) Json WriteValue(const R& record) {
  Json out;
  WriteNestedJson(out, record);
  return out;
}

template <Record R>
Json WriteValue(const R& record) {
  // Starts as an object so that a record which writes nothing goes out as {} and not as null.
  Json out = Json::object();
  // Fields hands out mutable references for the reader's sake; the writer only reads them.
  Fields(const_cast<R&>(record), [&out](const char* key, const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, ApiRecordParts>) {
      for (const auto& [partKey, text] : value.entries) {
        Json part = Json::parse(text, nullptr, false);
        // Text that does not parse is left out. A listed field wins over a part of the same name:
        // one written earlier blocks the part here, and one written later overwrites it below.
        if (!part.is_discarded() && !out.contains(partKey)) out[partKey] = std::move(part);
      }
    } else {
      out[key] = WriteValue(value);
    }
  });
  return out;
}

template <typename T>
Json WriteValue(const std::vector<T>& list) {
  // An empty list goes out as [], not as null.
  Json out = Json::array();
  for (const T& item : list) out.push_back(WriteValue(item));
  return out;
}

// Reading.

[[maybe_unused]] std::string_view KindName(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    default:
      return "an unexpected value";
  }
}

// The path is empty at the top level and shown as "(root)". A text in a number's place reads
// "/Object/Level: expected a 32-bit integer, got a string".
[[maybe_unused]] [[noreturn]] void Fail(const std::string& path, std::string_view expected,
                                        const Json& value) {
  throw ApiRecordError((path.empty() ? std::string("(root)") : path) + ": expected " +
                       std::string(expected) + ", got " + std::string(KindName(value)));
}

// Folds only A to Z, so the result does not depend on the locale; names of different length never
// match.
[[maybe_unused]] bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The exact name first, then the name in any case, as the backend's own reader matches them.
[[maybe_unused]] const Json* Member(const Json& object, const char* key) {
  // With both "message" and "Message" present, the key "Message" takes the second, whatever their
  // order.
  if (auto found = object.find(key); found != object.end()) return &*found;
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (SameIgnoringCase(it.key(), key)) return &it.value();
  }
  return nullptr;
}

[[maybe_unused]] void ReadValue(const Json& in, std::string& out, const std::string& path) {
  if (!in.is_string()) Fail(path, "a string", in);
  out = in.get<std::string>();
}

[[maybe_unused]] void ReadValue(const Json& in, bool& out, const std::string& path) {
  if (!in.is_boolean()) Fail(path, "a boolean", in);
  out = in.get<bool>();
}

template <typename I>
requires(std::integral<I> && !std::same_as<I, bool>) void ReadValue(const Json& in, I& out,
                                                                    const std::string& path) {
  const std::string_view expected = sizeof(I) == 4 ? "a 32-bit integer" : "a 64-bit integer";
  // 3.0 is an integer to the backend's reader; 3.5 is not.
  const auto value = engine::assets::JsonInteger<I>(in);
  if (!value) Fail(path, expected, in);
  out = *value;
}

[[maybe_unused]] void ReadValue(const Json& in, float& out, const std::string& path) {
  if (!in.is_number()) Fail(path, "a number", in);
  out = in.get<float>();
}

[[maybe_unused]] void ReadValue(const Json& in, engine::DateTime& out, const std::string& path) {
  if (!in.is_string()) Fail(path, "a date text", in);
  auto date = engine::DateTime::TryParseIso(in.get<std::string>());
  if (!date) {
    // Fail would only say "got a string", which is the right kind here; the text itself shows what
    // is wrong with the date.
    throw ApiRecordError(path + ": expected a date \"yyyy-MM-ddTHH:mm:ss\", got \"" +
                         in.get<std::string>() + "\"");
  }
  out = *date;
}

template <Record R>
void ReadValue(const Json& in, R& record, const std::string& path);
template <typename T>
void ReadValue(const Json& in, std::vector<T>& list, const std::string& path);

template <typename R>
requires(std::is_class_v<R> && !Record<R>) void ReadValue(const Json& in, R& record,
                                                          const std::string& path) {
  // The path goes along, so an error inside the nested record still names its full place.
  ReadNestedJson(in, record, path);
}

template <Record R>
void ReadValue(const Json& in, R& record, const std::string& path) {
  if (!in.is_object()) Fail(path, "an object", in);
  // Collects the listed names during the walk. The unlisted members can be sorted out only
  // afterwards, when all names are known, wherever the ApiRecordParts field stands in Fields.
  std::vector<std::string_view> known;
  ApiRecordParts* parts = nullptr;
  Fields(record, [&](const char* key, auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, ApiRecordParts>) {
      parts = &value;
    } else {
      known.push_back(key);
      const Json* member = Member(in, key);
      // A missing or null member leaves the field as it was, which is its default when the read
      // began with a new record. Members that are not listed raise no error.
      if (member != nullptr && !member->is_null()) ReadValue(*member, value, path + "/" + key);
    }
  });
  // Without an ApiRecordParts field, unlisted members are dropped.
  if (!parts) return;
  for (auto it = in.begin(); it != in.end(); ++it) {
    const bool named = std::any_of(known.begin(), known.end(), [&](std::string_view key) {
      return SameIgnoringCase(it.key(), key);
    });
    // Kept as JSON text, so WriteValue can parse it and send it back: an unlisted "Extra": [1, 2]
    // is stored as "[1,2]". Names are compared in any case here, as in Member, so a member read
    // into a field is not stored a second time.
    if (!named) parts->Set(it.key(), it.value().dump());
  }
}

template <typename T>
void ReadValue(const Json& in, std::vector<T>& list, const std::string& path) {
  if (!in.is_array()) Fail(path, "an array", in);
  list.clear();
  list.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    // A null element goes to the element's own reader, unlike a null field: in a list of records
    // it fails with "expected an object, got null". The index becomes part of the path.
    ReadValue(in[i], list.emplace_back(), path + "/" + std::to_string(i));
  }
}

}  // namespace
}  // namespace api_json

template <typename T>
void WriteJson(nlohmann::ordered_json& json, const T& record) {
  json = api_json::WriteValue(record);
}

template <typename T>
void ReadJson(const nlohmann::ordered_json& json, T& record) {
  // Reads into a new record and moves it over only at the end, so an exception leaves the caller's
  // record untouched and no old value survives in a field the JSON omits.
  T read{};
  api_json::ReadValue(json, read, "");
  record = std::move(read);
}

template <typename T>
std::string ToJsonText(const T& record) {
  // Player text may hold broken UTF-8: it goes out replaced, never as an exception.
  return api_json::WriteValue(record).dump(-1, ' ', false,
                                           nlohmann::ordered_json::error_handler_t::replace);
}

// Returns false for bad JSON and for a mismatch, with the record unchanged in both cases; `error`
// may be null when the reason is not wanted.
template <typename T>
bool FromJsonText(std::string_view text, T& record, std::string* error) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  try {
    ReadJson(json, record);
    return true;
  } catch (const ApiRecordError& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace game

// Instantiates the four outer templates for one type. ApiModule.h calls ToJsonText and ReadJson
// without including this header, so their bodies must come from the file that expands this.
#define EMBERVEIL_API_RECORD_JSON_ONE(T)                             \
  template std::string ToJsonText<T>(const T&);                      \
  template bool FromJsonText<T>(std::string_view, T&, std::string*); \
  template void WriteJson<T>(nlohmann::ordered_json&, const T&);     \
  template void ReadJson<T>(const nlohmann::ordered_json&, T&);
// Expand this only after the record's Fields: without it Record<R> is false, WriteValue chooses
// the nested overload, and WriteNestedJson would call itself without end. It covers the record, a
// list of it, and an ApiResponse of either; another shape, such as a list of lists, needs an
// instantiation of its own.
#define EMBERVEIL_API_RECORD_JSON(R)                                                               \
  template <>                                                                                      \
  void WriteNestedJson<R>(nlohmann::ordered_json & json, const R& record) {                        \
    json = api_json::WriteValue(record);                                                           \
  }                                                                                                \
  template <>                                                                                      \
  void ReadNestedJson<R>(const nlohmann::ordered_json& json, R& record, const std::string& path) { \
    api_json::ReadValue(json, record, path);                                                       \
  }                                                                                                \
  EMBERVEIL_API_RECORD_JSON_ONE(R)                                                                 \
  EMBERVEIL_API_RECORD_JSON_ONE(std::vector<R>)                                                    \
  EMBERVEIL_API_RECORD_JSON_ONE(ApiResponse<R>)                                                    \
  EMBERVEIL_API_RECORD_JSON_ONE(ApiResponse<std::vector<R>>)
