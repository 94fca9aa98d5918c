// World bosses on a server with two players and a third connection that has none, over timelines
// of game time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TiledMap.h"
#include "engine/core/Log.h"
#include "game/creatures/MonsterCombatModule.h"
#include "game/creatures/WorldBossManager.h"
#include "game/world/WorldMap.h"
#include "tests/game/core/FakePlayerNotices.h"
#include "tests/game/creatures/MonsterTestWorld.h"

namespace {

using game::MonsterModule;
using game::WorldBossManager;
using testing_support::FakePlayerNotices;

// A quarter second has an exact binary form, so frame times add up without drift, and the long
// step keeps a 53 s timeline to about 212 frames.
constexpr float kFrame = 0.25f;

// A map with one spot, "lair", at (3, 4) in world units.
engine::assets::TiledMap LairMap() {
  // Tiled counts y downwards from the top and the world counts it upwards: 96 / 32 = 3, and 10 -
  // 192 / 32 = 4.
  return engine::assets::ParseTiledMap(
      R"({"orientation": "orthogonal", "width": 10, "height": 10, "tilewidth": 32,
          "tileheight": 32, "layers": [{"type": "objectgroup", "name": "Spawns", "objects": [
          {"id": 1, "name": "lair", "point": true, "x": 96, "y": 192}]}]})",
      "bosses.tmj");
}

// Sets up one boss timeline: a map with the lair, a manager fed with the given JSON entries, and a
// recorder of notices on each client. Time is counted from the end of the setup, and the tests
// move it forward with RunTo.
struct BossWorld : testing_support::MonsterWorld {
  explicit BossWorld(const std::string& entries) {
    // Each client gets its own recorder, so the tests can tell who saw a toast and who did not.
    for (auto [client, notices] :
         {std::pair{&killerClient, &killerNotices}, std::pair{&helperClient, &helperNotices},
          std::pair{&watcherClient, &watcherNotices}})
      client->engine().SetSingleton<game::IPlayerNotices>(notices);
    killer = &Join(killerClient, {100, 100});
    Join(helperClient, {102, 100});  // the watcher's connection stays without a player
    engine::Engine::Scope scope(world.server.engine);
    // The map goes in before the manager, so the spot named by the entries is there when a boss is
    // placed.
    game::LoadWorldMap(world.server.engine, LairMap(), {.server = true});
    engine::GameObject& holder = world.server.engine.CreateObject("World Bosses");
    // Bosses recognises its monsters by this scene name.
    holder.SetScene("bosses");
    manager = &holder.AddComponent<WorldBossManager>();
    // An empty answer means that the entries were accepted.
    EXPECT_EQ(manager->SetWorldBosses(entries), "");
    // Joining the players has already used up game time, so timelines subtract this moment.
    start = world.server.engine.time().time;
  }

  double Now() { return world.server.engine.time().time - start; }
  // The half frame of slack stops at the frame nearest to t: for 1.5 it ends after six frames.
  // Without it, a tiny rounding error below t would cost one frame too many. A time already passed
  // runs nothing.
  void RunTo(double t) {
    while (Now() + kFrame / 2 < t) world.Frame(kFrame);
  }
  // The bosses standing on the server, dead ones not yet removed among them.
  std::vector<MonsterModule*> Bosses() {
    std::vector<MonsterModule*> found;
    for (MonsterModule* m : world.server.engine.FindObjectsOfType<MonsterModule>())
      if (m->gameObject().scene() == "bosses") found.push_back(m);
    return found;
  }
  // The damage is far above a boss's health and is credited to the first player, so one call is
  // enough.
  void Kill(MonsterModule& boss) {
    engine::Engine::Scope scope(world.server.engine);
    boss.GetComponent<game::MonsterCombatModule>()->TakeDamage(killer, 1'000'000, true, true);
  }
  // Counts the toasts with this text, and along the way checks the kind and duration of every
  // toast the player received, whatever its text.
  static int Shown(const FakePlayerNotices& notices, const std::string& text) {
    int count = 0;
    for (const auto& toast : notices.toasts) {
      EXPECT_EQ(toast.kind, "info");
      EXPECT_EQ(toast.seconds, 5.0f);
      count += toast.text == text;
    }
    return count;
  }

  FakePlayerNotices killerNotices, helperNotices, watcherNotices;
  engine::GameObject* killer = nullptr;
  WorldBossManager* manager = nullptr;
  double start = 0;
};

// Counts lines that contain the text, not how often it occurs within a line.
int LinesWith(const engine::ScopedLogCapture& log, const std::string& text) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.text.find(text) != std::string::npos;
  return count;
}

