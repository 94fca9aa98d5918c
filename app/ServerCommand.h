#pragma once
#include <string>
#include <vector>

namespace app {

struct ServerOptions {
  std::vector<std::string> maps;                      // loaded side by side, in order
  std::string world = "content/settings/world.json";  // the clock and rain
  std::string layers = "content/settings/layers.json";
  std::string definitions = "content/definitions";
  // The authenticator's user name and password, shared with the clients.
  std::string clientSettings = "content/settings/client.json";
  // "native" (the default: the native library, KCP and TCP on one port), "kcp" or "tcp": the
  // transports before the named one are left disabled, so the server start passes over them.
  std::string transport = "native";
  int ticksPerSecond = 50;
  long frames = -1;  // stop after this many frames; -1: until a stop signal
};

// Runs a dedicated server: loads the world, reads Assets/Settings/server.json, listens and ticks
// until SIGINT or SIGTERM, then saves every character before it ends. Returns the process exit
// status: 1 when it could not start or a save was not delivered.
int RunServer(const ServerOptions& options);

}  // namespace app
