#pragma once
#include "engine/core/Component.h"

namespace game {

// Root of a scene's server-only objects: gone at creation on a client.
class ServerRootModule final : public engine::Component {
 protected:
  void Awake() override;
};

// Root of a scene's client-only objects: gone at creation on the server.
class ClientRootModule final : public engine::Component {
 protected:
  void Awake() override;
};

}  // namespace game
