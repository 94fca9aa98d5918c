/*
 * Loads the settings over built-in defaults, generates the secrets that are missing and writes the
 * whole result back on each start. LoadOrCreate drives this: it copies the keys that are present,
 * checks the limits, fills the gaps, then saves through a temporary file. A refused value ends in
 * a runtime_error that names the file. The saved file is rebuilt from the struct, so a new field
 * needs both a read in LoadOrCreate and a line in ToJson, and keys the struct does not know
 * disappear at the next start.
 */
#include "tools/devbackend/BackendSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "engine/assets/JsonInteger.h"
#include "tools/devbackend/Crypto.h"

namespace devbackend {
namespace {

using Json = nlohmann::ordered_json;

// Never returns, which lets callers go on as if their check had passed, such as ReadOptional
// dereferencing its value.
[[noreturn]] void Broken(const std::filesystem::path& file, const std::string& why) {
  throw std::runtime_error("broken settings file " + file.string() + ": " + why);
}

// An absent key leaves the target untouched, so the default already in it stands. A key that is
// present with a bad value is an error and does not fall back to the default.
template <typename T>
void ReadOptional(const Json& json, const char* key, T& into, const std::filesystem::path& file) {
  const auto it = json.find(key);
  if (it == json.end()) return;
  // Integers take a stricter route because a plain get would quietly cut 900.5 down to 900. The
  // type bool counts as integral in C++, so it is excluded by name and handled below.
  if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
    const auto value = engine::assets::JsonInteger<T>(*it);
    if (!value) Broken(file, std::string("'") + key + "' is not an integer in range");
    into = *value;
    return;
  }
  try {
    into = it->get<T>();
  } catch (const Json::exception&) {
    Broken(file, std::string("'") + key + "' has the wrong type");
  }
}

// Keys left out take the defaults of GameServerEntry, so an empty object is a valid entry with
// ServerId 1 and port 7777.
GameServerEntry ReadServer(const Json& json, const std::filesystem::path& file) {
  if (!json.is_object()) Broken(file, "each entry of 'Servers' must be an object");
  GameServerEntry server;
  ReadOptional(json, "ServerId", server.ServerId, file);
  ReadOptional(json, "ServerName", server.ServerName, file);
  ReadOptional(json, "ServerAddress", server.ServerAddress, file);
  ReadOptional(json, "ServerPort", server.ServerPort, file);
  ReadOptional(json, "ServerType", server.ServerType, file);
  return server;
}

// The key names must match those read by LoadOrCreate, since this output is its input on the next
// start.
Json ToJson(const BackendSettings& s) {
  Json json = Json::object();
  json["ServerSecretKey"] = s.ServerSecretKey;
  // Set to an object even when there are no codes: otherwise the key would be missing from the
  // file.
  json["AccessCodes"] = Json::object();
  for (const auto& [name, code] : s.AccessCodes) json["AccessCodes"][name] = code;
  json["TestIssuerEnabled"] = s.TestIssuerEnabled;
  json["PasswordHashIterations"] = s.PasswordHashIterations;
  json["RecoveryCodeLifetimeSeconds"] = s.RecoveryCodeLifetimeSeconds;
  json["RecoveryCodeMaxTries"] = s.RecoveryCodeMaxTries;
  json["Servers"] = Json::array();
  for (const auto& server : s.Servers) {
    json["Servers"].push_back({{"ServerId", server.ServerId},
                               {"ServerName", server.ServerName},
                               {"ServerAddress", server.ServerAddress},
                               {"ServerPort", server.ServerPort},
                               {"ServerType", server.ServerType}});
  }
  return json;
}

}  // namespace

// Returns the first match if two entries share an id, and null for an unknown id. The pointer
// leads into Servers and is valid only until that list changes.
const GameServerEntry* BackendSettings::FindServer(int32_t serverId) const {
  for (const auto& server : Servers) {
    if (server.ServerId == serverId) return &server;
  }
  return nullptr;
}

BackendSettings BackendSettings::LoadOrCreate(const std::filesystem::path& dataFolder,
                                              const std::vector<std::string>& functionNames) {
  const auto file = dataFolder / kFileName;
  BackendSettings settings;
  if (std::filesystem::exists(file)) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, bad JSON comes back as a discarded value, so the error can
    // name the file.
    const Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) Broken(file, "not valid JSON");
    if (!json.is_object()) Broken(file, "the top level must be an object");
    ReadOptional(json, "ServerSecretKey", settings.ServerSecretKey, file);
    ReadOptional(json, "TestIssuerEnabled", settings.TestIssuerEnabled, file);
    ReadOptional(json, "PasswordHashIterations", settings.PasswordHashIterations, file);
    ReadOptional(json, "RecoveryCodeLifetimeSeconds", settings.RecoveryCodeLifetimeSeconds, file);
    ReadOptional(json, "RecoveryCodeMaxTries", settings.RecoveryCodeMaxTries, file);
    if (const auto codes = json.find("AccessCodes"); codes != json.end()) {
      if (!codes->is_object()) Broken(file, "'AccessCodes' must be an object");
      for (const auto& [name, code] : codes->items()) {
        // An empty code is refused, not replaced; a new one is drawn only for a function whose
        // entry is absent.
        if (!code.is_string() || code.get<std::string>().empty()) {
          Broken(file, "the access code of " + name + " must be a non-empty text");
        }
        settings.AccessCodes[name] = code.get<std::string>();
      }
    }
    if (const auto servers = json.find("Servers"); servers != json.end()) {
      if (!servers->is_array() || servers->empty()) {
        Broken(file, "'Servers' must be a non-empty list");
      }
      // Drops the built-in default entry, so a list in the file replaces it instead of adding to
      // it.
      settings.Servers.clear();
      for (const auto& server : *servers) settings.Servers.push_back(ReadServer(server, file));
    }
  }
  if (settings.PasswordHashIterations < 1) Broken(file, "'PasswordHashIterations' must be >= 1");
  if (settings.RecoveryCodeMaxTries < 1) Broken(file, "'RecoveryCodeMaxTries' must be >= 1");
  if (settings.RecoveryCodeLifetimeSeconds < 1) {
    Broken(file, "'RecoveryCodeLifetimeSeconds' must be >= 1");
  }

  // An absent key and an empty one both end up here and get a new value. Existing keys and codes
  // are kept, so they stay the same across restarts.
  if (settings.ServerSecretKey.empty()) settings.ServerSecretKey = RandomToken();
  for (const auto& name : functionNames) {
    if (!settings.AccessCodes.contains(name)) settings.AccessCodes[name] = RandomAccessCode();
  }

  std::filesystem::create_directories(dataFolder);
  // The text goes to a neighbouring file first and replaces the real one by renaming, so a failed
  // write leaves the previous settings in place. The inner block closes the stream before the
  // rename.
  const auto temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << ToJson(settings).dump(2) << "\n";
    if (!out) throw std::runtime_error("cannot write settings file " + temporary);
  }
  // The file holds the server secret key: readable by its owner only.
  std::filesystem::permissions(
      temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace);
  std::filesystem::rename(temporary, file);
  return settings;
}

}  // namespace devbackend
