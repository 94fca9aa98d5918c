/*
 * Reads a JSON text into an SslConfig, checking that the two required paths are there and not
 * empty.
 */
#include "engine/net/transports/asio/SslConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::net {

SslConfig SslConfig::Parse(std::string_view json) {
  const nlohmann::json config = nlohmann::json::parse(json);
  auto text = [&config](const char* name) -> std::optional<std::string> {
    // Only a missing key counts as absent; a key holding null or a number makes get throw.
    if (!config.contains(name)) return std::nullopt;
    return config.at(name).get<std::string>();
  };
  SslConfig read;
  read.privkey_path = text("privkey_path").value_or("");
  if (read.privkey_path.empty()) throw std::invalid_argument("SslConfig.privkey_path must be set");
  read.chain_cert_path = text("chain_cert_path").value_or("");
  if (read.chain_cert_path.empty())
    throw std::invalid_argument("SslConfig.chain_cert_path must be set");
  // Left optional, so an empty pass phrase stays distinct from none.
  read.privkey_password = text("privkey_password");
  read.dhparam_path = text("dhparam_path").value_or("");
  return read;
}

}  // namespace engine::net
