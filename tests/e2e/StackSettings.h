#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/e2e/Process.h"

namespace e2e {

// Free ports for a dev backend and a game server, never the same one.
struct StackPorts {
  int backend = FreePort();
  int game = 0;
  StackPorts() {
    do game = FreePort();
    while (game == backend);
  }
};

// Writes, into `work`, the dev backend's settings (one local server on the game port, every
// function behind one access code) and the sample client settings pointed at that backend
// with the same code, so that scripted clients sign in with the e-mail form only.
inline void WriteStackSettings(const std::filesystem::path& work, const StackPorts& ports) {
  nlohmann::json backendSettings = {
      {"PasswordHashIterations", 1000},
      {"AccessCodes", nlohmann::json::object()},
      {"Servers", {{{"ServerId", 1}, {"ServerName", "Local"}, {"ServerAddress", "127.0.0.1"},
                    {"ServerPort", ports.game}, {"ServerType", 0}}}}};
  nlohmann::json client = nlohmann::json::parse(
      std::ifstream(std::filesystem::path(EMBERVEIL_SOURCE_DIR) / "content/settings/client.json"));
  client["BackendHost"] = "http://127.0.0.1:" + std::to_string(ports.backend);
  client.erase("SignIn");
  for (auto& [function, code] : client["AccessCodes"].items()) {
    code = "e2e-code";
    backendSettings["AccessCodes"][function] = "e2e-code";
  }
  std::ofstream(work / "data" / "devbackend-settings.json") << backendSettings.dump();
  std::ofstream(work / "client.json") << client.dump();
}

}  // namespace e2e
