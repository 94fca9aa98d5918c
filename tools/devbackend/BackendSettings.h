#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace devbackend {

// A game server that characters are created on; its address goes out with every character.
struct GameServerEntry {
  int32_t ServerId = 1;
  std::string ServerName = "Local";
  std::string ServerAddress = "127.0.0.1";
  int32_t ServerPort = 7777;
  int32_t ServerType = 0;
};

// The backend's own settings file in the data folder. Missing codes and keys are generated on
// start and written back, so the first start creates the whole file.
struct BackendSettings {
  static constexpr const char* kFileName = "devbackend-settings.json";

  std::map<std::string, std::string, std::less<>> AccessCodes;  // function name -> code
  std::string ServerSecretKey;
  bool TestIssuerEnabled = true;
  int PasswordHashIterations = 600000;
  int RecoveryCodeLifetimeSeconds = 900;
  int RecoveryCodeMaxTries = 5;
  std::vector<GameServerEntry> Servers{GameServerEntry{}};

  const GameServerEntry* FindServer(int32_t serverId) const;

  // Reads the file (or starts from defaults when there is none), fills in what is missing for
  // the given functions and writes the result back. Throws std::runtime_error with the file's
  // name on a broken file.
  static BackendSettings LoadOrCreate(const std::filesystem::path& dataFolder,
                                      const std::vector<std::string>& functionNames);
};

}  // namespace devbackend
