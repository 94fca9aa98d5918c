#pragma once
#include <memory>
#include <string>

#include "engine/net/Transport.h"

namespace engine::net {

// Packets the unreliable channel of a memory link loses or holds back, to test what the game does
// on a bad network. Delays count in receiving frames; a random delay also reorders.
struct MemoryLinkConditions {
  float lossChance = 0;
  int maxDelayFrames = 0;
  uint64_t seed = 1;
};

// The in-process "network" that memory transports of several engines meet on. Share one between
// a server engine and its client engines.
class MemoryNetwork {
 public:
  MemoryNetwork();
  ~MemoryNetwork();
  void SetConditions(MemoryLinkConditions conditions);

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

class MemoryServerTransport final : public ServerTransport {
 public:
  MemoryServerTransport(std::shared_ptr<MemoryNetwork> network, std::string address = "memory");
  ~MemoryServerTransport() override;

  bool Start() override;
  void Stop() override;
  bool Active() const override { return active_; }
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override;
  void Disconnect(int connectionId) override;
  std::string Address(int connectionId) const override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;
  std::string Uri() const override { return "memory://" + address_; }

 private:
  std::shared_ptr<MemoryNetwork> network_;
  std::string address_;
  bool active_ = false;
};

class MemoryClientTransport final : public ClientTransport {
 public:
  explicit MemoryClientTransport(std::shared_ptr<MemoryNetwork> network);
  ~MemoryClientTransport() override;

  void Connect(std::string_view address) override;
  void Disconnect() override;
  bool Connected() const override;
  void Send(std::span<const uint8_t> packet, int channel) override;
  std::size_t MaxPacketSize(int channel) const override;
  void EarlyUpdate() override;

 private:
  std::shared_ptr<MemoryNetwork> network_;
  int linkId_ = 0;
  bool connecting_ = false;
  bool connected_ = false;
  bool refused_ = false;
};

}  // namespace engine::net