TEST(WorldBoss, AppearsWhenRolledIsAnnouncedAndLeavesOnlyWhenItsOwnLifetimeEnds) {
  // Every entry rolls first at 1 s.
  struct Check {
    double at;
    int standing;     // bosses on the server, a dead one waiting for removal among them
    int appearances;  // spawn toasts each player saw, and "respawned" log lines
    int departures;   // destroy toasts each player saw, and "destroyed" log lines
  };
  struct Case {
    const char* name;
    std::string entry;
    // When to kill the boss, in timeline seconds; exactly one must be standing then. Empty leaves
    // it alone.
    std::optional<double> killAt;
    std::vector<Check> checks;
  };
  // In the first case the boss comes at 1 s, leaves at 4 s and is back by 7.5 s, so the cooldown
  // of 6 s runs from its appearance; counted from its departure it would end at 10 s. In the
  // missed roll case the chance goes from 0 to 100 after the first try, so the next one, before
  // 2.5 s, must succeed.
  const Case cases[] = {
      {"left at the end of its lifetime, back after the cooldown",
       R"("SpawnChance": 100, "BossSpawnSpot": "lair", "RespawnCooldown": 6, "BossLifetime": 3)",
       std::nullopt,
       {{0.5, 0, 0, 0}, {1.5, 1, 1, 0}, {3.5, 1, 1, 0}, {4.5, 0, 1, 1}, {7.5, 1, 2, 1}}},
      // Killed at 1.5 and removed 20 s later; the cooldown of 1 s is long over by then, yet
      // none comes while the body lies there. The newcomer outlives its predecessor's deadline
      // (31 s) and goes at its own (about 51.5 s).
      {"killed early and replaced: the newcomer survives the old deadline",
       R"("SpawnChance": 100, "BossSpawnSpot": "lair", "RespawnCooldown": 1, "BossLifetime": 30)",
       1.5,
       {{10, 1, 1, 0}, {23, 1, 2, 0}, {33, 1, 2, 0}, {53, 1, 3, 1}}},
      {"lifetime 0 stays until killed",
       R"("SpawnChance": 100, "BossSpawnSpot": "lair", "RespawnCooldown": 1, "BossLifetime": 0)",
       std::nullopt,
       {{1.5, 1, 1, 0}, {20, 1, 1, 0}}},
      {"a missed roll raises the chance for the next one",
       R"("SpawnChance": 0, "ChanceIncrease": 100, "BossSpawnSpot": "lair", "BossLifetime": 0)",
       std::nullopt,
       {{1.5, 0, 0, 0}, {2.5, 1, 1, 0}}},
      {"a missing spot places nothing and announces nothing",
       R"("SpawnChance": 100, "BossSpawnSpot": "nowhere", "RespawnCooldown": 1, "BossLifetime": 3)",
       std::nullopt,
       {{1.5, 0, 0, 0}, {6, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts before the world is built, so messages from loading and setup are captured too.
    engine::ScopedLogCapture log;
    // Each case supplies the middle of the entry, while the kind, the first attempt at 1 s and
    // both messages are the same for all.
    BossWorld w(R"([{"MonsterId": "Pupeto", "NextSpawnAttempt": 1, )" + c.entry +
                R"(, "SpawnMessage": "boss_here", "DestroyMessage": "boss_gone"}])");
    std::optional<double> killAt = c.killAt;
    for (const Check& check : c.checks) {
      // A kill that is due comes before the check, at its own time; the reset keeps it from
      // happening again at later checks.
      if (killAt && *killAt <= check.at) {
        w.RunTo(*killAt);
        ASSERT_EQ(w.Bosses().size(), 1u);
        w.Kill(*w.Bosses().front());
        killAt.reset();
      }
      w.RunTo(check.at);
      SCOPED_TRACE(testing::Message() << "at " << check.at << " s");
      EXPECT_EQ(static_cast<int>(w.Bosses().size()), check.standing);
      for (FakePlayerNotices* player : {&w.killerNotices, &w.helperNotices}) {
        EXPECT_EQ(BossWorld::Shown(*player, "boss_here"), check.appearances);
        // A killed boss adds nothing here: in the second case the count stays 0 through the first
        // boss's death and reaches 1 only when the second boss's lifetime ends.
        EXPECT_EQ(BossWorld::Shown(*player, "boss_gone"), check.departures);
      }
      // This connection has no player, so no announcement may reach it.
      EXPECT_TRUE(w.watcherNotices.toasts.empty());
      EXPECT_EQ(LinesWith(log, "World Boss Pupeto respawned!"), check.appearances);
      EXPECT_EQ(LinesWith(log, "World Boss Pupeto destroyed after"), check.departures);
    }
    const bool spotMissing = c.entry.find("nowhere") != std::string::npos;
    // Compares both ways: the error must appear in the case with the unknown spot and must be
    // absent in the others.
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "no spot 'nowhere'"), spotMissing);
    // Looks at whatever still stands when the timeline ends; cases that finish without a boss have
    // nothing to check here.
    for (MonsterModule* boss : w.Bosses()) {
      EXPECT_EQ(boss->MonsterId.Value(), game::MonsterIdentifier::Pupeto);
      EXPECT_EQ(boss->SpawnPosition(), (engine::Vector2{3, 4}));
    }
  }
}

TEST(WorldBoss, TheSampleMapsBossWaitsAnHourAtASpotThatExists) {
  engine::ScopedLogCapture log;
  testing_support::MonsterWorld w;
  engine::Engine::Scope scope(w.world.server.engine);
  game::LoadWorldMap(w.world.server.engine, "content/maps/sample.tmj", {.server = true});
  w.world.Frames(2);
  const auto managers = w.world.server.engine.FindObjectsOfType<WorldBossManager>();
  // Asserted, because the lines below index the first manager and its first boss.
  ASSERT_EQ(managers.size(), 1u);
  ASSERT_EQ(managers[0]->worldBosses.size(), 1u);
  const WorldBossManager::WorldBoss& boss = managers[0]->worldBosses[0];
  EXPECT_EQ(boss.MonsterId, game::MonsterIdentifier::Pupeto);
  // Measured against the current time, with a second of tolerance for the frames run since the map
  // was loaded.
  EXPECT_NEAR(boss.NextRespawnTime - w.world.server.engine.time().time, 3600, 1);
  // The capture began before the map was loaded, so a complaint about the boss's entry or spot
  // during loading would show up here.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "World boss"));
}

}  // namespace
