/*
 * Ties a networked object to its behaviours and to the server's dirty queue. Collecting gives each
 * behaviour an index and a link back here, and destruction tells server and client before cutting
 * those links.
 */
#include "engine/net/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace engine::net {

void NetworkIdentity::SetDirty() {
  // Done even when already queued, so an object set aside for lazy changes is looked at in the
  // next sync.
  Wake();
  if (!isServer_ || !server_ || dirtyQueued_) return;
  dirtyQueued_ = true;
  server_->QueueDirty(*this);
}

bool NetworkIdentity::CollectBehaviours() {
  behaviours_ = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
  // One bit each in the state mask, one byte in a call's address.
  if (behaviours_.size() > kMaxBehaviours) {
    Log::Error("Object '{}' has {} networked components; at most {} can be told apart",
               gameObject().name(), behaviours_.size(), kMaxBehaviours);
    // Left empty, so no behaviour is addressed by an index past the mask.
    behaviours_.clear();
    return false;
  }
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    behaviours_[i]->componentIndex_ = static_cast<int>(i);
    behaviours_[i]->identity_ = this;
  }
  return true;
}

void NetworkIdentity::OnDestroy() {
  if (server_) server_->OnIdentityDestroyed(*this);
  if (client_) client_->OnIdentityDestroyed(*this);
  for (auto* b : behaviours_) b->identity_ = nullptr;
}

}  // namespace engine::net
