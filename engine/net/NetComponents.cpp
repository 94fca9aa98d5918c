#include "engine/net/NetComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/NetworkIdentity.h"

namespace engine::net {

void RegisterNetComponents() {
  ComponentRegistry::Global()
      .Register<NetworkIdentity>("NetworkIdentity")
      .Field("assetId", &NetworkIdentity::assetId)
      .Field("serverOnly", &NetworkIdentity::serverOnly)
      .Field("forceShown", &NetworkIdentity::forceShown);
}

}  // namespace engine::net
