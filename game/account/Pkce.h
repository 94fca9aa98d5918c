#pragma once
#include <string>
#include <string_view>

namespace game::pkce {

// URL-safe base64 without padding.
std::string Base64Url(std::string_view bytes);
// `bytes` random bytes from OpenSSL's generator, URL-safe; empty when it cannot deliver.
std::string RandomUrlSafe(size_t bytes);
// The S256 challenge of a verifier: Base64Url(SHA-256(verifier)).
std::string Challenge(std::string_view verifier);
// "a=b&c=d" with every value percent-encoded.
std::string EncodeQueryValue(std::string_view text);

}  // namespace game::pkce
