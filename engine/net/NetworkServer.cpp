/*
 * Runs the server side of networking: accepts connections, dispatches their messages, tracks
 * spawned objects and keeps each client's picture of them current. Incoming packets are unbatched
 * in OnTransportData and passed to handlers by message id. Who sees what is held on both sides, in
 * an identity's observers_ and a connection's observing_, and ShowTo and HideFrom change the two
 * together. Changed objects wait in dirty_ until LateUpdate, which sends state, rebuilds a share
 * of the views, flushes connections and closes overdue ones. Connections can vanish inside
 * callbacks, so code that calls out looks them up again by id.
 */
#include "engine/net/NetworkServer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/InterestGrid.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/Transport.h"
#include "engine/net/Unbatcher.h"

namespace engine::net {
namespace {

constexpr double kPingInterval = 2.0;
constexpr float kRefusalGrace = 1.0f;  // seconds a refused client has to read why
// Seconds before its owed changes fall due that an object set aside is looked at again.
constexpr double kQuietMargin = 1e-6;

// Differing lengths set diff at the start, and the shorter text is padded with zeros. Without the
// length term, a text and the same text with a trailing zero byte would compare equal.
bool SameSecret(std::string_view a, std::string_view b) {
  // Time independent of where the texts differ.
  unsigned diff = a.size() != b.size();
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    diff |= x ^ y;
  }
  return diff == 0;
}

}  // namespace

NetworkServer::NetworkServer(Engine& engine)
    : engine_(engine), interest_(std::make_unique<InterestGrid>(connections_)) {
  // The default reaction to a lost client; assigning another callback replaces it, and then the
  // player object is that callback's business.
  onDisconnected = [this](NetworkConnection& c) { DestroyPlayerForConnection(c); };

  RegisterHandler<AuthRequestMessage>(
      [this](NetworkConnection& c, const AuthRequestMessage& m) {
        // A repeated request is ignored. Without credentials the connection was already accepted
        // when it arrived.
        if (c.isAuthenticated || !credentials_) return;
        if (SameSecret(m.username, credentials_->username) &&
            SameSecret(m.password, credentials_->password)) {
          // Sent ahead of Accept, so that the answer is queued before anything onConnected sends.
          c.Send(AuthResponseMessage{true, {}});
          Accept(c);
          return;
        }
        LogRefused("Connection {} ({}) refused: wrong credentials", c.connectionId(), c.address());
        c.Send(AuthResponseMessage{false, "Invalid credentials"});
        // Closing is left to LateUpdate, once this time has passed.
        c.disconnectAt_ = time() + kRefusalGrace;
      },
      false);
  RegisterHandler<ReadyMessage>(
      [this](NetworkConnection& c, const ReadyMessage&) { SetClientReady(c); });
  RegisterHandler<NotReadyMessage>([this](NetworkConnection& c, const NotReadyMessage&) {
    c.isReady = false;
    interest_->MarkViewersStale();
    viewsSoon_.erase(c.connectionId());
    // A copy, because HideFrom removes entries from observing_ while the loop runs.
    auto seen = c.observing_;
    for (NetworkIdentity* identity : seen) HideFrom(*identity, c, false);
  });
  // Each change rebuilds or empties the sender's view: a budget of its own.
  for (uint16_t id : {MessageId<ReadyMessage>(), MessageId<NotReadyMessage>()})
    handlers_.at(id).readyChange = true;
  RegisterHandler<CommandMessage>(
      [this](NetworkConnection& c, const CommandMessage& m) { OnCommand(c, m); });
  // Registered as needing no authentication, as is the pong below. The client's time goes back
  // untouched, beside the server's own.
  RegisterHandler<NetworkPingMessage>(
      [this](NetworkConnection& c, const NetworkPingMessage& m) {
        c.Send(NetworkPongMessage{m.localTime, time()}, kUnreliable);
      },
      false);
  RegisterHandler<NetworkPongMessage>(
      [this](NetworkConnection& c, const NetworkPongMessage& m) {
        // Clamped so that a time ahead of the server's clock cannot give a negative trip.
        const double sample = std::max(0.0, time() - m.localTime);
        // Zero means no sample yet, so the first is taken whole. Later ones count for a tenth: 0.1
        // s followed by a sample of 0.2 s gives 0.11 s.
        c.rtt = c.rtt == 0 ? sample : c.rtt * 0.9 + sample * 0.1;
      },
      false);
}

NetworkServer::~NetworkServer() { Shutdown(); }

// Creates the subsystem on first use; Find returns null instead.
NetworkServer& NetworkServer::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<NetworkServer>()) return *found;
  return engine.AddSubsystem<NetworkServer>(engine);
}

NetworkServer* NetworkServer::Find(Engine& engine) { return engine.FindSubsystem<NetworkServer>(); }

