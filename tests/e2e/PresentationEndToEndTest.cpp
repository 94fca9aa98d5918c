// Real processes under virtual displays: the dev backend, `emberveil server` and one or two
// `emberveil client`s, each played by a script of a player's steps. What the players would see is
// read from the clients' screenshots by what matters (a character's health bar and the texts over
// it, the light around it, the revive popup); what they would hear from the sound the walking
// client played into SDL's disk audio driver. Each test works in its own temporary folder, where
// the screenshots stay after a pass (everything stays after a failure).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/e2e/HeadlessClient.h"
#include "tests/e2e/Process.h"
#include "tests/e2e/StackSettings.h"

namespace {

namespace fs = std::filesystem;
using engine::render::Image;

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// ---- reading the screenshots

struct Rgb {
  int r, g, b;
};
Rgb At(const Image& image, int x, int y) {
  const uint32_t p = image.At(x, y);
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
          static_cast<int>(p & 0xff)};
}
bool BarRed(Rgb c) { return c.r >= 180 && c.g <= 40 && c.b <= 40; }
// The empty part of a bar, dark grey by day.
bool BarTrack(Rgb c) {
  return c.r >= 30 && c.r <= 62 && std::abs(c.r - c.g) <= 6 && std::abs(c.g - c.b) <= 8;
}
bool TextWhite(Rgb c) { return std::min({c.r, c.g, c.b}) >= 170; }
bool TextYellow(Rgb c) { return c.r >= 170 && c.g >= 150 && c.b <= 130; }
double Luminance(Rgb c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  int centreX() const { return (left + right) / 2; }
};

// The characters' health bars: flat strips of the fill's red and the track's grey, at least a
// bar's width, with some red in them (the dead show none).
std::vector<Box> HealthBars(const Image& image) {
  std::vector<char> seen(image.pixels.size(), 0);
  auto part = [&](int x, int y) {
    const Rgb c = At(image, x, y);
    return BarRed(c) || BarTrack(c);
  };
  std::vector<Box> bars;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (seen[static_cast<size_t>(y) * image.width + x] || !part(x, y)) continue;
      Box box{x, y, x, y};
      int count = 0, red = 0;
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[static_cast<size_t>(y) * image.width + x] = 1;
      while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        ++count;
        red += BarRed(At(image, px, py)) ? 1 : 0;
        box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px),
               std::max(box.bottom, py)};
        for (auto [nx, ny] : {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
          if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
          char& mark = seen[static_cast<size_t>(ny) * image.width + nx];
          if (!mark && part(nx, ny)) {
            mark = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      const bool flat = box.width() >= 60 && box.height() >= 3 && box.height() <= 14;
      if (flat && red >= 3 && count >= 0.85 * box.width() * box.height()) bars.push_back(box);
    }
  return bars;
}

// Pixels of a kind in the rectangle (clipped to the picture), and how far apart the outermost
// ones lie across.
struct Ink {
  int count = 0;
  int extent = 0;
};
Ink InkIn(const Image& image, Box area, const std::function<bool(Rgb)>& kind) {
  Ink ink;
  int least = image.width, most = -1;
  for (int y = std::max(0, area.top); y <= std::min(image.height - 1, area.bottom); ++y)
    for (int x = std::max(0, area.left); x <= std::min(image.width - 1, area.right); ++x)
      if (kind(At(image, x, y))) {
        ++ink.count;
        least = std::min(least, x);
        most = std::max(most, x);
      }
  ink.extent = most >= least ? most - least + 1 : 0;
  return ink;
}

double MeanLuminance(const Image& image, Box area) {
  double sum = 0;
  int n = 0;
  for (int y = std::max(0, area.top); y <= std::min(image.height - 1, area.bottom); ++y)
    for (int x = std::max(0, area.left); x <= std::min(image.width - 1, area.right); ++x) {
      sum += Luminance(At(image, x, y));
      ++n;
    }
  return n ? sum / n : 0;
}

// The overhead display over a bar: the name on the left of the row above it, the level on the
// right.
Ink NameOver(const Image& image, const Box& bar) {
  return InkIn(image, {bar.left, bar.top - 14, bar.left + bar.width() * 8 / 10 - 1, bar.top - 1},
               TextWhite);
}
Ink LevelOver(const Image& image, const Box& bar) {
  return InkIn(image, {bar.left + bar.width() * 8 / 10, bar.top - 14, bar.right, bar.top - 1},
               TextYellow);
}

// ---- hearing the recorded sound

// 16-bit samples of a PCM WAV file, the first channel.
std::vector<int16_t> WavSamples(const fs::path& file) {
  const std::string bytes = Read(file);
  std::vector<int16_t> samples;
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  int channels = 1;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = u32(at + 4);
    if (id == "fmt " && at + 12 <= bytes.size())
      channels = static_cast<uint8_t>(bytes[at + 10]);
    if (id == "data") {
      for (size_t i = at + 8; i + 1 < std::min(bytes.size(), at + 8 + size);
           i += 2 * static_cast<size_t>(channels))
        samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                               static_cast<uint8_t>(bytes[i + 1]) << 8));
      break;
    }
    at += 8 + size + (size & 1);
  }
  return samples;
}

