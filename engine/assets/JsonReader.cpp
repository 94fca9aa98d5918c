/*
 * Parses JSON text into a shared document and hands out small cursors that check type and range as
 * values are read. LoadJsonFile passes a file's text to ParseJson, which drives the library's
 * event parser into DocumentBuilder; the builder fills the Document, and the returned JsonReader
 * points at its root. Stepping to a member or element gives another JsonReader on the same
 * document with a longer path, which Fail prints to show where a problem lies.
 */
#include "engine/assets/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/TextExcerpt.h"

namespace engine::assets {

// Readers share ownership of this but hold raw pointers into root, so root must not change once
// parsed. Only packed is mutable, so that TakePackedUInt32Array can empty it through a const
// document.
struct JsonReader::Document {
  std::string file;
  nlohmann::json root;
  // Packed arrays; the document holds a binary value whose subtype is the index here.
  mutable std::vector<std::vector<uint32_t>> packed;
};

namespace {

// Escapes a key for a JSON Pointer path in one pass, so that a '~' it writes is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string Escape(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// "a string \"fast\"", "an integer 3", "an object": what a value is, for "got ..." messages.
std::string Describe(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string: {
      // Dumping adds the quotes and escapes; the replace handler is there because the default one
      // throws on invalid UTF-8.
      return "a string " + nlohmann::json(Excerpt(value.get_ref<const std::string&>()))
                               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    case nlohmann::json::value_t::binary:
      return "an array of integers";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer " + value.dump();
    case nlohmann::json::value_t::number_float:
      return "a number " + value.dump();
    default:
      return "a value of an unknown kind";
  }
}

}  // namespace

JsonReader::JsonReader(std::shared_ptr<const Document> document, const nlohmann::json* value,
                       std::string pointer)
    : document_(std::move(document)), value_(value), pointer_(std::move(pointer)) {}

const std::string& JsonReader::file() const { return document_->file; }

bool JsonReader::IsNull() const { return value_->is_null(); }
bool JsonReader::IsObject() const { return value_->is_object(); }
bool JsonReader::IsArray() const { return value_->is_array(); }
bool JsonReader::IsString() const { return value_->is_string(); }
bool JsonReader::IsNumber() const { return value_->is_number(); }
bool JsonReader::IsBool() const { return value_->is_boolean(); }
bool JsonReader::IsPackedUInt32Array() const { return value_->is_binary(); }

void JsonReader::Fail(std::string_view message) const {
  throw ContentError(
      fmt::format("{}: {}: {}", document_->file, pointer_.empty() ? "/" : pointer_, message));
}

void JsonReader::FailExpected(std::string_view what) const {
  Fail(fmt::format("expected {}, got {}", what, Describe(*value_)));
}

void JsonReader::RequireObject() const {
  if (!value_->is_object()) FailExpected("an object");
}

void JsonReader::RequireArray() const {
  if (!value_->is_array()) FailExpected("an array");
}

// A null member counts as absent, as it does in operator[] and Optional. On a value that is no
// object this returns false, where those two fail.
bool JsonReader::Has(std::string_view key) const {
  if (!value_->is_object()) return false;
  auto it = value_->find(key);
  return it != value_->end() && !it->is_null();
}

JsonReader JsonReader::operator[](std::string_view key) const {
  RequireObject();
  auto it = value_->find(key);
  if (it == value_->end() || it->is_null()) Fail(fmt::format("missing field '{}'", key));
  return JsonReader(document_, &*it, pointer_ + "/" + Escape(key));
}

std::optional<JsonReader> JsonReader::Optional(std::string_view key) const {
  RequireObject();
  auto it = value_->find(key);
  if (it == value_->end() || it->is_null()) return std::nullopt;
  return JsonReader(document_, &*it, pointer_ + "/" + Escape(key));
}

// Null members are listed too, though Has denies them. The names come sorted, not in file order,
// as nlohmann::json keeps an object in a std::map.
std::vector<std::string> JsonReader::Keys() const {
  RequireObject();
  std::vector<std::string> keys;
  for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
  return keys;
}

// A packed array is a binary value in the tree, so Size, At and Items refuse it; its elements come
// from TakePackedUInt32Array.
size_t JsonReader::Size() const {
  RequireArray();
  return value_->size();
}

JsonReader JsonReader::At(size_t index) const {
  RequireArray();
  if (index >= value_->size())
    Fail(fmt::format("no element {} in an array of {}", index, value_->size()));
  return JsonReader(document_, &(*value_)[index], fmt::format("{}/{}", pointer_, index));
}

std::vector<JsonReader> JsonReader::Items() const {
  RequireArray();
  std::vector<JsonReader> items;
  items.reserve(value_->size());
  for (size_t i = 0; i < value_->size(); ++i)
    items.emplace_back(document_, &(*value_)[i], fmt::format("{}/{}", pointer_, i));
  return items;
}

bool JsonReader::Bool() const {
  if (!value_->is_boolean()) FailExpected("a boolean");
  return value_->get<bool>();
}

double JsonReader::Double() const {
  if (!value_->is_number()) FailExpected("a number");
  return value_->get<double>();
}

float JsonReader::Float() const {
  double wide = Double();
  // Tested while still a double, since narrowing beyond float's range is undefined: 1e39 fails
  // here, while 0.1 merely loses precision.
  if (std::abs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
    Fail(fmt::format("number {} is out of range", value_->dump()));
  return static_cast<float>(wide);
}

std::string JsonReader::String() const {
  if (!value_->is_string()) FailExpected("a string");
  return value_->get<std::string>();
}

const std::string& JsonReader::StringRef() const {
  if (!value_->is_string()) FailExpected("a string");
  return value_->get_ref<const std::string&>();
}

std::vector<uint32_t> JsonReader::TakePackedUInt32Array() const {
  if (!value_->is_binary()) FailExpected("an array of integers");
  // The subtype is the index into packed. Moving avoids copying a large array but leaves the
  // document's own vector empty, so the elements can be taken once, whichever reader asks.
  return std::move(document_->packed.at(value_->get_binary().subtype()));
}

int64_t JsonReader::IntInRange(int64_t min, int64_t max) const {
  int64_t result = 0;
  if (value_->is_number_unsigned()) {
    uint64_t u = value_->get<uint64_t>();
    // Compared before the cast, because 2^63 and above do not fit an int64_t: with max 100,
    // 18446744073709551615 is refused here instead of turning into -1.
    if (u > static_cast<uint64_t>(max))
      Fail(fmt::format("integer {} is out of range [{}, {}]", u, min, max));
    result = static_cast<int64_t>(u);
  } else if (value_->is_number_integer()) {
    result = value_->get<int64_t>();
  } else if (value_->is_number_float()) {
    // Tools write 3.0 for 3; a fraction is a mistake.
    double d = value_->get<double>();
    // 9.2e18 lies just under 2^63 (about 9.223e18), so what passes can be cast without overflow.
    // 3.0 gives 3; 3.5 fails because its floor is 3.
    if (!std::isfinite(d) || std::floor(d) != d || std::abs(d) >= 9.2e18)
      FailExpected("an integer");
    result = static_cast<int64_t>(d);
  } else {
    FailExpected("an integer");
  }
  if (result < min || result > max)
    Fail(fmt::format("integer {} is out of range [{}, {}]", result, min, max));
  return result;
}

// In this and the three overloads below, the fallback replaces only a missing or null member; one
// of the wrong type still fails.
bool JsonReader::Bool(std::string_view key, bool fallback) const {
  auto member = Optional(key);
  return member ? member->Bool() : fallback;
}

double JsonReader::Double(std::string_view key, double fallback) const {
  auto member = Optional(key);
  return member ? member->Double() : fallback;
}

float JsonReader::Float(std::string_view key, float fallback) const {
  auto member = Optional(key);
  return member ? member->Float() : fallback;
}

std::string JsonReader::String(std::string_view key, std::string_view fallback) const {
  auto member = Optional(key);
  return member ? member->String() : std::string(fallback);
}

int64_t JsonReader::EnumNumber(
    const std::function<std::optional<int64_t>(std::string_view)>& fromName, int64_t min,
    int64_t max, std::string_view typeName) const {
  // A name yields whatever number fromName gives it; min and max bound only a value written as a
  // number.
  if (value_->is_string()) {
    std::string name = value_->get<std::string>();
    auto value = fromName(name);
    if (!value) Fail(fmt::format("unknown {} '{}'", typeName, name));
    return *value;
  }
  if (value_->is_number()) return IntInRange(min, max);
  FailExpected(fmt::format("{} as a name or a number", typeName));
}

namespace {

// Builds the document from the parser's events, so that depth is bounded and packed arrays never
// become one value per element. Errors are thrown as ContentError naming the file.
class DocumentBuilder {
 public:
  using json = nlohmann::json;

  DocumentBuilder(JsonReader::Document& document, const JsonParseOptions& options,
                  std::string_view text)
      : document_(document), options_(options), text_(text) {}

  bool null() { return Scalar(nullptr); }
  bool boolean(bool value) { return Scalar(value); }
  bool number_integer(json::number_integer_t value) {
    if (packed_) {
      if (value < 0) PackedError(fmt::format("integer {} is out of range [0, 4294967295]", value));
      return Pack(static_cast<uint64_t>(value));
    }
    return Scalar(value);
  }
  bool number_unsigned(json::number_unsigned_t value) {
    return packed_ ? Pack(value) : Scalar(value);
  }
  bool number_float(json::number_float_t value, const json::string_t&) {
    if (packed_) {
      // Accepts 3.0 as 3 and refuses 3.5 and 4294967296.0. The range is tested first because
      // casting a double outside the target's range is undefined.
      if (value >= 0 && value <= 4294967295.0 && std::floor(value) == value)
        return Pack(static_cast<uint64_t>(value));
      PackedError(
          fmt::format("expected an integer in [0, 4294967295], got {}", json(value).dump()));
    }
    return Scalar(value);
  }
  bool string(json::string_t& value) {
    if (packed_) PackedError("expected an integer, got a string");
    return Scalar(std::move(value));
  }
  bool binary(json::binary_t& value) { return Scalar(std::move(value)); }

  bool start_object(std::size_t) {
    if (packed_) PackedError("expected an integer, got an object");
    Open(json::object());
    return true;
  }
  bool key(json::string_t& name) {
    Frame& frame = frames_.back();
    frame.key = name;
    // operator[] creates the member as null, and slot_ remembers where the value that follows
    // belongs. A repeated key finds the same slot, so {"a":1,"a":2} ends with 2.
    slot_ = &(*frame.value)[name];
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    if (packed_) PackedError("expected an integer, got an array");
    if (!options_.packedArrayKey.empty() && !frames_.empty() && frames_.back().value->is_object() &&
        frames_.back().key == options_.packedArrayKey) {
      // The size before emplace_back is the index the new vector will get, so this line must come
      // first. No frame is opened, so a packed array does not count towards maxDepth.
      Place(json::binary({}, document_.packed.size()));
      document_.packed.emplace_back();
      // Growing packed could leave this pointer dangling, but that cannot happen while it is set:
      // a nested array is refused, and end_array clears it.
      packed_ = &document_.packed.back();
      return true;
    }
    Open(json::array());
    return true;
  }
  bool end_array() {
    if (packed_) {
      packed_ = nullptr;
      return true;
    }
    frames_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // The library counts a newline as the start of the next line (column 0); place the error on
    // the character it last read instead, 1-based.
    const size_t at = std::min<size_t>(position > 0 ? position - 1 : 0, text_.size());
    const size_t lineStart = text_.rfind('\n', at == 0 ? std::string_view::npos : at - 1);
    const size_t line =
        1 + static_cast<size_t>(std::count(text_.begin(), text_.begin() + at, '\n'));
    const size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    std::string_view what = e.what();
    // Cuts the library's own prefix up to "column N: ", since the place is printed in front
    // anyway. A message without a column loses only its bracketed exception name.
    if (auto c = what.find("column "); c != std::string_view::npos) {
      if (auto colon = what.find(": ", c); colon != std::string_view::npos)
        what = what.substr(colon + 2);
    } else if (auto bracket = what.find("] "); bracket != std::string_view::npos) {
      what = what.substr(bracket + 2);
    }
    // The library quotes what it last read, which may end inside a character or be no UTF-8.
    throw ContentError(
        fmt::format("{}:{}:{}: {}", document_.file, line, column, PrintableText(what)));
  }

 private:
  struct Frame {
    // Stays valid while the tree grows, because a parent array receives elements only when it is
    // the innermost open frame, after its children have closed.
    json* value;
    std::string key;   // objects: the member being read
    size_t count = 0;  // arrays: elements so far
  };

  // Puts a value where the parse stands: as the root, at the end of the open array, or in the slot
  // that key() prepared. Open keeps the returned address for its new frame.
  json* Place(json&& value) {
    if (frames_.empty()) {
      document_.root = std::move(value);
      return &document_.root;
    }
    Frame& frame = frames_.back();
    if (frame.value->is_array()) {
      frame.value->push_back(std::move(value));
      ++frame.count;
      return &frame.value->back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool Scalar(json&& value) {
    Place(std::move(value));
    return true;
  }

  void Open(json&& container) {
    json* placed = Place(std::move(container));
    // Checked after placing, so that Pointer() already names the container that is too deep: with
    // maxDepth 2, the third bracket of "[[[" finds two frames and reports /0/0.
    if (frames_.size() >= options_.maxDepth) {
      std::string where = Pointer();
      if (where.size() > 80) where = where.substr(0, 80) + "...";
      throw ContentError(fmt::format("{}: {}: nested deeper than {} levels", document_.file, where,
                                     options_.maxDepth));
    }
    frames_.push_back({placed, {}, 0});
  }

  bool Pack(uint64_t value) {
    if (value > 0xffffffffu)
      PackedError(fmt::format("integer {} is out of range [0, 4294967295]", value));
    packed_->push_back(static_cast<uint32_t>(value));
    return true;
  }

  // The refused element is not stored yet, so packed_->size() is its index: for 1, 2, -5 under
  // "data" the path ends in /data/2.
  [[noreturn]] void PackedError(const std::string& message) {
    throw ContentError(
        fmt::format("{}: {}/{}: {}", document_.file, Pointer(), packed_->size(), message));
  }

  std::string Pointer() const {
    std::string pointer;
    for (const Frame& frame : frames_) {
      if (frame.value->is_array())
        pointer += fmt::format("/{}", frame.count > 0 ? frame.count - 1 : 0);
      else
        pointer += "/" + Escape(frame.key);
    }
    return pointer;
  }

  JsonReader::Document& document_;
  const JsonParseOptions& options_;
  std::string_view text_;
  std::vector<Frame> frames_;
  json* slot_ = nullptr;
  std::vector<uint32_t>* packed_ = nullptr;
};

}  // namespace

JsonReader ParseJson(std::string_view text, std::string fileName, const JsonParseOptions& options) {
  auto document = std::make_shared<JsonReader::Document>();
  document->file = std::move(fileName);
  DocumentBuilder builder(*document, options, text);
  // The result can be ignored: parse_error throws instead of returning false, and the other
  // handlers return true or throw.
  nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  // Taken before the move below, which leaves document null; argument evaluation order is not
  // fixed.
  const nlohmann::json* root = &document->root;
  return JsonReader(std::move(document), root, "");
}

JsonReader LoadJsonFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Asked first because on Linux a folder can be opened for reading and only the read fails. A
  // missing path passes this test and is reported by the open below.
  if (std::filesystem::is_directory(path, ec))
    throw ContentError(fmt::format("{}: is a folder, not a file", path.string()));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw ContentError(fmt::format("{}: cannot open: {}", path.string(), std::strerror(errno)));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(fmt::format("{}: cannot read", path.string()));
  return ParseJson(text.str(), path.string());
}

}  // namespace engine::assets