bool NetworkServer::Listen(ServerTransport& transport) {
  // One transport at a time: the old one is stopped and its connections dropped first.
  if (transport_) Shutdown();
  transport.SetEvents({
      [this](int id) { OnTransportConnected(id); },
      [this](int id, std::span<const uint8_t> packet, int channel) {
        OnTransportData(id, packet, channel);
      },
      [this](int id) { OnTransportDisconnected(id); },
      [this](int id, std::string_view error) {
        LogRefused("Transport error on connection {}: {}", id, error);
      },
  });
  // Events are set before starting, so a connection arriving at once is heard. transport_ is
  // stored just on success, which leaves the server not listening after a failure.
  if (!transport.Start()) {
    Log::Error("Server could not start listening on {}", transport.Uri());
    return false;
  }
  transport_ = &transport;
  Log::Info("Server listening on {}", transport.BoundAddress());
  return true;
}

void NetworkServer::Shutdown() {
  // Makes a second call harmless, including the destructor's after an explicit Shutdown.
  if (!transport_) return;
  for (auto& [id, c] : connections_) transport_->Disconnect(id);
  transport_->Stop();
  transport_->SetEvents({});
  transport_ = nullptr;
  // Spawned objects survive a shutdown and keep their net ids. Their pointers to connections must
  // go before connections_ is cleared, which frees what they point to.
  for (auto& [netId, identity] : spawned_) {
    identity->observers_.clear();
    identity->connectionToClient_ = nullptr;
    identity->Wake();
  }
  connections_.clear();
  connectionIndex_.Clear();
  // Tells a packet loop further up the stack that its connection pointer may be dangling.
  ++connectionsRemoved_;
  relay_.Clear();
  interest_->MarkViewersStale();
  viewsSoon_.clear();
}

void NetworkServer::RequireCredentials(ServerCredentials credentials) {
  credentials_ = std::make_unique<ServerCredentials>(std::move(credentials));
}

// Registering the same name again replaces the handler. Two names that map to one id throw
// std::logic_error, since the receiver could not tell their messages apart.
void NetworkServer::AddHandler(uint16_t id, std::string name, bool requireAuthentication,
                               std::function<void(NetworkConnection&, NetworkReader&)> read) {
  auto it = handlers_.find(id);
  if (it != handlers_.end() && it->second.name != name)
    throw std::logic_error("message id of " + name + " collides with " + it->second.name);
  // The size before insertion is the new slot: the first id gets 0, the next 1. An id seen before
  // keeps its slot, so budgets stored by index in connections stay matched.
  const auto slot = budgetSlots_.try_emplace(id, static_cast<uint32_t>(budgetSlots_.size()));
  handlers_[id] = Handler{std::move(name), requireAuthentication, std::move(read), false,
                          slot.first->second};
}

NetworkConnection* NetworkServer::FindConnection(int connectionId) const {
  return connectionIndex_.Find(connectionId);
}

// The clock for pings, deadlines and budgets. SyncDirty and the view rotation use
// engine_.time().time; values from the two clocks must not be compared.
double NetworkServer::time() const { return engine_.time().unscaledTime; }

void NetworkServer::OnTransportConnected(int connectionId) {
  if (connections_.contains(connectionId)) return;
  // Captured by value below, so the connection's callbacks do not go through transport_, which
  // Shutdown sets to null.
  ServerTransport* transport = transport_;
  auto connection = std::make_unique<NetworkConnection>(
      connectionId, transport->Address(connectionId),
      [transport, connectionId](std::span<const uint8_t> packet, int channel) {
        transport->Send(connectionId, packet, channel);
      },
      [transport](int channel) { return transport->MaxPacketSize(channel); },
      [transport, connectionId] { transport->Disconnect(connectionId); });
  connection->lastMessageTime = time();
  connection->connectedAt_ = time();
  NetworkConnection& c = *connection;
  connections_[connectionId] = std::move(connection);
  connectionIndex_.Set(connectionId, &c);
  // With credentials required, the connection waits here unauthenticated until its
  // AuthRequestMessage or the deadline.
  if (!credentials_) Accept(c);
}

void NetworkServer::Accept(NetworkConnection& connection) {
  connection.isAuthenticated = true;
  if (onConnected) onConnected(connection);
}

void NetworkServer::Drop(NetworkConnection& connection, const std::string& reason) {
  LogRefused("Disconnecting connection {} ({}): {}", connection.connectionId(),
             connection.address(), reason);
  // The entry in connections_ is erased by OnTransportDisconnected or Shutdown, not here.
  connection.Disconnect();
}

void NetworkServer::MarkLoggedIn(NetworkConnection& connection) { connection.loggedIn_ = true; }

// Charges one message to the handler's own budget on this connection, so a flood of one type does
// not use up the allowance of another. False makes the caller drop the connection.
bool NetworkServer::WithinBudget(NetworkConnection& connection, const Handler& handler) {
  const float perSecond =
      handler.readyChange ? limits.readyChangesPerSecond : limits.messagesPerSecond;
  const float burst = handler.readyChange ? limits.readyChangeBurst : limits.messageBurst;
  if (perSecond <= 0 && burst <= 0) return true;  // the limit is off
  auto& budgets = connection.budgets_;
  // Grown on demand: a connection that has used slot 5 holds six budgets.
  if (handler.budget >= budgets.size()) budgets.resize(handler.budget + 1);
  return budgets[handler.budget].Take(time(), perSecond, burst);
}

