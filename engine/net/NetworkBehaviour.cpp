/*
 * Keeps the synchronised state of a behaviour and turns it into bytes and back. Fields and
 * collections enlist with their owner as they are constructed, and the place each one gets is both
 * its bit in a change mask and its position on the wire, so sender and receiver must declare the
 * same members in the same order. A change sets a bit and tells the identity, OnSerialize writes
 * what the bits name, and ClearAllDirtyBits starts the next round.
 */
#include "engine/net/NetworkBehaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"

namespace engine::net {
namespace {

// Each change mask is 64 bits wide.
constexpr size_t kMaxSynchronised = 64;

std::string ClassName(const NetworkBehaviour& behaviour) {
  const char* mangled = typeid(behaviour).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence free as the deleter. If it fails, the mangled
  // name is returned instead.
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && plain ? plain.get() : mangled;
}

// For members of a behaviour this runs during construction, when typeid gives the class whose
// constructor is running, so the message names the class that declares them.
[[noreturn]] void TooMany(const NetworkBehaviour& behaviour, const char* what) {
  throw std::length_error(ClassName(behaviour) + " declares more than 64 synchronised " + what +
                          ": a change mask tells 64 apart");
}

}  // namespace

// The owner keeps this raw pointer and the destructor does not take it back out, so the field must
// live as long as its behaviour.
SyncVarBase::SyncVarBase(NetworkBehaviour* owner) : owner_(owner), bit_(owner->AddSyncVar(this)) {}

void SyncVarBase::MarkDirty() { owner_->SetSyncVarDirty(bit_); }

void SyncVarBase::MarkDirtyLazily() { owner_->SetSyncVarDirtyLazily(bit_); }

SyncObject::SyncObject(NetworkBehaviour* owner) : owner_(owner), bit_(owner->AddSyncObject(this)) {}

void SyncObject::MarkDirty() { owner_->SetSyncObjectDirty(bit_); }

bool SyncObject::OnServer() const { return owner_->isServer(); }

// Also true when the object is on neither side yet, and on a host, which is both.
bool SyncObject::Writable() const { return owner_->isServer() || !owner_->isClient(); }

NetworkIdentity* NetworkBehaviour::FindIdentity() const { return GetComponent<NetworkIdentity>(); }
NetId NetworkBehaviour::netId() const {
  auto* id = netIdentity();
  return id ? id->netId() : 0;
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
  if (syncVars_.size() == kMaxSynchronised) TooMany(*this, "fields");
  syncVars_.push_back(var);
  return static_cast<int>(syncVars_.size()) - 1;
}

int NetworkBehaviour::AddSyncObject(SyncObject* object) {
  if (syncObjects_.size() == kMaxSynchronised) TooMany(*this, "collections");
  syncObjects_.push_back(object);
  return static_cast<int>(syncObjects_.size()) - 1;
}

// A prompt change overrides a lazy one on the same field. Without an identity the bit is still
// kept, but nobody is told.
void NetworkBehaviour::SetSyncVarDirty(int bit) {
  syncVarDirty_ |= uint64_t{1} << bit;
  syncVarLazy_ &= ~(uint64_t{1} << bit);
  if (identity_) identity_->SetDirty();
}

void NetworkBehaviour::SetSyncVarDirtyLazily(int bit) {
  const uint64_t flag = uint64_t{1} << bit;
  if (!(syncVarDirty_ & flag)) syncVarLazy_ |= flag;  // a prompt change still waiting stays one
  syncVarDirty_ |= flag;
  if (identity_) identity_->SetDirty();
}

// With lazyInterval 10 and observers last served at 100, a lazy change alone is due from 110; a
// prompt field or a collection change is due at once.
bool NetworkBehaviour::ObserversDue(double now) const {
  if (syncObjectDirty_ != 0 || (syncVarDirty_ & ~syncVarLazy_) != 0) return true;
  return (syncVarLazy_ != 0 || observersOwed_ != 0) && now - observersSyncTime_ >= lazyInterval;
}

void NetworkBehaviour::ObserversSent(double now) {
  observersOwed_ = 0;
  observersSyncTime_ = now;
}

// Must run before ClearAllDirtyBits, which empties both masks read here but leaves the owed bits.
void NetworkBehaviour::ObserversWait() { observersOwed_ |= syncVarDirty_ & syncVarLazy_; }

void NetworkBehaviour::SetSyncObjectDirty(int bit) {
  syncObjectDirty_ |= uint64_t{1} << bit;
  if (identity_) identity_->SetDirty();
}

void NetworkBehaviour::ClearAllDirtyBits() {
  syncVarDirty_ = syncObjectDirty_ = syncVarLazy_ = 0;
  for (auto* object : syncObjects_) object->ClearChanges();
}

void NetworkBehaviour::OnSerialize(NetworkWriter& writer, bool initialState) {
  if (initialState) {
    for (auto* object : syncObjects_) object->WriteFull(writer);
    for (auto* var : syncVars_) var->Write(writer);
    return;
  }
  // If fields 0 and 2 changed, their mask is 5 and two values follow. A zero mask is written too,
  // because the reader expects both.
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
  // Shifting 64 bits by 64 is undefined, so a full set skips the test; every bit then has a
  // member. With 3 collections, mask 8 gives 8 >> 3 = 1 and is refused.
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
