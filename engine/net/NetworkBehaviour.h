#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetId.h"
#include "engine/net/NetworkIdentity.h"

namespace engine::net {

class NetworkBehaviour;
class NetworkConnection;
class NetworkIdentity;
class NetworkReader;
class NetworkWriter;

// A synchronised field of a behaviour (SyncVar<T>).
class SyncVarBase {
 public:
  explicit SyncVarBase(NetworkBehaviour* owner);
  virtual ~SyncVarBase() = default;
  virtual void Write(NetworkWriter& writer) const = 0;
  // Client side: takes the received value and runs the hook when it changed.
  virtual void Read(NetworkReader& reader) = 0;

 protected:
  void MarkDirty();
  // A change the observers other than the owner may hear of later (NetworkBehaviour::lazyInterval).
  void MarkDirtyLazily();

 private:
  NetworkBehaviour* owner_;
  int bit_;
};

// A synchronised collection of a behaviour (SyncList, SyncDictionary, SyncSet): it sends its
// whole content at spawn and then its operations.
class SyncObject {
 public:
  explicit SyncObject(NetworkBehaviour* owner);
  virtual ~SyncObject() = default;
  virtual void WriteFull(NetworkWriter& writer) const = 0;
  virtual void ReadFull(NetworkReader& reader) = 0;
  virtual void WriteDelta(NetworkWriter& writer) const = 0;
  virtual void ReadDelta(NetworkReader& reader) = 0;
  // Forgets the operations already sent.
  virtual void ClearChanges() = 0;

 protected:
  // Call on every change made on the server.
  void MarkDirty();
  bool OnServer() const;
  // False on a client's copy of a spawned object: only the server changes synchronised state.
  bool Writable() const;

 private:
  NetworkBehaviour* owner_;
  int bit_;
};

enum class SyncMode { Observers, Owner };

// A component of a networked object with synchronised state and remote calls.
class NetworkBehaviour : public Component {
 public:
  // Who receives this behaviour's state: every observer, or the owner only.
  SyncMode syncMode = SyncMode::Observers;
  // Seconds between two sends of changed state.
  float syncInterval = 0.1f;
  // Seconds the observers other than the owner may wait for a field changed lazily
  // (SyncVar::SetLazily): such a change reaches them with the behaviour's next other change, or
  // this long after they last heard of it. The owner hears of it as of any other change. Set it
  // before the changes begin: the server reads it when it puts an owed change aside.
  float lazyInterval = 10.0f;

  // Inline: every behaviour's Update asks its side, a crowd's worth of times a frame.
  NetworkIdentity* netIdentity() const { return identity_ ? identity_ : FindIdentity(); }
  NetId netId() const;
  bool isServer() const {
    const NetworkIdentity* id = netIdentity();
    return id && id->isServer();
  }
  bool isClient() const {
    const NetworkIdentity* id = netIdentity();
    return id && id->isClient();
  }
  bool isLocalPlayer() const {
    const NetworkIdentity* id = netIdentity();
    return id && id->isLocalPlayer();
  }
  bool isOwned() const;
  NetworkConnection* connectionToClient() const;
  int componentIndex() const { return componentIndex_; }

  // Side starts and stops, called by the networking layer.
  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}
  virtual void OnStartLocalPlayer() {}

  // The state on the wire. The default writes the collections then the fields, in declaration
  // order; a delta carries a change mask for each, then what changed.
  virtual void OnSerialize(NetworkWriter& writer, bool initialState);
  virtual void OnDeserialize(NetworkReader& reader, bool initialState);

  bool IsDirty() const { return syncVarDirty_ != 0 || syncObjectDirty_ != 0; }
  void ClearAllDirtyBits();

  // Remote call sites, defined in RemoteCallSites.h (include it where you call them):
  //   client: Cmd<&PlayerModule::CmdChangePlayerClass>(PlayerClassIdentifier::Archer);
  //   server: Rpc<&PlayerModule::RpcShowEffect>(EffectIdentifier::LevelUp);
  //           Target<&PlayerModule::TargetShowInfoToastPopup>("message", 5.0f);
  //           Target<&TradeModule::TargetOffer>(connection, offer);  // first parameter is one
  template <auto Method, typename... Args>
  void Cmd(Args&&... args);
  template <auto Method, typename... Args>
  void Rpc(Args&&... args);
  template <auto Method, typename... Args>
  void Target(Args&&... args);

 private:
  friend class SyncVarBase;
  friend class SyncObject;
  friend class NetworkIdentity;
  friend class NetworkServer;
  friend class NetworkClient;

  // The object's identity before CollectBehaviours named it.
  NetworkIdentity* FindIdentity() const;
  int AddSyncVar(SyncVarBase* var);
  int AddSyncObject(SyncObject* object);
  void SetSyncVarDirty(int bit);
  void SetSyncVarDirtyLazily(int bit);
  void SetSyncObjectDirty(int bit);
  // Server: whether the observers other than the owner are to hear of this behaviour now; not
  // while its only changes are lazy ones that may wait. They are then sent the dirty fields and
  // those owed (ObserversFields); ObserversSent or ObserversWait settles the account.
  bool ObserversDue(double now) const;
  uint64_t ObserversFields() const { return syncVarDirty_ | observersOwed_; }
  bool ObserversOwed() const { return observersOwed_ != 0; }
  // When what is owed becomes due to them, unless something else changes first.
  double ObserversOwedDue() const { return observersSyncTime_ + lazyInterval; }
  void ObserversSent(double now);
  void ObserversWait();

  std::vector<SyncVarBase*> syncVars_;
  std::vector<SyncObject*> syncObjects_;
  uint64_t syncVarDirty_ = 0;
  uint64_t syncObjectDirty_ = 0;
  uint64_t syncVarLazy_ = 0;     // the dirty fields whose last change was lazy
  uint64_t observersOwed_ = 0;   // lazy changes sent to the owner, not yet to the observers
  double lastSyncTime_ = -1e9;
  double observersSyncTime_ = -1e9;
  int componentIndex_ = -1;
  NetworkIdentity* identity_ = nullptr;
};

}  // namespace engine::net