// Collects ids without disconnecting, since that could change connections_ under the loop. Both
// deadlines run from the moment of connecting, not from the previous step, and a deadline of zero
// or less is off.
void NetworkServer::CloseOverdue(double now, std::vector<int>& closing) {
  for (auto& [id, c] : connections_) {
    // A refused client already has its closing time; it should not be logged and listed a second
    // time.
    if (c->closed_ || c->disconnectAt_ >= 0) continue;
    const double age = now - c->connectedAt_;
    const float authentication = limits.authenticationDeadline, login = limits.loginDeadline;
    if (!c->isAuthenticated && authentication > 0 && age >= authentication)
      LogRefused("Disconnecting connection {} ({}): not authenticated within {} s", id,
                 c->address(), authentication);
    else if (!c->loggedIn_ && login > 0 && age >= login)
      LogRefused("Disconnecting connection {} ({}): not logged in within {} s", id, c->address(),
                 login);
    else
      continue;
    closing.push_back(id);
  }
}

// Handles the messages of one packet in order and stops at the first that costs the connection its
// place. The checks run before the handler: known id, authentication, budget. Whatever is left in
// the batch is then discarded.
void NetworkServer::OnTransportData(int connectionId, std::span<const uint8_t> packet,
                                    int channel) {
  NetworkConnection* c = FindConnection(connectionId);
  if (!c || c->closed_) return;
  c->lastMessageTime = time();
  try {
    Unbatcher batch(packet, c->Fragments(channel));
    while (auto message = batch.Next()) {
      NetworkReader reader(*message);
      const uint16_t id = ReadMessageId(reader);
      auto it = handlers_.find(id);
      if (it == handlers_.end()) return Drop(*c, "unknown message id " + std::to_string(id));
      if (it->second.requireAuthentication && !c->isAuthenticated)
        return Drop(*c, it->second.name + " before authentication");
      if (!WithinBudget(*c, it->second))
        return Drop(*c, "too many " + it->second.name + " messages");
      // Comparing this count after the handler avoids a lookup per message: c is fetched again
      // just when some connection was removed meanwhile.
      const uint64_t removed = connectionsRemoved_;
      it->second.read(*c, reader);
      // A handler may have dropped or closed the connection.
      if (removed != connectionsRemoved_ && !(c = FindConnection(connectionId))) return;
      if (c->closed_) return;
    }
  } catch (const ReadError& e) {
    // Looked up again because the exception may come from a handler that had already removed the
    // connection. ReadError is blamed on the sender; the other exceptions below are logged as
    // handler failures, and both end the connection.
    if ((c = FindConnection(connectionId))) Drop(*c, std::string("malformed message: ") + e.what());
  } catch (const std::exception& e) {
    Log::Error("Handler failed for connection {}: {}", connectionId, e.what());
    if ((c = FindConnection(connectionId))) c->Disconnect();
  }
}

void NetworkServer::OnTransportDisconnected(int connectionId) {
  auto it = connections_.find(connectionId);
  if (it == connections_.end()) return;
  NetworkConnection& c = *it->second;
  // Set before the callback: destroying the player there goes through HideFrom, which sends
  // nothing to a closed connection.
  c.closed_ = true;
  // Runs while the connection is still registered, so the callback can use its player and owned
  // objects. The loops after it clear what the callback left.
  if (c.isAuthenticated && onDisconnected) onDisconnected(c);
  for (NetworkIdentity* identity : c.observing_) {
    identity->observers_.erase(&c);
    identity->Wake();
  }
  for (NetworkIdentity* identity : c.owned_) {
    identity->connectionToClient_ = nullptr;
    identity->Wake();
  }
  if (c.identity_) {
    c.identity_->connectionToClient_ = nullptr;
    c.identity_->Wake();
  }
  // The relay and the objects above let go of the connection before erase frees it; c must not be
  // used beyond that line.
  relay_.Forget(c);
  connections_.erase(connectionId);
  connectionIndex_.Erase(connectionId);
  ++connectionsRemoved_;
  interest_->MarkViewersStale();
  viewsSoon_.erase(connectionId);
}

void NetworkServer::SetClientReady(NetworkConnection& connection) {
  // Repeats change nothing and do not call onReady again.
  if (connection.isReady) return;
  connection.isReady = true;
  // The view is built in the next LateUpdate, so onReady runs before it.
  RebuildViewSoon(connection);
  if (onReady) onReady(connection);
}

