/*
 * Splits a connect address into scheme, host, port and path by peeling off the scheme and path
 * first, then the port, and returns nullopt when the host is empty or a given port is invalid.
 */
#include "engine/net/transports/tcp/HostAddress.h"

#include <charconv>

namespace engine::net {

std::optional<HostAddress> ParseHostAddress(std::string_view text, uint16_t defaultPort) {
  HostAddress result;
  result.port = defaultPort;
  result.path = "/";
  if (auto scheme = text.find("://"); scheme != std::string_view::npos) {
    result.scheme = std::string(text.substr(0, scheme));
    text.remove_prefix(scheme + 3);
    if (auto slash = text.find('/'); slash != std::string_view::npos) {
      result.path = std::string(text.substr(slash));
      text = text.substr(0, slash);
    }
  }
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // For "[::1]:80", close is 4, so the host is "::1" and the rest is ":80".
    result.host = std::string(text.substr(1, close - 1));
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
    }
  } else if (auto colon = text.rfind(':'); colon != std::string_view::npos) {
    // More than one colon is a bare IPv6 address, which has no port.
    if (text.find(':') == colon) {
      result.host = std::string(text.substr(0, colon));
      port = text.substr(colon + 1);
    } else {
      result.host = std::string(text);
    }
  } else {
    result.host = std::string(text);
  }
  if (result.host.empty()) return std::nullopt;
  // "host:" comes in here with an empty port, which from_chars rejects, so it does not fall back
  // to the default.
  if (!port.empty() || text.ends_with(':')) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole text must be digits: "80x" stops before its end. 65536 parses but is out of range.
    if (ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
      return std::nullopt;
    result.port = static_cast<uint16_t>(value);
  }
  return result;
}

}  // namespace engine::net
