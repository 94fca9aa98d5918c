#pragma once
#include <filesystem>
#include <string_view>

namespace engine::net {

// What one peer may cost the server. The defaults suit a live server; an operator changes them
// in the "NetworkLimits" object of the server's settings file.
struct ServerLimits {
  // Seconds from connecting by which a connection must have authenticated, and by which the game
  // must have marked it logged in; it is closed then, so that idle peers cannot keep the server
  // full.
  float authenticationDeadline = 10;
  float loginDeadline = 60;
  // Messages of one kind one connection may send: a sustained rate and the burst above it.
  // Beyond that the connection is closed.
  float messagesPerSecond = 120;
  float messageBurst = 600;
  // Ready and not-ready, each of which rebuilds or empties the connection's view.
  float readyChangesPerSecond = 0.2f;
  float readyChangeBurst = 6;
  // A position a client reports must lie within this distance of the origin on both axes.
  float worldExtent = 100000;
  // Lines about refused or closed peers: at most so many per interval, the rest counted.
  int refusalLogLines = 20;
  float refusalLogInterval = 10;

  // Reads the keys present in a JSON object over the defaults. Throws std::runtime_error on a
  // value of the wrong type, a negative one or an unknown key.
  static ServerLimits Parse(std::string_view json);
};

// The "NetworkLimits" object of the settings file; the defaults where the file or the object is
// missing. Throws std::runtime_error when the file cannot be parsed or the object is broken.
ServerLimits LoadServerLimits(const std::filesystem::path& settingsFile);

}  // namespace engine::net
