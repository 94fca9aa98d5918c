#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/ReadError.h"
#include "engine/net/TransformRelay.h"
#include "engine/net/TransformSnapshots.h"
#include "tests/engine/net/JoinedWorld.h"
#include "tests/support/MessageCapture.h"

using engine::GameObject;
using engine::Vector2;
using engine::net::NetworkTransform;
using engine::net::TransformRelay;
using engine::net::TransformSnapshot;
using engine::net::TransformSnapshotsMessage;
using testing_support::JoinedWorld;
using testing_support::WalkerTemplate;

namespace {

}  // namespace

// Moving places travel as steps from the anchor: each comes back within half a step, near the
// anchor or across the world; places at rest come back whole; a rotation within half a step of
// a turn.
TEST(TransformSnapshots, PlacesComeBackWithinTheirPrecision) {
  struct Case {
    Vector2 anchor;
    TransformSnapshot snapshot;
  };
  const Case cases[] = {
      {{0, 0}, {1, {0, 0}, 0}},
      {{10.5f, -3.25f}, {300, {11.01f, -2.99f}, 0}},
      {{0, 0}, {7, {29.987f, -29.5f}, 90}},
      {{-500, 800}, {70000, {-470.3f, 771.77f}, 359.99f}},
      {{0, 0}, {2, {0.01f, 0}, -45}},
      {{0, 0}, {3, {4000.123f, -4000.777f}, 720.5f}},
  };
  for (const Case& c : cases)
    for (bool atRest : {false, true}) {
      engine::net::NetworkWriter w;
      TransformSnapshotsMessage sent{c.anchor, atRest, {c.snapshot}};
      engine::net::Serializer<TransformSnapshotsMessage>::Write(w, sent);
      engine::net::NetworkReader r(w.Data());
      const TransformSnapshotsMessage got =
          engine::net::Serializer<TransformSnapshotsMessage>::Read(r);
      ASSERT_EQ(got.snapshots.size(), 1u);
      EXPECT_EQ(got.atRest, atRest);
      const TransformSnapshot& s = got.snapshots[0];
      EXPECT_EQ(s.netId, c.snapshot.netId);
      const float half = atRest ? 0 : 0.5f / engine::net::kSnapshotSteps + 1e-3f;
      EXPECT_NEAR(s.position.x, c.snapshot.position.x, half);
      EXPECT_NEAR(s.position.y, c.snapshot.position.y, half);
      const float turn =
          std::fmod(std::fmod(s.rotation - c.snapshot.rotation, 360.0f) + 540.0f, 360.0f) - 180.0f;
      EXPECT_NEAR(turn, 0, 0.01f);
    }
  // A mover next to its observer takes a few bytes, and the next one of a nearby id fewer.
  engine::net::NetworkWriter w;
  engine::net::BeginTransformSnapshots(w, {100, 100}, false);
  const std::size_t header = w.Size();
  engine::net::NetId previous = 0;
  engine::net::WriteTransformSnapshot(w, {100, 100}, false, {900, {102.5f, 97.0f}, 0}, previous);
  EXPECT_LE(w.Size() - header, 6u);
  const std::size_t first = w.Size();
  engine::net::WriteTransformSnapshot(w, {100, 100}, false, {960, {101.5f, 99.0f}, 0}, previous);
  EXPECT_LE(w.Size() - first, 3u);
}

