#include "engine/assets/JsonReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine::assets {

struct JsonReader::Document {
  std::string file;
  nlohmann::json root;
};

namespace {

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
      std::string text = value.get<std::string>();
      if (text.size() > 40) text = text.substr(0, 40) + "...";
      return "a string " + nlohmann::json(text).dump();
    }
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

std::vector<std::string> JsonReader::Keys() const {
  RequireObject();
  std::vector<std::string> keys;
  for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
  return keys;
}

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
  if (std::abs(wide) > static_cast<double>(std::numeric_limits<float>::max()))
    Fail(fmt::format("number {} is out of range", value_->dump()));
  return static_cast<float>(wide);
}

std::string JsonReader::String() const {
  if (!value_->is_string()) FailExpected("a string");
  return value_->get<std::string>();
}

int64_t JsonReader::IntInRange(int64_t min, int64_t max) const {
  int64_t result = 0;
  if (value_->is_number_unsigned()) {
    uint64_t u = value_->get<uint64_t>();
    if (u > static_cast<uint64_t>(max))
      Fail(fmt::format("integer {} is out of range [{}, {}]", u, min, max));
    result = static_cast<int64_t>(u);
  } else if (value_->is_number_integer()) {
    result = value_->get<int64_t>();
  } else if (value_->is_number_float()) {
    // Tools write 3.0 for 3; a fraction is a mistake.
    double d = value_->get<double>();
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
  if (value_->is_string()) {
    std::string name = value_->get<std::string>();
    auto value = fromName(name);
    if (!value) Fail(fmt::format("unknown {} '{}'", typeName, name));
    return *value;
  }
  if (value_->is_number()) return IntInRange(min, max);
  FailExpected(fmt::format("{} as a name or a number", typeName));
}

JsonReader ParseJson(std::string_view text, std::string fileName) {
  auto document = std::make_shared<JsonReader::Document>();
  document->file = std::move(fileName);
  try {
    document->root = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // The library counts a newline as the start of the next line (column 0); place the error on
    // the character it last read instead, 1-based.
    const size_t at = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const size_t lineStart = text.rfind('\n', at == 0 ? std::string_view::npos : at - 1);
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    const size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
    std::string_view what = e.what();
    static constexpr std::string_view kColumn = "column ";
    if (auto c = what.find(kColumn); c != std::string_view::npos) {
      if (auto colon = what.find(": ", c); colon != std::string_view::npos)
        what = what.substr(colon + 2);
    }
    throw ContentError(fmt::format("{}:{}:{}: {}", document->file, line, column, what));
  }
  const nlohmann::json* root = &document->root;
  return JsonReader(std::move(document), root, "");
}

JsonReader LoadJsonFile(const std::filesystem::path& path) {
  std::error_code ec;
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
