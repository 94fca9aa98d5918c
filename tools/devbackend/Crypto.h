#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace devbackend {

// Bytes from OpenSSL's generator; throws std::runtime_error when it cannot deliver.
std::string RandomBytes(std::size_t count);
std::string Base64Url(std::string_view bytes);

// 256 random bits, URL-safe: player and credential tokens, the server secret key.
std::string RandomToken();
// 56 URL-safe characters, the length deployments use for function access codes.
std::string RandomAccessCode();
// A random (version 4) unique identifier in its usual text form.
std::string RandomUuid();
// Random characters drawn uniformly from the alphabet.
std::string RandomChars(std::size_t count, std::string_view alphabet);

std::string Sha256Hex(std::string_view text);
// The PKCE challenge of a verifier: the URL-safe base64 of its SHA-256, unpadded.
std::string S256Challenge(std::string_view verifier);
// Compares digests of both sides so that neither content nor length shows in the timing.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// "pbkdf2-sha256$<iterations>$<salt>$<key>": the count travels with the hash so that a changed
// setting never locks out older accounts.
std::string HashPassword(std::string_view password, int iterations);
bool VerifyPassword(std::string_view password, std::string_view stored);

}  // namespace devbackend