// The left channel of the disk driver's recording: the mixer's 16-bit stereo at 44100 Hz.
constexpr int kMixerRate = 44100;
std::vector<int16_t> RecordedLeft(const fs::path& file) {
  const std::string bytes = Read(file);
  std::vector<int16_t> left;
  for (size_t i = 0; i + 3 < bytes.size(); i += 4)
    left.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                        static_cast<uint8_t>(bytes[i + 1]) << 8));
  return left;
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

// Sounds in the recording: runs of samples between silences of 5 ms or more.
struct Burst {
  double seconds;  // how long it lasts
  double rms;
  bool fadedOut;  // ends as the clip does, not cut off while loud
};
std::vector<Burst> Bursts(const std::vector<int16_t>& samples) {
  constexpr int kQuiet = 64;
  const size_t gap = kMixerRate / 200;
  std::vector<Burst> bursts;
  std::optional<size_t> start;
  size_t last = 0;
  for (size_t i = 0; i <= samples.size(); ++i) {
    const bool loud = i < samples.size() && std::abs(samples[i]) >= kQuiet;
    if (loud) {
      if (!start) start = i;
      last = i;
    } else if (start && (i == samples.size() || i - last >= gap)) {
      int peak = 0, tail = 0;
      for (size_t k = *start; k <= last; ++k) {
        peak = std::max(peak, std::abs(int(samples[k])));
        if (last - k < kMixerRate / 500) tail = std::max(tail, std::abs(int(samples[k])));
      }
      bursts.push_back({double(last + 1 - *start) / kMixerRate, Rms(samples, *start, last + 1),
                        tail < peak / 10});
      start.reset();
    }
  }
  return bursts;
}

// ---- the world and its players

