/*
 * Carries packets between server and client transports in one process through queues in a shared
 * MemoryNetwork::State. Connect creates a link, Send copies bytes onto the link's queue for the
 * other side, and the receiver's EarlyUpdate drains that queue and raises the events; Connect,
 * Send and Disconnect raise none themselves. One mutex guards the shared state and is released
 * before handlers run, since they may call back in and it is not recursive. Closing takes two
 * steps: a side marks the link, and the link is erased once both sides are done with it.
 */
#include "engine/net/transports/memory/MemoryTransport.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/Random.h"

namespace engine::net {
namespace {

// Like a datagram transport's, so that batching is exercised the same way.
constexpr std::size_t kReliablePacketSize = 16 * 1024;
constexpr std::size_t kUnreliablePacketSize = 1200;

struct Packet {
  std::vector<uint8_t> bytes;
  int channel;
  int delay;  // receiving frames still to wait
};

struct Queue {
  std::deque<Packet> packets;
};

}  // namespace

struct MemoryNetwork::State {
  struct Link {
    std::string server;
    Queue toServer, toClient;
    bool clientClosed = false;
    bool serverClosed = false;
    bool announced = false;       // the server has raised `connected`
    // Stop sets it too, without an event. It tells the client's Disconnect that the link can be
    // erased there.
    bool serverNotified = false;  // the server has raised `disconnected`
  };
  // Locked by the callers of Push and Drain, which do not lock it themselves.
  std::mutex mutex;
  std::map<std::string, bool> listening;
  std::map<int, Link> links;
  // Starts at 1, because a client's linkId_ of 0 means that it has no link.
  int nextLink = 1;
  MemoryLinkConditions conditions;
  Random random{1};

  void Push(Queue& queue, std::span<const uint8_t> bytes, int channel) {
    int delay = 0;
    // Loss and delay apply only to the other channels; a reliable packet keeps delay 0 and leaves
    // at the receiver's next drain.
    if (channel != kReliable) {
      if (conditions.lossChance > 0 && random.Value() < conditions.lossChance) return;
      if (conditions.maxDelayFrames > 0) delay = random.Range(0, conditions.maxDelayFrames + 1);
    }
    queue.packets.push_back({std::vector<uint8_t>(bytes.begin(), bytes.end()), channel, delay});
  }

