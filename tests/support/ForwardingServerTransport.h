#pragma once
// A server transport that hands every call on to another, for a test or benchmark that watches
// some of them: it overrides those and calls the base.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/Transport.h"

namespace testing_support {

class ForwardingServerTransport : public engine::net::ServerTransport {
 public:
  explicit ForwardingServerTransport(engine::net::ServerTransport& inner) : inner_(inner) {}

  bool Start() override {
    inner_.SetEvents(events_);
    return inner_.Start();
  }
  void Stop() override { inner_.Stop(); }
  bool Active() const override { return inner_.Active(); }
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override {
    inner_.Send(connectionId, packet, channel);
  }
  void Disconnect(int connectionId) override { inner_.Disconnect(connectionId); }
  std::string Address(int connectionId) const override { return inner_.Address(connectionId); }
  std::size_t MaxPacketSize(int channel) const override { return inner_.MaxPacketSize(channel); }
  void EarlyUpdate() override { inner_.EarlyUpdate(); }
  void LateUpdate() override { inner_.LateUpdate(); }
  std::string Uri() const override { return inner_.Uri(); }

 protected:
  engine::net::ServerTransport& inner_;
};

}  // namespace testing_support
