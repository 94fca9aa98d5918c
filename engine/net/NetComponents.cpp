/*
 * Describes two networked components to the global component registry, pairing a name with each
 * listed member, and then enters the transform once more as a network behaviour.
 */
#include "engine/net/NetComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/RemoteCalls.h"

namespace engine::net {

void RegisterNetComponents() {
  // The strings are independent of the C++ names: renaming a member leaves the registered name as
  // it was.
  ComponentRegistry::Global()
      .Register<NetworkIdentity>("NetworkIdentity")
      .Field("assetId", &NetworkIdentity::assetId)
      .Field("serverOnly", &NetworkIdentity::serverOnly)
      .Field("forceShown", &NetworkIdentity::forceShown);
  ComponentRegistry::Global()
      .Register<NetworkTransform>("NetworkTransform")
      .Field("sendInterval", &NetworkTransform::sendInterval)
      .Field("bufferTimeMultiplier", &NetworkTransform::bufferTimeMultiplier)
      .Field("serverAuthority", &NetworkTransform::serverAuthority);
  RegisterNetworkBehaviour<NetworkTransform>("NetworkTransform");
}

}  // namespace engine::net
