#pragma once
#include <cstdint>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace testing_support {

struct ChangeMasks {
  uint64_t collections = 0;
  uint64_t fields = 0;
  bool operator==(const ChangeMasks&) const = default;
};

// What the behaviour's next delta would flag as changed; reading it clears nothing. The fields'
// mask follows the collections' operations, so it is read only when no collection changed.
inline ChangeMasks PendingChanges(engine::net::NetworkBehaviour& behaviour) {
  engine::net::NetworkWriter writer;
  behaviour.OnSerialize(writer, false);
  engine::net::NetworkReader reader(writer.Data());
  ChangeMasks masks;
  masks.collections = reader.ReadVarUInt();
  if (masks.collections == 0) masks.fields = reader.ReadVarUInt();
  return masks;
}

}  // namespace testing_support
