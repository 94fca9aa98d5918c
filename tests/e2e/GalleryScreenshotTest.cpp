#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// The widget gallery in a real window on a virtual display, one screenshot per layout. With
// EMBERVEIL_ARTIFACTS set (CI), the screenshots are copied there to be kept.
TEST(WidgetGallery, ShowsEveryControlInBothLayoutsInARealWindow) {
  if (!HaveXvfb()) {
    if (std::getenv("CI")) FAIL() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
  const fs::path work =
      fs::temp_directory_path() / ("emberveil-gallery-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  engine::render::Image shots[2];
  const char* layouts[] = {"desktop", "mobile"};
  for (int i = 0; i < 2; ++i) {
    const fs::path shot = work / (std::string("gallery-") + layouts[i] + ".png");
    const fs::path log = work / (std::string("gallery-") + layouts[i] + ".log");
    // The X and GL libraries keep a few allocations to the end, some in drivers already
    // unloaded when a sanitizer's leak check runs; the offscreen run below checks ours.
    const std::string command = std::string("cd '") + EMBERVEIL_SOURCE_DIR +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                                "'-screen 0 1600x900x24' '" +
                                EMBERVEIL_CLIENT + "' client --gallery " +
                                (i == 1 ? "--mobile " : "") +
                                "--size 1280 720 --screenshot-after 10 '" + shot.string() +
                                "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << log;
    ASSERT_TRUE(engine::render::LoadImage(shot, shots[i])) << layouts[i];
    EXPECT_EQ(shots[i].width, 1280) << layouts[i];
    EXPECT_EQ(shots[i].height, 720) << layouts[i];
    const auto [least, most] = std::minmax_element(shots[i].pixels.begin(), shots[i].pixels.end());
    EXPECT_NE(*least, *most) << layouts[i] << ": the frame is one flat colour";
    if (const char* keep = std::getenv("EMBERVEIL_ARTIFACTS")) {
      std::error_code ignored;
      fs::create_directories(keep, ignored);
      fs::copy_file(shot, fs::path(keep) / shot.filename(), fs::copy_options::overwrite_existing,
                    ignored);
    }
  }
  EXPECT_NE(shots[0].pixels, shots[1].pixels) << "the two layouts look alike";
  // Offscreen, with no display libraries in the way of a leak check.
  const fs::path offscreen = work / "gallery-offscreen.png";
  const std::string command = std::string("cd '") + EMBERVEIL_SOURCE_DIR +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              EMBERVEIL_CLIENT + "' client --gallery --offscreen --size 640 360 " +
                              "--screenshot-after 5 '" + offscreen.string() + "' > '" +
                              (work / "offscreen.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (work / "offscreen.log");
  EXPECT_TRUE(fs::exists(offscreen));
  fs::remove_all(work);
}

}  // namespace
