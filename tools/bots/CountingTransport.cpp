#include "tools/bots/CountingTransport.h"

#include "tools/bots/SwarmStats.h"

namespace bots {

CountingTransport::CountingTransport(std::unique_ptr<engine::net::ClientTransport> inner,
                                     SwarmStats* live)
    : inner_(std::move(inner)), live_(live) {
  // The inner transport tells this one, which tells whoever set its events (read at call time,
  // so SetEvents may come later).
  inner_->SetEvents({
      .connected =
          [this] {
            if (events_.connected) events_.connected();
          },
      .data =
          [this](std::span<const uint8_t> packet, int channel) {
            bytesIn_ += packet.size();
            if (live_) live_->Received(packet.size());
            if (events_.data) events_.data(packet, channel);
          },
      .disconnected =
          [this] {
            if (events_.disconnected) events_.disconnected();
          },
      .error =
          [this](std::string_view error) {
            if (events_.error) events_.error(error);
          },
  });
}

void CountingTransport::Send(std::span<const uint8_t> packet, int channel) {
  bytesOut_ += packet.size();
  if (live_) live_->Sent(packet.size());
  inner_->Send(packet, channel);
}

}  // namespace bots
