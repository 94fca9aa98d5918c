/*
 * Runs a client's link to its server, from connecting through optional authentication to mirroring
 * the objects the server spawns. Transport events drive it: each packet is split into messages,
 * and each message goes to the handler registered for its id, which updates the spawned table or
 * the clock estimate. Outgoing messages are queued on the connection and leave in LateUpdate.
 * Handlers and callbacks may close the link or destroy objects, so pointers are checked again
 * after them. Malformed input surfaces as ReadError and ends the connection.
 */
#include "engine/net/NetworkClient.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCallRegistry.h"
#include "engine/net/TransformSnapshots.h"
#include "engine/net/Transport.h"
#include "engine/net/Unbatcher.h"

namespace engine::net {
namespace {
// Seconds of local unscaled time between two pings.
constexpr double kPingInterval = 2.0;
}

NetworkClient::NetworkClient(Engine& engine) : engine_(engine) {
  // A replacement has to call Ready() itself when the scene is loaded, since the scene message has
  // just reset ready_.
  onSceneChanged = [this](const std::string&) { Ready(); };

  RegisterHandler<AuthResponseMessage>([this](const AuthResponseMessage& m) {
    // Once accepted, a repeated answer is ignored, so onConnected is not raised twice for one
    // link.
    if (authenticated_) return;
    if (m.accepted) {
      authenticated_ = true;
      if (onConnected) onConnected();
      return;
    }
    Log::Warning("Server refused this client: {}", m.message);
    if (onAuthenticationFailed) onAuthenticationFailed(m.message);
  });
  RegisterHandler<SceneMessage>([this](const SceneMessage& m) {
    // Must come before the callback: Ready() does nothing while ready_ is still true.
    ready_ = false;
    if (onSceneChanged) onSceneChanged(m.sceneName);
  });
  RegisterHandler<SpawnMessage>([this](const SpawnMessage& m) { OnSpawn(m); });
  RegisterHandler<ObjectDestroyMessage>(
      [this](const ObjectDestroyMessage& m) { DestroySpawned(m.netId); });
  RegisterHandler<ObjectHideMessage>(
      [this](const ObjectHideMessage& m) { DestroySpawned(m.netId); });
  RegisterHandler<ChangeOwnerMessage>([this](const ChangeOwnerMessage& m) {
    NetworkIdentity* identity = FindSpawned(m.netId);
    if (!identity) return;
    identity->isOwned_ = m.isOwner;
    // Compared before the flag is overwritten, so OnStartLocalPlayer runs on the change to local
    // player and not on a repeated message.
    const bool becameLocal = m.isLocalPlayer && !identity->isLocalPlayer_;
    identity->isLocalPlayer_ = m.isLocalPlayer;
    if (m.isLocalPlayer)
      localPlayer_ = identity;
    else if (localPlayer_ == identity)
      localPlayer_ = nullptr;
    if (becameLocal)
      for (auto* b : identity->behaviours_) b->OnStartLocalPlayer();
  });
  RegisterHandler<EntityStateMessage>([this](const EntityStateMessage& m) {
    if (NetworkIdentity* identity = FindSpawned(m.netId)) ApplyState(*identity, m.payload, false);
  });
  RegisterHandler<RpcMessage>([this](const RpcMessage& m) { OnRpc(m); });
  RegisterHandler<TransformSnapshotsMessage>([this](const TransformSnapshotsMessage& m) {
    // Every snapshot in the message is stamped with the server time of its packet; objects not
    // spawned here, or without a NetworkTransform, are passed over.
    for (const TransformSnapshot& s : m.snapshots)
      if (NetworkIdentity* identity = FindSpawned(s.netId))
        if (auto* sync = identity->GetComponent<NetworkTransform>())
          sync->ClientSnapshot(packetTime_, s.position, s.rotation, m.atRest);
  });
  RegisterHandler<NetworkPingMessage>([this](const NetworkPingMessage& m) {
    // Echoes the sender's own clock value, so the sender can measure the round trip without
    // comparing clocks.
    Send(NetworkPongMessage{m.localTime, time()}, kUnreliable);
  });
  RegisterHandler<NetworkPongMessage>([this](const NetworkPongMessage& m) {
    const double now = LocalTime();
    // Sent at 10.0 and answered at 10.1 with server time 50.05, the sample is 0.1 and the offset
    // 50.05 + 0.05 - 10.1 = 40. This takes the answer to have spent half the round trip on its way
    // back.
    const double sample = std::max(0.0, now - m.localTime);
    // Zero stands for no sample yet. Later ones weigh a tenth: 0.1 followed by a sample of 0.2
    // gives 0.11.
    rtt_ = rtt_ == 0 ? sample : rtt_ * 0.9 + sample * 0.1;
    if (connection_) connection_->rtt = rtt_;
    const double offset = m.serverTime + sample / 2 - now;
    // Needs its own flag, unlike rtt_, because zero is a valid offset.
    offset_ = haveOffset_ ? offset_ * 0.9 + offset * 0.1 : offset;
    haveOffset_ = true;
  });
}

NetworkClient::~NetworkClient() {
  if (transport_) {
    transport_->Disconnect();
    transport_->SetEvents({});
  }
}

// Creates the subsystem on first use, whereas Find returns null when there is none.
NetworkClient& NetworkClient::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<NetworkClient>()) return *found;
  return engine.AddSubsystem<NetworkClient>(engine);
}

