#pragma once
#include <filesystem>
#include <optional>

#include "engine/core/Component.h"
#include "game/core/ServerSettings.h"

namespace engine::net {
class TransportComponent;
}

namespace game {

// The dedicated server's start, on the network manager's object: reads the settings file,
// chooses the transport, sets its port and starts listening.
class ServerModule final : public engine::Component {
 public:
  // Reads the file; logs "Settings file not found on path: <path>" or the parse error, and then
  // returns nothing. On success logs "Settings loaded for server id: <id> @ port <port>".
  static std::optional<game::ServerSettings> LoadServerSettings(const std::filesystem::path& path);

  std::filesystem::path settingsPath = ServerSettingsPath();
  // What the start read from settingsPath: absent before it and when the file could not be read,
  // never changed afterwards. One per server engine, so that servers in one process keep theirs.
  const std::optional<game::ServerSettings>& ServerSettings() const { return settings_; }

  bool started() const { return started_; }
  // The start could not complete (no or broken settings file, the port taken): the process
  // should end rather than idle.
  bool failed() const { return failed_; }

 protected:
  void Start() override;

 private:
  engine::net::TransportComponent* ChooseTransport();

  std::optional<game::ServerSettings> settings_;
  bool started_ = false;
  bool failed_ = false;
};

}  // namespace game