std::string SignUpAndEnter(const std::string& name) {
  return "wait Account/SignIn/Panel/EmailButton\n"
         "click Account/SignIn/Panel/EmailButton\n"
         "wait Account/EmailPopup/Panel/Email\n"
         "type Account/EmailPopup/Panel/Email " + name + "@example.test\n"
         "type Account/EmailPopup/Panel/Password a long enough password\n"
         "click Account/EmailPopup/Panel/SignIn\n"
         "wait Account/Terms/Panel/Accept\n"
         "click Account/Terms/Panel/Accept\n"
         "wait Account/Register/Panel/Name\n"
         "type Account/Register/Panel/Name " + name + "\n"
         "click Account/Register/Panel/Servers/Local\n"
         "click Account/Register/Panel/Create\n"
         "wait-world 30\n";
}

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) {
      if (std::getenv("CI")) FAIL() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
      GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
    }
    // One folder a build tree and test, emptied at the start: reruns leave one set of pictures.
    const size_t tree = std::hash<std::string>{}(EMBERVEIL_BUILD_DIR) % 100000;
    work_ = fs::temp_directory_path() / ("emberveil-presentation-e2e-" + std::to_string(tree)) /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(work_);
    fs::create_directories(work_ / "data");
  }

  void TearDown() override {
    clients_.clear();
    server_.reset();
    backend_.reset();
    if (work_.empty() || HasFailure()) {
      if (!work_.empty()) std::cout << "Logs and pictures: " << work_ << "\n";
      return;
    }
    for (const auto& entry : fs::directory_iterator(work_))
      if (entry.path().extension() != ".png") fs::remove_all(entry.path());
    std::cout << "Screenshots: " << work_ << "\n";
  }

  // A copy of the sample content under a sky that never rains (the pictures are read in the
  // day's colours, and rain dims them at a random moment), that `change` then edits. A copy: the
  // loaders refuse files reached through a link out of the content folder.
  void Content(const std::function<void(const fs::path&)>& change = {}) {
    const fs::path source = fs::path(EMBERVEIL_SOURCE_DIR) / "content";
    fs::copy(source, work_ / "content", fs::copy_options::recursive);
    const fs::path file = work_ / "content" / "settings" / "world.json";
    nlohmann::json world = nlohmann::json::parse(Read(file));
    world["humidityVariationRate"] = 0;
    std::ofstream(file) << world.dump();
    if (change) change(work_ / "content");
  }

  // The dev backend and a game server on free ports, the server on the content of the folder.
  void StartWorld() {
    if (!fs::exists(work_ / "content")) Content();
    const e2e::StackPorts ports;
    e2e::WriteStackSettings(work_, ports);
    backend_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{EMBERVEIL_DEVBACKEND, "--data", (work_ / "data").string(),
                                 "--port", std::to_string(ports.backend), "--server-settings",
                                 (work_ / "Assets/Settings/server.json").string(), "--game-port",
                                 std::to_string(ports.game)},
        work_, work_ / "backend.log");
    ASSERT_TRUE(backend_->WaitForOutput("Game server settings written")) << backend_->Output();
    server_ = std::make_unique<e2e::Process>(
        std::vector<std::string>{EMBERVEIL_SERVER, "server", "--transport", "kcp"}, work_,
        work_ / "server.log");
    ASSERT_TRUE(server_->WaitForOutput("Server listening")) << server_->Output();
  }

  // A client on a virtual display of its own, with its own preferences folder, played by the
  // script; `sound` records what its mixer plays into that file instead of the dummy driver.
  e2e::Process& StartClient(const std::string& name, const std::string& script,
                            nlohmann::json preferences = {}, const std::string& sound = {}) {
    const fs::path config = work_ / ("config-" + name);
    fs::create_directories(config / "emberveil");
    // A language already chosen: the chooser would otherwise open over the screens after 5 s.
    preferences["game-language"] = "english.json";
    std::ofstream(config / "emberveil" / "preferences.json") << preferences.dump();
    const fs::path scriptFile = work_ / (name + ".script");
    std::ofstream(scriptFile) << script;
    // Display numbers searched from a random start: parallel tests rarely race for one.
    static std::mt19937 pick{std::random_device{}()};
    const int display = std::uniform_int_distribution<int>(100, 30000)(pick);
    std::vector<std::string> args{"/usr/bin/env", "XDG_CONFIG_HOME=" + config.string(),
                                  "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy"};
    if (!sound.empty()) {
      args.back() = "SDL_AUDIODRIVER=disk";
      args.push_back("SDL_DISKAUDIOFILE=" + (work_ / sound).string());
    }
    args.insert(args.end(), {"xvfb-run", "-a", "-n", std::to_string(display), "-s",
                             "-screen 0 1280x800x24", EMBERVEIL_CLIENT, "client", "--size", "960",
                             "540", "--frame-limit", "30", "--settings", "client.json",
                             "--script", scriptFile.string()});
    clients_.push_back(
        std::make_unique<e2e::Process>(args, work_, work_ / ("client-" + name + ".log")));
    // Each display up before the next is looked for.
    clients_.back()->WaitForOutput("Window:", 20);
    return *clients_.back();
  }

  // The client's exit status once its script ran out; the log says why it failed.
  void Finish(e2e::Process& client, const std::string& character, double seconds) {
    EXPECT_EQ(client.Wait(seconds), 0) << client.Output();
    EXPECT_NE(client.Output().find("in the world on 'sample' as " + character), std::string::npos)
        << client.Output();
  }

  Image Picture(const std::string& file) {
    Image image;
    EXPECT_TRUE(engine::render::LoadImage(work_ / file, image)) << work_ / file;
    return image;
  }

  fs::path work_;
  std::unique_ptr<e2e::Process> backend_;
  std::unique_ptr<e2e::Process> server_;
  std::vector<std::unique_ptr<e2e::Process>> clients_;
};