NetworkClient* NetworkClient::Find(Engine& engine) { return engine.FindSubsystem<NetworkClient>(); }

void NetworkClient::SetCredentials(std::string username, std::string password) {
  username_ = std::move(username);
  password_ = std::move(password);
  hasCredentials_ = true;
}

// One handler per id: registering a message type again replaces the earlier handler.
void NetworkClient::AddHandler(uint16_t id, std::string name,
                               std::function<void(NetworkReader&)> read) {
  handlers_[id] = Handler{std::move(name), std::move(read)};
}

void NetworkClient::Connect(ClientTransport& transport, std::string_view address) {
  // An existing link is closed first, which raises onDisconnected before the new attempt begins.
  if (transport_) Disconnect();
  transport_ = &transport;
  // Set before Connect, so that an event raised during that call is not lost.
  transport.SetEvents({
      [this] { OnTransportConnected(); },
      [this](std::span<const uint8_t> packet, int channel) { OnTransportData(packet, channel); },
      [this] { OnTransportDisconnected(); },
      [](std::string_view error) { Log::Warning("Client transport error: {}", error); },
  });
  transport.Connect(address);
}

void NetworkClient::Disconnect(float delaySeconds) {
  if (!transport_) return;
  if (delaySeconds > 0) {
    // Just notes the time; LateUpdate closes the link once it is reached, and messages flow until
    // then.
    disconnectAt_ = LocalTime() + delaySeconds;
    return;
  }
  // Copied because transport_ may be cleared while the calls below run. Queued messages are
  // flushed before the link closes. If the transport reports the disconnect during its own call,
  // the last line finds transport_ null and returns, so onDisconnected is raised once.
  ClientTransport* transport = transport_;
  if (connection_) connection_->Flush(time());
  transport->Disconnect();
  OnTransportDisconnected();
}

void NetworkClient::Release(ClientTransport& transport) {
  // A transport this client has already left must not tear down the link that replaced it.
  if (transport_ != &transport) return;
  transport.SetEvents({});
  transport_ = nullptr;
  connected_ = authenticated_ = ready_ = false;
  disconnectAt_ = -1;
  // Behaviours still get OnStopClient, although onDisconnected is not raised.
  ClearSpawned();
  connection_.reset();
}

void NetworkClient::Ready() {
  // One ReadyMessage per scene: further calls do nothing until a SceneMessage or a new connection
  // resets the flag.
  if (!connection_ || ready_) return;
  ready_ = true;
  Send(ReadyMessage{});
}

double NetworkClient::LocalTime() const { return engine_.time().unscaledTime; }
double NetworkClient::time() const { return LocalTime() + offset_; }

NetworkIdentity* NetworkClient::FindSpawned(NetId netId) const {
  auto it = spawned_.find(netId);
  return it == spawned_.end() ? nullptr : it->second;
}

