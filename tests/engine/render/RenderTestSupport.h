#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Image.h"

namespace render_test {

// Tests never open a real window: SDL's dummy video driver stands in for a display.
inline void UseDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

// A folder of this test's own, removed when it ends.
class TempFolder {
 public:
  TempFolder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("emberveil-render-" + std::to_string(::getpid()) + "-" + info->test_suite_name() +
             "-" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Compares a frame with tests/engine/render/goldens/<name>.png: a pixel differs when a channel
// is off by more than `channelTolerance`; at most `differingShare` of the pixels may differ.
// With EMBERVEIL_UPDATE_GOLDENS=1 the golden is written instead. On a mismatch the frame is kept
// in `keep` (the test's folder) as <name>.actual.png for a look.
void ExpectMatchesGolden(const engine::render::Image& frame, const std::string& name,
                         const std::filesystem::path& keep, int channelTolerance = 6,
                         double differingShare = 0.002);
// The same with the goldens in another folder of the repository (tests/engine/ui/goldens).
void ExpectMatchesGoldenIn(const std::string& folder, const engine::render::Image& frame,
                           const std::string& name, const std::filesystem::path& keep,
                           int channelTolerance = 6, double differingShare = 0.002);

// Runs the current test again in this program under xvfb-run, with `variable` naming `folder`:
// the run sees the variable, draws in a real window and leaves its frames there. Empty when it
// went well, else what it printed. The caller skips (or fails, under CI) without xvfb-run.
bool HaveXvfbRun();
std::string RunThisTestUnderXvfb(const char* variable, const std::filesystem::path& folder);

}  // namespace render_test
