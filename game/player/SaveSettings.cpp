/*
 * Turns the server's JSON settings into a SaveSettings. ForServer loads the file and hands its
 * text to Parse, which checks each key through Read and starts from the struct's defaults; a bad
 * value in a JSON object ends in an exception, not in a default.
 */
#include "game/player/SaveSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/assets/JsonInteger.h"

namespace game {
namespace {

// The field is written after all checks have passed; an absent or null key leaves it as it was.
template <typename T>
void Read(const nlohmann::json& json, const char* key, T& field, T least) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' is not a number");
  T value{};
  if constexpr (std::is_integral_v<T>) {
    const auto whole = engine::assets::JsonInteger<T>(*it);
    if (!whole) throw std::runtime_error(std::string("'") + key + "' is not an integer in range");
    value = *whole;
  } else {
    value = it->get<T>();
  }
  if (value < least)
    throw std::runtime_error(std::string("'") + key + "' is below " + std::to_string(least));
  field = value;
}

}  // namespace

SaveSettings SaveSettings::Parse(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's parse_error is not a std::runtime_error, which is the type callers are
    // promised.
    throw std::runtime_error(e.what());
  }
  if (!json.is_object()) throw std::runtime_error("the settings are not a JSON object");
  SaveSettings s;
  if (auto it = json.find("SaveDataFolder"); it != json.end() && !it->is_null()) {
    if (!it->is_string()) throw std::runtime_error("'SaveDataFolder' is not a text");
    s.DataFolder = it->get<std::string>();
  }
  Read(json, "ShutdownSaveSeconds", s.ShutdownSaveSeconds, 0.0);
  Read(json, "SaveRetryFirstSeconds", s.RetryFirstSeconds, 0.01);
  Read(json, "SaveRetryMaxSeconds", s.RetryMaxSeconds, 0.01);
  Read(json, "LoginSaveWaitSeconds", s.LoginSaveWaitSeconds, 0.0);
  // The minimum is spelled with the field's exact type because T is deduced from both arguments.
  Read(json, "SaveQueueLimit", s.QueueLimit, int32_t{1});
  Read(json, "SaveJournalLimitBytes", s.JournalLimitBytes, int64_t{4096});
  // A first pause of 120 with the default maximum of 60 raises the maximum to 120.
  if (s.RetryMaxSeconds < s.RetryFirstSeconds) s.RetryMaxSeconds = s.RetryFirstSeconds;
  return s;
}

SaveSettings SaveSettings::ForServer(const std::filesystem::path& settingsFile) {
  SaveSettings settings;
  std::error_code error;
  // The error_code overload returns false on a failed lookup instead of throwing.
  if (std::filesystem::is_regular_file(settingsFile, error)) {
    std::ifstream file(settingsFile, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // A file that is no JSON object is the server start's to report, with its own message.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    // The parse above does not throw: broken text yields a value that is no object, and the
    // defaults stay.
    if (json.is_object()) settings = Parse(text.str());
  }
  if (settings.DataFolder.empty()) settings.DataFolder = "Data";
  return settings;
}

}  // namespace game
