#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/net/Transport.h"

namespace bots {

class SwarmStats;

// A client transport that counts the bytes of the packets going through it, in and out, before
// handing them on to the real one; the swarm's live counts too when it is given them.
class CountingTransport final : public engine::net::ClientTransport {
 public:
  explicit CountingTransport(std::unique_ptr<engine::net::ClientTransport> inner,
                             SwarmStats* live = nullptr);

  void Connect(std::string_view address) override { inner_->Connect(address); }
  void Disconnect() override { inner_->Disconnect(); }
  bool Connected() const override { return inner_->Connected(); }
  bool Closing() const override { return inner_->Closing(); }
  void Send(std::span<const uint8_t> packet, int channel) override;
  std::size_t MaxPacketSize(int channel) const override { return inner_->MaxPacketSize(channel); }
  void EarlyUpdate() override { inner_->EarlyUpdate(); }
  void LateUpdate() override { inner_->LateUpdate(); }

  uint64_t bytesIn() const { return bytesIn_; }
  uint64_t bytesOut() const { return bytesOut_; }

 private:
  std::unique_ptr<engine::net::ClientTransport> inner_;
  SwarmStats* live_;
  uint64_t bytesIn_ = 0;
  uint64_t bytesOut_ = 0;
};

}  // namespace bots