void NetworkClient::OnTransportConnected() {
  // The callbacks capture this copy rather than reading transport_, which is cleared on
  // disconnect.
  ClientTransport* transport = transport_;
  connection_ = std::make_unique<NetworkConnection>(
      0, "server", [transport](std::span<const uint8_t> p, int c) { transport->Send(p, c); },
      [transport](int c) { return transport->MaxPacketSize(c); }, [this] { Disconnect(); });
  connected_ = true;
  // Makes the first ping due as soon as the client is authenticated, so the clock estimate need
  // not wait a full interval.
  nextPing_ = 0;
  // With credentials, onConnected waits for the server's answer; without them, the client counts
  // as authenticated at once.
  if (hasCredentials_) {
    Send(AuthRequestMessage{username_, password_});
    return;
  }
  authenticated_ = true;
  if (onConnected) onConnected();
}

void NetworkClient::OnTransportData(std::span<const uint8_t> packet, int channel) {
  if (!connection_) return;
  connection_->lastMessageTime = LocalTime();
  try {
    Unbatcher batch(packet, connection_->Fragments(channel));
    // Kept in a member because handlers receive the message alone, yet snapshots need the time of
    // their packet.
    packetTime_ = batch.Timestamp();
    while (auto message = batch.Next()) {
      NetworkReader reader(*message);
      const uint16_t id = ReadMessageId(reader);
      auto it = handlers_.find(id);
      if (it == handlers_.end()) throw ReadError("unknown message id " + std::to_string(id));
      it->second.read(reader);
      // The handler may have closed the link, which frees the connection and the fragment store
      // inside it, so the rest of the packet is left unread.
      if (!connection_) return;
    }
  } catch (const ReadError& e) {
    Log::Warning("Disconnecting from the server: malformed message: {}", e.what());
    Disconnect();
  }
}

void NetworkClient::OnTransportDisconnected() {
  if (!transport_) return;
  // Detaching comes first, so a nested call returns at the top. Objects are cleared while
  // connection_ still exists, so OnStopClient can still reach it. The callback comes last and
  // finds everything reset, which lets it call Connect again.
  transport_->SetEvents({});
  transport_ = nullptr;
  connected_ = authenticated_ = ready_ = false;
  disconnectAt_ = -1;
  ClearSpawned();
  connection_.reset();
  if (onDisconnected) onDisconnected();
}

void NetworkClient::OnSpawn(const SpawnMessage& m) {
  // A known id is refreshed in place from the full state; no second object is made.
  if (NetworkIdentity* existing = FindSpawned(m.netId)) {
    existing->isOwned_ = m.isOwner;
    existing->isLocalPlayer_ = m.isLocalPlayer;
    ApplyState(*existing, m.payload, true);
    return;
  }
  GameObject* object = nullptr;
  if (!m.templateName.empty()) {
    std::string error;
    object = engine_.templates().Instantiate(m.templateName, &error, false);
    if (!object) {
      Log::Error("Cannot spawn object {}: {}", m.netId, error);
      return;
    }
  } else {
    object = &engine_.CreateObject(m.objectName);
    // Stays inactive until its identity, flags and transform are set below.
    object->SetActive(false);
  }
  object->SetName(m.objectName);
  auto* identity = object->GetComponent<NetworkIdentity>();
  if (!identity) identity = &object->AddComponent<NetworkIdentity>();
  identity->netId_ = m.netId;
  identity->isClient_ = true;
  identity->isOwned_ = m.isOwner;
  identity->isLocalPlayer_ = m.isLocalPlayer;
  identity->client_ = this;
  identity->assetId = m.templateName;
  // On failure the object is destroyed before it enters spawned_, so no start or stop callbacks
  // run for it.
  if (!identity->CollectBehaviours()) {
    identity->client_ = nullptr;
    engine_.Destroy(*object);
    return;
  }
  Transform& t = object->transform();
  t.SetPosition(m.position);
  t.SetRotation(m.rotation);
  t.SetLocalScale(m.scale);
  // Entered before activation and before the state is read, so code run by either can already find
  // the object by its net id.
  spawned_[m.netId] = identity;
  object->SetActive(true);
  ApplyState(*identity, m.payload, true);
  // Reading state runs hooks, and one may have removed the object; identity must not be used after
  // that.
  if (!FindSpawned(m.netId)) return;
  // All behaviours finish OnStartClient before the first OnStartLocalPlayer.
  for (auto* b : identity->behaviours_) b->OnStartClient();
  if (m.isLocalPlayer) {
    localPlayer_ = identity;
    for (auto* b : identity->behaviours_) b->OnStartLocalPlayer();
  }
}

