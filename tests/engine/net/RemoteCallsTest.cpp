/*
 * Sends remote calls between a test server and its clients and checks who runs them, who is
 * refused and who is disconnected. `Caller` appends a line to its own `heard` when a method runs,
 * and `CallWorld` holds references to three copies of one object: the server's, its owner's and
 * the other client's. A test makes a call or sends a hand-built `CommandMessage`, lets frames pass
 * so that it can cross, then compares those lists and the captured log. The table-driven tests
 * build a new `CallWorld` per row, so nothing heard in one row carries over to the next.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/RemoteCallSites.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/SideGuards.h"
#include "tests/engine/net/JoinedWorld.h"

using engine::GameObject;
using engine::net::NetworkConnection;
using testing_support::JoinedWorld;

namespace {

// Every call it receives, on whichever side, goes into `heard`.
class Caller : public engine::net::NetworkBehaviour {
 public:
  // Belongs to one copy of the object, so the list that grew tells which side ran the call.
  std::vector<std::string> heard;

  void CmdOwned(int32_t n, const std::string& text) {
    heard.push_back(fmt::format("CmdOwned {} {}", n, text));
  }
  void CmdOpen(int32_t n, NetworkConnection* sender) {
    // A missing sender is recorded as -1 instead of being dereferenced.
    heard.push_back(fmt::format("CmdOpen {} from {}", n, sender ? sender->connectionId() : -1));
  }
  void RpcAll(std::string text) { heard.push_back("RpcAll " + text); }
  void RpcOthers(int32_t n) { heard.push_back(fmt::format("RpcOthers {}", n)); }
  void TargetOwner(int32_t n) { heard.push_back(fmt::format("TargetOwner {}", n)); }
  void TargetTo(NetworkConnection* connection, int32_t n) {
    heard.push_back(fmt::format("TargetTo {} {}", n, connection ? "linked" : "null"));
  }
  // Left out of `RegisterRemoteCalls`; the test of unregistered calls depends on that.
  void CmdNeverRegistered() { heard.push_back("CmdNeverRegistered"); }

  void ServerThing() {
    SERVER_ONLY();
    heard.push_back("ServerThing");
  }
  void ClientThing() {
    CLIENT_ONLY();
    heard.push_back("ClientThing");
  }
  int32_t ServerValue() {
    // On a client the guard returns -1 before the 7 is reached, so the result alone tells which
    // path was taken.
    SERVER_ONLY_OR(-1);
    return 7;
  }

  // The hand-built messages name a call as "Caller." plus the string given here, so renaming a
  // command also means changing the `HashOf` arguments in the tests.
  static void RegisterRemoteCalls(engine::net::RemoteCalls<Caller>& calls) {
    calls.Command<&Caller::CmdOwned>("CmdOwned");
    // Lifts only the ownership check: an observer may run it, but a sender that does not see the
    // object is still refused.
    calls.Command<&Caller::CmdOpen>("CmdOpen", {.requiresAuthority = false});
    calls.Rpc<&Caller::RpcAll>("RpcAll");
    calls.Rpc<&Caller::RpcOthers>("RpcOthers", {.includeOwner = false});
    calls.Target<&Caller::TargetOwner>("TargetOwner");
    calls.Target<&Caller::TargetTo>("TargetTo");
  }
};

// A behaviour of another class on the same object.
class Bystander : public engine::net::NetworkBehaviour {};

// The component order matters: `TestCaller` is behaviour 0 and `TestBystander` behaviour 1, the
// indices that `kBadCommands` uses to address them.
engine::ObjectTemplate CallerTemplate() {
  engine::ComponentRegistry::Global().Register<Caller>("TestCaller");
  engine::ComponentRegistry::Global().Register<Bystander>("TestBystander");
  engine::net::RegisterNetworkBehaviour<Caller>("Caller");
  engine::ObjectTemplate player;
  player.name = "CallerPlayer";
  player.components = {{"NetworkIdentity", {}}, {"TestCaller", {}}, {"TestBystander", {}}};
  return player;
}

// Two clients side by side; calls go through the first one's player object.
struct CallWorld {
  // Members initialise in declaration order: the world, then its clients, then their player
  // objects, then the copies looked up on them. Moving a line up would make it use something not
  // yet built.
  JoinedWorld w{CallerTemplate()};
  JoinedWorld::Client& owner = w.AddClient();
  JoinedWorld::Client& other = w.AddClient();
  // The players stand one unit apart, near enough for both clients to be shown `player`.
  GameObject& player = w.Join(owner, {0, 0});
  GameObject& otherPlayer = w.Join(other, {1, 0});
  Caller& onServer = *player.GetComponent<Caller>();
  // `Seen` is dereferenced unchecked, so both clients must have been shown the object by the time
  // the joins above return.
  Caller& atOwner = *JoinedWorld::Seen<Caller>(owner, player);
  Caller& atOther = *JoinedWorld::Seen<Caller>(other, player);
};

// Inheriting the world lets a `TEST_F` body use its members directly; tests that need a fresh
// world per row declare a `CallWorld` themselves.
struct RemoteCalls : ::testing::Test, CallWorld {};

using Heard = std::vector<std::string>;

}  // namespace

namespace {

// `OwnerNotReady` is the owner after it has sent a `NotReadyMessage`, so it owns the object but no
// longer sees it.
enum class Sender { Owner, Observer, Stranger, OwnerNotReady };

struct CommandCase {
  const char* name;
  Sender sender;
  // Chooses the command: true sends `CmdOpen`, false `CmdOwned`.
  bool open;
  bool runs;
};

// The observer stands next to the player object; the stranger is on the same map, far away.
const CommandCase kCommandCases[] = {
    {"owned command from the owner", Sender::Owner, false, true},
    {"owned command from an observer", Sender::Observer, false, false},
    {"open command from an observer", Sender::Observer, true, true},
    {"open command from a stranger", Sender::Stranger, true, false},
    {"owned command from a stranger", Sender::Stranger, false, false},
    {"owned command from an owner that sees nothing", Sender::OwnerNotReady, false, false},
};

}  // namespace

// Sends one well-formed command per row. It must either run exactly once on the server or leave
// nothing there but a "refused" warning, and in both cases the sender stays connected.
TEST(RemoteCallAuthority, CommandsNeedTheOwnerUnlessOpenAndAlwaysASenderThatSeesTheObject) {
  for (const CommandCase& k : kCommandCases) {
    SCOPED_TRACE(k.name);
    engine::ScopedLogCapture log;
    CallWorld c;
    auto& stranger = c.w.AddClient();
    c.w.Join(stranger, {500, 0});
    // `OwnerNotReady` falls through to the last branch and sends as the owner.
    JoinedWorld::Client& from = k.sender == Sender::Observer   ? c.other
                                : k.sender == Sender::Stranger ? stranger
                                                               : c.owner;
    // Written by hand: a client can name any object, seen or not.
    engine::net::NetworkWriter arguments;
    arguments.WriteInt32(5);
    // `CmdOpen` takes only the number from the payload, because its connection parameter is filled
    // in by the server. A string here would be bytes left over, which makes a command malformed
    // rather than refused.
    if (!k.open) arguments.WriteString("hi");
    engine::net::CommandMessage message;
    message.netId = c.player.GetComponent<engine::net::NetworkIdentity>()->netId();
    message.functionHash =
        engine::net::RemoteCallRegistry::HashOf(k.open ? "Caller.CmdOpen" : "Caller.CmdOwned");
    message.payload = arguments.Take();
    if (k.sender == Sender::OwnerNotReady) {
      // Heard while it was seen: what it no longer sees is refused all the same.
      from.net.Send(message);
      c.w.Frames(5);
      // Shows that this very message is accepted while the owner is ready, so the later refusal
      // can only come from the change of state. Clearing the list leaves the final check to the
      // second send alone.
      ASSERT_EQ(c.onServer.heard, Heard{"CmdOwned 5 hi"});
      c.onServer.heard.clear();
      c.owner.net.Send(engine::net::NotReadyMessage{});
      c.w.Frames(2);
    }
    from.net.Send(message);
    c.w.Frames(5);
    if (k.runs) {
      // Only an observer's open command reaches the `CmdOpen` text, so the expected id is that of
      // the other player's connection; the stranger's rows all have `runs` false.
      const GameObject& sender = k.sender == Sender::Owner ? c.player : c.otherPlayer;
      const std::string heard =
          k.open
              ? fmt::format("CmdOpen 5 from {}", JoinedWorld::ConnectionOf(sender).connectionId())
              : "CmdOwned 5 hi";
      EXPECT_EQ(c.onServer.heard, Heard{heard});
    } else {
      EXPECT_TRUE(c.onServer.heard.empty());
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));
    }
    // A refusal is not a reason to drop anyone.
    EXPECT_TRUE(from.net.isConnected());
  }
}

namespace {

// One server-side call and the exact lines each client's copy must have heard afterwards; an empty
// list means the call must not arrive there.
struct Delivery {
  const char* name;
  std::function<void(CallWorld&)> call;
  Heard atOwner;
  Heard atOther;
};

const Delivery kDeliveries[] = {
    {"rpc",
     [](CallWorld& c) { c.onServer.Rpc<&Caller::RpcAll>("hello"); },
     {"RpcAll hello"},
     {"RpcAll hello"}},
    {"rpc without the owner",
     [](CallWorld& c) { c.onServer.Rpc<&Caller::RpcOthers>(3); },
     {},
     {"RpcOthers 3"}},
    {"target to the owner",
     [](CallWorld& c) { c.onServer.Target<&Caller::TargetOwner>(4); },
     {"TargetOwner 4"},
     {}},
    {"target to a connection",
     [](CallWorld& c) {
       // An explicit connection replaces the owner as the receiver, which is why the owner's list
       // stays empty in this row.
       c.onServer.Target<&Caller::TargetTo>(&JoinedWorld::ConnectionOf(c.otherPlayer), 5);
     },
     {},
     {"TargetTo 5 linked"}},
};

}  // namespace

TEST(RemoteCallDelivery, RpcsReachTheObserversAndTargetCallsOneConnection) {
  for (const Delivery& delivery : kDeliveries) {
    SCOPED_TRACE(delivery.name);
    CallWorld c;
    delivery.call(c);
    c.w.Frames(5);
    EXPECT_EQ(c.atOwner.heard, delivery.atOwner);
    EXPECT_EQ(c.atOther.heard, delivery.atOther);
    // The server sends these calls without running them on its own copy.
    EXPECT_TRUE(c.onServer.heard.empty());
  }
}

namespace {

struct WrongSide {
  const char* name;
  std::function<void(CallWorld&)> call;
  const char* warning;
};

// The warnings name the C++ method, as in `Caller::CmdOwned`, not the registered name with a dot.
const WrongSide kWrongSides[] = {
    {"command from the server", [](CallWorld& c) { c.onServer.Cmd<&Caller::CmdOwned>(1, "x"); },
     "[Client] function 'Caller::CmdOwned' called when client was not active"},
    {"rpc from a client", [](CallWorld& c) { c.atOwner.Rpc<&Caller::RpcAll>("x"); },
     "[Server] function 'Caller::RpcAll' called when server was not active"},
    {"target call from a client", [](CallWorld& c) { c.atOwner.Target<&Caller::TargetOwner>(1); },
     "[Server] function 'Caller::TargetOwner' called when server was not active"},
    {"server guard on a client", [](CallWorld& c) { c.atOwner.ServerThing(); },
     "[Server] function 'Caller::ServerThing' called when server was not active"},
    {"client guard on the server", [](CallWorld& c) { c.onServer.ClientThing(); },
     "[Client] function 'Caller::ClientThing' called when client was not active"},
};

}  // namespace

TEST(RemoteCallSides, ACallOnTheWrongSideLogsTheGuardWarningAndDoesNothing) {
  for (const WrongSide& wrong : kWrongSides) {
    SCOPED_TRACE(wrong.name);
    engine::ScopedLogCapture log;
    CallWorld c;
    wrong.call(c);
    c.w.Frames(5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, wrong.warning));
    // Checks the three copies, so a call that logs its warning but still runs or travels fails the
    // row.
    for (Caller* caller : {&c.onServer, &c.atOwner, &c.atOther}) EXPECT_TRUE(caller->heard.empty());
  }
  CallWorld c;
  engine::ScopedLogCapture log;
  EXPECT_EQ(c.atOwner.ServerValue(), -1);
  EXPECT_EQ(c.onServer.ServerValue(), 7);
}

// Covers two caller mistakes: a method that was never registered, and a registered command sent
// through `Rpc`. The first is reported by its C++ name, the second by its registered name,
// `Caller.CmdOwned`.
TEST_F(RemoteCalls, AnUnregisteredOrMisusedCallLogsAnErrorNamingIt) {
  engine::ScopedLogCapture log;
  atOwner.Cmd<&Caller::CmdNeverRegistered>();
  onServer.Rpc<&Caller::CmdOwned>(1, "x");
  w.Frames(5);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Remote call 'Caller::CmdNeverRegistered' was never registered"));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "Remote call 'Caller.CmdOwned' is registered as a command, not as an Rpc"));
  for (Caller* caller : {&onServer, &atOwner, &atOther}) EXPECT_TRUE(caller->heard.empty());
}

namespace {

struct BadCommand {
  const char* name;
  // Picks the behaviour on the object that is to receive the call.
  uint8_t componentIndex;
  std::function<void(engine::net::NetworkWriter&)> arguments;
};

// `CmdOwned` expects a number and a string, so 5 and "hi" are complete arguments. The first row
// stops before the string, the second adds a byte, and the third sends them intact to a behaviour
// that has no such command.
const BadCommand kBadCommands[] = {
    {"arguments cut short", 0, [](engine::net::NetworkWriter& w) { w.WriteInt32(5); }},
    {"bytes after the arguments", 0,
     [](engine::net::NetworkWriter& w) {
       w.WriteInt32(5);
       w.WriteString("hi");
       w.WriteByte(1);
     }},
    {"a behaviour of another class", 1,
     [](engine::net::NetworkWriter& w) {
       w.WriteInt32(5);
       w.WriteString("hi");
     }},
};

}  // namespace

TEST(RemoteCallInput, AMalformedCommandDropsOnlyItsSender) {
  for (const BadCommand& bad : kBadCommands) {
    SCOPED_TRACE(bad.name);
    engine::ScopedLogCapture log;
    CallWorld c;
    // Keep the player object when its client goes, to see that the call never ran.
    c.w.net.onDisconnected = [&](NetworkConnection& gone) { c.w.net.DetachPlayer(gone); };
    engine::net::NetworkWriter arguments;
    bad.arguments(arguments);
    engine::net::CommandMessage message;
    message.netId = c.player.GetComponent<engine::net::NetworkIdentity>()->netId();
    message.componentIndex = bad.componentIndex;
    message.functionHash = engine::net::RemoteCallRegistry::HashOf("Caller.CmdOwned");
    message.payload = arguments.Take();
    c.owner.net.Send(message);
    c.w.Frames(5);
    // Unlike a refused command, which costs the sender nothing, a malformed one ends its
    // connection; the other client must not notice.
    EXPECT_FALSE(c.owner.net.isConnected());
    EXPECT_TRUE(c.other.net.isConnected());
    EXPECT_TRUE(c.onServer.heard.empty());
    EXPECT_TRUE(log.Contains("malformed message"));
  }
}
