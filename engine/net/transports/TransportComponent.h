#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine::net {

class ClientTransport;
class ServerTransport;

// A transport that sits on the network manager's object, so that the server start can choose
// among the ones present by their kind and enabled flag.
class TransportComponent : public Component {
 public:
  enum class Kind { Native, Kcp, Tcp, WebSocket };

  virtual Kind kind() const = 0;
  virtual uint16_t port() const = 0;
  virtual void SetPort(uint16_t port) = 0;
  virtual ServerTransport& serverTransport() = 0;
  virtual ClientTransport& clientTransport() = 0;

 protected:
  // The engine's server or client stops using a transport before it goes with its object.
  void OnDestroy() override;
  virtual ServerTransport* serverIfMade() = 0;
  virtual ClientTransport* clientIfMade() = 0;
};

}  // namespace engine::net
