// Monsters as a client draws them: each picture with its health bar above it, filled as far as
// its health goes. Offscreen, and in a real window on a virtual X display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Window.h"
#include "game/creatures/MonsterAIModule.h"
#include "game/creatures/MonsterPresentationModule.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/game/creatures/MonsterTestWorld.h"

namespace fs = std::filesystem;

namespace {

using engine::render::Image;

// At 64 pixels per unit the picture spans 5 by 2.8125 world units, so around the camera at (2, 1)
// it shows x from -0.5 to 4.5 and y from about -0.41 to 2.41.
constexpr int kWidth = 320, kHeight = 180;
constexpr float kPixelsPerUnit = 64;
constexpr engine::Vector2 kCamera{2, 1};
// Set only for the run under xvfb, where it holds the folder for the screenshot; its presence also
// tells the second test which of its two roles to play.
constexpr const char* kWindowFrames = "EMBERVEIL_MONSTER_WINDOW_FRAMES";

// Carries what the pixel checks need from the drawing step, in world units, so they can work out
// where each bar must be.
struct Shown {
  engine::Vector2 at;
  float health;  // fraction left
  float barY;    // world height of its bar
};

// Three monsters at full, half and a quarter of their health.
Image Draw(engine::render::Window& window, std::vector<Shown>& shown) {
  testing_support::MonsterWorld w;
  // The player stands below the lower edge of the view, away from the monsters being measured.
  w.Join(w.killerClient, {2, -1});
  engine::Engine& client = w.killerClient.engine();
  engine::render::RenderWorld* drawing = &client.AddSubsystem<engine::render::RenderWorld>(window);
  {
    engine::Engine::Scope scope(client);
    auto& camera = client.CreateObject("Main Camera");
    camera.SetTag(std::string(engine::render::kMainCameraTag));
    camera.transform().SetPosition({kCamera.x, kCamera.y, 0});
    // Half the view height in world units: 180 / 128 = 1.40625. The pixel positions computed in
    // ExpectBarsFollowHealth hold only while this matches kPixelsPerUnit.
    camera.AddComponent<engine::render::Camera>().OrthographicSize =
        kHeight / (2 * kPixelsPerUnit);
    auto& ambient = client.CreateObject("GlobalLight").AddComponent<engine::render::Light2D>();
    ambient.Type = engine::render::LightType::Global;
    ambient.Color = {1, 1, 1, 1};
  }
  const std::pair<game::MonsterIdentifier, float> kinds[] = {
      {game::MonsterIdentifier::Rat, 1.0f},
      {game::MonsterIdentifier::Goblin, 0.5f},
      {game::MonsterIdentifier::Orc, 0.25f}};
  // Steps of 1.5 put the monsters at 0.5, 2 and 3.5, which leaves half a unit between bars one
  // unit wide.
  float x = 0.5f;
  for (const auto& [kind, left] : kinds) {
    game::MonsterModule& monster = w.Spawn({x, 0}, kind);
    {
      engine::Engine::Scope scope(w.world.server.engine);
      // A monster that wandered off would leave the columns that are sampled later.
      monster.GetComponent<game::MonsterAIModule>()->SetEnabled(false);  // stand still
      monster.UpdateHealth(static_cast<int32_t>(static_cast<float>(monster.MaxHealth()) * left),
                           nullptr);
    }
    // The monsters stand at y 0, so the anchor's height is already the world height of the bar.
    shown.push_back({{x, 0}, left, monster.Monster()->HudAnchor.y});
    x += 1.5f;
  }
  // Health was changed on the server, while the picture comes from the client; these frames let
  // the change arrive and the bars follow.
  w.world.Frames(30);
  engine::Engine::Scope scope(client);
  drawing->Render();
  // Read before Present, because a back buffer's contents cannot be relied on after it has been
  // presented.
  Image image = window.ReadPixels();
  window.Present();
  return image;
}

// Sum of the three colour channels, 0 to 765; the top byte is ignored.
int Brightness(uint32_t p) {
  return static_cast<int>(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff));
}

