/*
 * Produces the random values, digests and password hashes of the backend on top of OpenSSL. The
 * token, code and identifier helpers all draw from RandomBytes, and Base64Url turns raw bytes into
 * text for tokens, challenges and stored passwords. HashPassword packs scheme, iteration count,
 * salt and derived key into one string; VerifyPassword splits that string, repeats the derivation
 * with the same salt and count, and compares the keys. The functions share no mutable state.
 */
#include "tools/devbackend/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace devbackend {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kKeyBytes = 32;
constexpr std::string_view kPasswordScheme = "pbkdf2-sha256";

std::string Pbkdf2(std::string_view password, std::string_view salt, int iterations) {
  std::string key(kKeyBytes, '\0');
  // OpenSSL derives as many bytes as key already holds, so the string has to be sized before this
  // call.
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(),
                        static_cast<int>(key.size()),
                        reinterpret_cast<unsigned char*>(key.data())) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  return key;
}

std::array<unsigned char, SHA256_DIGEST_LENGTH> Sha256(std::string_view text) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  return digest;
}

// Inverse of the alphabet in Base64Url. Any other character gives -1, and that includes '=', so
// padded text is refused.
int DecodeChar(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Collects six bits per character and emits a byte once eight are there. Leftover bits are
// dropped: 43 characters carry 258 bits, which give 32 bytes and 2 unused bits. On failure out may
// hold a partial result, so callers must check the return value first.
bool FromBase64Url(std::string_view text, std::string& out) {
  out.clear();
  unsigned int buffer = 0;
  int bits = 0;
  for (char c : text) {
    const int value = DecodeChar(c);
    if (value < 0) return false;
    // Old bits may fall off the top of the unsigned buffer; only the lowest few are still needed.
    buffer = (buffer << 6) | static_cast<unsigned int>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return true;
}

}  // namespace

std::string RandomBytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (count > 0 &&
      RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
    throw std::runtime_error("the random generator failed");
  }
  return bytes;
}

std::string Base64Url(std::string_view bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned int buffer = 0;
  int bits = 0;
  for (unsigned char byte : bytes) {
    buffer = (buffer << 8) | byte;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out.push_back(kAlphabet[(buffer >> bits) & 0x3F]);
    }
  }
  // The last bits are padded with zeros on the right to fill one more character. 16 bytes are 128
  // bits: 21 full characters, then one for the remaining 2 bits, 22 in all.
  if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3F]);
  return out;
}

std::string RandomToken() { return Base64Url(RandomBytes(32)); }

std::string RandomAccessCode() { return Base64Url(RandomBytes(42)); }

std::string RandomUuid() {
  std::string bytes = RandomBytes(16);
  // The high half of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10, the
  // variant; 0xFF there turns into 0xBF.
  bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    const auto byte = static_cast<unsigned char>(bytes[i]);
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0x0F]);
  }
  return text;
}

std::string RandomChars(std::size_t count, std::string_view alphabet) {
  // Rejection sampling keeps every character equally likely.
  const unsigned limit = 256 - 256 % alphabet.size();
  std::string out;
  while (out.size() < count) {
    // More than half of the byte values pass the limit, so drawing double the count usually fills
    // the text in one round; the outer loop covers the rest.
    for (unsigned char byte : RandomBytes(count * 2)) {
      if (byte >= limit) continue;
      out.push_back(alphabet[byte % alphabet.size()]);
      if (out.size() == count) break;
    }
  }
  return out;
}

std::string Sha256Hex(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : Sha256(text)) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0x0F]);
  }
  return hex;
}

std::string S256Challenge(std::string_view verifier) {
  const auto digest = Sha256(verifier);
  return Base64Url(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  const auto left = Sha256(a);
  const auto right = Sha256(b);
  // Both digests are 32 bytes whatever the input lengths, which CRYPTO_memcmp needs as it takes a
  // single length.
  return CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

std::string HashPassword(std::string_view password, int iterations) {
  const std::string salt = RandomBytes(kSaltBytes);
  return std::string(kPasswordScheme) + "$" + std::to_string(iterations) + "$" + Base64Url(salt) +
         "$" + Base64Url(Pbkdf2(password, salt, iterations));
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = stored.find('$', start);
    // For the last part end is npos, and substr cuts the oversized length down to what is left.
    parts.push_back(stored.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() != 4 || parts[0] != kPasswordScheme) return false;
  int iterations = 0;
  const auto [ptr, ec] =
      std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
  // The ptr test refuses trailing characters: "1000x" parses as 1000 but stops before the x.
  if (ec != std::errc() || ptr != parts[1].data() + parts[1].size() || iterations < 1) {
    return false;
  }
  std::string salt;
  std::string key;
  // The key length is checked here because the comparison below reads kKeyBytes from both sides.
  if (!FromBase64Url(parts[2], salt) || !FromBase64Url(parts[3], key) || key.size() != kKeyBytes) {
    return false;
  }
  const std::string candidate = Pbkdf2(password, salt, iterations);
  return CRYPTO_memcmp(candidate.data(), key.data(), key.size()) == 0;
}

}  // namespace devbackend
