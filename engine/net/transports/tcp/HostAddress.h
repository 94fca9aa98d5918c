#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {

// Where a client transport connects: "host", "host:port", "[v6]:port" or
// "scheme://host[:port][/path]". A missing port takes the transport's configured one.
struct HostAddress {
  std::string scheme;  // empty when none was given
  std::string host;
  uint16_t port = 0;
  std::string path;  // "/" when none was given
};

std::optional<HostAddress> ParseHostAddress(std::string_view text, uint16_t defaultPort);

}  // namespace engine::net
