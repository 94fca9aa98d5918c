#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

using engine::render::Image;

// A folder of the test's own under the temporary folder, removed at the end unless the test
// failed (its logs and pictures are there).
struct Work {
  Work() : path(fs::temp_directory_path() / ("emberveil-client-" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Work() {
    if (!testing::Test::HasFailure()) fs::remove_all(path);
  }
  fs::path path;
};

// Runs the built client from the source folder, as the README does, with its output in `log`.
int RunClient(const std::string& prefix, const std::string& arguments, const fs::path& log) {
  const std::string command = std::string("cd '") + EMBERVEIL_SOURCE_DIR +
                              "' && SDL_AUDIODRIVER=dummy " + prefix + " '" + EMBERVEIL_CLIENT +
                              "' client " + arguments + " > '" + log.string() + "' 2>&1";
  return std::system(command.c_str());
}

Image Load(const fs::path& file) {
  Image image;
  EXPECT_TRUE(engine::render::LoadImage(file, image)) << file;
  return image;
}

size_t DistinctColours(const Image& image) {
  return std::set<uint32_t>(image.pixels.begin(), image.pixels.end()).size();
}

// Mean difference of the channels of two frames of one size, 0 to 255.
double MeanDifference(const Image& a, const Image& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      sum += std::abs(int((a.pixels[i] >> shift) & 0xff) - int((b.pixels[i] >> shift) & 0xff));
  return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

}  // namespace

// The built client, started as a player would start it but drawing offscreen: it loads the
// sample map, draws some frames and leaves a screenshot.
TEST(ClientCommand, OffscreenRunWritesAScreenshotOfTheWorld) {
  Work work;
  const fs::path shot = work.path / "shot.png";
  ASSERT_EQ(RunClient("SDL_VIDEODRIVER=dummy",
                      "--map content/maps/sample.tmj --offscreen --size 320 240 --screenshot-after 10 '" + shot.string() + "'",
                      work.path / "client.log"),
            0)
      << "see " << (work.path / "client.log");
  const Image image = Load(shot);
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 240);
  EXPECT_GT(DistinctColours(image), 1u) << "the frame is one flat colour";
}

// A real window on a virtual X display: the picture taken after 60 frames shows the map as the
// offscreen client draws it, not an empty or one-colour window.
TEST(ClientCommand, WindowUnderXvfbShowsTheMap) {
  if (!HaveXvfb()) {
    if (std::getenv("CI")) FAIL() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
  Work work;
  const std::string size = "--map content/maps/sample.tmj --size 640 360 --screenshot-after 60 ";
  const fs::path windowed = work.path / "window.png";
  const fs::path offscreen = work.path / "offscreen.png";
  // The X and GL libraries keep a few allocations to the end, some in drivers already unloaded
  // when a sanitizer's leak check runs; the offscreen run checks the client's own.
  ASSERT_EQ(RunClient("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x800x24'",
                      size + "'" + windowed.string() + "'", work.path / "window.log"),
            0)
      << "see " << (work.path / "window.log");
  ASSERT_EQ(
      RunClient("SDL_VIDEODRIVER=dummy", "--offscreen " + size + "'" + offscreen.string() + "'",
                work.path / "offscreen.log"),
      0);
  const Image window = Load(windowed);
  const Image reference = Load(offscreen);
  ASSERT_EQ(window.width, 640);
  ASSERT_EQ(window.height, 360);
  ASSERT_EQ(reference.pixels.size(), window.pixels.size());
  EXPECT_GT(DistinctColours(window), 64u) << "tiles, a character and light, not a flat window";
  // Renderers blend and sample light a little differently; a missing map is far off.
  EXPECT_LT(MeanDifference(window, reference), 6.0);
}

TEST(ClientCommand, HelpNamesBothCommandsAndBadArgumentsAreRefused) {
  const std::string exe = std::string("'") + EMBERVEIL_CLIENT + "'";
  const fs::path out =
      fs::temp_directory_path() / ("emberveil-help-" + std::to_string(getpid()) + ".txt");
  ASSERT_EQ(std::system((exe + " --help > '" + out.string() + "'").c_str()), 0);
  std::string text;
  {
    FILE* f = std::fopen(out.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    text.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  fs::remove(out);
  EXPECT_NE(text.find("emberveil server"), std::string::npos) << text;
  EXPECT_NE(text.find("emberveil client"), std::string::npos) << text;
  EXPECT_NE(std::system((exe + " client --screenshot-after 0 x.png 2>/dev/null").c_str()), 0);
}
