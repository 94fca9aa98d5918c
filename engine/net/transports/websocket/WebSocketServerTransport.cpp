/*
 * Runs the server side of the transport for its owner: Start builds a WebSocketService, whose
 * thread reports into queue_, and EarlyUpdate drains that queue and turns each event into a
 * callback. addresses_ holds the connections whose Connected event has been dispatched, and
 * closing_ those the owner asked to end, so Send and Disconnect go by what the owner has been told
 * rather than by the socket's state. Both containers are used without a lock, which means that the
 * methods touching them belong on one thread.
 */
#include <unistd.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/net/transports/tcp/PeerEventQueue.h"
#include "engine/net/transports/websocket/WebSocketService.h"
#include "engine/net/transports/websocket/WebSocketTransport.h"

namespace engine::net {

struct WebSocketServerTransport::Service : WebSocketService {
  using WebSocketService::WebSocketService;
};

WebSocketServerTransport::WebSocketServerTransport(WebSocketTransportOptions options)
    : options(std::move(options)), queue_(std::make_unique<PeerEventQueue>()) {}

WebSocketServerTransport::~WebSocketServerTransport() { Stop(); }

bool WebSocketServerTransport::Start() {
  if (service_) {
    Log::Error("WebSocket: the server is already listening on port {}", boundPort_);
    return false;
  }
  if (options.secure && (options.certificatePath.empty() || options.privateKeyPath.empty())) {
    Log::Error("WebSocket: a secure server needs a certificate and a private key");
    return false;
  }
  queue_->Clear();
  const WebSocketLimits limits{options.maxMessageSize,    options.sendQueueLimit,
                               options.receiveQueueLimit, options.sendTimeout,
                               options.receiveTimeout,    0};
  // Held locally until Listen succeeds; a failed start therefore leaves service_ null and Active()
  // false.
  auto service = std::make_unique<Service>(limits, *queue_);
  uint16_t bound = 0;
  if (!service->Listen(options.port, options.secure, options.certificatePath,
                       options.privateKeyPath, bound))
    return false;
  boundPort_ = bound;
  // A copy taken at start, so that changing the options while running cannot make Send admit
  // packets larger than the service's own limit.
  maxMessageSize_ = options.maxMessageSize;
  service->Run();
  service_ = std::move(service);
  return true;
}

void WebSocketServerTransport::Stop() {
  if (!service_) return;
  ++generation_;
  // The service has to stop before the queue is cleared, because closing links still push
  // Disconnected events. Clearing afterwards discards them, so Stop causes no disconnected
  // callbacks.
  service_->Stop();
  service_.reset();
  queue_->Clear();
  addresses_.clear();
  closing_.clear();
  boundPort_ = 0;
}

bool WebSocketServerTransport::Active() const { return service_ != nullptr; }

void WebSocketServerTransport::Send(int connectionId, std::span<const uint8_t> packet,
                                    int channel) {
  if (!service_ || !addresses_.contains(connectionId) || closing_.contains(connectionId)) return;
  if (packet.size() > maxMessageSize_) {
    Log::Error(
        "WebSocket: packet of {} bytes for connection {} exceeds the maximum of {}; not sent",
        packet.size(), connectionId, maxMessageSize_);
    return;
  }
  service_->Send(connectionId, packet, channel == kReliable ? 0 : 1);
}

void WebSocketServerTransport::Disconnect(int connectionId) {
  // The failed insert makes a second Disconnect a no-op. The id stays in closing_ until its
  // Disconnected event is dispatched.
  if (!service_ || !addresses_.contains(connectionId) || !closing_.insert(connectionId).second)
    return;
  service_->Close(connectionId);
}

std::string WebSocketServerTransport::Address(int connectionId) const {
  auto it = addresses_.find(connectionId);
  return it == addresses_.end() ? std::string() : it->second;
}

std::size_t WebSocketServerTransport::MaxPacketSize(int) const {
  return service_ ? maxMessageSize_ : options.maxMessageSize;
}

void WebSocketServerTransport::EarlyUpdate() {
  if (!service_) return;
  std::vector<PeerEventQueue::Event> events;
  queue_->Take(events, options.maxReceivesPerTick);
  // A handler may call Stop, even followed by Start, while this loop runs. The changed generation
  // then ends the loop, so events already taken from the old service are not delivered.
  const uint64_t generation = generation_;
  for (auto& e : events) {
    if (generation_ != generation) return;
    const int id = e.connectionId;
    switch (e.kind) {
      case PeerEventQueue::Kind::Connected:
        addresses_[id] = std::move(e.text);
        if (events_.connected) events_.connected(id);
        break;
      case PeerEventQueue::Kind::Data:
        // Data queued before a Disconnect call can still turn up here and is discarded.
        if (addresses_.contains(id) && !closing_.contains(id) && events_.data)
          events_.data(id, e.bytes, e.channel);
        break;
      case PeerEventQueue::Kind::Error:
        if (events_.error) events_.error(id, e.text);
        break;
      case PeerEventQueue::Kind::Disconnected:
        // The callback comes before the erase, so Address(id) still answers inside the handler.
        if (addresses_.contains(id) && events_.disconnected) events_.disconnected(id);
        addresses_.erase(id);
        closing_.erase(id);
        break;
    }
  }
}

// The service listens on every IPv4 interface.
std::string WebSocketServerTransport::BoundAddress() const {
  return service_ ? EndpointText(options.secure ? "wss" : "ws", "0.0.0.0", boundPort_) : Uri();
}

std::string WebSocketServerTransport::Uri() const {
  char host[256] = {};
  // The last byte stays zero, so a truncated host name is still terminated.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string(options.secure ? "wss://" : "ws://") + (host[0] ? host : "localhost") + ":" +
         std::to_string(service_ ? boundPort_ : options.port);
}

}  // namespace engine::net