// Gives the object a net id, registers it and shows it to whoever should see it. An object without
// an identity, or with too many behaviours, is refused before anything is registered.
bool NetworkServer::Spawn(GameObject& object, NetworkConnection* owner) {
  auto* identity = object.GetComponent<NetworkIdentity>();
  if (!identity) {
    Log::Error("Spawn of '{}' refused: it has no NetworkIdentity", object.name());
    return false;
  }
  // Already spawned counts as success, and the owner argument is then ignored.
  if (identity->netId_ != 0) return true;
  if (!identity->CollectBehaviours()) {
    Log::Error("Spawn of '{}' refused", object.name());
    return false;
  }
  identity->netId_ = nextNetId_++;
  identity->isServer_ = true;
  identity->server_ = this;
  if (identity->assetId.empty()) identity->assetId = object.templateName();
  if (owner) {
    identity->connectionToClient_ = owner;
    owner->owned_.insert(identity);
  }
  spawned_[identity->netId_] = identity;
  spawnedIndex_.Set(identity->netId_, identity);
  // Registration is complete before OnStartServer, so game code there can find the object by id.
  interest_->Add(*identity);
  for (auto* b : identity->behaviours_) b->OnStartServer();
  // What changed before the spawn is part of the initial state.
  for (auto* b : identity->behaviours_) b->ClearAllDirtyBits();
  // Last, so the spawn messages carry whatever OnStartServer set.
  RebuildObservers(*identity, true);
  return true;
}

void NetworkServer::Destroy(GameObject& object) {
  // The network side is torn down at once. That clears server_, so the later OnDestroy does not
  // call in here again.
  if (auto* identity = object.GetComponent<NetworkIdentity>()) OnIdentityDestroyed(*identity);
  engine_.Destroy(object);
}

NetworkIdentity* NetworkServer::FindSpawned(NetId netId) const {
  return spawnedIndex_.Find(netId);
}

void NetworkServer::OnIdentityDestroyed(NetworkIdentity& identity) {
  // An object not spawned, or already taken out, is left alone.
  if (identity.netId_ == 0 || !spawned_.contains(identity.netId_)) return;
  // Called while the object is still registered, owned and observed.
  for (auto* b : identity.behaviours_) b->OnStopServer();
  // Copied because HideFrom erases from the original.
  auto observers = identity.observers_;
  for (NetworkConnection* c : observers) HideFrom(identity, *c, true);
  if (NetworkConnection* owner = identity.connectionToClient_) {
    owner->owned_.erase(&identity);
    if (owner->identity_ == &identity) owner->identity_ = nullptr;
    // The object lives out the frame, and its connection may be gone before then.
    identity.connectionToClient_ = nullptr;
  }
  spawned_.erase(identity.netId_);
  spawnedIndex_.Erase(identity.netId_);
  relay_.Destroyed(identity);
  interest_->Remove(identity);
  // The queue holds bare pointers, so the object must leave it before its memory goes.
  std::erase(dirty_, &identity);
  identity.server_ = nullptr;
}

bool NetworkServer::AddPlayerForConnection(NetworkConnection& connection, GameObject& player) {
  if (connection.identity_) {
    Log::Warning("Connection {} already has a player object", connection.connectionId());
    return false;
  }
  return ReplacePlayerForConnection(connection, player);
}

bool NetworkServer::ReplacePlayerForConnection(NetworkConnection& connection, GameObject& player) {
  auto* identity = player.GetComponent<NetworkIdentity>();
  if (!identity) {
    Log::Error("Player object '{}' has no NetworkIdentity", player.name());
    return false;
  }
  // A player object is not taken from another connection; that one has to detach it first.
  if (identity->connectionToClient_ && identity->connectionToClient_ != &connection) {
    Log::Warning("Player object '{}' still belongs to connection {}", player.name(),
                 identity->connectionToClient_->connectionId());
    return false;
  }
  // The previous object stays spawned without an owner. Passing the current player again skips
  // this.
  if (connection.identity_ && connection.identity_ != identity) DetachPlayer(connection);
  identity->Wake();
  connection.identity_ = identity;
  // Entered before Spawn, so owned_ can for a moment hold an object with net id 0; RebuildView
  // skips such entries.
  connection.owned_.insert(identity);
  connection.loggedIn_ = true;
  SetClientReady(connection);
  if (identity->netId_ == 0) {
    if (Spawn(player, &connection)) return true;
    // Undoes the link, so the connection does not keep a player that failed to spawn.
    connection.identity_ = nullptr;
    connection.owned_.erase(identity);
    return false;
  }
  identity->connectionToClient_ = &connection;
  RebuildViewSoon(connection);
  // A server-only object stays on the server, also for the client it now belongs to.
  if (identity->serverOnly) return true;
  // A client that already has the object needs just the new flags; otherwise the spawn message
  // from ShowTo brings them.
  if (connection.Observes(identity))
    connection.Send(ChangeOwnerMessage{identity->netId_, true, true});
  else if (InterestGrid::Eligible(connection))
    ShowTo(*identity, connection);
  return true;
}

// Takes the player from its connection without destroying it, and returns the object so the caller
// can decide its fate. Null means there was none.
GameObject* NetworkServer::DetachPlayer(NetworkConnection& connection) {
  NetworkIdentity* identity = connection.identity_;
  if (!identity) return nullptr;
  connection.identity_ = nullptr;
  connection.owned_.erase(identity);
  identity->connectionToClient_ = nullptr;
  identity->Wake();
  if (!connection.closed_ && connection.Observes(identity))
    connection.Send(ChangeOwnerMessage{identity->netId_, false, false});
  // The view was centred on the player, so it has to be worked out anew.
  RebuildViewSoon(connection);
  return &identity->gameObject();
}