// The net ids travel as steps from the one before: any order, the extremes of the id range
// and repeats come back as sent; a step to an id outside the range is a malformed message.
TEST(TransformSnapshots, NetIdsComeBackInAnyOrder) {
  constexpr engine::net::NetId kMax = std::numeric_limits<engine::net::NetId>::max();
  const std::vector<std::vector<engine::net::NetId>> orders = {
      {1, 2, 3, 500}, {500, 3, 2, 1}, {kMax, 0, kMax, 7}, {9, 9, 9}, {70000, 12, 4'000'000'000u}};
  for (const auto& ids : orders) {
    TransformSnapshotsMessage sent{{5, 5}, false, {}};
    for (engine::net::NetId id : ids) sent.snapshots.push_back({id, {6, 4}, 0});
    engine::net::NetworkWriter w;
    engine::net::Serializer<TransformSnapshotsMessage>::Write(w, sent);
    engine::net::NetworkReader r(w.Data());
    const TransformSnapshotsMessage got =
        engine::net::Serializer<TransformSnapshotsMessage>::Read(r);
    ASSERT_EQ(got.snapshots.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(got.snapshots[i].netId, ids[i]);
  }
  for (const int64_t step : {int64_t{-1}, int64_t{kMax} + 1}) {
    engine::net::NetworkWriter w;
    engine::net::BeginTransformSnapshots(w, {0, 0}, false);
    w.WriteVarUInt(((static_cast<uint64_t>(step) << 1) ^ static_cast<uint64_t>(step >> 63)) << 1);
    w.WriteInt32(0);
    w.WriteInt32(0);
    engine::net::NetworkReader r(w.Data());
    r.ReadUInt16();
    EXPECT_THROW(engine::net::Serializer<TransformSnapshotsMessage>::Read(r),
                 engine::net::ReadError)
        << step;
  }
}

// An observer at the origin and three walkers: near, in the middle and far. Tiers of one each,
// sorted again with every view rebuild.
struct RelayWorld : ::testing::Test {
  bool Configure() {
    w.net.relayTiers = {.nearCount = 1,
                        .nearRange = 5,
                        .midCount = 1,
                        .midRange = 20,
                        .midInterval = 0.25f,
                        .farInterval = 1.0f,
                        .sendInterval = 0.05f,
                        .retierInterval = 0};
    capture.Capture<TransformSnapshotsMessage>();
    return true;
  }

  JoinedWorld w{WalkerTemplate()};
  JoinedWorld::Client& observer = w.AddClient();
  JoinedWorld::Client& nearOwner = w.AddClient();
  JoinedWorld::Client& midOwner = w.AddClient();
  JoinedWorld::Client& farOwner = w.AddClient();
  testing_support::MessageCapture capture{observer.net};
  bool configured = Configure();  // before anyone joins
  GameObject& watcher = w.Join(observer, {0, 0});
  GameObject& nearWalker = w.Join(nearOwner, {2, 0});
  GameObject& midWalker = w.Join(midOwner, {15, 0});
  GameObject& farWalker = w.Join(farOwner, {27, 0});

  // Each walker's owner moves it a little up every frame; returns the places the observer was
  // told of, per net id.
  std::map<engine::net::NetId, int> Walk(int frames) {
    const std::size_t before = capture.Count<TransformSnapshotsMessage>();
    for (int i = 0; i < frames; ++i) {
      using Walker = std::pair<JoinedWorld::Client*, GameObject*>;
      for (auto [client, walker] : {Walker{&nearOwner, &nearWalker}, Walker{&midOwner, &midWalker},
                                    Walker{&farOwner, &farWalker}}) {
        engine::Transform& t = JoinedWorld::Seen<NetworkTransform>(*client, *walker)->transform();
        t.SetPosition(Vector2(t.position()) + Vector2{0, 0.01f});
      }
      w.Frame();
    }
    std::map<engine::net::NetId, int> told;
    const auto& all = capture.All<TransformSnapshotsMessage>();
    for (std::size_t i = before; i < all.size(); ++i)
      for (const TransformSnapshot& s : all[i].snapshots) ++told[s.netId];
    return told;
  }
  static engine::net::NetId IdOf(const GameObject& o) {
    return o.GetComponent<engine::net::NetworkIdentity>()->netId();
  }
  TransformRelay::Tier TierOf(const GameObject& o) {
    return w.net.relay().TierOf(JoinedWorld::ConnectionOf(watcher),
                                *o.GetComponent<engine::net::NetworkIdentity>());
  }
};

TEST_F(RelayWorld, NearWalkersAreToldOfAtEveryMoveFartherOnesLessOftenButStill) {
  Walk(50);  // a rebuild or two, for the tiers
  EXPECT_EQ(TierOf(nearWalker), TransformRelay::kNear);
  EXPECT_EQ(TierOf(midWalker), TransformRelay::kMid);
  EXPECT_EQ(TierOf(farWalker), TransformRelay::kFar);
  EXPECT_EQ(TierOf(watcher), TransformRelay::kTiers);  // its own: never relayed to it
  auto told = Walk(150);                               // 3 s; the owners send every 0.05 s
  EXPECT_GE(told[IdOf(nearWalker)], 40);
  EXPECT_GE(told[IdOf(midWalker)], 9);
  EXPECT_LE(told[IdOf(midWalker)], 15);
  EXPECT_GE(told[IdOf(farWalker)], 2);
  EXPECT_LE(told[IdOf(farWalker)], 4);
  EXPECT_EQ(told.count(IdOf(watcher)), 0u);
}

TEST_F(RelayWorld, TheTiersFollowTheWalkersAndARestingOneIsNotToldAgain) {
  Walk(50);
  // The far walker comes near and the near one goes far.
  auto place = [&](JoinedWorld::Client& client, GameObject& walker, Vector2 at) {
    JoinedWorld::Seen<NetworkTransform>(client, walker)->transform().SetPosition(at);
  };
  place(farOwner, farWalker, {1, 1});
  place(nearOwner, nearWalker, {26, 0});
  w.Frames(30);
  EXPECT_EQ(TierOf(farWalker), TransformRelay::kNear);
  EXPECT_EQ(TierOf(nearWalker), TransformRelay::kFar);
  // Standing still now: what they came to rest at went out, and nothing more follows.
  w.Frames(150);
  const std::size_t before = capture.Count<TransformSnapshotsMessage>();
  w.Frames(100);
  EXPECT_EQ(capture.Count<TransformSnapshotsMessage>(), before);
  const auto& rest = capture.All<TransformSnapshotsMessage>();
  bool restedNear = false;
  for (const auto& m : rest)
    for (const TransformSnapshot& s : m.snapshots)
      if (m.atRest && s.netId == IdOf(farWalker)) {
        restedNear = true;
        EXPECT_NEAR(s.position.x, 1, 1e-4f);
        EXPECT_NEAR(s.position.y, 1, 1e-4f);
      }
  EXPECT_TRUE(restedNear);
}

// Between sorts the relay reads its slots without looking each object up: one whose object was
// destroyed meanwhile must be passed over, never read (AddressSanitizer sees a read).
TEST_F(RelayWorld, AWalkerDestroyedBetweenSortsIsPassedOverAndTheOthersStillTold) {
  Walk(50);
  w.net.relayTiers.retierInterval = 1000;
  w.Frames(5);  // the last sort for a long while
  // Walks the owner's character a step each frame for 60 frames: the places told meanwhile.
  auto walkAndHear = [&](JoinedWorld::Client& owner, GameObject& walker) {
    const std::size_t from = capture.Count<TransformSnapshotsMessage>();
    for (int i = 0; i < 60; ++i) {
      engine::Transform& t = JoinedWorld::Seen<NetworkTransform>(owner, walker)->transform();
      t.SetPosition(Vector2(t.position()) + Vector2{0, 0.01f});
      w.Frame();
    }
    std::vector<TransformSnapshot> heard;
    const auto& all = capture.All<TransformSnapshotsMessage>();
    for (std::size_t i = from; i < all.size(); ++i)
      heard.insert(heard.end(), all[i].snapshots.begin(), all[i].snapshots.end());
    return heard;
  };
  const engine::net::NetId gone = IdOf(midWalker);
  w.server.engine.DestroyImmediate(midWalker);
  std::map<engine::net::NetId, int> told;
  for (const TransformSnapshot& s : walkAndHear(nearOwner, nearWalker)) ++told[s.netId];
  EXPECT_EQ(told.count(gone), 0u);
  EXPECT_GE(told[IdOf(nearWalker)], 20);
  // Its owner comes back with a new walker, which takes up what the relay kept of the gone one:
  // the gone one's slot stays silent, and the newcomer's places go out under its own id.
  JoinedWorld::Client& lateOwner = midOwner;
  GameObject& lateWalker = w.Join(lateOwner, {15, 0});
  told.clear();
  for (const TransformSnapshot& s : walkAndHear(lateOwner, lateWalker)) {
    ++told[s.netId];
    if (s.netId == IdOf(lateWalker)) {
      EXPECT_NEAR(s.position.x, 15, 0.1f);
    }
  }
  EXPECT_EQ(told.count(gone), 0u);
  EXPECT_GE(told[IdOf(lateWalker)], 2);
}

// The tiers as their rule has them: by distance, the nearest within range, then the next ones
// within theirs, the rest far. A sort keeps what each tier already held in order and takes up
// what was shown since, what was hidden and what is gone: rounds of objects moved, shown and
// destroyed between sorts must leave every object in the tier the rule gives it.
TEST(TransformRelaySort, EveryObjectLandsInTheTierItsDistanceGivesItRoundAfterRound) {
  JoinedWorld w{WalkerTemplate()};
  const engine::net::RelayTiers tiers{.nearCount = 3, .nearRange = 10, .midCount = 4,
                                      .midRange = 20, .retierInterval = 0};
  w.net.relayTiers = tiers;
  GameObject& watcher = w.Join(w.AddClient(), {0, 0});
  std::mt19937 random(5);
  std::uniform_real_distribution<float> radius(0.5f, 29.0f), angle(0, 6.2831853f);
  auto somewhere = [&] {
    const float r = radius(random), a = angle(random);
    return Vector2{r * std::cos(a), r * std::sin(a)};
  };
  std::vector<GameObject*> objects;
  auto spawn = [&] {
    GameObject* o = w.server.engine.templates().Instantiate("Walker");
    o->transform().SetPosition(somewhere());
    o->SetScene(JoinedWorld::kMap);
    w.net.Spawn(*o);
    objects.push_back(o);
  };
  for (int i = 0; i < 20; ++i) spawn();
  for (int round = 0; round < 6; ++round) {
    w.Frames(20);  // a view rebuild or more: sorted again
    std::vector<std::pair<float, GameObject*>> byDistance;
    for (GameObject* o : objects)
      byDistance.emplace_back(Vector2(o->transform().position()).SqrMagnitude(), o);
    std::sort(byDistance.begin(), byDistance.end());
    std::map<GameObject*, TransformRelay::Tier> expected;
    std::size_t at = 0;
    for (auto [tier, count, range] : {std::tuple{TransformRelay::kNear, tiers.nearCount, tiers.nearRange},
                                      std::tuple{TransformRelay::kMid, tiers.midCount, tiers.midRange}})
      for (std::size_t taken = 0; taken < count && at < byDistance.size() &&
                                  byDistance[at].first <= range * range;
           ++taken)
        expected[byDistance[at++].second] = tier;
    for (GameObject* o : objects) {
      const auto want = expected.contains(o) ? expected[o] : TransformRelay::kFar;
      EXPECT_EQ(w.net.relay().TierOf(JoinedWorld::ConnectionOf(watcher),
                                     *o->GetComponent<engine::net::NetworkIdentity>()),
                want)
          << "round " << round;
    }
    // Between this sort and the next: some move, some come, one goes.
    for (std::size_t i = round % 3; i < objects.size(); i += 3)
      objects[i]->transform().SetPosition(somewhere());
    for (int i = 0; i < 3; ++i) spawn();
    w.server.engine.DestroyImmediate(*objects[static_cast<std::size_t>(round * 5) % objects.size()]);
    objects.erase(objects.begin() + (round * 5) % static_cast<int>(objects.size()));
  }
}

// Objects at one distance across a tier's edge: the tier still takes no more than its count,
// whichever of them it takes, and the next tier the ones after.
TEST(TransformRelaySort, ObjectsTiedAtATiersEdgeFillItToItsCountAndNoMore) {
  JoinedWorld w{WalkerTemplate()};
  w.net.relayTiers = {.nearCount = 2, .nearRange = 10, .midCount = 2, .midRange = 20,
                      .retierInterval = 0};
  GameObject& watcher = w.Join(w.AddClient(), {0, 0});
  struct Case {
    float distance;  // of all six, exactly
    std::size_t near, mid;
  };
  for (const Case c : {Case{5, 2, 2}, Case{15, 0, 2}}) {
    std::vector<GameObject*> objects;
    for (Vector2 at : {Vector2{3, 4}, Vector2{-3, 4}, Vector2{4, -3}, Vector2{-4, -3},
                       Vector2{0, 5}, Vector2{5, 0}}) {
      GameObject* o = w.server.engine.templates().Instantiate("Walker");
      o->transform().SetPosition(at * (c.distance / 5));
      o->SetScene(JoinedWorld::kMap);
      w.net.Spawn(*o);
      objects.push_back(o);
    }
    w.Frames(20);
    std::map<TransformRelay::Tier, std::size_t> count;
    for (GameObject* o : objects)
      ++count[w.net.relay().TierOf(JoinedWorld::ConnectionOf(watcher),
                                   *o->GetComponent<engine::net::NetworkIdentity>())];
    EXPECT_EQ(count[TransformRelay::kNear], c.near) << c.distance;
    EXPECT_EQ(count[TransformRelay::kMid], c.mid) << c.distance;
    EXPECT_EQ(count[TransformRelay::kFar], objects.size() - c.near - c.mid) << c.distance;
    for (GameObject* o : objects) w.server.engine.DestroyImmediate(*o);
  }
}