// Along each bar's row the lit part covers the monster's share of health, and the picture below
// the bar is drawn.
void ExpectBarsFollowHealth(const Image& image, const std::vector<Shown>& shown) {
  // With an empty list the loop below would pass without looking at a single pixel.
  ASSERT_EQ(shown.size(), 3u);
  for (const Shown& s : shown) {
    // World y grows upwards and rows grow downwards, hence the minus: a bar at 1.2 lies on row 90
    // - 0.2 * 64 = 77.
    const int row = static_cast<int>(kHeight / 2.0f - (s.barY - kCamera.y) * kPixelsPerUnit);
    const int left = static_cast<int>(kWidth / 2.0f + (s.at.x - 0.5f - kCamera.x) * kPixelsPerUnit);
    int lit = 0;
    // Two pixels at each end are left out, so 60 are sampled. For half health 30 should be lit,
    // and the tolerance of 0.08 accepts 26 to 34.
    for (int i = 2; i < static_cast<int>(kPixelsPerUnit) - 2; ++i)
      if (Brightness(image.At(left + i, row)) > 200) ++lit;
    EXPECT_NEAR(static_cast<float>(lit) / (kPixelsPerUnit - 4), s.health, 0.08f) << s.at.x;
    const int body = static_cast<int>(kHeight / 2.0f - (0.4f - kCamera.y) * kPixelsPerUnit);
    const int middle = static_cast<int>(kWidth / 2.0f + (s.at.x - kCamera.x) * kPixelsPerUnit);
    int drawn = 0;
    // Samples 25 columns around the monster's middle at height 0.4, row 128; five that are not
    // nearly black are enough.
    for (int dx = -12; dx <= 12; ++dx) drawn += Brightness(image.At(middle + dx, body)) > 30 ? 1 : 0;
    EXPECT_GT(drawn, 4) << "the monster's picture at " << s.at.x;
  }
}

TEST(MonsterPicture, MonstersAreDrawnWithTheirHealthBars) {
  render_test::UseDummyVideo();
  render_test::TempFolder folder;
  engine::render::Window window({.width = kWidth, .height = kHeight, .offscreen = true});
  std::vector<Shown> shown;
  const Image image = Draw(window, shown);
  EXPECT_TRUE(engine::render::SaveImage(image, folder.path() / "monsters.png"));
  ExpectBarsFollowHealth(image, shown);
}

// The same in a real window: this program runs itself again under xvfb-run, and that run
// leaves its screenshot in this test's folder.
TEST(MonsterPicture, AWindowUnderXvfbShowsTheMonstersAndTheirBars) {
  // The inner run draws, saves and returns here; going on would make it start yet another run of
  // itself.
  if (const char* frames = std::getenv(kWindowFrames)) {
    engine::render::Window window(
        {.width = kWidth, .height = kHeight, .resizable = false, .vsync = false});
    std::vector<Shown> shown;
    ASSERT_TRUE(engine::render::SaveImage(Draw(window, shown), fs::path(frames) / "monsters.png"));
    return;
  }
  if (!render_test::HaveXvfbRun()) {
    // A skip is easily overlooked, so on CI the absent tool counts as a failure, while elsewhere
    // it just skips.
    if (std::getenv("CI")) FAIL() << "CI must have xvfb-run (tools/setup-deps.sh installs it)";
    GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
  }
  render_test::TempFolder folder;
  if (const std::string failed = render_test::RunThisTestUnderXvfb(kWindowFrames, folder.path());
      !failed.empty())
    FAIL() << failed;
  Image image;
  ASSERT_TRUE(engine::render::LoadImage(folder.path() / "monsters.png", image));
  ASSERT_EQ(image.width, kWidth);
  // Only the screenshot comes back from the other process, so the list is written out again. It
  // has to agree with the places and health shares in Draw and with the monsters' HudAnchor
  // height.
  std::vector<Shown> shown = {{{0.5f, 0}, 1.0f, 1.2f}, {{2, 0}, 0.5f, 1.2f}, {{3.5f, 0}, 0.25f, 1.2f}};
  ExpectBarsFollowHealth(image, shown);
}

}  // namespace
