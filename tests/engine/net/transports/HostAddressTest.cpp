/*
 * Each table row gives an address text and either the four parts ParseHostAddress must split it
 * into or a refusal.
 */
#include <gtest/gtest.h>

#include "engine/net/transports/tcp/HostAddress.h"

using engine::net::ParseHostAddress;

namespace {

TEST(HostAddress, SplitsSchemeHostPortAndPath) {
  struct Case {
    const char* text;
    bool valid;
    const char* scheme;
    const char* host;
    uint16_t port;
    const char* path;
  };
  // All rows are parsed with 7777 as the default port, so a row expecting 7777 named none itself.
  // An unbracketed "::1" is taken whole as the host; brackets are what let "[::1]:8080" carry a
  // port.
  const Case cases[] = {
      {"game.example.org", true, "", "game.example.org", 7777, "/"},
      {"127.0.0.1:9000", true, "", "127.0.0.1", 9000, "/"},
      {"tcp4://host:1", true, "tcp4", "host", 1, "/"},
      {"wss://host/play/now", true, "wss", "host", 7777, "/play/now"},
      {"[::1]:8080", true, "", "::1", 8080, "/"},
      {"::1", true, "", "::1", 7777, "/"},
      {"host:", false, "", "", 0, ""},
      {"host:0", false, "", "", 0, ""},
      {"host:65536", false, "", "", 0, ""},
      {"host:80x", false, "", "", 0, ""},
      {":80", false, "", "", 0, ""},
      {"ws://", false, "", "", 0, ""},
      {"[::1", false, "", "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseHostAddress(c.text, 7777);
    ASSERT_EQ(parsed.has_value(), c.valid);
    // A refused text yields an empty optional, so there is nothing to dereference below.
    if (!c.valid) continue;
    EXPECT_EQ(parsed->scheme, c.scheme);
    EXPECT_EQ(parsed->host, c.host);
    EXPECT_EQ(parsed->port, c.port);
    EXPECT_EQ(parsed->path, c.path);
  }
}

}  // namespace
