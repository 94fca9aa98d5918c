#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

// The built client, started as a player would start it but drawing offscreen: it loads the
// sample map, draws some frames and leaves a screenshot.
TEST(ClientCommand, OffscreenRunWritesAScreenshotOfTheWorld) {
  const fs::path work =
      fs::temp_directory_path() / ("emberveil-client-" + std::to_string(getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path shot = work / "shot.png";
  const std::string command = std::string("cd '") + EMBERVEIL_SOURCE_DIR +
                              "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                              EMBERVEIL_CLIENT + "' client --offscreen --size 320 240 " +
                              "--screenshot-after 10 '" + shot.string() + "' > '" +
                              (work / "client.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (work / "client.log");

  engine::render::Image image;
  ASSERT_TRUE(engine::render::LoadImage(shot, image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 240);
  const auto [least, most] = std::minmax_element(image.pixels.begin(), image.pixels.end());
  EXPECT_NE(*least, *most) << "the frame is one flat colour";
  fs::remove_all(work);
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