// A walks by the keys while B, who came in at the same spot, watches: B sees A's name, level and
// full health bar over A wherever A walks, and A hears its steps at the sound-effects
// preference x clamp(0.8 / pitch, 0.5, 0.8), the pitch being 0.8..1.2.
TEST_F(Presentation, AWalkerIsSeenByAnotherPlayerWithItsDisplayAndHeardAtItsVolume) {
  StartWorld();
  ASSERT_FALSE(HasFatalFailure());
  constexpr float kSoundEffects = 0.5f;
  auto& walker = StartClient("Alexandrina", SignUpAndEnter("Alexandrina") + R"(
wait-file watcher-before.png 40
key D 1.0
sleep 0.3
screenshot walker-right.png
wait-file watcher-right.png 20
key S 0.6
sleep 0.3
screenshot walker-down.png
wait-file watcher-down.png 20
quit
)",
                             {{"sfx-volume", kSoundEffects}}, "walker-sound.raw");
  auto& watcher = StartClient("Bob", SignUpAndEnter("Bob") + R"(
sleep 1
screenshot watcher-before.png
wait-file walker-right.png 40
sleep 0.5
screenshot watcher-right.png
wait-file walker-down.png 20
sleep 0.5
screenshot watcher-down.png
quit
)");
  Finish(walker, "Alexandrina", 90);
  Finish(watcher, "Bob", 30);
  if (HasFailure()) return;

  // Two characters, each under its display; the walker's is the one with the long name.
  const Image right = Picture("watcher-right.png");
  const Image down = Picture("watcher-down.png");
  const std::vector<Box> seen = HealthBars(right);
  ASSERT_EQ(seen.size(), 2u) << "health bars in watcher-right.png";
  const bool firstIsWalker = NameOver(right, seen[0]).extent > NameOver(right, seen[1]).extent;
  const Box walkerBar = seen[firstIsWalker ? 0 : 1];
  const Box watcherBar = seen[firstIsWalker ? 1 : 0];
  const Ink walkerName = NameOver(right, walkerBar);
  const Ink watcherName = NameOver(right, watcherBar);
  EXPECT_GT(walkerName.extent, 2 * watcherName.extent) << "\"Alexandrina\" against \"Bob\"";
  EXPECT_GE(watcherName.count, 10);
  for (const Box& bar : {walkerBar, watcherBar}) {
    EXPECT_GE(LevelOver(right, bar).count, 4) << "a level over the bar at x " << bar.left;
    // Full health: red all along, no track showing.
    EXPECT_GE(InkIn(right, bar, BarRed).count, 0.9 * bar.width() * bar.height()) << bar.left;
  }
  EXPECT_NEAR(walkerBar.width(), watcherBar.width(), 3);
  // It walked right from where both came in.
  EXPECT_GE(walkerBar.centreX() - watcherBar.centreX(), 40);
  // By day nobody's light is on: around the character it is as bright as further off.
  const Box aroundWatcher{watcherBar.left, watcherBar.bottom + 20, watcherBar.right,
                          watcherBar.bottom + 100};
  const Box offToTheSide{watcherBar.left + 500, aroundWatcher.top, watcherBar.right + 500,
                         aroundWatcher.bottom};
  EXPECT_LT(MeanLuminance(right, aroundWatcher), 1.3 * MeanLuminance(right, offToTheSide));

  // Then down: the watcher stays, the walker's display goes with it.
  const std::vector<Box> later = HealthBars(down);
  ASSERT_EQ(later.size(), 2u) << "health bars in watcher-down.png";
  const auto near = [](const Box& a, const Box& b) {
    return std::abs(a.left - b.left) <= 2 && std::abs(a.top - b.top) <= 2;
  };
  const bool firstStayed = near(later[0], watcherBar);
  EXPECT_TRUE(firstStayed || near(later[1], watcherBar)) << "the watcher moved";
  const Box walkedDown = later[firstStayed ? 1 : 0];
  EXPECT_GE(walkedDown.top - walkerBar.top, 10);
  EXPECT_NEAR(walkedDown.left, walkerBar.left, 3);
  EXPECT_GT(NameOver(down, walkedDown).extent, 2 * watcherName.extent);

  // Its steps, each a whole step.wav (80 ms at pitch 1) at the formula's volume.
  const std::vector<int16_t> clip =
      WavSamples(fs::path(EMBERVEIL_SOURCE_DIR) / "content/sounds/step.wav");
  ASSERT_FALSE(clip.empty());
  const double clipRms = Rms(clip, 0, clip.size());
  const double lowest = kSoundEffects * 0.8 / 1.2, highest = kSoundEffects * 0.8;
  // A loaded machine runs the client's frames late and plays several steps close together: those
  // run into one burst, which counts for the steps it spans but says nothing of one's volume.
  int wholeSteps = 0, steps = 0;
  for (const Burst& burst : Bursts(RecordedLeft(work_ / "walker-sound.raw"))) {
    if (!burst.fadedOut || burst.seconds < 0.06) continue;  // stopped by the rest
    if (burst.seconds > 0.105) {
      steps += static_cast<int>(burst.seconds / 0.08);
      continue;
    }
    ++wholeSteps;
    ++steps;
    EXPECT_GE(burst.rms / clipRms, lowest - 0.02) << burst.seconds << " s";
    EXPECT_LE(burst.rms / clipRms, highest + 0.02) << burst.seconds << " s";
  }
  EXPECT_GE(steps, 6) << "steps heard in 1.6 s of walking";
  EXPECT_GE(wholeSteps, 2) << "steps heard apart, whose volume can be read";
}

