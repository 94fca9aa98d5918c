#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkMessages.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/RemoteCallRegistry.h"
#include "tests/engine/net/JoinedWorld.h"

using engine::GameObject;
using engine::Vector2;
using engine::net::NetworkTransform;
using testing_support::JoinedWorld;
using testing_support::WalkerTemplate;

namespace {

// The first client walks its player; the second watches it.
struct WalkWorld {
  explicit WalkWorld(engine::net::MemoryLinkConditions link = {}) {
    w.network->SetConditions(link);
  }

  JoinedWorld w{WalkerTemplate()};
  JoinedWorld::Client& owner = w.AddClient();
  JoinedWorld::Client& other = w.AddClient();
  GameObject& walker = w.Join(owner, {0, 0});
  GameObject& otherWalker = w.Join(other, {1, 0});
  NetworkTransform& onServer = *walker.GetComponent<NetworkTransform>();

  engine::Transform& AtOwner() {
    return JoinedWorld::Seen<NetworkTransform>(owner, walker)->transform();
  }
  engine::Transform& AtOther() {
    return JoinedWorld::Seen<NetworkTransform>(other, walker)->transform();
  }
  Vector2 OnServer() const { return walker.transform().position(); }

  // Moves the owner's copy by the step each frame, as input would.
  void Walk(Vector2 step, int frames, std::vector<float>* otherXs = nullptr) {
    for (int i = 0; i < frames; ++i) {
      AtOwner().SetPosition(Vector2(AtOwner().position()) + step);
      w.Frame();
      if (otherXs) otherXs->push_back(AtOther().position().x);
    }
  }
};

// A move written by hand: a client can send any bytes, not only what its transform holds.
void SendMove(WalkWorld& c, Vector2 position, float rotation) {
  engine::net::NetworkWriter arguments;
  arguments.WriteDouble(c.owner.engine().time().unscaledTime);
  arguments.WriteUInt32(0);
  arguments.WriteVector2(position);
  arguments.WriteFloat(rotation);
  engine::net::CommandMessage message;
  message.netId = c.walker.GetComponent<engine::net::NetworkIdentity>()->netId();
  message.functionHash = engine::net::RemoteCallRegistry::HashOf("NetworkTransform.CmdSync");
  message.payload = arguments.Take();
  c.owner.net.Send(message);
}

void ExpectAt(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct Link {
  const char* name;
  engine::net::MemoryLinkConditions conditions;
  // Every snapshot arrives, each in time: the view lags and moves every frame.
  bool steady;
};

const Link kLinks[] = {
    {"clean link", {}, true},
    {"lossy link that reorders", {.lossChance = 0.3f, .maxDelayFrames = 3, .seed = 7}, false},
    // Only the state it comes to rest in gets through, on the reliable channel.
    {"unreliable channel down", {.lossChance = 1}, false},
};

// An observer's view of a walk along x, frame by frame: never backwards, whatever order the
// snapshots came in, and on a steady link interpolated, a new place almost every frame though
// snapshots come every third frame.
void ExpectFollowedSmoothly(const std::vector<float>& seen, bool steady) {
  for (size_t i = 1; i < seen.size(); ++i) ASSERT_GE(seen[i], seen[i - 1]) << i;
  int moves = 0;
  for (size_t i = 1; i < seen.size(); ++i) moves += seen[i] > seen[i - 1];
  if (steady) {
    EXPECT_GT(moves, 40);
  }
}

}  // namespace

TEST(NetworkTransformSync, OwnerMovesReachTheServerAndTheOtherClientFollowsSmoothly) {
  for (const Link& link : kLinks) {
    SCOPED_TRACE(link.name);
    WalkWorld c(link.conditions);
    c.w.Frames(50);  // a few pings, for the clients' estimate of the server clock
    std::vector<float> seen;
    c.Walk({0.2f, 0}, 50, &seen);  // 10 units a second, for a second
    // Shown in the past: behind the server while walking.
    if (link.steady) {
      EXPECT_LT(seen.back(), c.OnServer().x - 0.2f);
    }
    c.w.Frames(30, 0.02);
    for (int i = 0; i < 30; ++i) seen.push_back(c.AtOther().position().x);
    ExpectAt(c.OnServer(), {10, 0});
    ExpectAt(c.AtOther().position(), {10, 0});
    ExpectFollowedSmoothly(seen, link.steady);
  }
}

TEST(NetworkTransformSync, ARefusedMoveSnapsTheOwnerBack) {
  WalkWorld c;
  c.onServer.validateMove = [](Vector2 from, Vector2 to, double) {
    return Vector2::Distance(from, to) < 2;
  };
  c.AtOwner().SetPosition(Vector2{10, 0});
  c.w.Frames(10);
  ExpectAt(c.OnServer(), {0, 0});
  ExpectAt(c.AtOwner().position(), {0, 0});
  ExpectAt(c.AtOther().position(), {0, 0});
  // Moves from where it was put back are accepted again.
  c.Walk({0.05f, 0}, 20);
  c.w.Frames(20);
  ExpectAt(c.OnServer(), {1, 0});
  ExpectAt(c.AtOther().position(), {1, 0});
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Reported {
  const char* name;
  Vector2 position;
  float rotation;
  bool accepted;
};
// With a world extent of 1000.
const Reported kReported[] = {
    {"inside", {12.5f, -40}, 90, true},
    {"on the edge", {1000, -1000}, 0, true},
    {"just outside on x", {1000.01f, 0}, 0, false},
    {"just outside on y", {0, -1000.01f}, 0, false},
    {"huge", {3e38f, 3e38f}, 0, false},
    {"huge and negative", {-3e38f, 0}, 0, false},
    {"infinite", {kInfinity, 0}, 0, false},
    {"negative infinite", {0, -kInfinity}, 0, false},
    {"not a number", {kNaN, 0}, 0, false},
    {"rotation not a number", {1, 1}, kNaN, false},
    {"rotation infinite", {1, 1}, kInfinity, false},
};

}  // namespace

TEST(NetworkTransformSync, APlaceThatIsNotFiniteOrOutsideTheWorldIsRefusedWhateverTheGameAllows) {
  for (const Reported& r : kReported) {
    SCOPED_TRACE(r.name);
    engine::ScopedLogCapture log;
    WalkWorld c;
    c.w.net.limits.worldExtent = 1000;
    c.onServer.validateMove = [](Vector2, Vector2, double) { return true; };
    SendMove(c, r.position, r.rotation);
    c.w.Frames(5);
    if (r.accepted) {
      ExpectAt(c.OnServer(), r.position);
      continue;
    }
    ExpectAt(c.OnServer(), {0, 0});
    ExpectAt(c.AtOwner().position(), {0, 0});  // snapped back
    EXPECT_TRUE(log.Contains("refused"));
    // The owner walks on from where it was put back.
    c.Walk({0.05f, 0}, 20);
    c.w.Frames(20);
    ExpectAt(c.OnServer(), {1, 0});
  }
}

TEST(NetworkTransformSync, ATeleportIsObeyedAtOnceAndMovesBeforeItCannotUndoIt) {
  WalkWorld c;
  c.w.Frames(50);
  JoinedWorld::Seen<NetworkTransform>(c.owner, c.walker)->sendInterval = 0;  // a send each frame
  c.Walk({0.1f, 0}, 10);
  c.onServer.ServerTeleport({20, 5});
  // The owner's move of the last frame is on the way: it must not undo the teleport.
  c.w.Frames(2);
  ExpectAt(c.AtOwner().position(), {20, 5});
  ExpectAt(c.AtOther().position(), {20, 5});
  ExpectAt(c.OnServer(), {20, 5});
  c.Walk({0.1f, 0}, 20);
  c.w.Frames(20);
  ExpectAt(c.OnServer(), {22, 5});
  ExpectAt(c.AtOther().position(), {22, 5});
}

// A monster's way: the server moves the object and no client owns it. Every observer follows
// it smoothly on any link, to where it stopped even with the unreliable channel down, and a jump
// reaches them at once.
TEST(NetworkTransformSync, AnObjectTheServerMovesIsFollowedByItsObserversToWhereItStops) {
  for (const Link& link : kLinks) {
    SCOPED_TRACE(link.name);
    JoinedWorld w{WalkerTemplate()};
    JoinedWorld::Client& near = w.AddClient();
    JoinedWorld::Client& far = w.AddClient();
    w.Join(near, {0, 0});
    w.Join(far, {3, 0});
    GameObject& mover = *w.server.engine.templates().Instantiate("Walker");
    mover.GetComponent<NetworkTransform>()->serverAuthority = true;
    mover.transform().SetPosition(Vector2{1, 1});
    mover.SetScene(JoinedWorld::kMap);
    w.net.Spawn(mover);
    w.network->SetConditions(link.conditions);
    w.Frames(50);
    auto at = [&](JoinedWorld::Client& c) {
      return JoinedWorld::Seen<NetworkTransform>(c, mover)->transform().position();
    };
    std::vector<float> seen;
    for (int i = 0; i < 50; ++i) {
      mover.transform().SetPosition(Vector2(mover.transform().position()) + Vector2{0.1f, 0});
      w.Frame();
      seen.push_back(at(near).x);
    }
    w.Frames(30, 0.02);
    for (JoinedWorld::Client* c : {&near, &far}) ExpectAt(at(*c), {6, 1});
    ExpectFollowedSmoothly(seen, link.steady);
    mover.GetComponent<NetworkTransform>()->ServerTeleport({-4, 2});
    w.Frames(2);
    for (JoinedWorld::Client* c : {&near, &far}) ExpectAt(at(*c), {-4, 2});
  }
}

// Its owner, if a client owns it, cannot move it either: the owner sends nothing, and a move
// written by hand is dropped.
TEST(NetworkTransformSync, NoClientMovesAnObjectTheServerMoves) {
  WalkWorld c;
  c.onServer.serverAuthority = true;
  JoinedWorld::Seen<NetworkTransform>(c.owner, c.walker)->serverAuthority = true;
  c.Walk({0.1f, 0}, 10);
  SendMove(c, {5, 5}, 0);
  c.w.Frames(10);
  ExpectAt(c.OnServer(), {0, 0});
  ExpectAt(c.AtOther().position(), {0, 0});
}