void NetworkServer::DestroyPlayerForConnection(NetworkConnection& connection) {
  if (NetworkIdentity* identity = connection.identity_) Destroy(identity->gameObject());
}

// Brings one object's observers in line with who should see it, where RebuildView does the same
// for one connection. For a server-only or unspawned object the wanted list stays empty, so
// everyone seeing it is hidden from it.
void NetworkServer::RebuildObservers(NetworkIdentity& identity, bool /*initial*/) {
  // Not the members' lists: a spawn may come from inside a connection's rebuild.
  std::vector<NetworkConnection*> wanted;
  if (!identity.serverOnly && spawned_.contains(identity.netId_)) {
    interest_->SetRange(visibilityRange);
    if (identity.forceShown) {
      interest_->AllViewers(wanted);
    } else {
      if (NetworkConnection* owner = identity.connectionToClient_;
          owner && InterestGrid::Eligible(*owner))
        wanted.push_back(owner);
      interest_->ViewersAround(identity, wanted);
    }
  }
  // The owner can be listed twice, by ownership and by distance. Sorting puts duplicates side by
  // side for unique and also serves the binary search below.
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  // A copy, as HideFrom changes observers_.
  std::vector<NetworkConnection*> current(identity.observers_.begin(), identity.observers_.end());
  for (NetworkConnection* c : current)
    if (!std::binary_search(wanted.begin(), wanted.end(), c)) HideFrom(identity, *c, false);
  // No game code runs until the last of these shows: the object's spawn is the same for every
  // observer that does not own it, written once.
  struct Sharing {
    NetworkServer& server;
    explicit Sharing(NetworkServer& s) : server(s) {
      server.reuseSpawn_ = true;
      server.spawnSharedFor_ = nullptr;
    }
    // In a destructor so that it also runs on an exception; a flag left set would let a later
    // ShowTo send an outdated spawn.
    ~Sharing() {
      server.reuseSpawn_ = false;
      server.spawnSharedFor_ = nullptr;
    }
  } sharing(*this);
  for (NetworkConnection* c : wanted) ShowTo(identity, *c);
}

// What one connection sees: the objects around its player, those it owns and those shown to all.
void NetworkServer::RebuildView(NetworkConnection& connection) {
  // Skips 0 when the counter wraps, because a fresh identity holds 0 in its pass fields and would
  // look marked.
  if (++viewPass_ == 0) ++viewPass_;
  wantedObjects_.clear();
  wantedAround_.clear();
  wantedOthers_.clear();
  // As of the listing: a removal while the spawns below are written may renumber it.
  const uint64_t removals = interest_->removals();
  // A connection that is not eligible ends up with empty lists, and the code below then hides
  // whatever it still sees.
  if (InterestGrid::Eligible(connection)) {
    interest_->ObjectsAround(connection, wantedObjects_, wantedAround_);
    for (NetworkIdentity* identity : connection.owned_)
      if (identity->netId_ != 0 && !identity->serverOnly) wantedOthers_.push_back(identity);
    for (NetworkIdentity* identity : interest_->forceShown())
      if (!identity->serverOnly) wantedOthers_.push_back(identity);
    wantedObjects_.insert(wantedObjects_.end(), wantedOthers_.begin(), wantedOthers_.end());
  }
  // In a crowd most rebuilds find what the last one did, while nothing was shown or hidden in
  // between: the same objects, still seen (one destroyed since would have been hidden).
  if (connection.lastViewKept_ && connection.observingChanges_ == connection.lastViewChanges_ &&
      connection.lastViewRemovals_ == removals &&
      wantedOthers_ == connection.lastViewOthers_ &&
      interest_->SameObjects(connection.lastViewAround_, wantedAround_)) {
    relay_.Retier(connection, relayTiers, time());
    return;
  }
  // Marks instead of set lookups: a pass touches each object it concerns once or twice.
  for (NetworkIdentity* identity : wantedObjects_) identity->interestPass_ = viewPass_;
  // Most rebuilds hide nothing: the list is copied (hiding changes it) only when one does.
  bool hides = false;
  // In pass 7, an object with both marks at 7 stays as it is, interestPass_ 7 alone means show it,
  // and observedPass_ 7 alone means hide it.
  for (NetworkIdentity* identity : connection.observing_) {
    identity->observedPass_ = viewPass_;
    hides = hides || identity->interestPass_ != viewPass_;
  }
  if (hides) {
    seenObjects_ = connection.observing_;
    for (NetworkIdentity* identity : seenObjects_)
      if (identity->interestPass_ != viewPass_) HideFrom(*identity, connection, false);
  }
  // The view is kept for the next rebuild only if it is now exactly what the connection sees:
  // every show took, and nothing else (game code writing a spawn's state) changed the list.
  uint64_t changes = connection.observingChanges_;
  bool kept = true;
  for (NetworkIdentity* identity : wantedObjects_)
    if (identity->interestPass_ == viewPass_ && identity->observedPass_ != viewPass_) {
      identity->observedPass_ = viewPass_;  // listed twice: shown once
      ShowTo(*identity, connection);
      kept = kept && connection.observingChanges_ == ++changes;
    }
  connection.lastViewKept_ = kept;
  connection.lastViewChanges_ = connection.observingChanges_;
  connection.lastViewRemovals_ = removals;
  if (kept) {
    // Swapping hands over the lists without copying; the old buffers are refilled by the next
    // rebuild.
    connection.lastViewAround_.swap(wantedAround_);
    connection.lastViewOthers_.swap(wantedOthers_);
  }
  relay_.Retier(connection, relayTiers, time());
}

