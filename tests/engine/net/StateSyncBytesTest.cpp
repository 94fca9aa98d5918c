#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/MessagePacking.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"
#include "engine/net/Unbatcher.h"
#include "tests/engine/net/JoinedWorld.h"
#include "tests/support/ForwardingServerTransport.h"

namespace {

using Bytes = std::vector<uint8_t>;
using engine::GameObject;
using engine::net::NetId;
using testing_support::JoinedWorld;

// Changes go out the frame they are made.
class Shown : public engine::net::NetworkBehaviour {
 public:
  Shown() { syncInterval = 0; }
  engine::net::SyncVar<int32_t> Health{this, 100};
  engine::net::SyncVar<std::string> Title{this};
  engine::net::SyncList<int32_t> Marks{this};
};

class Purse : public engine::net::NetworkBehaviour {
 public:
  Purse() {
    syncMode = engine::net::SyncMode::Owner;
    syncInterval = 0;
  }
  engine::net::SyncVar<int32_t> Gold{this};
};

// Passes everything through to the memory transport and keeps each message the server sends,
// by connection.
class RecordingTransport final : public testing_support::ForwardingServerTransport {
 public:
  using ForwardingServerTransport::ForwardingServerTransport;

  void Send(int connectionId, std::span<const uint8_t> packet, int channel) override {
    engine::net::Unbatcher batch(packet);
    while (auto message = batch.Next())
      sent[connectionId].emplace_back(message->begin(), message->end());
    ForwardingServerTransport::Send(connectionId, packet, channel);
  }

  std::map<int, std::vector<Bytes>> sent;
};

engine::ObjectTemplate PlayerTemplate() {
  engine::ComponentRegistry::Global().Register<Shown>("SyncBytesShown");
  engine::ComponentRegistry::Global().Register<Purse>("SyncBytesPurse");
  engine::ObjectTemplate player;
  player.name = "SyncBytesPlayer";
  player.components = {{"NetworkIdentity", {}}, {"SyncBytesShown", {}}, {"SyncBytesPurse", {}}};
  return player;
}

struct World : JoinedWorld {
  explicit World(engine::ObjectTemplate player = PlayerTemplate()) : JoinedWorld(std::move(player)) {
    net.Listen(recorder);
  }
  ~World() { net.Shutdown(); }  // while the recorder is still there

  uint16_t Id(const Bytes& message) { return static_cast<uint16_t>(message[0] | message[1] << 8); }

  // The state messages about the object that the connection got since the last Forget.
  std::vector<Bytes> States(const GameObject& seer, NetId netId) {
    std::vector<Bytes> found;
    for (const Bytes& m : recorder.sent[ConnectionOf(seer).connectionId()])
      if (Id(m) == engine::net::MessageId<engine::net::EntityStateMessage>() && m[2] == netId)
        found.push_back(m);
    return found;
  }
  // The state payloads of the object's spawn messages that the connection got.
  std::vector<Bytes> SpawnPayloads(const GameObject& seer, NetId netId) {
    std::vector<Bytes> found;
    for (const Bytes& m : recorder.sent[ConnectionOf(seer).connectionId()]) {
      if (Id(m) != engine::net::MessageId<engine::net::SpawnMessage>()) continue;
      engine::net::NetworkReader reader(m);
      reader.ReadUInt16();
      auto spawn = engine::net::ReadMessageBody<engine::net::SpawnMessage>(reader);
      if (spawn.netId == netId) found.push_back(spawn.payload);
    }
    return found;
  }
  void Forget() { recorder.sent.clear(); }

