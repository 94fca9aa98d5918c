/*
 * Keeps preferences as a table of typed values and moves them between memory and a JSON file. The
 * constructor fills the table, and the setters share one path that raises a change counter only
 * when a value really differs. Saving is needed while that counter differs from the count last
 * saved, so the explicit and the per-frame write agree on what is pending. A failed write leaves
 * the saved count alone, which keeps the changes pending.
 */
#include "engine/storage/PreferenceFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace engine::storage {

namespace {

// The shortest text that reads back as the same float, as a double: 0.45f is written 0.45.
double ShortestDouble(float value) {
  // Widening 0.45f directly would give 0.449999988..., so the value goes through its shortest
  // float text and is read back as a double.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return value;
  double out = value;
  std::from_chars(buffer, end, out);
  return out;
}

bool FitsInt32(const nlohmann::json& value) {
  // The unsigned case comes first: read as int64_t, 18446744073709551615 would turn into -1 and
  // pass the range check below.
  if (value.is_number_unsigned()) {
    return value.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()};
  }
  const int64_t n = value.get<int64_t>();
  return n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
}

}  // namespace

PreferenceFile::PreferenceFile(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceFile::~PreferenceFile() { Flush(); }

void PreferenceFile::Load() {
  std::string error;
  auto text = ReadSmallFile(file_, MaxFileBytes, error);
  if (!text) {
    if (!error.empty()) Log::Warning("Preferences: {}; starting from the defaults", error);
    return;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // check catches together with valid JSON that is no object, such as a list.
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    std::filesystem::path aside = file_;
    aside += ".broken";
    // The error code keeps a failed rename from throwing out of the constructor; the file then
    // stays where it was.
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    Log::Warning("Preferences: {} is not a JSON object; kept as {}, starting from the defaults",
                 file_.string(), aside.string());
    return;
  }
  // An integer outside int32_t, such as 3000000000, is not turned into a float but ignored. A
  // float beyond the range of float is ignored too, since casting it would be undefined. Ignored
  // entries are not in the table, so the next save does not write them.
  for (const auto& [key, value] : json.items()) {
    if (value.is_number_integer() && FitsInt32(value)) {
      values_.emplace(key, static_cast<int32_t>(value.get<int64_t>()));
    } else if (value.is_number_float() && std::isfinite(value.get<double>()) &&
               std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
      values_.emplace(key, static_cast<float>(value.get<double>()));
    } else if (value.is_string()) {
      values_.emplace(key, value.get<std::string>());
    } else {
      // The value is not shown: it may be anything, a secret included.
      Log::Warning("Preferences: the entry \"{}\" holds no number or text and is ignored", key);
    }
  }
}

bool PreferenceFile::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

int32_t PreferenceFile::GetInt(std::string_view key, int32_t defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const auto* value = std::get_if<int32_t>(&found->second);
  return value ? *value : defaultValue;
}

float PreferenceFile::GetFloat(std::string_view key, float defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  if (const auto* value = std::get_if<float>(&found->second)) return *value;
  // Whole numbers beyond 2^24 may be rounded here: 16777217 becomes 16777216.
  if (const auto* value = std::get_if<int32_t>(&found->second)) return static_cast<float>(*value);
  return defaultValue;
}

std::string PreferenceFile::GetString(std::string_view key, std::string_view defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&found->second);
  return value ? *value : std::string(defaultValue);
}

void PreferenceFile::SetInt(std::string_view key, int32_t value) { Store(key, value); }

void PreferenceFile::SetFloat(std::string_view key, float value) { Store(key, value); }

void PreferenceFile::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

// The comparison covers the type as well as the value, so storing the whole number 1 over the
// float 1.0 counts as a change.
void PreferenceFile::Store(std::string_view key, Value value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (found->second == value) {
    return;  // a slider that did not move writes nothing
  } else {
    found->second = std::move(value);
  }
  ++changes_;
}

void PreferenceFile::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  ++changes_;
}

std::string PreferenceFile::Serialise() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      json[key] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity, so these are saved as 0.0. A whole float such as 1.0f is
      // written as 1.0 and so loads as a float again.
      json[key] = std::isfinite(*f) ? ShortestDouble(*f) : 0.0;
    } else {
      json[key] = std::get<std::string>(value);
    }
  }
  // Invalid UTF-8 in a text is replaced rather than refused: the rest must still be saved.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool PreferenceFile::Flush() {
  if (!HasUnsavedChanges()) return true;
  const uint64_t writing = changes_;
  std::string error;
  if (!WriteFileAtomically(file_, Serialise(), FileAccess::OwnerOnly, error)) {
    // Only the first of a run of failures is logged; the flag is cleared by the next success,
    // which is logged once.
    if (!failureLogged_) Log::Warning("Preferences: not saved: {}", error);
    failureLogged_ = true;
    return false;
  }
  if (failureLogged_) Log::Info("Preferences: saved again to {}", file_.string());
  failureLogged_ = false;
  savedChanges_ = writing;
  firstPendingAt_ = -1;
  return true;
}

// A single change first seen at 10 s is written at 11 s. When changes arrive every frame from 10 s
// on, lastChangeAt_ keeps moving but firstPendingAt_ stays at 10, so the write comes at 15 s. A
// negative firstPendingAt_ means nothing is pending, so the clock must not be negative.
void PreferenceFile::FlushIfDue(double nowSeconds) {
  if (!HasUnsavedChanges()) {
    firstPendingAt_ = -1;
    return;
  }
  if (changes_ != seenChanges_ || firstPendingAt_ < 0) {
    seenChanges_ = changes_;
    lastChangeAt_ = nowSeconds;
    if (firstPendingAt_ < 0) firstPendingAt_ = nowSeconds;
  }
  if (nowSeconds - lastChangeAt_ < QuietSeconds && nowSeconds - firstPendingAt_ < MaxDelaySeconds)
    return;
  if (!Flush()) {
    // Tried again after another quiet spell.
    firstPendingAt_ = nowSeconds;
    lastChangeAt_ = nowSeconds;
  }
}

}  // namespace engine::storage