void NetworkServer::RebuildViewSoon(NetworkConnection& connection) {
  interest_->MarkViewersStale();
  // Stores the id, not the pointer: a connection gone by then is simply not found, and several
  // requests in a frame become one rebuild.
  viewsSoon_.insert(connection.connectionId());
}

// Every connection's view once per interval, a share of them each frame, so that no frame pays
// for the whole world.
void NetworkServer::RebuildViewsDue() {
  interest_->SetRange(visibilityRange);
  interest_->Refresh();
  interest_->MarkViewersStale();
  // Taken out first, so a request made during these rebuilds waits for the next frame instead of
  // changing the set being walked. The clear is needed because a moved-from container has no
  // promised content.
  const auto soon = std::move(viewsSoon_);
  viewsSoon_.clear();
  for (int id : soon)
    if (NetworkConnection* c = FindConnection(id)) RebuildView(*c);

  const double now = engine_.time().time;
  // The first call counts as a whole interval, so existing connections get their view at once.
  const double elapsed = lastViewRotation_ < 0 ? rebuildInterval : now - lastViewRotation_;
  lastViewRotation_ = now;
  // Keeps a rebuild interval of zero from dividing by zero.
  const double interval = std::max(double{rebuildInterval}, 1e-6);
  // Fractions carry over. With 10 connections, an interval of 1 s and frames of 0.25 s, this adds
  // 2.5: two views are rebuilt, 0.5 is kept, and the next frame rebuilds three.
  viewShare_ += static_cast<double>(connections_.size()) * std::min(1.0, elapsed / interval);
  auto count = static_cast<size_t>(viewShare_);
  viewShare_ -= static_cast<double>(count);
  count = std::min(count, connections_.size());
  // Resumes at the remembered id, or at the next higher one if that connection has left.
  auto it = connections_.lower_bound(viewCursor_);
  for (size_t i = 0; i < count; ++i, ++it) {
    if (it == connections_.end()) it = connections_.begin();
    RebuildView(*it->second);
  }
  // The lowest int makes the next frame start from the first connection again.
  viewCursor_ = it == connections_.end() ? std::numeric_limits<int>::min() : it->first;
}

// Adds the pair to both lists and sends the object's spawn with full state. An existing observer
// is left alone, so callers may pass duplicates.
void NetworkServer::ShowTo(NetworkIdentity& identity, NetworkConnection& connection) {
  if (identity.observers_.contains(&connection)) return;
  identity.observers_.insert(&connection);
  connection.AddObserved(&identity);
  const bool owner = identity.connectionToClient_ == &connection;
  const bool local = connection.identity_ == &identity;
  // Owners and players get different flags, and owners also the owner-only state, so their spawn
  // is written separately.
  const bool shareable = reuseSpawn_ && !owner && !local;
  if (shareable && spawnSharedFor_ == &identity) {
    connection.SendPacked(spawnForOthers_.Data(), kReliable);
    relay_.Shown(connection, identity);
    return;
  }
  const Transform& t = identity.gameObject().transform();
  SpawnMessage spawn;
  spawn.netId = identity.netId_;
  spawn.isOwner = owner;
  spawn.isLocalPlayer = local;
  spawn.templateName = identity.assetId;
  spawn.objectName = identity.gameObject().name();
  spawn.position = t.position();
  spawn.rotation = t.rotation();
  spawn.scale = t.localScale();
  try {
    statePayload_.Clear();
    WriteState(statePayload_, identity, true, owner, time());
    spawn.payload.assign(statePayload_.Data().begin(), statePayload_.Data().end());
    PackShared(spawn);
  } catch (const std::exception& e) {
    // A value the wire cannot carry must not end the frame: the object stays unseen there.
    Log::Error("Object {} ('{}') could not be shown to connection {}: {}", identity.netId_,
               spawn.objectName, connection.connectionId(), e.what());
    // Takes back both entries made above; otherwise state changes would go to a client that never
    // got the spawn.
    identity.observers_.erase(&connection);
    identity.Wake();
    connection.RemoveObserved(&identity);
    return;
  }
  if (shareable) {
    // PackShared left the bytes in shared_, which the next packed message overwrites; the swap
    // keeps them for the remaining observers.
    std::swap(spawnForOthers_, shared_);
    spawnSharedFor_ = &identity;
    connection.SendPacked(spawnForOthers_.Data(), kReliable);
  } else {
    connection.SendPacked(shared_.Data(), kReliable);
  }
  relay_.Shown(connection, identity);
}

