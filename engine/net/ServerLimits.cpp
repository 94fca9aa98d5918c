/*
 * Turns JSON text into server limits by laying the keys it finds over the struct's defaults. Both
 * entry points parse the text and end in FromObject, which rejects the whole object on one bad or
 * unknown key, so a caller never gets half-applied limits.
 */
#include "engine/net/ServerLimits.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine::net {
namespace {

template <typename T>
void Read(const nlohmann::json& json, const char* key, T& field) {
  auto it = json.find(key);
  if (it == json.end()) return;
  if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' is not a number");
  const double value = it->get<double>();
  // Written as a negation so that NaN, which fails every comparison, is rejected too.
  if (!(value >= 0)) throw std::runtime_error(std::string("'") + key + "' is negative");
  // Converting a double an integer cannot hold is undefined.
  if constexpr (std::is_integral_v<T>)
    if (!(value < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
      throw std::runtime_error(std::string("'") + key + "' is too large");
  // A fraction is cut off for an integer field: 20.7 becomes 20.
  field = static_cast<T>(value);
}

ServerLimits FromObject(const nlohmann::json& json) {
  if (!json.is_object()) throw std::runtime_error("the network limits are not a JSON object");
  ServerLimits limits;
  size_t known = 0;
// The field's name doubles as its JSON key. A new limit needs a line below, or its key is refused
// as unknown.
#define EMBERVEIL_LIMIT(name)          \
  do {                                 \
    if (json.contains(#name)) ++known; \
    Read(json, #name, limits.name);    \
  } while (false)
  EMBERVEIL_LIMIT(authenticationDeadline);
  EMBERVEIL_LIMIT(loginDeadline);
  EMBERVEIL_LIMIT(messagesPerSecond);
  EMBERVEIL_LIMIT(messageBurst);
  EMBERVEIL_LIMIT(readyChangesPerSecond);
  EMBERVEIL_LIMIT(readyChangeBurst);
  EMBERVEIL_LIMIT(worldExtent);
  EMBERVEIL_LIMIT(refusalLogLines);
  EMBERVEIL_LIMIT(refusalLogInterval);
#undef EMBERVEIL_LIMIT
  // A misspelt key would silently leave its default in force.
  if (known != json.size()) throw std::runtime_error("the network limits name an unknown key");
  return limits;
}

nlohmann::json ParseText(std::string_view text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The library's exception is not a std::runtime_error, the type callers are promised.
    throw std::runtime_error(e.what());
  }
}

}  // namespace

ServerLimits ServerLimits::Parse(std::string_view json) { return FromObject(ParseText(json)); }

ServerLimits LoadServerLimits(const std::filesystem::path& settingsFile) {
  std::ifstream in(settingsFile, std::ios::binary);
  // A file that cannot be opened means defaults, but an empty one throws, since empty text is not
  // JSON.
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json settings = ParseText(text.str());
  if (!settings.is_object()) return {};
  auto it = settings.find("NetworkLimits");
  if (it == settings.end() || it->is_null()) return {};
  return FromObject(*it);
}

}  // namespace engine::net
