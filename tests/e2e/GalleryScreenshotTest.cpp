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

// A folder of the test's own under the temporary folder.
struct Work {
  explicit Work(const char* name)
      : path(fs::temp_directory_path() /
             (std::string("emberveil-") + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Work() {
    if (!testing::Test::HasFailure()) fs::remove_all(path);
  }
  fs::path path;
};

// One gallery screenshot per layout in a real window on a virtual display, each one not a
// flat colour and the two layouts unlike. With EMBERVEIL_ARTIFACTS set (CI), the screenshots
// are copied there to be kept.
void ShootBothLayouts(const Work& work, const std::string& name, const std::string& arguments) {
  engine::render::Image shots[2];
  const char* layouts[] = {"desktop", "mobile"};
  for (int i = 0; i < 2; ++i) {
    const fs::path shot = work.path / (name + "-" + layouts[i] + ".png");
    const fs::path log = work.path / (name + "-" + layouts[i] + ".log");
    // The X and GL libraries keep a few allocations to the end, some in drivers already
    // unloaded when a sanitizer's leak check runs; the offscreen run checks ours.
    const std::string command = std::string("cd '") + EMBERVEIL_SOURCE_DIR +
                                "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                                "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
                                "'-screen 0 1600x900x24' '" +
                                EMBERVEIL_CLIENT + "' client " + arguments +
                                (i == 1 ? " --mobile" : "") +
                                " --size 1280 720 --screenshot-after 10 '" + shot.string() +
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
  EXPECT_NE(shots[0].pixels, shots[1].pixels) << name << ": the two layouts look alike";
}

// Offscreen, with no display libraries in the way of a leak check.
void ShootOffscreen(const Work& work, const std::string& arguments) {
  const fs::path offscreen = work.path / "offscreen.png";
  const std::string command =
      std::string("cd '") + EMBERVEIL_SOURCE_DIR +
      "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + EMBERVEIL_CLIENT + "' client " +
      arguments + " --offscreen --size 640 360 --screenshot-after 5 '" + offscreen.string() +
      "' > '" + (work.path / "offscreen.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (work.path / "offscreen.log");
  EXPECT_TRUE(fs::exists(offscreen));
}

// Whether xvfb-run is missing here (the test is then skipped); CI installs it, so there a
// missing one fails the test.
bool NoXvfb() {
  if (HaveXvfb()) return false;
  if (std::getenv("CI")) ADD_FAILURE() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
  return true;
}

TEST(WidgetGallery, ShowsEveryControlInBothLayoutsInARealWindow) {
  if (NoXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  Work work("gallery");
  ShootBothLayouts(work, "gallery", "--gallery");
  ShootOffscreen(work, "--gallery");
}

// The toast, the quantity popup and, on desktops, the tooltip and the hint line, open on the
// skeleton HUD of each layout.
TEST(KitGallery, ShowsTheKitsPiecesOnTheHudOfBothLayoutsInARealWindow) {
  if (NoXvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  Work work("kit");
  ShootBothLayouts(work, "kit", "--gallery --kit");
  ShootOffscreen(work, "--gallery --kit");
}

}  // namespace