void NetworkServer::HideFrom(NetworkIdentity& identity, NetworkConnection& connection,
                             bool destroyed) {
  // The books are put right even for a closed connection; just the message is skipped.
  identity.observers_.erase(&connection);
  identity.Wake();
  connection.RemoveObserved(&identity);
  relay_.Hidden(connection, identity);
  if (connection.closed_) return;
  if (destroyed)
    connection.Send(ObjectDestroyMessage{identity.netId_});
  else
    connection.Send(ObjectHideMessage{identity.netId_});
}

// Behaviours included are marked in a leading mask; each one's bytes are a block, so that a
// reader can tell a short or long block from a bad one. A change for the observers is what is
// due to them (NetworkBehaviour::ObserversDue), with the lazy changes they are owed.
void NetworkServer::WriteState(NetworkWriter& out, NetworkIdentity& identity, bool initial,
                               bool forOwner, double now) {
  // Evaluated twice for each behaviour, for the mask and for the blocks, and the answers must
  // agree. That is why now is fixed by the caller and the dirty bits are restored after each
  // block.
  auto included = [&](const NetworkBehaviour& b) {
    if (!forOwner && b.syncMode == SyncMode::Owner) return false;
    if (initial) return true;
    return forOwner ? b.IsDirty() : b.ObserversDue(now);
  };
  // Behaviours 0 and 2 give mask 5, followed by their two blocks in that order.
  uint64_t mask = 0;
  for (auto* b : identity.behaviours_)
    if (included(*b)) mask |= uint64_t{1} << b->componentIndex_;
  out.WriteVarUInt(mask);
  for (auto* b : identity.behaviours_) {
    if (!included(*b)) continue;
    stateBlock_.Clear();
    const uint64_t dirty = b->syncVarDirty_;
    // Narrowed for the duration of OnSerialize to the fields due to observers. The real bits
    // return afterwards, also on an exception, since the sync still needs them.
    if (!initial && !forOwner) b->syncVarDirty_ = b->ObserversFields();
    try {
      b->OnSerialize(stateBlock_, initial);
    } catch (...) {
      b->syncVarDirty_ = dirty;
      throw;
    }
    b->syncVarDirty_ = dirty;
    WriteBlock(out, stateBlock_.Data());
  }
}

// Does not look for duplicates; SetDirty's dirtyQueued_ flag prevents them.
void NetworkServer::QueueDirty(NetworkIdentity& identity) { dirty_.push_back(&identity); }

// Sends what changed to each object's owner and observers, one packed message per audience.
// Objects not due yet go back into the queue by way of syncLater_.
void NetworkServer::SyncDirty() {
  const double now = engine_.time().time;
  // Objects dirtied while this runs land in dirty_ and are taken up by the next sync.
  syncing_.swap(dirty_);
  dirty_.clear();
  syncLater_.clear();
  // The audience's changes, packed as the state message, once for all its connections.
  auto pack = [&](NetworkWriter& message, NetworkIdentity& identity, bool forOwner) {
    statePayload_.Clear();
    WriteState(statePayload_, identity, false, forOwner, now);
    message.Clear();
    WritePackedEntityState(message, identity.netId_, statePayload_.Data());
  };
  for (NetworkIdentity* identity : syncing_) {
    // Only owed lazy changes, not due yet: it keeps its place and costs nothing until then.
    if (now < identity->quietUntil_) {
      syncLater_.push_back(identity);
      continue;
    }
    bool due = true;
    for (auto* b : identity->behaviours_)
      if (b->IsDirty() && now - b->lastSyncTime_ < b->syncInterval) due = false;
    if (!due) {
      syncLater_.push_back(identity);
      continue;
    }
    identity->dirtyQueued_ = false;
    NetworkConnection* owner = identity->connectionToClient_;
    const ObserverSet& observers = identity->observers_;
    const bool ownerSees = owner && observers.contains(owner);
    // Excludes the owner from the count: an object seen by its owner alone has one observer but no
    // others, and needs no observer message.
    const bool others = observers.size() > (ownerSees ? 1u : 0u);
    // The owner hears of every change; the others of what is due to them, and nothing at all
    // while the object's only changes are lazy ones that may wait. A change of owner-only state
    // still tells them, with nothing in it.
    bool ownerTold = false, othersTold = false;
    for (auto* b : identity->behaviours_) {
      ownerTold = ownerTold || b->IsDirty();
      othersTold = othersTold || (b->syncMode == SyncMode::Owner ? b->IsDirty() : b->ObserversDue(now));
    }
    try {
      // The owner's version can hold owner-only state and changes not yet due to others, so the
      // two audiences cannot share bytes.
      if (ownerTold && ownerSees) {
        pack(stateForOwner_, *identity, true);
        owner->SendPacked(stateForOwner_.Data(), kReliable);
      }
      if (othersTold && others) {
        pack(stateForObservers_, *identity, false);
        for (NetworkConnection* c : observers)
          if (c != owner) c->SendPacked(stateForObservers_.Data(), kReliable);
      }
    } catch (const std::exception& e) {
      Log::Error("Changes of object {} could not be written: {}", identity->netId_, e.what());
    }
    bool owed = false;
    double owedDue = std::numeric_limits<double>::infinity();
    for (auto* b : identity->behaviours_) {
      // With nobody else looking, a later observer's spawn carries what was owed.
      if (!others || b->syncMode == SyncMode::Owner || b->ObserversDue(now))
        b->ObserversSent(now);
      else
        b->ObserversWait();
      if (b->ObserversOwed()) {
        owed = true;
        owedDue = std::min(owedDue, b->ObserversOwedDue());
      }
      // Cleared after both messages are written, because IsDirty decides what goes into the
      // owner's.
      if (b->IsDirty()) {
        b->ClearAllDirtyBits();
        b->lastSyncTime_ = now;
      }
    }
    if (owed) {
      // It is back in the queue, so SetDirty must not add it again. With the owed changes due at
      // 12.5, the next look is from 12.499999 on, unless Wake brings it forward.
      identity->dirtyQueued_ = true;
      // A little early: ObserversDue's own sum decides, and it may round the other way.
      identity->quietUntil_ = owedDue - kQuietMargin;
      syncLater_.push_back(identity);
    }
  }
  syncing_.clear();
  // Appended, since dirty_ may already hold objects queued during the loop.
  dirty_.insert(dirty_.end(), syncLater_.begin(), syncLater_.end());
}

