#pragma once
// What the network benchmarks serve through: any number of connections, and what the server sends
// them only counted, so that a frame measures the server's own work and not a transport's copies.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/net/Transport.h"

namespace bench_net {

class SinkTransport final : public engine::net::ServerTransport {
 public:
  void Open(int count) { pending_ += count; }
  uint64_t sentBytes = 0;

  bool Start() override { return active_ = true; }
  void Stop() override { active_ = false; }
  bool Active() const override { return active_; }
  void Send(int, std::span<const uint8_t> packet, int) override { sentBytes += packet.size(); }
  void Disconnect(int) override {}
  std::string Address(int id) const override { return "sink-" + std::to_string(id); }
  std::size_t MaxPacketSize(int channel) const override {
    return channel == engine::net::kReliable ? 16 * 1024 : 1200;
  }
  void EarlyUpdate() override {
    for (; pending_ > 0; --pending_)
      if (events_.connected) events_.connected(nextId_++);
  }
  std::string Uri() const override { return "sink://bench"; }

 private:
  bool active_ = false;
  int pending_ = 0;
  int nextId_ = 1;
};

// The crowd benchmarks' timed frames, CROWD_FRAMES times more when set: a profile of the run is
// then mostly the timed frames.
inline int64_t CrowdFrames(int64_t byDefault) {
  const char* frames = std::getenv("CROWD_FRAMES");
  return frames && std::atoll(frames) > 0 ? std::atoll(frames) : byDefault;
}

}  // namespace bench_net
