/*
 * Converts a provider's token answer to and from JSON; ToJson writes the names Read looks for, so
 * a kept authorisation survives the round trip.
 */
#include "game/account/TokenResponse.h"

#include <nlohmann/json.hpp>

namespace game {

std::optional<TokenResponse> TokenResponse::Read(std::string_view text, int64_t now) {
  // With exceptions off, broken text yields a discarded value, which is not an object and ends in
  // nullopt.
  const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!json.is_object()) return std::nullopt;
  TokenResponse token;
  if (auto it = json.find("access_token"); it != json.end() && it->is_string())
    token.AccessToken = it->get<std::string>();
  if (auto it = json.find("id_token"); it != json.end() && it->is_string())
    token.IdToken = it->get<std::string>();
  // A lifetime past any sensible one is read as none rather than overflowing.
  constexpr int64_t kLongest = int64_t{10} * 365 * 24 * 3600;
  if (auto it = json.find("expires_in"); it != json.end() && it->is_number_integer()) {
    const int64_t seconds = it->get<int64_t>();
    // With now = 1000, an expires_in of 3600 gives 4600.
    if (seconds > 0 && seconds < kLongest) token.ExpiresAt = now + seconds;
  }
  // Read last, so an absolute expiry overrides one derived from expires_in.
  if (auto it = json.find("expires_at"); it != json.end() && it->is_number_integer())
    token.ExpiresAt = it->get<int64_t>();
  if (token.AccessToken.empty() && token.IdToken.empty()) return std::nullopt;
  return token;
}

std::string TokenResponse::ToJson() const {
  return nlohmann::json{{"access_token", AccessToken}, {"id_token", IdToken}, {"expires_at", ExpiresAt}}
      .dump();
}

}  // namespace game