// Checks a client's call and runs it on the addressed behaviour. Malformed calls throw ReadError,
// which makes OnTransportData drop the connection; calls that are well formed but not permitted
// are logged and ignored, as a view or an owner may have changed while they travelled.
void NetworkServer::OnCommand(NetworkConnection& connection, const CommandMessage& message) {
  NetworkIdentity* identity = FindSpawned(message.netId);
  if (!identity) return;  // it may have died on the way
  if (message.componentIndex >= identity->behaviours_.size())
    throw ReadError("command names component " + std::to_string(message.componentIndex));
  const RemoteCallEntry* call = RemoteCallRegistry::Global().Find(message.functionHash);
  // The kind is checked too, so a client cannot invoke another kind of registered call by its
  // hash.
  if (!call || call->kind != RemoteCallKind::Command)
    throw ReadError("unknown command " + std::to_string(message.functionHash));
  // What the sender was never shown it cannot have asked about honestly.
  if (!connection.Observes(identity)) {
    LogRefused("Command {} refused: connection {} does not see object {}", call->name,
               connection.connectionId(), message.netId);
    return;
  }
  if (call->requiresAuthority && identity->connectionToClient_ != &connection) {
    LogRefused("Command {} refused: connection {} does not own object {}", call->name,
               connection.connectionId(), message.netId);
    return;
  }
  NetworkReader reader(message.payload);
  // The arguments are decoded inside invoke, so a ReadError there also ends the connection.
  call->invoke(*identity->behaviours_[message.componentIndex], reader, &connection);
}

void NetworkServer::EarlyUpdate() {
  if (transport_) transport_->EarlyUpdate();
}

// The frame's sending half. Order matters: changes go out before views are rebuilt, so an object
// newly shown afterwards arrives with its current state and does not get the same changes again
// right behind the spawn.
void NetworkServer::LateUpdate() {
  if (!transport_) return;
  const double now = time();
  // Before the view rebuilds, whose sorts read where the objects stand as the sends do.
  relay_.BeginFrame();
  SyncDirty();
  RebuildViewsDue();
  const bool ping = now >= nextPing_;
  NetworkWriter pingMessage;  // the same for everyone: written once
  if (ping) {
    // Counted from now, not from the missed time, so a long frame is not followed by a burst of
    // pings.
    nextPing_ = now + kPingInterval;
    WriteMessage(pingMessage, NetworkPingMessage{now});
  }
  std::vector<int> closing;
  CloseOverdue(now, closing);
  for (auto& [id, c] : connections_) {
    if (ping && c->isAuthenticated) c->SendPacked(pingMessage.Data(), kUnreliable);
    if (InterestGrid::Eligible(*c)) relay_.Flush(*c, now, relayTiers);
    // Flushed before the closing check, so a last message still queued, such as a refusal, goes
    // out first.
    c->Flush(now);
    if (c->disconnectAt_ >= 0 && now >= c->disconnectAt_) closing.push_back(id);
  }
  // Disconnecting waits until the loop over connections_ is done, and each id is looked up again
  // in case it has gone.
  for (int id : closing)
    if (auto* c = FindConnection(id)) c->Disconnect();
  // Last, after the flushes and disconnects above have handed over their work.
  transport_->LateUpdate();
}

}  // namespace engine::net
