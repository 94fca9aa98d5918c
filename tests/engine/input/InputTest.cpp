/*
 * Drives Input through the calls a platform layer makes, then reads it back through the getters
 * that game code uses. Held state lasts until a release, while edges, scroll and text last until
 * EndOfFrame, so the place of that call decides what each check sees. Touches follow the same
 * frames but can hold an ending back by one. The last tests cover the engine's own frame step and
 * the two hooks a platform installs, for text entry and for haptics.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Haptics.h"
#include "engine/input/TextInputHandler.h"

namespace engine::input {
namespace {

TEST(Input, KeyGoesDownForOneFrameThenIsHeldThenGoesUp) {
  Input input;
  input.KeyDown(KeyCode::Space);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::A));

  // The edge is dropped here but the key stays held, so the repeat below finds it already down and
  // must not raise a new edge.
  input.EndOfFrame();
  input.KeyDown(KeyCode::Space);  // key repeat from the platform
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKey(KeyCode::Space));

  input.EndOfFrame();
  input.KeyUp(KeyCode::Space);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));

  input.EndOfFrame();
  input.KeyUp(KeyCode::Space);  // not held: no second edge
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Space));
}

// Edges are kept apart from the held state, so a press shorter than a frame is still seen: down
// and up both read true while GetKey is already false.
TEST(Input, PressAndReleaseInOneFrameShowBothEdges) {
  Input input;
  input.KeyDown(KeyCode::Alpha1);
  input.KeyUp(KeyCode::Alpha1);
  input.MouseButtonDown(1);
  input.MouseButtonUp(1);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Alpha1));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Alpha1));
  EXPECT_FALSE(input.GetKey(KeyCode::Alpha1));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetMouseButtonUp(1));

  input.EndOfFrame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Alpha1));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Alpha1));
  EXPECT_FALSE(input.GetMouseButtonUp(1));
}

// Buttons and mouse keys share one state, button n being Mouse0 + n. Each is set through one
// interface and read through the other.
TEST(Input, MouseButtonsAreTheMouseKeys) {
  Input input;
  input.MouseButtonDown(0);
  input.KeyDown(KeyCode::Mouse6);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0));
  EXPECT_TRUE(input.GetMouseButtonDown(6));
  EXPECT_FALSE(input.GetMouseButton(1));
  input.EndOfFrame();
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
}

// Key 330 is one past Mouse6 (329), and button 7 one past the last button. The getters answer
// false for such codes too.
TEST(Input, OutOfRangeCodesAreRefusedWithoutHarm) {
  ScopedLogCapture log;
  Input input;
  input.KeyDown(static_cast<KeyCode>(330));
  input.KeyDown(static_cast<KeyCode>(-1));
  input.MouseButtonDown(7);
  input.MouseButtonUp(-1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "330"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "mouse button 7"));
  EXPECT_FALSE(input.GetKey(static_cast<KeyCode>(330)));
  EXPECT_FALSE(input.GetMouseButton(7));
  // The refused calls must not have landed on a neighbouring button.
  EXPECT_FALSE(input.GetKey(KeyCode::Mouse0));
  // With no touches, index 0 is already out of range: the result is a touch with fingerId -1, and
  // an error is logged.
  EXPECT_EQ(input.GetTouch(0).fingerId, -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "touch index 0"));
}

TEST(Input, MouseScrollAndTextLastOneFrame) {
  ScopedLogCapture log;
  Input input;
  input.MouseMove({10, 20});
  input.MouseScroll({0, 1});
  // Scroll adds up within a frame, 1 + 2 = 3, where the position simply keeps its last value.
  input.MouseScroll({0, 2});
  input.Text("h");
  input.Text("é!");
  // This and the next two strings are not valid UTF-8. Each is left out whole, so the text around
  // them stays intact.
  input.Text("\xC3");          // cut short
  input.Text("\xED\xA0\x80");  // a surrogate
  input.Text("\xC0\xAF");      // overlong '/'
  EXPECT_EQ(input.mousePosition(), Vector2(10, 20));
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 3));
  EXPECT_EQ(input.inputString(), "hé!");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "UTF-8"));

  input.EndOfFrame();
  EXPECT_EQ(input.mousePosition(), Vector2(10, 20));
  EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 0));
  EXPECT_EQ(input.inputString(), "");
}

// The phases each touch shows in successive frames, one string of initials per frame.
class TouchPhases : public ::testing::Test {
 protected:
  // The phase's number picks the letter, so this relies on the enum order Began, Moved,
  // Stationary, Ended, Canceled. Finger 3 beginning beside finger 7 moving gives "3B7M".
  std::string Phases() const {
    std::string out;
    for (int i = 0; i < input.touchCount(); ++i) {
      Touch t = input.GetTouch(i);
      out += std::to_string(t.fingerId) + "BMSEC"[static_cast<int>(t.phase)];
    }
    return out;
  }
  // The phases are read before EndOfFrame, which moves each touch on to its next phase or removes
  // it.
  std::string EndFrame() {
    std::string seen = Phases();
    input.EndOfFrame();
    return seen;
  }
  Input input;
};

TEST_F(TouchPhases, FollowAFingerFromBeganToEnded) {
  input.TouchBegin(1, {1, 1});
  // A move in the frame of the touch's start does not hide Began, hence "1B" and not "1M" below.
  input.TouchMove(1, {2, 2});
  EXPECT_EQ(EndFrame(), "1B");
  EXPECT_EQ(EndFrame(), "1S");
  input.TouchMove(1, {3, 3});
  EXPECT_EQ(input.GetTouch(0).position, Vector2(3, 3));
  EXPECT_EQ(EndFrame(), "1M");
  input.TouchEnd(1, {4, 4});
  EXPECT_EQ(input.GetTouch(0).position, Vector2(4, 4));
  EXPECT_EQ(EndFrame(), "1E");
  EXPECT_EQ(EndFrame(), "");
}

// A touch has one phase at a time, so unlike a key it cannot show both edges in one frame. The end
// or cancel waits for the next frame, and the touch is gone in the one after.
TEST_F(TouchPhases, ATapWithinOneFrameShowsBeganThenEnded) {
  input.TouchBegin(1, {1, 1});
  input.TouchEnd(1, {1, 1});
  input.TouchBegin(2, {5, 5});
  input.TouchCancel(2);
  EXPECT_EQ(EndFrame(), "1B2B");
  EXPECT_EQ(EndFrame(), "1E2C");
  EXPECT_EQ(EndFrame(), "");
}

TEST_F(TouchPhases, SeveralFingersAndUnknownIds) {
  input.TouchBegin(3, {0, 0});
  input.TouchBegin(7, {0, 0});
  input.TouchMove(9, {1, 1});  // never began: ignored
  input.TouchEnd(9, {1, 1});
  EXPECT_EQ(EndFrame(), "3B7B");
  input.TouchCancel(3);
  input.TouchMove(7, {1, 1});
  // Finger 3 is still listed here as Canceled, and a late move must not turn it back into Moved.
  input.TouchMove(3, {1, 1});  // after its end: ignored
  EXPECT_EQ(EndFrame(), "3C7M");
  EXPECT_EQ(EndFrame(), "7S");
}

// Nothing calls EndOfFrame here: Step has to do it. The scope makes this engine the one whose
// input Current returns.
TEST(Input, EngineRollsEdgesAtTheEndOfEachFrame) {
  Engine engine;
  Engine::Scope scope(engine);
  Input& input = Input::Current();
  EXPECT_EQ(&Input::Of(engine), &input);
  input.KeyDown(KeyCode::Return);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
  engine.Step();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
  EXPECT_TRUE(input.GetKey(KeyCode::Return));
}

}  // namespace
}  // namespace engine::input

namespace engine::input {
namespace {

// Stands in for the platform's text entry and keeps the calls it receives, so the test can count
// them.
struct RecordingTextEntry final : TextInputHandler {
  void StartTextInput(const Rect& rect) override { starts.push_back(rect); }
  void StopTextInput() override { ++stops; }
  std::vector<Rect> starts;
  int stops = 0;
};

TEST(Input, TextEntryReachesThePlatformAndStopsOnce) {
  Input input;
  input.StartTextInput({1, 2, 3, 4});  // no platform yet: only the state
  EXPECT_TRUE(input.textInputActive());
  RecordingTextEntry platform;
  input.SetTextInputHandler(&platform);
  input.StartTextInput({10, 20, 300, 40});
  input.StopTextInput();
  // Text entry is already stopped, so this second call must not reach the handler.
  input.StopTextInput();
  // The first start came before the handler was set and is not replayed to it.
  ASSERT_EQ(platform.starts.size(), 1u);
  EXPECT_EQ(platform.starts[0], (Rect{10, 20, 300, 40}));
  EXPECT_EQ(platform.stops, 1);
  EXPECT_FALSE(input.textInputActive());
}

TEST(Input, HapticsRecordUntilThePlatformSetsItsOwn) {
  Input input;
  input.haptics().Vibrate(0.5f, 0.2f);
  auto* recorder = dynamic_cast<HapticsRecorder*>(&input.haptics());
  ASSERT_NE(recorder, nullptr);
  ASSERT_EQ(recorder->pulses().size(), 1u);
  EXPECT_EQ(recorder->pulses()[0].strength, 0.5f);
  // One pulse is already stored, so this goes past the limit by 11. The recorder's size must stop
  // at kMaxPulses.
  for (size_t i = 0; i < HapticsRecorder::kMaxPulses + 10; ++i) input.haptics().Vibrate(1, 1);
  EXPECT_EQ(recorder->pulses().size(), HapticsRecorder::kMaxPulses);
  input.SetHaptics(nullptr);  // back to a fresh recorder, never a null motor
  EXPECT_NE(dynamic_cast<HapticsRecorder*>(&input.haptics()), nullptr);
}

}  // namespace
}  // namespace engine::input