  RecordingTransport recorder{serverTransport};
};

// The wire layout written out by hand: a block is its byte count then its bytes (all short here).
Bytes Block(const Bytes& bytes) {
  Bytes out{static_cast<uint8_t>(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}
// An object's state: the mask of behaviours included, then each one's block.
Bytes Payload(uint8_t mask, const std::vector<Bytes>& blocks) {
  Bytes payload{mask};
  for (const Bytes& b : blocks) {
    const Bytes framed = Block(b);
    payload.insert(payload.end(), framed.begin(), framed.end());
  }
  return payload;
}
Bytes StateMessage(NetId netId, const Bytes& payload) {
  const uint16_t id = engine::net::MessageId<engine::net::EntityStateMessage>();
  Bytes message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                static_cast<uint8_t>(netId)};
  const Bytes framed = Block(payload);
  message.insert(message.end(), framed.begin(), framed.end());
  return message;
}

// Zig-zag 32-bit integers below 120 take one byte.
uint8_t Z(int32_t value) { return static_cast<uint8_t>(value * 2); }

}  // namespace

// Each object's changes are written once per audience and shared by its connections: what each
// one receives must still be exactly its own view, owner-only state to the owner alone, and a
// late joiner the whole state.
TEST(StateSyncBytes, EachObserverGetsExactlyItsOwnViewOfAChange) {
  World w;
  auto& ownerClient = w.AddClient();
  auto& watcherClient = w.AddClient();
  auto& otherClient = w.AddClient();
  GameObject& owner = w.Join(ownerClient, {0, 0});
  GameObject& watcher = w.Join(watcherClient, {1, 0});
  GameObject& other = w.Join(otherClient, {2, 0});
  const NetId id = owner.GetComponent<engine::net::NetworkIdentity>()->netId();
  auto* shown = owner.GetComponent<Shown>();
  auto* purse = owner.GetComponent<Purse>();

  // Whole state at spawn: both behaviours for the owner, only the shared one for the others.
  const Bytes initialShown{0, 0, Z(100), 1, 0};  // no marks yet, health, empty title
  ASSERT_EQ(w.SpawnPayloads(owner, id), std::vector<Bytes>{Payload(3, {initialShown, {0}})});
  for (const GameObject* seer : {&watcher, &other})
    EXPECT_EQ(w.SpawnPayloads(*seer, id), std::vector<Bytes>{Payload(1, {initialShown})});

  struct Step {
    const char* what;
    std::function<void()> change;
    Bytes toOwner;
    Bytes toOthers;
  };
  const Bytes brave{6, 0, 'B', 'r', 'a', 'v', 'e'};
  Bytes fieldsChanged{0, 3, Z(80)};
  fieldsChanged.insert(fieldsChanged.end(), brave.begin(), brave.end());
  const Step steps[] = {
      {"fields of both behaviours",
       [&] {
         shown->Health = 80;
         shown->Title = "Brave";
         purse->Gold = 7;
       },
       Payload(3, {fieldsChanged, {0, 1, Z(7)}}), Payload(1, {fieldsChanged})},
      // The others still hear that something changed, with nothing in it.
      {"owner-only field", [&] { purse->Gold = 8; }, Payload(2, {{0, 1, Z(8)}}), Payload(0, {})},
      // Collection block: operations mask, first operation's number, count, Add, value; then
      // an empty field mask.
      {"collection", [&] { shown->Marks.Add(5); }, Payload(1, {{1, 0, 1, 0, Z(5), 0}}),
       Payload(1, {{1, 0, 1, 0, Z(5), 0}})},
  };
  for (const Step& step : steps) {
    w.Forget();
    step.change();
    w.Frames(3);
    EXPECT_EQ(w.States(owner, id), std::vector<Bytes>{StateMessage(id, step.toOwner)}) << step.what;
    for (const GameObject* seer : {&watcher, &other})
      EXPECT_EQ(w.States(*seer, id), std::vector<Bytes>{StateMessage(id, step.toOthers)})
          << step.what;
  }

  // A late joiner gets everything so far in its spawn, then the same changes as the others.
  w.Forget();
  auto& lateClient = w.AddClient();
  GameObject& late = w.Join(lateClient, {3, 0});
  Bytes whole{1, 1, Z(5), Z(80)};  // one operation so far, one mark, health, title
  whole.insert(whole.end(), brave.begin(), brave.end());
  EXPECT_EQ(w.SpawnPayloads(late, id), std::vector<Bytes>{Payload(1, {whole})});
  EXPECT_TRUE(w.SpawnPayloads(watcher, id).empty());
  // Its own object is shown to everyone at once: the owner's spawn apart, the others' shared.
  const NetId lateId = late.GetComponent<engine::net::NetworkIdentity>()->netId();
  EXPECT_EQ(w.SpawnPayloads(late, lateId), std::vector<Bytes>{Payload(3, {initialShown, {0}})});
  for (const GameObject* seer : {&owner, &watcher, &other})
    EXPECT_EQ(w.SpawnPayloads(*seer, lateId), std::vector<Bytes>{Payload(1, {initialShown})});

  w.Forget();
  shown->Health = 81;
  w.Frames(3);
  const Bytes expected = StateMessage(id, Payload(1, {{0, 1, Z(81)}}));
  for (const GameObject* seer : {&owner, &watcher, &other, &late})
    EXPECT_EQ(w.States(*seer, id), std::vector<Bytes>{expected});
}

namespace {

// A countdown the others need not follow second by second, beside a field they must see at once.
class Countdown : public engine::net::NetworkBehaviour {
 public:
  Countdown() {
    syncInterval = 0;
    lazyInterval = 1;
  }
  engine::net::SyncVar<int32_t> Left{this};
  engine::net::SyncVar<int32_t> Mark{this};
};

engine::ObjectTemplate CountdownTemplate() {
  engine::ComponentRegistry::Global().Register<Countdown>("SyncBytesCountdown");
  engine::ObjectTemplate player;
  player.name = "SyncBytesCountdownPlayer";
  player.components = {{"NetworkIdentity", {}}, {"SyncBytesCountdown", {}}};
  return player;
}

}  // namespace

// A lazy change reaches the owner as any other; the other observers hear of it with the next
// prompt change or once the lazy interval has passed since they last heard, always the latest
// value; a late joiner's spawn holds the value as it stands.
TEST(StateSyncBytes, LazyChangesReachTheOthersLaterAndAlwaysTheLatest) {
  JoinedWorld w(CountdownTemplate());
  auto& ownerClient = w.AddClient();
  auto& otherClient = w.AddClient();
  GameObject& owner = w.Join(ownerClient, {0, 0});
  w.Join(otherClient, {1, 0});
  auto& server = *owner.GetComponent<Countdown>();
  auto seen = [&](JoinedWorld::Client& c) { return JoinedWorld::Seen<Countdown>(c, owner); };
  ASSERT_TRUE(seen(ownerClient) && seen(otherClient));

  struct Step {
    const char* what;
    std::function<void()> change;
    int frames;
    int32_t ownerLeft, otherLeft, otherMark;
  };
  const Step steps[] = {
      {"the first after a quiet time goes at once", [&] { server.Left.SetLazily(10); }, 3, 10, 10, 0},
      {"the next waits", [&] { server.Left.SetLazily(9); }, 3, 9, 10, 0},
      {"and the next", [&] { server.Left.SetLazily(8); }, 3, 8, 10, 0},
      {"a prompt change brings it along", [&] { server.Mark = 5; }, 3, 8, 8, 5},
      {"a lazy one after it waits again", [&] { server.Left.SetLazily(7); }, 3, 7, 8, 5},
      {"until the interval has passed", [] {}, 60, 7, 7, 5},
      {"a prompt set is never lazy", [&] { server.Left = 6; }, 3, 6, 6, 5},
  };
  for (const Step& step : steps) {
    step.change();
    w.Frames(step.frames);
    EXPECT_EQ(seen(ownerClient)->Left.Value(), step.ownerLeft) << step.what;
    EXPECT_EQ(seen(otherClient)->Left.Value(), step.otherLeft) << step.what;
    EXPECT_EQ(seen(otherClient)->Mark.Value(), step.otherMark) << step.what;
  }

  server.Left.SetLazily(5);
  w.Frames(3);
  ASSERT_EQ(seen(otherClient)->Left.Value(), 6);
  auto& lateClient = w.AddClient();
  w.Join(lateClient, {2, 0});
  EXPECT_EQ(seen(lateClient)->Left.Value(), 5);
}

// What was owed to an observer that then lost sight of the object is settled with it: a
// newcomer's spawn holds the latest value, and nothing of the old account follows it later.
TEST(StateSyncBytes, WhatWasOwedToObserversWhoLeftDoesNotFollowTheNextOne) {
  World w(CountdownTemplate());
  auto& ownerClient = w.AddClient();
  auto& otherClient = w.AddClient();
  auto& lateClient = w.AddClient();
  GameObject& owner = w.Join(ownerClient, {0, 0});
  GameObject& other = w.Join(otherClient, {1, 0});
  auto& server = *owner.GetComponent<Countdown>();
  auto* identity = owner.GetComponent<engine::net::NetworkIdentity>();
  server.Left.SetLazily(10);
  w.Frames(3);
  server.Left.SetLazily(9);  // owed to the other
  w.Frames(3);
  ASSERT_EQ(JoinedWorld::Seen<Countdown>(otherClient, owner)->Left.Value(), 10);

  other.transform().SetPosition(engine::Vector2{500, 0});
  w.Frames(30);
  ASSERT_FALSE(JoinedWorld::ConnectionOf(other).Observes(identity));
  GameObject& late = w.Join(lateClient, {2, 0});
  ASSERT_EQ(JoinedWorld::Seen<Countdown>(lateClient, owner)->Left.Value(), 9);
  w.Forget();
  w.Frames(120);  // past the lazy interval
  EXPECT_TRUE(w.States(late, identity->netId()).empty());
  EXPECT_TRUE(w.States(owner, identity->netId()).empty());
}