  // Takes what is due; reliable packets keep their order behind any held-back one of theirs.
  std::vector<Packet> Drain(Queue& queue) {
    std::vector<Packet> due;
    std::deque<Packet> kept;
    // A packet with delay 2 is kept by two drains (2 to 1, 1 to 0) and leaves in the third.
    // Packets with delay 0 queued behind it overtake it.
    for (auto& p : queue.packets) {
      if (p.delay > 0) {
        --p.delay;
        kept.push_back(std::move(p));
      } else {
        due.push_back(std::move(p));
      }
    }
    queue.packets = std::move(kept);
    return due;
  }
};

MemoryNetwork::MemoryNetwork() : state_(std::make_unique<State>()) {}
MemoryNetwork::~MemoryNetwork() = default;

void MemoryNetwork::SetConditions(MemoryLinkConditions conditions) {
  std::lock_guard lock(state_->mutex);
  state_->conditions = conditions;
  // Reseeding makes a run of losses and delays repeatable. Packets already queued keep the delay
  // they drew.
  state_->random.Seed(conditions.seed);
}

MemoryServerTransport::MemoryServerTransport(std::shared_ptr<MemoryNetwork> network,
                                             std::string address)
    : network_(std::move(network)), address_(std::move(address)) {}

MemoryServerTransport::~MemoryServerTransport() { Stop(); }

bool MemoryServerTransport::Start() {
  std::lock_guard lock(network_->state().mutex);
  // A new address gets a false entry here; a true one means that a server already listens on it.
  auto& listening = network_->state().listening[address_];
  if (listening) return false;
  listening = true;
  active_ = true;
  return true;
}

void MemoryServerTransport::Stop() {
  // Also protects another server: one whose Start failed on a taken address must not erase the
  // holder's entry below.
  if (!active_) return;
  auto& s = network_->state();
  std::lock_guard lock(s.mutex);
  s.listening.erase(address_);
  // Clients find serverClosed in their next EarlyUpdate and then erase the links themselves.
  for (auto& [id, link] : s.links)
    if (link.server == address_) link.serverClosed = link.serverNotified = true;
  active_ = false;
}

void MemoryServerTransport::Send(int connectionId, std::span<const uint8_t> packet, int channel) {
  auto& s = network_->state();
  std::lock_guard lock(s.mutex);
  auto it = s.links.find(connectionId);
  if (it == s.links.end() || it->second.serverClosed || it->second.clientClosed) return;
  s.Push(it->second.toClient, packet, channel);
}

void MemoryServerTransport::Disconnect(int connectionId) {
  auto& s = network_->state();
  std::lock_guard lock(s.mutex);
  auto it = s.links.find(connectionId);
  // Only a mark: the link has to stay until the client has seen it, and the server's own event
  // comes from its next EarlyUpdate.
  if (it != s.links.end()) it->second.serverClosed = true;
}

std::string MemoryServerTransport::Address(int connectionId) const {
  return "memory-client-" + std::to_string(connectionId);
}

std::size_t MemoryServerTransport::MaxPacketSize(int channel) const {
  return channel == kReliable ? kReliablePacketSize : kUnreliablePacketSize;
}

void MemoryServerTransport::EarlyUpdate() {
  if (!active_) return;
  struct Event {
    int id;
    int kind;  // 0 connected, 1 data, 2 disconnected
    Packet packet;
  };
  std::vector<Event> events;
  {
    auto& s = network_->state();
    std::lock_guard lock(s.mutex);
    for (auto it = s.links.begin(); it != s.links.end();) {
      auto& [id, link] = *it;
      if (link.server != address_) {
        ++it;
        continue;
      }
      if (!link.announced) {
        link.announced = true;
        events.push_back({id, 0, {}});
      }
      // Drained before the closing check, so that packets due from a client that has just
      // disconnected still arrive ahead of its disconnected event.
      if (!link.serverClosed)
        for (auto& p : s.Drain(link.toServer)) events.push_back({id, 1, std::move(p)});
      if (link.clientClosed || link.serverClosed) {
        // A link closed by the server alone stays in the map and comes by here each frame; the
        // flag keeps the event from repeating.
        if (!link.serverNotified) events.push_back({id, 2, {}});
        link.serverNotified = true;
        if (link.clientClosed)
          it = s.links.erase(it);
        else
          ++it;  // the client still has to see it
        continue;
      }
      ++it;
    }
  }
  // Raised outside the lock: handlers may send.
  for (auto& e : events) {
    if (e.kind == 0 && events_.connected) events_.connected(e.id);
    if (e.kind == 1 && events_.data) events_.data(e.id, e.packet.bytes, e.packet.channel);
    if (e.kind == 2 && events_.disconnected) events_.disconnected(e.id);
  }
}

MemoryClientTransport::MemoryClientTransport(std::shared_ptr<MemoryNetwork> network)
    : network_(std::move(network)) {}

MemoryClientTransport::~MemoryClientTransport() { Disconnect(); }

void MemoryClientTransport::Connect(std::string_view address) {
  auto& s = network_->state();
  std::lock_guard lock(s.mutex);
  if (linkId_) return;
  connecting_ = true;
  auto listening = s.listening.find(std::string(address));
  // A refusal is only noted here; the next EarlyUpdate reports it as a disconnected event.
  if (listening == s.listening.end() || !listening->second) {
    refused_ = true;
    return;
  }
  linkId_ = s.nextLink++;
  s.links[linkId_].server = std::string(address);
}

void MemoryClientTransport::Disconnect() {
  if (!linkId_) {
    connecting_ = connected_ = false;
    return;
  }
  auto& s = network_->state();
  std::lock_guard lock(s.mutex);
  // Whichever side finishes last erases the link: this one if the server has been notified,
  // otherwise the server's EarlyUpdate when it finds clientClosed.
  auto it = s.links.find(linkId_);
  if (it != s.links.end()) {
    it->second.clientClosed = true;
    if (it->second.serverNotified) s.links.erase(it);  // the server is done with it
  }
  linkId_ = 0;
  connecting_ = connected_ = false;
}

bool MemoryClientTransport::Connected() const { return connected_; }

void MemoryClientTransport::Send(std::span<const uint8_t> packet, int channel) {
  // connected_ turns true in EarlyUpdate, not in Connect, so packets sent between the two are
  // dropped.
  if (!connected_) return;
  auto& s = network_->state();
  std::lock_guard lock(s.mutex);
  auto it = s.links.find(linkId_);
  if (it == s.links.end() || it->second.clientClosed || it->second.serverClosed) return;
  s.Push(it->second.toServer, packet, channel);
}

std::size_t MemoryClientTransport::MaxPacketSize(int channel) const {
  return channel == kReliable ? kReliablePacketSize : kUnreliablePacketSize;
}

void MemoryClientTransport::EarlyUpdate() {
  if (refused_) {
    refused_ = connecting_ = false;
    if (events_.disconnected) events_.disconnected();
    return;
  }
  if (!linkId_) return;
  std::vector<Packet> packets;
  bool becameConnected = false, closed = false;
  {
    auto& s = network_->state();
    std::lock_guard lock(s.mutex);
    auto it = s.links.find(linkId_);
    if (it == s.links.end()) {
      closed = true;
    } else {
      if (!connected_) {
        becameConnected = connected_ = true;
        connecting_ = false;
      }
      // Taken even when the server has closed, so that packets already due are delivered before
      // the disconnected event.
      packets = s.Drain(it->second.toClient);
      if (it->second.serverClosed) closed = true;
    }
  }
  if (becameConnected && events_.connected) events_.connected();
  for (auto& p : packets)
    if (events_.data && linkId_) events_.data(p.bytes, p.channel);
  // A data handler may have called Disconnect; linkId_ is then 0, and both the remaining packets
  // and this event are skipped. Disconnect runs before the event, so its handler may connect
  // again.
  if (closed && linkId_) {
    Disconnect();
    if (events_.disconnected) events_.disconnected();
  }
}

}  // namespace engine::net
