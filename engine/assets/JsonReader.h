#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/ContentError.h"

namespace engine::assets {

// A value inside a loaded JSON document that knows where it is: every error it raises names the
// file and the JSON pointer of the value ("/layers/2/objects/5/x") and says what was expected.
// Readers share the document, so a reader outlives the call that loaded it.
class JsonReader {
 public:
  struct Document;
  JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* value,
             std::string pointer);

  const std::string& file() const;
  // JSON pointer of this value; empty for the document root.
  const std::string& pointer() const { return pointer_; }
  const nlohmann::json& json() const { return *value_; }

  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;
  // An array of unsigned 32-bit integers kept compact (see JsonParseOptions).
  bool IsPackedUInt32Array() const;

  // Members of an object. A null member counts as missing.
  bool Has(std::string_view key) const;
  JsonReader operator[](std::string_view key) const;  // required: missing is an error
  std::optional<JsonReader> Optional(std::string_view key) const;
  std::vector<std::string> Keys() const;

  // Elements of an array.
  size_t Size() const;
  JsonReader At(size_t index) const;
  std::vector<JsonReader> Items() const;

  // This value as a type; anything else is an error.
  bool Bool() const;
  double Double() const;
  float Float() const;
  std::string String() const;
  // The string in place, for large values; valid while the document lives.
  const std::string& StringRef() const;
  // A packed array's values, moved out: a second call gets an empty vector.
  std::vector<uint32_t> TakePackedUInt32Array() const;
  template <typename I = int64_t>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) I Int()
  const {
    constexpr int64_t kMax = std::numeric_limits<I>::max() > std::numeric_limits<int64_t>::max()
                                 ? std::numeric_limits<int64_t>::max()
                                 : static_cast<int64_t>(std::numeric_limits<I>::max());
    return static_cast<I>(IntInRange(static_cast<int64_t>(std::numeric_limits<I>::min()), kMax));
  }
  int64_t IntInRange(int64_t min, int64_t max) const;

  // Required members.
  bool Bool(std::string_view key) const { return (*this)[key].Bool(); }
  double Double(std::string_view key) const { return (*this)[key].Double(); }
  float Float(std::string_view key) const { return (*this)[key].Float(); }
  std::string String(std::string_view key) const { return (*this)[key].String(); }
  template <typename I = int64_t>
  I Int(std::string_view key) const {
    return (*this)[key].Int<I>();
  }

  // Optional members: the fallback when missing, an error when present with the wrong type.
  bool Bool(std::string_view key, bool fallback) const;
  double Double(std::string_view key, double fallback) const;
  float Float(std::string_view key, float fallback) const;
  std::string String(std::string_view key, std::string_view fallback) const;
  template <typename I>
  I Int(std::string_view key, I fallback) const {
    auto member = Optional(key);
    return member ? member->Int<I>() : fallback;
  }

  // An enumeration written as its name or its number. `fromName` gives the value of a name, or
  // nullopt for a name it does not know; `typeName` goes into the errors.
  template <typename E>
  requires std::is_enum_v<E> E
  Enum(const std::function<std::optional<E>(std::string_view)>& fromName, std::string_view typeName)
  const {
    using U = std::underlying_type_t<E>;
    int64_t raw = EnumNumber(
        [&](std::string_view name) -> std::optional<int64_t> {
          auto value = fromName(name);
          if (!value) return std::nullopt;
          return static_cast<int64_t>(static_cast<U>(*value));
        },
        static_cast<int64_t>(std::numeric_limits<U>::min()),
        static_cast<int64_t>(std::numeric_limits<U>::max()), typeName);
    return static_cast<E>(static_cast<U>(raw));
  }
  template <typename E>
  requires std::is_enum_v<E> E
  Enum(std::string_view key, const std::function<std::optional<E>(std::string_view)>& fromName,
       std::string_view typeName)
  const { return (*this)[key].Enum<E>(fromName, typeName); }

  // Every element of this array read by `read`.
  template <typename F>
  auto List(F&& read) const {
    std::vector<std::decay_t<std::invoke_result_t<F&, const JsonReader&>>> out;
    for (const JsonReader& item : Items()) out.push_back(read(item));
    return out;
  }
  // A required array member; use Optional(key) for one that may be missing.
  template <typename F>
  auto List(std::string_view key, F&& read) const {
    return (*this)[key].List(std::forward<F>(read));
  }

  // Throws ContentError "<file>: <pointer>: <message>".
  [[noreturn]] void Fail(std::string_view message) const;
  // Throws "expected <what>, got <this value's kind>".
  [[noreturn]] void FailExpected(std::string_view what) const;

 private:
  int64_t EnumNumber(const std::function<std::optional<int64_t>(std::string_view)>& fromName,
                     int64_t min, int64_t max, std::string_view typeName) const;
  void RequireObject() const;
  void RequireArray() const;

  std::shared_ptr<const Document> document_;
  const nlohmann::json* value_;
  std::string pointer_;
};

// How a document is read. Nesting deeper than `maxDepth` is refused, so that no reader of the
// document recurses without bound. An array that is the value of a member named `packedArrayKey`
// is kept as compact unsigned 32-bit integers instead of one value per element (tile data of
// large maps); any other element in it is an error naming its place.
struct JsonParseOptions {
  size_t maxDepth = 128;
  std::string_view packedArrayKey{};
};

// Reads and parses a file. A missing file or a syntax error is a ContentError; a syntax error
// names the file, line and column. The file is named in errors as `path` is written.
JsonReader LoadJsonFile(const std::filesystem::path& path);
// Parses text; `fileName` names it in errors.
JsonReader ParseJson(std::string_view text, std::string fileName,
                     const JsonParseOptions& options = {});

}  // namespace engine::assets