// With a clock that steps from noon to midnight at once and stays in the night, the character
// comes in under the dark, lit by the light it carries.
TEST_F(Presentation, AtNightTheCharacterCarriesItsLight) {
  Content([](const fs::path& content) {
    const fs::path file = content / "settings" / "world.json";
    nlohmann::json world = nlohmann::json::parse(Read(file));
    world["timeIncrement"] = 86000;  // 12:00, 00:00, 23:53, 00:00, 23:53...
    std::ofstream(file) << world.dump();
  });
  StartWorld();
  ASSERT_FALSE(HasFatalFailure());
  auto& player = StartClient("Nightwalker", SignUpAndEnter("Nightwalker") + R"(
sleep 8
screenshot night.png
quit
)");
  Finish(player, "Nightwalker", 60);
  if (HasFailure()) return;
  const Image night = Picture("night.png");
  const std::vector<Box> bars = HealthBars(night);
  ASSERT_EQ(bars.size(), 1u) << "the character's health bar in night.png";
  const Box& bar = bars.front();
  const Box around{bar.left, bar.bottom + 20, bar.right, bar.bottom + 100};
  const Box farOff{bar.left + 500, around.top, bar.right + 500, around.bottom};
  const double lit = MeanLuminance(night, around), dark = MeanLuminance(night, farOff);
  EXPECT_LT(dark, 40) << "the night";
  EXPECT_GT(lit, 2.5 * dark);
}

// The new character walks among the meadow's rats and lets them bite, standing where it
// stopped however they crowd it: it falls, the revive popup comes up over the world; the respawn
// button brings it back on its feet, display and all, and the popup goes.
TEST_F(Presentation, AKilledCharacterRespawnsFromTheRevivePopup) {
  StartWorld();
  ASSERT_FALSE(HasFatalFailure());
  auto& player = StartClient("Victim", SignUpAndEnter("Victim") + R"(
key W 1.2
sleep 0.5
screenshot arrived.png
sleep 8
screenshot bitten.png
wait HUD/Desktop/RevivePopup/Panel 90
sleep 1.5
screenshot dead.png
click HUD/Desktop/RevivePopup/Panel/Respawn
sleep 1.5
screenshot respawned.png
quit
)");
  Finish(player, "Victim", 130);
  if (HasFailure()) return;
  const std::vector<Box> arrived = HealthBars(Picture("arrived.png"));
  const std::vector<Box> standing = HealthBars(Picture("bitten.png"));
  ASSERT_EQ(arrived.size(), 1u) << "the character's display in arrived.png";
  ASSERT_EQ(standing.size(), 1u) << "the character's display in bitten.png";
  EXPECT_NEAR(standing[0].left, arrived[0].left, 4) << "carried off by the rats";
  EXPECT_NEAR(standing[0].top, arrived[0].top, 4) << "carried off by the rats";
  const Image dead = Picture("dead.png");
  const Image respawned = Picture("respawned.png");
  const auto panel = [](Rgb c) {
    return std::abs(c.r - 33) <= 3 && std::abs(c.g - 31) <= 3 && std::abs(c.b - 46) <= 3;
  };
  const Box screen{0, 0, dead.width - 1, dead.height - 1};
  EXPECT_GE(InkIn(dead, screen, panel).count, 8000) << "the revive popup in dead.png";
  EXPECT_TRUE(HealthBars(dead).empty()) << "the dead show no display";
  EXPECT_LT(InkIn(respawned, screen, panel).count, 100) << "the revive popup in respawned.png";
  EXPECT_EQ(HealthBars(respawned).size(), 1u) << "the character's display in respawned.png";
}

}  // namespace
