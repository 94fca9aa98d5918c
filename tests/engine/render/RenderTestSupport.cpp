#include "tests/engine/render/RenderTestSupport.h"

#include <cstdlib>
#include <cstring>

namespace render_test {

namespace {

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xff); }

}  // namespace

void ExpectMatchesGolden(const engine::render::Image& frame, const std::string& name,
                         const std::filesystem::path& keep, int channelTolerance,
                         double differingShare) {
  ExpectMatchesGoldenIn("tests/engine/render/goldens", frame, name, keep, channelTolerance,
                        differingShare);
}

void ExpectMatchesGoldenIn(const std::string& folder, const engine::render::Image& frame,
                           const std::string& name, const std::filesystem::path& keep,
                           int channelTolerance, double differingShare) {
  const std::filesystem::path golden =
      std::filesystem::path(EMBERVEIL_SOURCE_DIR) / folder / (name + ".png");
  const char* update = std::getenv("EMBERVEIL_UPDATE_GOLDENS");
  if (update && std::strcmp(update, "1") == 0) {
    std::filesystem::create_directories(golden.parent_path());
    ASSERT_TRUE(engine::render::SaveImage(frame, golden)) << golden;
    return;
  }
  engine::render::Image expected;
  ASSERT_TRUE(engine::render::LoadImage(golden, expected))
      << "no golden " << golden << "; run with EMBERVEIL_UPDATE_GOLDENS=1 to make it";
  ASSERT_EQ(expected.width, frame.width) << name;
  ASSERT_EQ(expected.height, frame.height) << name;
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    int off = 0;
    for (int shift : {0, 8, 16, 24})
      off = std::max(
          off, std::abs(Channel(frame.pixels[i], shift) - Channel(expected.pixels[i], shift)));
    worst = std::max(worst, off);
    if (off > channelTolerance) ++differing;
  }
  const double share = static_cast<double>(differing) / static_cast<double>(frame.pixels.size());
  if (share > differingShare) {
    engine::render::SaveImage(frame, keep / (name + ".actual.png"));
    ADD_FAILURE() << name << ": " << differing << " pixels differ (worst channel off by " << worst
                  << "); the frame is in " << (keep / (name + ".actual.png"));
  }
}

}  // namespace render_test
