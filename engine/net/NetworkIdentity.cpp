#include "engine/net/NetworkIdentity.h"

#include "engine/core/GameObject.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

namespace engine::net {

void NetworkIdentity::SetDirty() {
  if (!isServer_ || !server_ || dirtyQueued_) return;
  dirtyQueued_ = true;
  server_->QueueDirty(*this);
}

void NetworkIdentity::CollectBehaviours() {
  behaviours_ = gameObject().GetComponentsInChildren<NetworkBehaviour>(true);
  if (behaviours_.size() > 64) behaviours_.resize(64);  // one change mask bit each
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    behaviours_[i]->componentIndex_ = static_cast<int>(i);
    behaviours_[i]->identity_ = this;
  }
}

void NetworkIdentity::OnDestroy() {
  if (server_) server_->OnIdentityDestroyed(*this);
  if (client_) client_->OnIdentityDestroyed(*this);
  for (auto* b : behaviours_) b->identity_ = nullptr;
}

}  // namespace engine::net
