#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/net/Batcher.h"
#include "engine/net/MessagePacking.h"
#include "engine/net/PointerIndex.h"
#include "engine/net/RateBudget.h"
#include "engine/net/Transport.h"
#include "engine/net/Unbatcher.h"

namespace engine::net {

class NetworkIdentity;

// One peer as the other side sees it: the server's view of a client, or a client's view of its
// server. Messages sent through it are batched per channel and leave in the late update.
class NetworkConnection {
 public:
  using SendFn = std::function<void(std::span<const uint8_t> packet, int channel)>;
  using MaxPacketFn = std::function<std::size_t(int channel)>;

  NetworkConnection(int connectionId, std::string address, SendFn send, MaxPacketFn maxPacket,
                    std::function<void()> disconnect);
  ~NetworkConnection();

  int connectionId() const { return connectionId_; }
  const std::string& address() const { return address_; }

  bool isReady = false;
  bool isAuthenticated = false;
  // Past the game's login (server side): see NetworkServer::MarkLoggedIn.
  bool isLoggedIn() const { return loggedIn_; }
  // Seconds a message needs there and back, smoothed.
  double rtt = 0;
  // Local unscaled time of the last message received.
  double lastMessageTime = 0;

  // The connection's player object, if any.
  NetworkIdentity* identity() const { return identity_; }
  // Objects this connection owns (its player object among them).
  const std::unordered_set<NetworkIdentity*>& owned() const { return owned_; }
  // Objects this connection currently sees (server side).
  const std::vector<NetworkIdentity*>& observing() const { return observing_; }
  bool Observes(const NetworkIdentity* identity) const;

  template <typename T>
  void Send(const T& message, int channel = kReliable) {
    NetworkWriter writer;
    WriteMessage(writer, message);
    SendPacked(writer.Data(), channel);
  }
  // A reliable message too big for one packet leaves in pieces; one over
  // Batcher::kMaxFragmentedSize is refused with an error in the log.
  void SendPacked(std::span<const uint8_t> message, int channel);
  // Where the pieces of a fragmented message wait for the rest: the reliable channel's, or null
  // for a channel that carries none.
  Reassembly* Fragments(int channel) { return channel == kReliable ? &reassembly_ : nullptr; }
  // Hands the frame's batches to the transport.
  void Flush(double networkTime);
  // Closes the link; the disconnect event follows from the transport.
  void Disconnect();

 private:
  friend class NetworkServer;
  friend class NetworkClient;
  friend class NetworkIdentity;
  friend class InterestGrid;

  int connectionId_;
  std::string address_;
  SendFn send_;
  MaxPacketFn maxPacket_;
  std::function<void()> disconnect_;
  std::unique_ptr<Batcher> batchers_[2];
  Reassembly reassembly_{Batcher::kMaxFragmentedSize};
  NetworkIdentity* identity_ = nullptr;
  std::unordered_set<NetworkIdentity*> owned_;
  // What it sees, as a list to walk and an index to find and remove one.
  void AddObserved(NetworkIdentity* identity);
  void RemoveObserved(NetworkIdentity* identity);
  std::vector<NetworkIdentity*> observing_;
  PointerIndex<NetworkIdentity> observingIndex_;
  // Counts every change to what it sees. The view its last rebuild wanted (the grid's listing of
  // the objects around, then those owned and shown to all) stands for what it sees while the
  // count is still lastViewChanges_: a rebuild that finds the same has nothing to show or hide.
  uint64_t observingChanges_ = 0;
  uint64_t lastViewChanges_ = 0;
  uint64_t lastViewRemovals_ = 0;
  bool lastViewKept_ = false;
  std::vector<uint32_t> lastViewAround_;
  std::vector<NetworkIdentity*> lastViewOthers_;
  // The last object Observes found seen, or null; dropped when it stops being seen. A client's
  // commands nearly all name its own character: one compare instead of a probe of a table that
  // a crowd's worth of connections keep out of the cache.
  mutable const NetworkIdentity* lastObserved_ = nullptr;
  double disconnectAt_ = -1;  // a refused peer is given time to read why
  // Server side: when it came, whether the game let it in, and what is left of the budget of
  // each kind of message it may send, at the kind's budget slot (one per registered kind at most).
  double connectedAt_ = 0;
  bool loggedIn_ = false;
  std::vector<RateBudget> budgets_;
  bool closed_ = false;
};

}  // namespace engine::net
