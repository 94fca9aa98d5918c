/*
 * Runs a server and its clients through whole sessions: admission, spawning, state sync, player
 * ownership, clock estimation and failures. `World` registers the components, starts listening and
 * gives a client a player object through `Join`; `Seen` then finds the client's copy of a server
 * object. Tests change server state, run frames so that messages and view rebuilds can happen, and
 * inspect the clients. `Join` hands out connections by age rather than by client, so clients must
 * join in the order they were added.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/net/NetComponents.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/SyncVar.h"
#include "tests/support/NetTestWorld.h"

using engine::GameObject;
using engine::net::NetworkIdentity;
using engine::net::NetworkServer;
using engine::net::SyncVar;
using testing_support::NetTestWorld;

namespace {

class Avatar : public engine::net::NetworkBehaviour {
 public:
  // Starts at 100 and reports each change on a client through `OnHealth`.
  SyncVar<int32_t> Health{this, 100, &Avatar::OnHealth};
  SyncVar<std::string> Title{this};
  std::vector<std::pair<int32_t, int32_t>> healthHooks;
  // Shared by every `Avatar` in the process, so a test compares it with a count taken earlier, not
  // with zero.
  static inline int clientStarts = 0;  // on every client, over the test
  void OnStartClient() override { ++clientStarts; }

 private:
  void OnHealth(int32_t oldValue, int32_t newValue) {
    healthHooks.emplace_back(oldValue, newValue);
  }
};

// Only its owner hears of it.
class Secret : public engine::net::NetworkBehaviour {
 public:
  // Set in the constructor, so it holds before any state of the object is sent.
  Secret() { syncMode = engine::net::SyncMode::Owner; }
  SyncVar<int32_t> Gold{this};
};

struct World : NetTestWorld {
  World() {
    engine::net::RegisterNetComponents();
    engine::ComponentRegistry::Global().Register<Avatar>("TestAvatar");
    engine::ComponentRegistry::Global().Register<Secret>("TestSecret");
    engine::ObjectTemplate avatar;
    avatar.name = "Avatar";
    avatar.components = {{"NetworkIdentity", {}}, {"TestAvatar", {}}, {"TestSecret", {}}};
    AddTemplate(avatar);
    Listen();
  }

  // The oldest connection without a player: clients join in the order they were added.
  engine::net::NetworkConnection* Unjoined() {
    // Passes over connections that already have a player object, so successive joins move on to
    // the next one.
    for (auto& [id, connection] : net.connections())
      if (!connection->identity()) return connection.get();
    return nullptr;
  }

  // A connected, ready client with a player object at the position.
  GameObject& Join(Client& c, engine::Vector2 at) {
    // Waits for both ends: the client must consider itself connected and the server must hold a
    // connection without a player.
    EXPECT_TRUE(RunUntil([&] { return c.net.isConnected() && Unjoined(); }));
    auto& connection = *Unjoined();
    GameObject* player = server.engine.templates().Instantiate("Avatar");
    player->transform().SetPosition(at);
    player->SetScene("Meadow");
    net.AddPlayerForConnection(connection, *player);
    // Sent after the player object is assigned, so the object is already in place when the server
    // starts showing the client its surroundings.
    c.net.Ready();
    Frames(3);
    return *player;
  }

  // The server object and the client's copy are separate objects linked by their net id. Null
  // means that this client has not been shown the object.
  static Avatar* Seen(Client& c, const GameObject& serverObject) {
    auto* id = serverObject.GetComponent<NetworkIdentity>();
    auto* copy = c.net.FindSpawned(id->netId());
    return copy ? copy->GetComponent<Avatar>() : nullptr;
  }
};

}  // namespace

TEST(NetSession, CredentialsAreCheckedBeforeAnythingElse) {
  engine::ScopedLogCapture log;
  World w;
  w.net.RequireCredentials({"game", "s3cret"});
  // Passing false leaves connecting to the test, so the credentials can be set first.
  auto& good = w.AddClient(false);
  good.net.SetCredentials("game", "s3cret");
  good.net.Connect(good.transport, "memory");
  auto& bad = w.AddClient(false);
  bad.net.SetCredentials("game", "guess");
  std::string refusal;
  bad.net.onAuthenticationFailed = [&](const std::string& why) { refusal = why; };
  bad.net.Connect(bad.transport, "memory");
  w.Frames(100);  // past the refusal grace
  EXPECT_TRUE(good.net.isConnected());
  EXPECT_FALSE(bad.net.isConnected());
  EXPECT_EQ(refusal, "Invalid credentials");
  EXPECT_EQ(w.net.connections().size(), 1u);
  // Neither the right password nor the wrong guess may appear in the log.
  EXPECT_FALSE(log.Contains("s3cret"));
  EXPECT_FALSE(log.Contains("guess"));
}

TEST(NetSession, AMessageBeforeAuthenticationDropsTheConnection) {
  engine::ScopedLogCapture log;
  World w;
  w.net.RequireCredentials({"game", "pw"});
  auto& c = w.AddClient();  // sends no credentials
  w.Frames(2);
  // The connection exists while it is still unauthenticated, so its disappearance below is caused
  // by the `ReadyMessage`.
  ASSERT_EQ(w.net.connections().size(), 1u);
  c.net.Send(engine::net::ReadyMessage{});
  w.Frames(3);
  EXPECT_EQ(w.net.connections().size(), 0u);
  EXPECT_TRUE(log.Contains("ReadyMessage before authentication"));
}

TEST(NetSession, SpawnReachesObserversInRangeOnlyAndNeverServerOnlyObjects) {
  World w;
  auto& near = w.AddClient();
  auto& far = w.AddClient();
  GameObject& a = w.Join(near, {0, 0});
  GameObject& b = w.Join(far, {500, 0});

  GameObject* wolf = w.server.engine.templates().Instantiate("Avatar");
  wolf->transform().SetPosition({5, 0});
  wolf->SetScene("Meadow");
  GameObject* hidden = w.server.engine.templates().Instantiate("Avatar");
  // Set before `Spawn`, so the object is never shown to a client even for a moment.
  hidden->GetComponent<NetworkIdentity>()->serverOnly = true;
  w.net.Spawn(*wolf);
  w.net.Spawn(*hidden);
  w.Frames(3);

  EXPECT_NE(World::Seen(near, *wolf), nullptr);
  EXPECT_EQ(World::Seen(far, *wolf), nullptr);
  EXPECT_EQ(World::Seen(near, *hidden), nullptr);
  EXPECT_EQ(World::Seen(far, *hidden), nullptr);
  EXPECT_NE(World::Seen(near, a), nullptr);
  EXPECT_EQ(World::Seen(near, b), nullptr);
  EXPECT_TRUE(near.net.localPlayer() && near.net.localPlayer()->isLocalPlayer());

  // Walking over makes them meet; the other map keeps them apart again.
  b.transform().SetPosition({10, 0});
  w.Frames(20);
  EXPECT_NE(World::Seen(near, b), nullptr);
  EXPECT_NE(World::Seen(far, *wolf), nullptr);
  // Position no longer decides here: `b` is still 10 units from `a`, but in another scene.
  b.SetScene("Cellar");
  a.SetScene("Meadow");
  w.Frames(20);
  EXPECT_EQ(World::Seen(near, b), nullptr);
}

TEST(NetSession, ChangedFieldsReachObserversWithTheirHookAndOwnerOnlyStateStaysWithTheOwner) {
  World w;
  auto& owner = w.AddClient();
  auto& other = w.AddClient();
  GameObject& player = w.Join(owner, {0, 0});
  w.Join(other, {1, 0});
  auto* avatar = player.GetComponent<Avatar>();
  avatar->Health = 80;
  avatar->Title = "Brave";
  player.GetComponent<Secret>()->Gold = 7;
  w.Frames(10);

  for (auto* c : {&owner, &other}) {
    Avatar* copy = World::Seen(*c, player);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Health.Value(), 80);
    EXPECT_EQ(copy->Title.Value(), "Brave");
    // Exactly one pair: the hook ran for the change from 100 to 80 and not for the initial state.
    EXPECT_EQ(copy->healthHooks, (std::vector<std::pair<int32_t, int32_t>>{{100, 80}}));
  }
  auto gold = [&](NetTestWorld::Client& c) {
    return World::Seen(c, player)->GetComponent<Secret>()->Gold.Value();
  };
  EXPECT_EQ(gold(owner), 7);
  // The other client has the `Secret` component too, but its `Gold` stays at the default 0.
  EXPECT_EQ(gold(other), 0);
}

TEST(NetSession, AMalformedMessageDropsOnlyItsConnection) {
  engine::ScopedLogCapture log;
  World w;
  auto& rogue = w.AddClient();
  auto& honest = w.AddClient();
  w.Join(rogue, {0, 0});
  w.Join(honest, {0, 0});
  // A well-framed batch holding a message whose body is cut short.
  engine::net::NetworkWriter message;
  message.WriteUInt16(engine::net::MessageId<engine::net::CommandMessage>());
  message.WriteByte(0x05);
  rogue.net.connection()->SendPacked(message.Data(), engine::net::kReliable);
  // A valid message from the other client in the same frames, to show that it is handled normally
  // while the bad one is dropped.
  honest.net.Send(engine::net::NotReadyMessage{});
  w.Frames(5);
  EXPECT_FALSE(rogue.net.isConnected());
  EXPECT_TRUE(honest.net.isConnected());
  EXPECT_EQ(w.net.connections().size(), 1u);
  EXPECT_TRUE(log.Contains("malformed message"));
}

TEST(NetSession, PlayerObjectGoesWithItsConnectionUnlessDetached) {
  World w;
  auto& first = w.AddClient();
  GameObject& kept = w.Join(first, {0, 0});
  engine::Ref<GameObject> keptRef(&kept);
  // Detaching in the handler is what keeps the object; the handler installed further down destroys
  // it instead.
  w.net.onDisconnected = [&](engine::net::NetworkConnection& c) { w.net.DetachPlayer(c); };
  first.net.Disconnect();
  w.Frames(3);
  ASSERT_TRUE(keptRef);
  EXPECT_EQ(kept.GetComponent<NetworkIdentity>()->connectionToClient(), nullptr);

  // A new connection takes the kept object over and sees it as its own player.
  auto& second = w.AddClient();
  w.RunUntil([&] { return second.net.isConnected() && !w.net.connections().empty(); });
  // The first client's connection is gone, so the only entry left is the second client's.
  auto& connection = *w.net.connections().begin()->second;
  ASSERT_TRUE(w.net.ReplacePlayerForConnection(connection, kept));
  second.net.Ready();
  w.Frames(3);
  ASSERT_NE(second.net.localPlayer(), nullptr);
  EXPECT_EQ(second.net.localPlayer()->netId(), kept.GetComponent<NetworkIdentity>()->netId());

  // The default rule destroys it with the connection. The object lives out the frame after its
  // connection is gone, and must not name it meanwhile.
  NetworkIdentity* identity = kept.GetComponent<NetworkIdentity>();
  w.net.onDisconnected = [&](engine::net::NetworkConnection& c) {
    w.net.DestroyPlayerForConnection(c);
    EXPECT_EQ(identity->connectionToClient(), nullptr);
  };
  second.net.Disconnect();
  w.Frames(3);
  EXPECT_FALSE(keptRef);
}

TEST(NetSession, AServerOnlyPlayerObjectIsNeverSentNotEvenToTheConnectionGivenIt) {
  World w;
  auto& first = w.AddClient();
  GameObject& kept = w.Join(first, {0, 0});
  auto* identity = kept.GetComponent<NetworkIdentity>();
  w.net.onDisconnected = [&](engine::net::NetworkConnection& c) { w.net.DetachPlayer(c); };
  first.net.Disconnect();
  w.Frames(3);
  identity->serverOnly = true;

  auto& second = w.AddClient();
  w.RunUntil([&] { return second.net.isConnected() && !w.net.connections().empty(); });
  auto& connection = *w.net.connections().begin()->second;
  // The counter keeps its value across tests, so only the difference from here on counts.
  const int startsBefore = Avatar::clientStarts;
  ASSERT_TRUE(w.net.ReplacePlayerForConnection(connection, kept));
  second.net.Ready();
  w.Frames(20);  // past a rebuild of every view
  EXPECT_EQ(Avatar::clientStarts, startsBefore);
  EXPECT_EQ(second.net.FindSpawned(identity->netId()), nullptr);
  // The server still ties the object to the connection although the client knows nothing of it.
  EXPECT_EQ(connection.identity(), identity);

  // Once the server lets it go, its client gets it as its own player.
  identity->serverOnly = false;
  w.Frames(20);
  // Exactly one more start: the object is spawned once, not again on each later view rebuild.
  EXPECT_EQ(Avatar::clientStarts, startsBefore + 1);
  ASSERT_NE(second.net.localPlayer(), nullptr);
  EXPECT_EQ(second.net.localPlayer()->netId(), identity->netId());
}

TEST(NetSession, ClientsEstimateTheServerClockAndRoundTrip) {
  World w;
  auto& c = w.AddClient();
  w.Join(c, {0, 0});
  w.Frames(200);  // several pings
  EXPECT_NEAR(c.net.time(), w.net.time(), 0.1);
  // Both ends measure the round trip for themselves, so each value is checked.
  EXPECT_GT(c.net.rtt(), 0.0);
  EXPECT_GT(w.net.connections().begin()->second->rtt, 0.0);
}

TEST(NetSession, AValueTheWireCannotCarryIsLoggedAndTheFrameGoesOn) {
  engine::ScopedLogCapture log;
  World w;
  auto& c = w.AddClient();
  GameObject& player = w.Join(c, {0, 0});
  player.GetComponent<Avatar>()->Title = std::string(70'000, 'x');  // over the string limit
  w.Frames(5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be written"));
  // A failed write must not block the field: the next value that fits reaches the client.
  player.GetComponent<Avatar>()->Title = "Brave";
  w.Frames(5);
  EXPECT_EQ(World::Seen(c, player)->Title.Value(), "Brave");

  // A newcomer is not shown an object whose state cannot be written, and nothing else breaks.
  player.GetComponent<Avatar>()->Title = std::string(70'000, 'y');
  auto& late = w.AddClient();
  w.Join(late, {1, 0});
  EXPECT_EQ(World::Seen(late, player), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be shown"));
  // The client that already had the object keeps its connection while the newcomer is refused the
  // sight of it.
  EXPECT_TRUE(c.net.isConnected());
}
