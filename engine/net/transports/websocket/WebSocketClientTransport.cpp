/*
 * Drives one client WebSocket connection through a service object and hands its events to the
 * caller in EarlyUpdate. Connect creates the service and either runs it or queues an error and a
 * disconnect, so a failed attempt reaches the handlers by the same path as other events. The link
 * id that arrives with Connected is the one Send uses. Explicit disconnects, destruction and the
 * Disconnected event all go through TearDown.
 */
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/transports/tcp/HostAddress.h"
#include "engine/net/transports/tcp/PeerEventQueue.h"
#include "engine/net/transports/websocket/WebSocketService.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"

namespace engine::net {

struct WebSocketClientTransport::Service : WebSocketService {
  using WebSocketService::WebSocketService;
};

WebSocketClientTransport::WebSocketClientTransport(WebSocketTransportOptions options)
    : options(std::move(options)), queue_(std::make_unique<PeerEventQueue>()) {}

WebSocketClientTransport::~WebSocketClientTransport() { TearDown(); }

void WebSocketClientTransport::Connect(std::string_view address) {
  if (service_) return;  // connecting or connected already
  maxMessageSize_ = options.maxMessageSize;
  queue_->Clear();
  const WebSocketLimits limits{options.maxMessageSize,    options.sendQueueLimit,
                               options.receiveQueueLimit, options.sendTimeout,
                               options.receiveTimeout,    options.keepAliveInterval};
  service_ = std::make_unique<Service>(limits, *queue_);
  // service_ stays set after a failure, because EarlyUpdate returns early without it and would not
  // deliver these two events. Until the second one is handled, another Connect does nothing.
  auto fail = [&](const std::string& why) {
    queue_->Push(PeerEventQueue::Event::Error(0, why));
    queue_->Push(PeerEventQueue::Event::Disconnected());
  };
  auto target = ParseHostAddress(address, options.port);
  if (!target || !(target->scheme.empty() || target->scheme == "ws" || target->scheme == "wss"))
    return fail("invalid address: " + std::string(address));
  // A scheme in the address overrides options.secure: "ws" is plain even when the option is on.
  const bool secure = target->scheme.empty() ? options.secure : target->scheme == "wss";
  if (!service_->Connect(target->host, target->port, target->path, secure, options.allowSelfSigned))
    return fail("cannot connect to " + std::string(address));
  service_->Run();
}

void WebSocketClientTransport::TearDown() {
  connected_ = false;
  linkId_ = 0;
  if (!service_) return;
  // Makes a running EarlyUpdate loop stop after the handler that disconnected, even if that
  // handler connected again.
  ++generation_;
  service_->Stop();
  service_.reset();
  // Emptied after the service has stopped, so events pushed during the stop are discarded too.
  queue_->Clear();
}

void WebSocketClientTransport::Disconnect() { TearDown(); }

void WebSocketClientTransport::Send(std::span<const uint8_t> packet, int channel) {
  if (!connected_) return;
  if (packet.size() > maxMessageSize_) {
    Log::Error("WebSocket: packet of {} bytes exceeds the maximum of {}; not sent", packet.size(),
               maxMessageSize_);
    return;
  }
  service_->Send(linkId_, packet, channel == kReliable ? 0 : 1);
}

std::size_t WebSocketClientTransport::MaxPacketSize(int) const {
  return service_ ? maxMessageSize_ : options.maxMessageSize;
}

void WebSocketClientTransport::EarlyUpdate() {
  if (!service_) return;
  std::vector<PeerEventQueue::Event> events;
  queue_->Take(events, options.maxReceivesPerTick);
  const uint64_t generation = generation_;
  for (auto& e : events) {
    if (generation_ != generation) return;
    switch (e.kind) {
      case PeerEventQueue::Kind::Connected:
        linkId_ = e.connectionId;
        connected_ = true;
        if (events_.connected) events_.connected();
        break;
      case PeerEventQueue::Kind::Data:
        if (connected_ && events_.data) events_.data(e.bytes, e.channel);
        break;
      case PeerEventQueue::Kind::Error:
        if (events_.error) events_.error(e.text);
        break;
      case PeerEventQueue::Kind::Disconnected:
        // Torn down before the callback, so a handler may call Connect right away without its new
        // service being destroyed here.
        TearDown();
        if (events_.disconnected) events_.disconnected();
        return;
    }
  }
}

}  // namespace engine::net
