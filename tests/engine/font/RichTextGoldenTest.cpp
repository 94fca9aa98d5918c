/*
 * Draws rich text into memory surfaces and compares them with stored PNG images, allowing for
 * small differences in anti-aliasing. Render lays the text out and draws it over a fixed dark
 * background; DifferingPixels then counts what does not match. In update mode the drawn image
 * replaces the golden and nothing is compared. A last test needs no golden and checks the blending
 * from the pixel values themselves.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/font/SurfaceDraw.h"
#include "engine/font/TextLayouter.h"
#include "tests/engine/font/TestFonts.h"

namespace engine::font {
namespace {

namespace fs = std::filesystem;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Goldens are rewritten only when asked: EMBERVEIL_UPDATE_GOLDENS=1.
bool UpdatingGoldens() {
  const char* v = std::getenv("EMBERVEIL_UPDATE_GOLDENS");
  return v && std::string(v) == "1";
}

fs::path GoldenPath(const std::string& name) {
  return fs::path(EMBERVEIL_SOURCE_DIR) / "tests/engine/font/goldens" / (name + ".png");
}

// Drawn images of failing cases are kept here for a look; nothing is written when all pass.
fs::path OutputFolder() {
  // The process id keeps test processes that run side by side out of each other's folder.
  fs::path folder =
      fs::path(::testing::TempDir()) / ("emberveil-font-golden-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

SurfacePtr Render(const std::string& text, const TextSettings& settings) {
  // The layout box is also the size of the image, so each case has to set a width and a height.
  const int width = static_cast<int>(settings.width), height = static_cast<int>(settings.height);
  // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any machine, which lets the
  // tests index channels as 0 to 3.
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                     &SDL_FreeSurface);
  SDL_FillRect(surface.get(), nullptr, SDL_MapRGBA(surface->format, 24, 28, 40, 255));
  TextLayouter layouter(testing::Fonts());
  DrawLayout(surface.get(), layouter.Layout(text, settings), 0, 0);
  return surface;
}

// Pixels whose channels differ by more than a small amount; anti-aliasing may vary slightly
// between FreeType builds, glyphs out of place or in the wrong colour do not pass.
int DifferingPixels(SDL_Surface* actual, SDL_Surface* expected) {
  int differing = 0;
  for (int y = 0; y < actual->h; ++y)
    for (int x = 0; x < actual->w; ++x) {
      // Rows are found by pitch, since a row may be longer than its pixels.
      const auto* a = static_cast<const uint8_t*>(actual->pixels) + y * actual->pitch + x * 4;
      const auto* e = static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch + x * 4;
      for (int c = 0; c < 4; ++c)
        if (std::abs(a[c] - e[c]) > 32) {
          ++differing;
          // A pixel counts once, however many of its channels differ.
          break;
        }
    }
  return differing;
}

struct GoldenCase {
  const char* name;
  const char* text;
  TextSettings settings;
};

const GoldenCase kGoldens[] = {
    {"rich_text",
     "<b>Emberveil</b> <color=red>red</color> <color=#00FF0080>half green</color>\n"
     "<size=22>big</size> <color=orange>orange</color> <color=yellow>yellow</color>\r\n"
     "bad \xFF byte <i>tag</i> <color=#123>x</color>",
     {.fontSize = 14,
      .width = 320,
      .height = 96,
      .horizontal = HorizontalAlign::Center,
      .vertical = VerticalAlign::Middle}},
    {"wrapped_upper",
     "<color=green>Guilda</color> a\xC3\xA7\xC3\xA3o: the quick brown fox jumps over the lazy "
     "dog",
     {.fontSize = 12,
      .upperCase = true,
      .width = 150,
      .height = 96,
      .horizontal = HorizontalAlign::Right,
      .vertical = VerticalAlign::Bottom}},
};

TEST(RichTextGolden, DrawsLikeTheGoldenImages) {
  for (const auto& golden : kGoldens) {
    SurfacePtr actual = Render(golden.text, golden.settings);
    const fs::path path = GoldenPath(golden.name);
    if (UpdatingGoldens()) {
      ASSERT_EQ(IMG_SavePNG(actual.get(), path.c_str()), 0) << IMG_GetError();
      continue;
    }
    // Called only on a failure, and it creates the folder as it goes, so a passing run leaves
    // none.
    auto keepDrawn = [&] {
      const fs::path drawn = OutputFolder() / (std::string(golden.name) + ".actual.png");
      IMG_SavePNG(actual.get(), drawn.c_str());
      return drawn;
    };
    SurfacePtr loaded(IMG_Load(path.c_str()), &SDL_FreeSurface);
    if (!loaded) {
      ADD_FAILURE() << "no golden " << path << " (" << IMG_GetError()
                    << "); run with EMBERVEIL_UPDATE_GOLDENS=1 to write it; drawn: " << keepDrawn();
      // A missing golden is reported and the next case still runs, so one run lists them all.
      continue;
    }
    // A PNG may load in another pixel format; the byte-by-byte comparison needs both images in the
    // same one.
    SurfacePtr expected(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                        &SDL_FreeSurface);
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->w, actual->w) << golden.name;
    ASSERT_EQ(expected->h, actual->h) << golden.name;
    const int differing = DifferingPixels(actual.get(), expected.get());
    // For example, 320 x 96 is 30720 pixels, which allows 15; 150 x 96 allows 7.
    const int allowed = actual->w * actual->h / 2000;  // a twentieth of a percent
    if (differing > allowed) {
      ADD_FAILURE() << golden.name << ": " << differing << " pixels differ (allowed " << allowed
                    << "); drawn: " << keepDrawn();
    }
  }
}

// The drawing itself: coverage tints the quad's colour over the background.
TEST(RichTextGolden, BlendsGlyphCoverageOverTheSurface) {
  TextSettings settings{.fontSize = 40, .color = {1, 0, 0, 1}, .width = 64, .height = 64};
  SurfacePtr surface = Render("<b>I</b>", settings);
  int red = 0;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      // Pure red appears only where coverage is full. Half coverage over the background's green of
      // 28 would leave about 14.
      if (p[0] == 255 && p[1] == 0 && p[2] == 0) ++red;
      EXPECT_EQ(p[3], 255);
      EXPECT_LE(p[1], 28);  // green only from the background, fading under the glyph
    }
  EXPECT_GT(red, 100);  // the solid stem of a bold I at 40 pixels
}

}  // namespace
}  // namespace engine::font
