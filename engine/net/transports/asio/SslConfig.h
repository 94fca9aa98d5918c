#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// The native server's transport security file (JSON, all values text): where its TLS private
// key, certificate chain and Diffie-Hellman parameters are, and the key's pass phrase.
struct SslConfig {
  std::string privkey_path;                     // required
  std::optional<std::string> privkey_password;  // absent: the key has none
  std::string chain_cert_path;                  // required
  std::string dhparam_path;                     // empty: no Diffie-Hellman parameters

  // Throws the JSON reader's error for a text that is not a JSON object of texts, and
  // std::invalid_argument "SslConfig.<key> must be set" for a required key missing or empty.
  static SslConfig Parse(std::string_view json);
};

}  // namespace engine::net
