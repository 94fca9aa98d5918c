// The local player's keys and stick, and what every client's character plays from its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/PointerEventData.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IActionTarget.h"
#include "game/core/PlayerMovementModule.h"
#include "game/presentation/CharacterLayer.h"
#include "game/presentation/PlayerAnimationDriver.h"
#include "game/presentation/PlayerAnimationModule.h"
#include "game/presentation/PlayerInputModule.h"
#include "tests/support/GameServerWorld.h"

namespace {

using engine::Vector2;
using engine::input::KeyCode;
using game::LayerAnimation;
using game::PlayerAnimationDriver;
using game::PlayerAnimationModule;
using game::PlayerInputModule;
using game::PlayerMovementModule;
using Player = testing_support::GameServerWorld::Player;

// A layer without a sheet that notes how the character is to look.
struct RecordingLayer final : game::CharacterLayer {
  // Kept in call order with repeats, so a test can tell one change from the same change made on
  // every frame.
  std::vector<std::string> looks;
  void BecomeTranslucent() override { looks.push_back("translucent"); }
  void BecomeVisible() override { looks.push_back("visible"); }
  void BecomeInvisible() override { looks.push_back("invisible"); }

 protected:
  std::string SheetPath() const override { return {}; }
  void BuildFrames(game::AnimationFrames&) const override {}
  float BaseDuration(LayerAnimation) const override { return 0.1f; }
  int SortingOrderFor(game::Direction) const override { return 0; }
  float WalkVolume(float) const override { return 0; }
};

// Counts how often it was acted on. The action test makes a new one for each case, so the count
// starts at zero.
struct CountingTarget final : engine::Component, game::IActionTarget {
  int actions = 0;
  void OnAction(engine::GameObject&) override { ++actions; }
};

// The world is a base class and therefore complete before the members below are initialised, which
// is why they can call LogIn.
struct Control : ::testing::Test, testing_support::GameServerWorld {
  // The walker's character as its own client and as the watcher's client draw it.
  struct Drawn {
    PlayerAnimationModule* animation = nullptr;
    PlayerAnimationDriver* driver = nullptr;
    RecordingLayer* layer = nullptr;
  };
  // Adds the drawing to the viewer's copy of the player. The driver is not added here, so it has
  // to be on the copy once the animation module is in place. The scope makes the viewer's engine
  // the current one, as the server and both clients live in one process.
  Drawn Draw(Player& player, Client& viewer) {
    engine::Engine::Scope scope(viewer.engine());
    auto& copy = player.SeenBy<PlayerMovementModule>(viewer).gameObject();
    Drawn drawn;
    drawn.animation = &copy.AddComponent<PlayerAnimationModule>();
    drawn.driver = copy.GetComponent<PlayerAnimationDriver>();
    auto& child = viewer.engine().CreateObject("Body");
    child.SetParent(&copy, false);
    drawn.layer = &child.AddComponent<RecordingLayer>();
    return drawn;
  }
  // Puts the input module on the player's copy in the player's own client. Keys() returns the
  // input of that same engine, so a pressed key steers this character alone.
  PlayerInputModule& Steer(Player& player) {
    engine::Engine::Scope scope(player.client.engine());
    return player.SeenBy<PlayerMovementModule>(player.client)
        .gameObject()
        .AddComponent<PlayerInputModule>();
  }
  static engine::input::Input& Keys(Player& player) {
    return engine::input::Input::Of(player.client.engine());
  }
  // Where the player's own client has the character (the server follows a few frames later).
  static Vector2 At(Player& player) {
    return player.SeenBy<PlayerMovementModule>(player.client).transform().position();
  }

