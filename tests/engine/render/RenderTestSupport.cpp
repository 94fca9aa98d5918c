/*
 * Compares rendered frames with stored PNG goldens, and reruns the current test in a child process
 * under a virtual X display. The short comparison form forwards to the one that takes a folder,
 * which either writes the golden or loads it, checks the sizes and counts the pixels that are off.
 * The rerun goes through a shell command and reports by its return value, so the caller decides
 * how to fail.
 */
#include "tests/engine/render/RenderTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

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
  // Only the exact value 1 rewrites, and it returns before any comparison, so such a run proves
  // nothing about the picture.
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
    // Alpha counts like the colours. Channels off by 2, 7, 0 and 0 give 7, which counts the pixel
    // once under a tolerance of 6.
    for (int shift : {0, 8, 16, 24})
      off = std::max(
          off, std::abs(Channel(frame.pixels[i], shift) - Channel(expected.pixels[i], shift)));
    worst = std::max(worst, off);
    if (off > channelTolerance) ++differing;
  }
  const double share = static_cast<double>(differing) / static_cast<double>(frame.pixels.size());
  // With a share of 0.002, a 64 x 48 frame (3072 pixels) passes with 6 differing and fails with 7.
  if (share > differingShare) {
    engine::render::SaveImage(frame, keep / (name + ".actual.png"));
    ADD_FAILURE() << name << ": " << differing << " pixels differ (worst channel off by " << worst
                  << "); the frame is in " << (keep / (name + ".actual.png"));
  }
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// The caller must look at `variable` before calling, or the child would start another child in
// turn. The program's link is resolved here because /proc/self/exe read inside the shell's command
// would name another program.
std::string RunThisTestUnderXvfb(const char* variable, const std::filesystem::path& folder) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path log = folder / "window.log";
  // The X and GL libraries keep a few allocations to the end, some in drivers already unloaded
  // when a sanitizer's leak check runs; the offscreen tests check the game's own.
  const std::string command =
      std::string("SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") +
      variable + "='" + folder.string() + "' xvfb-run -a -s '-screen 0 1280x800x24' '" +
      std::filesystem::read_symlink("/proc/self/exe").string() + "' --gtest_filter=" +
      info->test_suite_name() + "." + info->name() + " > '" + log.string() + "' 2>&1";
  if (std::system(command.c_str()) == 0) return {};
  std::ifstream in(log);
  return "the run in a window failed:\n" + std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace render_test