// Reads a mask of behaviours, then a size and a block for each one named. With 3 behaviours, mask
// 5 names the first and third, while mask 8 is refused. Blocks are applied as they are read, so an
// error in a later one leaves the earlier ones changed.
void NetworkClient::ApplyState(NetworkIdentity& identity, std::span<const uint8_t> payload,
                               bool initial) {
  NetworkReader reader(payload);
  const uint64_t mask = reader.ReadVarUInt();
  const auto& behaviours = identity.behaviours_;
  if (behaviours.size() < 64 && (mask >> behaviours.size()) != 0)
    throw ReadError("state names a behaviour the object does not have");
  for (size_t i = 0; i < behaviours.size(); ++i) {
    if (!(mask & (uint64_t{1} << i))) continue;
    const uint64_t size = reader.ReadVarUInt();
    // Checked at full 64-bit width, before the size is narrowed for ReadBytes.
    if (size > reader.Remaining()) throw ReadError("behaviour state runs past the message");
    NetworkReader block(reader.ReadBytes(static_cast<size_t>(size)));
    behaviours[i]->OnDeserialize(block, initial);
    // A block must be used up exactly; leftover bytes mean the two sides disagree about the
    // behaviour's members.
    if (!block.AtEnd()) throw ReadError("behaviour state longer than its fields");
  }
  if (!reader.AtEnd()) throw ReadError("bytes left after the state");
}

void NetworkClient::OnRpc(const RpcMessage& m) {
  NetworkIdentity* identity = FindSpawned(m.netId);
  if (!identity) return;  // not seen here: the call reads it as none
  // Unlike an object not spawned here, a bad index, an unknown hash or a Command is a protocol
  // error: the ReadError reaches OnTransportData, which disconnects.
  if (m.componentIndex >= identity->behaviours_.size())
    throw ReadError("call names component " + std::to_string(m.componentIndex));
  const RemoteCallEntry* call = RemoteCallRegistry::Global().Find(m.functionHash);
  if (!call || call->kind == RemoteCallKind::Command)
    throw ReadError("unknown call " + std::to_string(m.functionHash));
  NetworkReader reader(m.payload);
  call->invoke(*identity->behaviours_[m.componentIndex], reader, nullptr);
}

void NetworkClient::DestroySpawned(NetId netId) {
  NetworkIdentity* identity = FindSpawned(netId);
  if (!identity) return;
  // Erased before the callbacks, so a nested destroy of the same id finds nothing and OnStopClient
  // runs once.
  spawned_.erase(netId);
  if (localPlayer_ == identity) localPlayer_ = nullptr;
  for (auto* b : identity->behaviours_) b->OnStopClient();
  identity->client_ = nullptr;
  engine_.Destroy(identity->gameObject());
}

void NetworkClient::OnIdentityDestroyed(NetworkIdentity& identity) {
  auto it = spawned_.find(identity.netId_);
  // The pointer is compared as well, because the id may by now belong to another object.
  if (it != spawned_.end() && it->second == &identity) spawned_.erase(it);
  if (localPlayer_ == &identity) localPlayer_ = nullptr;
}

void NetworkClient::ClearSpawned() {
  // Ids are copied first because DestroySpawned erases from the map being walked; an id that a
  // callback already removed is ignored.
  std::vector<NetId> ids;
  for (auto& [id, identity] : spawned_) ids.push_back(id);
  for (NetId id : ids) DestroySpawned(id);
}

void NetworkClient::EarlyUpdate() {
  if (transport_) transport_->EarlyUpdate();
}

void NetworkClient::LateUpdate() {
  if (!transport_) return;
  // A negative disconnectAt_ means no delayed disconnect is pending.
  if (disconnectAt_ >= 0 && LocalTime() >= disconnectAt_) {
    Disconnect();
    return;
  }
  if (connection_) {
    const double now = LocalTime();
    // Queued before the flush below, so the ping leaves in the same frame as the time it carries.
    if (authenticated_ && now >= nextPing_) {
      nextPing_ = now + kPingInterval;
      Send(NetworkPingMessage{now}, kUnreliable);
    }
    connection_->Flush(time());
  }
  // Checked again because sending may have ended the link and cleared transport_.
  if (transport_) transport_->LateUpdate();
}

}  // namespace engine::net
