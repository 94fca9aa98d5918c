#include "engine/net/NetworkBehaviour.h"

#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"

namespace engine::net {

SyncVarBase::SyncVarBase(NetworkBehaviour* owner) : owner_(owner), bit_(owner->AddSyncVar(this)) {}

void SyncVarBase::MarkDirty() { owner_->SetSyncVarDirty(bit_); }

SyncObject::SyncObject(NetworkBehaviour* owner) : owner_(owner), bit_(owner->AddSyncObject(this)) {}

void SyncObject::MarkDirty() { owner_->SetSyncObjectDirty(bit_); }

bool SyncObject::OnServer() const { return owner_->isServer(); }

bool SyncObject::Writable() const { return owner_->isServer() || !owner_->isClient(); }

NetworkIdentity* NetworkBehaviour::netIdentity() const {
  return identity_ ? identity_ : GetComponent<NetworkIdentity>();
}
NetId NetworkBehaviour::netId() const {
  auto* id = netIdentity();
  return id ? id->netId() : 0;
}
bool NetworkBehaviour::isServer() const {
  auto* id = netIdentity();
  return id && id->isServer();
}
bool NetworkBehaviour::isClient() const {
  auto* id = netIdentity();
  return id && id->isClient();
}
bool NetworkBehaviour::isLocalPlayer() const {
  auto* id = netIdentity();
  return id && id->isLocalPlayer();
}
bool NetworkBehaviour::isOwned() const {
  auto* id = netIdentity();
  return id && id->isOwned();
}
NetworkConnection* NetworkBehaviour::connectionToClient() const {
  auto* id = netIdentity();
  return id ? id->connectionToClient() : nullptr;
}

int NetworkBehaviour::AddSyncVar(SyncVarBase* var) {
  syncVars_.push_back(var);
  return static_cast<int>(syncVars_.size()) - 1;
}

int NetworkBehaviour::AddSyncObject(SyncObject* object) {
  syncObjects_.push_back(object);
  return static_cast<int>(syncObjects_.size()) - 1;
}

void NetworkBehaviour::SetSyncVarDirty(int bit) {
  if (bit >= 64) return;  // more than 64 fields cannot be told apart in one mask
  syncVarDirty_ |= uint64_t{1} << bit;
  if (identity_) identity_->SetDirty();
}

void NetworkBehaviour::SetSyncObjectDirty(int bit) {
  if (bit >= 64) return;
  syncObjectDirty_ |= uint64_t{1} << bit;
  if (identity_) identity_->SetDirty();
}

void NetworkBehaviour::ClearAllDirtyBits() {
  syncVarDirty_ = syncObjectDirty_ = 0;
  for (auto* object : syncObjects_) object->ClearChanges();
}

void NetworkBehaviour::OnSerialize(NetworkWriter& writer, bool initialState) {
  if (initialState) {
    for (auto* object : syncObjects_) object->WriteFull(writer);
    for (auto* var : syncVars_) var->Write(writer);
    return;
  }
  writer.WriteVarUInt(syncObjectDirty_);
  for (size_t i = 0; i < syncObjects_.size() && i < 64; ++i)
    if (syncObjectDirty_ & (uint64_t{1} << i)) syncObjects_[i]->WriteDelta(writer);
  writer.WriteVarUInt(syncVarDirty_);
  for (size_t i = 0; i < syncVars_.size() && i < 64; ++i)
    if (syncVarDirty_ & (uint64_t{1} << i)) syncVars_[i]->Write(writer);
}

void NetworkBehaviour::OnDeserialize(NetworkReader& reader, bool initialState) {
  if (initialState) {
    for (auto* object : syncObjects_) object->ReadFull(reader);
    for (auto* var : syncVars_) var->Read(reader);
    return;
  }
  const uint64_t objects = reader.ReadVarUInt();
  if (syncObjects_.size() < 64 && (objects >> syncObjects_.size()) != 0)
    throw ReadError("change mask names a collection this behaviour does not have");
  for (size_t i = 0; i < syncObjects_.size() && i < 64; ++i)
    if (objects & (uint64_t{1} << i)) syncObjects_[i]->ReadDelta(reader);
  const uint64_t vars = reader.ReadVarUInt();
  if (syncVars_.size() < 64 && (vars >> syncVars_.size()) != 0)
    throw ReadError("change mask names a field this behaviour does not have");
  for (size_t i = 0; i < syncVars_.size() && i < 64; ++i)
    if (vars & (uint64_t{1} << i)) syncVars_[i]->Read(reader);
}

}  // namespace engine::net