  // Declared before the two players, so it already captures while they log in.
  engine::ScopedLogCapture log;  // layers without sheets complain
  Player& walker = LogIn("walker");
  Player& watcher = LogIn("watcher");
};

TEST_F(Control, KeysWalkTheCharacterAndEveryClientShowsItWalkingThenResting) {
  const Drawn own = Draw(walker, walker.client);
  const Drawn seen = Draw(walker, watcher.client);
  Steer(walker);
  Frames(3);
  // Resting first makes sure that the walk seen later comes from the key.
  ASSERT_EQ(own.driver->animation(), LayerAnimation::Idle);

  Vector2 start = At(walker);
  Keys(walker).KeyDown(KeyCode::D);
  Frames(25);  // half a second
  // Kept as the yardstick for the diagonal walk, which runs for the same number of frames.
  const float straight = Vector2::Distance(At(walker), start);
  EXPECT_GT(straight, 0.5f);
  EXPECT_NEAR(At(walker).y, start.y, 1e-3f);
  // No key is pressed in the watcher's client, so its copy can walk and face right only because of
  // the state it received.
  for (const Drawn* drawn : {&own, &seen}) {
    EXPECT_EQ(drawn->driver->animation(), LayerAnimation::Walk);
    EXPECT_EQ(drawn->driver->Facing(), game::Direction::Right);
  }

  // Two keys at once walk no faster than one.
  start = At(walker);
  // D is still held, so both keys count from here on. Adding the two directions without
  // normalising would make the way about 1.41 times as long. As the straight way is over 0.5, that
  // would be at least 0.2 too far, well outside the tolerance of 0.1 below.
  Keys(walker).KeyDown(KeyCode::W);
  Frames(25);
  const Vector2 diagonal = At(walker) - start;
  EXPECT_NEAR(diagonal.x, diagonal.y, 0.05f);
  EXPECT_NEAR(diagonal.Magnitude(), straight, 0.1f);

  Keys(walker).KeyUp(KeyCode::D);
  Keys(walker).KeyUp(KeyCode::W);
  Frames(25);
  for (const Drawn* drawn : {&own, &seen})
    EXPECT_EQ(drawn->driver->animation(), LayerAnimation::Idle);
}

// The stick is built in the walker's client and handed to the input module by pointer. The mobile
// setting belongs to that engine too, so the other client is not affected.
TEST_F(Control, OnAPhoneTheStickSteersWhenNoKeyIsHeld) {
  auto& input = Steer(walker);
  auto& engine = walker.client.engine();
  game::GameSettings::Runtime(engine).IsMobile = true;
  engine::ui::Joystick* stick = nullptr;
  {
    engine::Engine::Scope scope(engine);
    auto& object = engine.CreateObject("Joystick");
    object.AddComponent<engine::ui::RectTransform>().SetSizeDelta({100, 100});
    stick = &object.AddComponent<engine::ui::Joystick>();
  }
  input.joystick = stick;
  const auto area = stick->gameObject().GetComponent<engine::ui::RectTransform>()->rect();
  engine::ui::PointerEventData press;
  // Half the height up on the left edge is as far left as the stick goes, with no vertical part,
  // hence the -1 expected below.
  press.position = {area.x, area.y + area.height / 2};  // the left rim
  // No release follows, so the stick stays pushed to the left until the test ends.
  stick->OnPointerDown(press);
  ASSERT_NEAR(stick->Horizontal(), -1, 1e-4f);

  Vector2 start = At(walker);
  Frames(25);
  EXPECT_LT(At(walker).x, start.x - 0.5f);
  // A held key wins over the stick.
  start = At(walker);
  Keys(walker).KeyDown(KeyCode::W);
  Frames(25);
  EXPECT_GT(At(walker).y, start.y + 0.5f);
  // The stick still points left and moved the character by more than 0.5 in as many frames before.
  // Staying within 0.05 shows that it is ignored and not mixed in while W is held.
  EXPECT_NEAR(At(walker).x, start.x, 0.05f);
}

TEST_F(Control, TheActionKeyActsOnAGroundItemOrCharacterTarget) {
  Steer(walker);
  auto& engine = walker.client.engine();
  auto& combat = walker.SeenBy<game::PlayerCombatModule>(walker.client);
  struct Case {
    const char* tag;
    bool inputsEnabled;
    int actions;
  };
  // A monster is no target for this key even when input is enabled, and with input disabled even a
  // ground item is left alone.
  const Case cases[] = {{"GroundItem", true, 1},
                        {"Npc", true, 1},
                        {"Monster", true, 0},
                        {"GroundItem", false, 0}};
  for (const auto& [tag, inputsEnabled, actions] : cases) {
    SCOPED_TRACE(tag);
    CountingTarget* target = nullptr;
    {
      engine::Engine::Scope scope(engine);
      auto& object = engine.CreateObject(tag);
      object.SetTag(tag);
      target = &object.AddComponent<CountingTarget>();
    }
    // Set directly on the client's copy, because the target object exists in this client's engine
    // and not on the server.
    combat.SecondaryTarget = &target->gameObject();
    game::GameSettings::Runtime(engine).InputsEnabled = inputsEnabled;
    Keys(walker).KeyDown(KeyCode::F);
    Frames(1);
    Keys(walker).KeyUp(KeyCode::F);
    Frames(1);  // held or released, only the press acts
    EXPECT_EQ(target->actions, actions);
  }
  // The last case left input disabled. Unless it is enabled again, the key press below would be
  // ignored and the empty target would not be tried at all.
  game::GameSettings::Runtime(engine).InputsEnabled = true;
  combat.SecondaryTarget = nullptr;
  // There is no expectation here: the frame just has to run through with a null target.
  Keys(walker).KeyDown(KeyCode::F);
  Frames(1);  // nothing to act on
}

// One flag on the server gives two looks. The owner still has to see the own character, so it
// turns translucent there and disappears for the watcher.
TEST_F(Control, InvisibleTheOwnCharacterIsSeeThroughAndGoneForOthers) {
  const Drawn own = Draw(walker, walker.client);
  const Drawn seen = Draw(walker, watcher.client);
  auto& conditions = walker.OnServer<game::ConditionModule>();
  {
    engine::Engine::Scope scope(server.engine);
    conditions.Invisible = true;
  }
  Frames(10);
  // Comparing the whole list shows that the look is applied once, although ten frames have passed.
  EXPECT_EQ(own.layer->looks, (std::vector<std::string>{"translucent"}));
  EXPECT_EQ(seen.layer->looks, (std::vector<std::string>{"invisible"}));
  {
    engine::Engine::Scope scope(server.engine);
    conditions.Invisible = false;
  }
  Frames(10);
  EXPECT_EQ(own.layer->looks.back(), "visible");
  EXPECT_EQ(seen.layer->looks.back(), "visible");
}

TEST_F(Control, AttacksTurnTowardTheMainTargetAndAnUnknownKindIsOnlyLogged) {
  const Drawn own = Draw(walker, walker.client);
  auto& engine = walker.client.engine();
  engine::GameObject* foe = nullptr;
  {
    engine::Engine::Scope scope(engine);
    foe = &engine.CreateObject("Foe");
    // The foe stands three units straight up from the walker, so the attack has to turn it to Top.
    foe->transform().SetPosition(At(walker) + Vector2{0, 3});
  }
  walker.SeenBy<game::PlayerCombatModule>(walker.client).MainTarget = foe;
  Frames(1);
  own.animation->Animate(game::AnimationType::Attack);
  EXPECT_EQ(own.driver->Facing(), game::Direction::Top);
  EXPECT_TRUE(own.driver->playingOneShot());

  // Drops what the layers have logged so far, so the error found below comes from the unknown
  // kind.
  log.Clear();
  // The number is cast past the named kinds on purpose; it must end in a log line that names it.
  own.animation->Animate(static_cast<game::AnimationType>(9));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no animation of kind 9"));
  own.animation->PauseAnimations();
  Frames(10);
  own.animation->Animate(game::AnimationType::Cast);
  // The attack had set this earlier, so false means both that the attack is over and that Cast
  // started nothing new.
  EXPECT_FALSE(own.driver->playingOneShot()) << "paused";
}

}  // namespace
