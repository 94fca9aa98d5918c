#pragma once
#include <filesystem>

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
  std::filesystem::path settingsPath = ServerSettingsPath();

  bool started() const { return started_; }
  // The start could not complete (no or broken settings file, the port taken): the process
  // should end rather than idle.
  bool failed() const { return failed_; }

 protected:
  void Start() override;

 private:
  engine::net::TransportComponent* ChooseTransport();

  bool started_ = false;
  bool failed_ = false;
};

}  // namespace game
