// The owning client's movement state around the server's teleports, and map actions run at a
// tapped point.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/core/IMapAction.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerMovementModule.h"
#include "game/core/PlayerStatsModule.h"
#include "tests/support/GameServerWorld.h"

namespace {

using engine::Vector2;
using game::PlayerMapModule;
using game::PlayerMovementModule;
using Player = testing_support::GameServerWorld::Player;

// Logs players in to a full server world and looks at the movement module on the owner's own
// client, where input and waiting are handled. OnClient runs a call inside that client's engine,
// while p.object and OnServer reach the server's side.
struct MovementClient : ::testing::Test, testing_support::GameServerWorld {
  PlayerMovementModule& Own(Player& p) { return p.SeenBy<PlayerMovementModule>(p.client); }
  template <typename F>
  void OnClient(Player& p, F f) {
    engine::Engine::Scope scope(p.client.engine());
    f(Own(p));
  }
};

TEST_F(MovementClient, AWaitForTheServerEndsWhenTheServerNeverAnswers) {
  Player& p = LogIn("waiter");
  // Both waits work alike, so a row holds pointers to the method that starts one, the flag it sets
  // and the time after which it gives up.
  struct Wait {
    const char* name;
    void (PlayerMovementModule::*start)();
    bool PlayerMovementModule::*flag;
    double timeout;
  };
  const Wait waits[] = {
      {"location", &PlayerMovementModule::StartWaitingLocationChange,
       &PlayerMovementModule::WaitingLocationChange, PlayerMovementModule::kLocationWaitTimeout},
      {"scene", &PlayerMovementModule::StartWaitingSceneChange,
       &PlayerMovementModule::WaitingSceneChange, PlayerMovementModule::kSceneWaitTimeout},
  };
  for (const Wait& wait : waits) {
    SCOPED_TRACE(wait.name);
    OnClient(p, [&](PlayerMovementModule& m) { (m.*wait.start)(); });
    // Waiting itself blocks movement, so a wait that never ended would leave the character stuck.
    EXPECT_FALSE(Own(p).CanMove());
    // A frame is 0.02 s. The flag is checked five frames before the timeout and again five frames
    // after it: a timeout of 2 s would mean 95 frames and then 105.
    Frames(static_cast<int>(wait.timeout / 0.02) - 5);
    EXPECT_TRUE(Own(p).*wait.flag);
    Frames(10);
    EXPECT_FALSE(Own(p).*wait.flag);
    EXPECT_TRUE(Own(p).CanMove());
  }
}

TEST_F(MovementClient, AServerTeleportEndsTheLocationWaitShortlyAfterAndTurnsGhostModeOn) {
  Player& p = LogIn("traveller");
  // The wait has to be running before the teleport, as the test is about how the teleport ends it.
  OnClient(p, [](PlayerMovementModule& m) { m.StartWaitingLocationChange(); });
  const Vector2 to = Vector2(p.object.transform().position()) + Vector2{3, 0};
  {
    engine::Engine::Scope scope(server.engine);
    p.OnServer<PlayerMovementModule>().ChangePosition(to);
  }
  // Ghost mode turning on is the sign that the teleport has reached the client.
  ASSERT_TRUE(RunUntil([&] { return Own(p).ghostModeActive(); }));
  // The wait isn't over at that moment; it ends a little later, within the next 20 frames.
  EXPECT_TRUE(Own(p).WaitingLocationChange);
  Frames(20);  // 0.4 s
  EXPECT_FALSE(Own(p).WaitingLocationChange);
  EXPECT_LT(Vector2::Distance(Own(p).transform().position(), to), 1e-3f);
  // Ghost mode lasts until both the time and the distance have passed.
  Frames(100);
  // 100 more frames are 2 s, but the character hasn't moved from its target, so the distance is
  // still missing.
  EXPECT_TRUE(Own(p).ghostModeActive());
}

TEST_F(MovementClient, MovementInputMovesTheCharacterAtItsSpeedAndTurnsItsFacing) {
  Player& p = LogIn("walker");
  const Vector2 start = Own(p).transform().position();
  // The input is five long on purpose: it gives a direction, and the speed expected below isn't
  // multiplied by it.
  OnClient(p, [](PlayerMovementModule& m) { m.SetMoveInput({-5, 0}); });
  Frames(50);  // one second
  const Vector2 moved = Vector2(Own(p).transform().position()) - start;
  // After one second the distance equals the speed, so PlayerBaseSpeed x 0.02 is the speed in
  // units per second.
  EXPECT_NEAR(moved.x, -game::GameSettings::PlayerBaseSpeed * 0.02f, 0.1f);
  EXPECT_EQ(Own(p).Direction, game::Direction::Left);
  OnClient(p, [](PlayerMovementModule& m) { m.StopMovements(); });
  // Read right after the stop with no frame between, so even one further step would show.
  const Vector2 stopped = Own(p).transform().position();
  Frames(10);
  EXPECT_EQ(Vector2(Own(p).transform().position()), stopped);
  // The server took every step.
  EXPECT_LT(Vector2::Distance(p.object.transform().position(), stopped), 1e-3f);
}

// The keys still held, the owner's character stops once it hears it cannot move, and stands
// where the server holds it: no glide on at the last step's velocity, refused and put back.
TEST_F(MovementClient, ACharacterStunnedOrKilledMidWalkStopsWhereTheServerHoldsIt) {
  // One way to stop a character from the server's side while the client's input stays on.
  struct Stop {
    const char* name;
    void (*apply)(engine::GameObject& server);
  };
  const Stop stops[] = {
      {"stunned", [](engine::GameObject& o) { o.GetComponent<game::ConditionModule>()->SetParalyzed(true); }},
      {"killed", [](engine::GameObject& o) { o.GetComponent<game::PlayerStatsModule>()->Death(nullptr); }},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    // A new character for each row, as the previous one is still stunned or dead.
    Player& p = LogIn(stop.name);
    OnClient(p, [](PlayerMovementModule& m) { m.SetMoveInput({1, 0}); });
    Frames(25);
    {
      engine::Engine::Scope scope(server.engine);
      stop.apply(p.object);
    }
    // The client keeps walking until it hears of the change, so positions are compared only after
    // that.
    ASSERT_TRUE(RunUntil([&] { return !Own(p).CanMove(); }));
    // Half a second for the character to come to rest; the next half second must not move it at
    // all.
    Frames(25);
    const Vector2 stopped = Own(p).transform().position();
    Frames(25);
    EXPECT_EQ(Vector2(Own(p).transform().position()), stopped);
    EXPECT_LT(Vector2::Distance(p.object.transform().position(), stopped), 1e-3f);
  }
}

// Counts the players it ran for.
struct CountingAction final : engine::Component, game::IMapAction {
  int runs = 0;
  void ExecuteOnServer(engine::GameObject&) override { ++runs; }
};

TEST_F(MovementClient, ATapRunsTheMapActionUnderItOnlyNearTheCharacter) {
  Player& p = LogIn("tapper");
  const Vector2 at = p.object.transform().position();
  CountingAction* action = nullptr;
  {
    engine::Engine::Scope scope(server.engine);
    auto& chest = server.engine.CreateObject("Chest");
    chest.SetLayer(
        engine::physics::PhysicsWorld::Of(server.engine).layers().NameToLayer("MapAction"));
    // The box is 1 x 1 around this point, so it reaches from 1.5 to 2.5 to the right of the
    // character and 0.5 up and down.
    chest.transform().SetPosition(at + Vector2{2, 0});
    chest.AddComponent<engine::physics::BoxCollider2D>().SetSize({1, 1});
    action = &chest.AddComponent<CountingAction>();
    auto& far = server.engine.CreateObject("FarChest");
    // The far chest has the same layer, box and action as the near one, so only its distance can
    // be the reason it doesn't run.
    far.SetLayer(chest.layer());
    far.transform().SetPosition(at + Vector2{9, 0});
    far.AddComponent<engine::physics::BoxCollider2D>().SetSize({1, 1});
    far.AddComponent<CountingAction>();
  }
  Frames(2);
  struct Tap {
    const char* name;
    Vector2 at;
    int runs;
  };
  // The second tap is 1.5 above the upper edge of the near chest and hits nothing. The third hits
  // the far chest in its middle but is 9 away from the character.
  const Tap taps[] = {
      {"on the chest", at + Vector2{2, 0}, 1},
      {"beside it", at + Vector2{2, 2}, 0},
      {"on a chest out of reach", at + Vector2{9, 0}, 0},
  };
  for (const Tap& tap : taps) {
    SCOPED_TRACE(tap.name);
    // The count is set back so that each row sees only its own tap.
    action->runs = 0;
    p.Cmd<&PlayerMapModule::ExecuteActionAtPosition>(tap.at);
    Frames(3);
    EXPECT_EQ(action->runs, tap.runs);
  }
  // This count is never set back, so 0 covers all three taps.
  auto* far = server.engine.Find("FarChest")->GetComponent<CountingAction>();
  EXPECT_EQ(far->runs, 0);
}

}  // namespace
