#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// What a provider's token endpoint handed out; kept as the saved authorisation.
struct TokenResponse {
  std::string AccessToken;
  std::string IdToken;
  int64_t ExpiresAt = 0;  // seconds since 1970 UTC; 0: no limit given

  // A token endpoint's JSON answer, or a kept authorisation; nullopt when it holds no token.
  // `now` turns "expires_in" into ExpiresAt.
  static std::optional<TokenResponse> Read(std::string_view text, int64_t now);
  std::string ToJson() const;
};

}  // namespace game
