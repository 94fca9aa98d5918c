/*
 * Exercises the window in its two forms: offscreen, where drawing lands in memory and can be read
 * back exactly, and windowed on SDL's dummy driver, where size, title and mode changes are
 * followed without a display. The tests draw through the raw SDL renderer, so they check the
 * window's output and state and not the engine's own drawing.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::render::Image;
using engine::render::Window;
using engine::render::WindowOptions;

TEST(Window, OffscreenDrawsIntoMemoryAndSavesPng) {
  render_test::TempFolder folder;
  Window window(WindowOptions{.width = 8, .height = 4, .offscreen = true});
  EXPECT_TRUE(window.offscreen());
  EXPECT_FALSE(window.accelerated());
  EXPECT_EQ(window.rendererName(), "software");
  EXPECT_EQ(window.width(), 8);
  EXPECT_EQ(window.height(), 4);
  SDL_SetRenderDrawColor(window.renderer(), 10, 200, 30, 255);
  SDL_RenderClear(window.renderer());
  SDL_Rect corner{0, 0, 2, 2};
  SDL_SetRenderDrawColor(window.renderer(), 250, 0, 0, 255);
  SDL_RenderFillRect(window.renderer(), &corner);

  Image frame = window.ReadPixels();
  ASSERT_EQ(frame.pixels.size(), 32u);
  // Pixels read as 0xAARRGGBB: red 250 is 0xfa, and the clear colour 10, 200, 30 gives 0a, c8, 1e.
  EXPECT_EQ(frame.At(0, 0), 0xfffa0000u);
  EXPECT_EQ(frame.At(7, 3), 0xff0ac81eu);

  ASSERT_TRUE(window.Screenshot(folder.path() / "shot.png"));
  Image loaded;
  ASSERT_TRUE(engine::render::LoadImage(folder.path() / "shot.png", loaded));
  // PNG loses nothing, so the reloaded pixels must match exactly, with no tolerance.
  EXPECT_EQ(loaded.pixels, frame.pixels);
  // An offscreen output keeps its size.
  window.SetSize(16, 16);
  EXPECT_EQ(window.width(), 8);
}

TEST(Window, ScreenshotToAFolderThatIsNotThereFails) {
  render_test::TempFolder folder;
  Window window(WindowOptions{.width = 2, .height = 2, .offscreen = true});
  EXPECT_FALSE(window.Screenshot(folder.path() / "missing" / "shot.png"));
}

TEST(Window, RefusesASizeThatIsNotPositive) {
  EXPECT_THROW(Window(WindowOptions{.width = 0, .height = 4, .offscreen = true}),
               std::runtime_error);
}

TEST(Window, WindowedFallsBackToSoftwareAndFollowsResizes) {
  // SDL picks its video driver when video starts, so this has to come before the window is made.
  render_test::UseDummyVideo();
  Window window(WindowOptions{.title = "first", .width = 320, .height = 200});
  EXPECT_FALSE(window.offscreen());
  EXPECT_FALSE(window.accelerated());  // the dummy driver has no accelerated renderer
  EXPECT_EQ(window.rendererName(), "software");
  EXPECT_EQ(window.width(), 320);
  EXPECT_EQ(window.height(), 200);

  window.SetTitle("second");
  EXPECT_EQ(window.title(), "second");
  window.SetSize(400, 300);
  EXPECT_EQ(window.width(), 400);
  EXPECT_EQ(window.height(), 300);

  // A resize made by the user arrives as an event.
  SDL_SetWindowSize(SDL_RenderGetWindow(window.renderer()), 500, 250);
  // The event is filled in by hand and its size fields stay zero, so the expected 500 x 250 has to
  // come from the SDL window itself.
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  event.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(window.renderer()));
  window.HandleEvent(event);
  EXPECT_EQ(window.width(), 500);
  EXPECT_EQ(window.height(), 250);

  window.SetVSync(false);
  EXPECT_FALSE(window.vsync());
  window.SetFullScreen(true);
  EXPECT_TRUE(window.fullScreen());
  window.SetFullScreen(false);
  EXPECT_FALSE(window.fullScreen());

  int displayWidth = 0;
  int displayHeight = 0;
  EXPECT_TRUE(window.DisplaySize(displayWidth, displayHeight));
  EXPECT_GT(displayWidth, 0);
  window.Present();
}

TEST(Window, FrameLimitSpacesPresents) {
  Window window(WindowOptions{.width = 2, .height = 2, .targetFrameRate = 50, .offscreen = true});
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 6; ++i) window.Present();  // the first is due at once
  const auto spent = std::chrono::steady_clock::now() - start;
  // At 50 frames a second presents are 20 ms apart, and six with the first at once leave five
  // gaps, or 100 ms. The bound gives 5 ms of slack, and there is no upper bound that a busy
  // machine could break.
  EXPECT_GE(spent, std::chrono::milliseconds(95));
  window.SetTargetFrameRate(0);
  EXPECT_EQ(window.targetFrameRate(), 0);
}

}  // namespace
