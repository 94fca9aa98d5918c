// Hostile bytes through the real receive paths: a client's packets into the server's dispatch and
// the server's packets into a client's (spawns, state, collections, calls). Whatever arrives, the
// process goes on and only the sender's link is dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Batcher.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "tests/engine/net/JoinedWorld.h"

namespace {

using engine::net::MessageId;
using Bytes = std::vector<uint8_t>;

class Fuzzed : public engine::net::NetworkBehaviour {
 public:
  engine::net::SyncVar<int32_t> Health{this, 10};
  engine::net::SyncList<std::string> Names{this};
};

// Every message id either side handles, so bodies get past the dispatcher into the readers.
const uint16_t kIds[] = {
    MessageId<engine::net::AuthRequestMessage>(),   MessageId<engine::net::AuthResponseMessage>(),
    MessageId<engine::net::ReadyMessage>(),         MessageId<engine::net::NotReadyMessage>(),
    MessageId<engine::net::SceneMessage>(),         MessageId<engine::net::SpawnMessage>(),
    MessageId<engine::net::ObjectDestroyMessage>(), MessageId<engine::net::ObjectHideMessage>(),
    MessageId<engine::net::ChangeOwnerMessage>(),   MessageId<engine::net::EntityStateMessage>(),
    MessageId<engine::net::CommandMessage>(),       MessageId<engine::net::RpcMessage>(),
    MessageId<engine::net::NetworkPingMessage>(),   MessageId<engine::net::NetworkPongMessage>(),
};

// A batch of a few messages: known ids, bodies that start like real ones (small net ids and
// indexes) and then turn random.
Bytes HostileBatch(engine::Random& random) {
  engine::net::Batcher batcher(1200);
  const int count = random.Range(1, 4);
  for (int m = 0; m < count; ++m) {
    engine::net::NetworkWriter w;
    w.WriteUInt16(kIds[random.Range(0, static_cast<int>(std::size(kIds)))]);
    w.WriteVarUInt(static_cast<uint64_t>(random.Range(0, 4)));  // a net id that may exist
    const int length = random.Range(0, 40);
    for (int i = 0; i < length; ++i)
      w.WriteByte(static_cast<uint8_t>(random.Range(0, 3) == 0 ? random.Range(0, 4)
                                                               : random.Range(0, 256)));
    batcher.Add(w.Data());
  }
  auto packets = batcher.Flush(1.0);
  return packets.empty() ? Bytes{} : packets.front();
}

struct FuzzWorld : testing_support::JoinedWorld {
  FuzzWorld() : JoinedWorld(PlayerTemplate()) {}
  static engine::ObjectTemplate PlayerTemplate() {
    engine::ComponentRegistry::Global().Register<Fuzzed>("FuzzedBehaviour");
    engine::ObjectTemplate t;
    t.name = "FuzzPlayer";
    t.components = {{"NetworkIdentity", {}}, {"FuzzedBehaviour", {}}, {"NetworkTransform", {}}};
    return t;
  }
};

}  // namespace

TEST(DispatchFuzz, HostileClientPacketsNeverTakeTheServerDown) {
  engine::ScopedLogCapture quiet;
  engine::Random random(20250811);
  for (int round = 0; round < 60; ++round) {
    FuzzWorld w;
    auto& hostile = w.AddClient();
    auto& bystander = w.AddClient();
    w.Join(hostile, {0, 0});
    w.Join(bystander, {1, 0});
    for (int i = 0; i < 20 && hostile.transport.Connected(); ++i) {
      Bytes packet = HostileBatch(random);
      hostile.transport.Send(packet, random.Range(0, 2));
      w.Frame();
    }
    w.Frames(3);
    ASSERT_TRUE(bystander.net.isConnected()) << "round " << round;
  }
}

TEST(DispatchFuzz, HostileServerPacketsOnlyCostTheClientItsLink) {
  engine::ScopedLogCapture quiet;
  engine::Random random(42);
  for (int round = 0; round < 60; ++round) {
    FuzzWorld w;
    auto& victim = w.AddClient();
    w.Join(victim, {0, 0});
    const int connectionId = w.net.connections().begin()->first;
    for (int i = 0; i < 20 && victim.transport.Connected(); ++i) {
      Bytes packet = HostileBatch(random);
      w.serverTransport.Send(connectionId, packet, random.Range(0, 2));
      w.Frame();
    }
    SUCCEED();
  }
}
