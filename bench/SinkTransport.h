#pragma once
// What the network benchmarks serve through: any number of connections, and what the server sends
// them only counted, so that a frame measures the server's own work and not a transport's copies.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/net/Transport.h"
#include "tests/support/ForwardingServerTransport.h"

namespace bench_net {

// Every packet the server sent, in order, folded into one number (FNV-1a over the connection,
// channel, size and bytes): two builds that send the same bytes to every connection in the same
// order and frames print the same digest. Printed when BENCH_DIGEST is set.
struct Digest {
  bool on = std::getenv("BENCH_DIGEST") != nullptr;  // off, it costs the timed frames nothing
  uint64_t value = 14695981039346656037ull;
  void Add(uint64_t word) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(word >> (8 * i)));
  }
  void Byte(uint8_t b) { value = (value ^ b) * 1099511628211ull; }
  void Packet(int connectionId, std::span<const uint8_t> packet, int channel) {
    if (!on) return;
    Add(static_cast<uint64_t>(connectionId));
    Add(static_cast<uint64_t>(channel));
    Add(packet.size());
    for (uint8_t b : packet) Byte(b);
  }
  void Print(const std::string& what) const {
    if (on)
      std::fprintf(stderr, "digest %s %016llx\n", what.c_str(),
                   static_cast<unsigned long long>(value));
  }
};

// The digest of what a real transport is handed.
class DigestTransport final : public testing_support::ForwardingServerTransport {
 public:
  using ForwardingServerTransport::ForwardingServerTransport;
  Digest digest;
  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override {
    digest.Packet(connectionId, packet, channel);
    inner_.Send(connectionId, packet, channel);
  }
};

class SinkTransport final : public engine::net::ServerTransport {
 public:
  void Open(int count) { pending_ += count; }
  uint64_t sentBytes = 0;
  Digest digest;

  bool Start() override { return active_ = true; }
  void Stop() override { active_ = false; }
  bool Active() const override { return active_; }
  void Send(int id, std::span<const uint8_t> packet, int channel) override {
    sentBytes += packet.size();
    digest.Packet(id, packet, channel);
  }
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
