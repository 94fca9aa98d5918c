#include "engine/storage/PreferenceFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/ConfigFolder.h"

namespace engine::storage {
namespace {

namespace fs = std::filesystem;

class PreferenceFileTest : public ::testing::Test {
 protected:
  PreferenceFileTest() {
    folder = fs::temp_directory_path() /
             ("prefs-test-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    file = folder / "preferences.json";
  }
  ~PreferenceFileTest() override { fs::remove_all(folder); }

  std::string FileText() const {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteText(const std::string& text) {
    fs::create_directories(folder);
    std::ofstream(file) << text;
  }

  fs::path folder;
  fs::path file;
};

TEST_F(PreferenceFileTest, ValuesSurviveAReopenWithTheirTypes) {
  {
    PreferenceFile prefs(file);
    prefs.SetInt("fps-limit", 30);
    prefs.SetFloat("sfx-volume", 0.45f);
    prefs.SetString("game-language", "portuguese.json");
    prefs.SetString("name", "Ação");
  }
  // Floats are written in their shortest form, so a hand edit reads like the slider.
  EXPECT_NE(FileText().find("\"sfx-volume\": 0.45"), std::string::npos) << FileText();
  PreferenceFile prefs(file);
  EXPECT_EQ(prefs.GetInt("fps-limit", 60), 30);
  EXPECT_EQ(prefs.GetFloat("sfx-volume", 1.0f), 0.45f);
  EXPECT_EQ(prefs.GetString("game-language", ""), "portuguese.json");
  EXPECT_EQ(prefs.GetString("name", ""), "Ação");
}

TEST_F(PreferenceFileTest, MissingKeysAndOtherTypesReadTheDefault) {
  WriteText(R"({"n": 5, "f": 0.5, "s": "x", "big": 99999999999, "list": [1], "flag": true})");
  ScopedLogCapture log;
  PreferenceFile prefs(file);
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetInt("s", 7), 7);
  EXPECT_EQ(prefs.GetInt("f", 7), 7);
  EXPECT_EQ(prefs.GetFloat("n", 1), 5.0f);  // a hand-written whole number serves as a float
  EXPECT_EQ(prefs.GetString("n", "d"), "d");
  EXPECT_EQ(prefs.GetInt("big", 7), 7);
  EXPECT_FALSE(prefs.HasKey("list"));
  EXPECT_FALSE(prefs.HasKey("flag"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"list\""));
}

TEST_F(PreferenceFileTest, ABrokenFileIsKeptAsideAndReadsEmpty) {
  for (const char* broken : {"{\"n\": ", "[1, 2]", "\"text\"", ""}) {
    WriteText(broken);
    ScopedLogCapture log;
    PreferenceFile prefs(file);
    EXPECT_FALSE(prefs.HasKey("n")) << broken;
    EXPECT_TRUE(fs::exists(folder / "preferences.json.broken")) << broken;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a JSON object")) << broken;
    fs::remove(folder / "preferences.json.broken");
  }
}

TEST_F(PreferenceFileTest, WritesOnceTheChangesRest) {
  PreferenceFile prefs(file);
  // A slider dragged for three seconds: a change every tenth of a second.
  double now = 0;
  for (int i = 0; i < 30; ++i, now += 0.1) {
    prefs.SetFloat("music-volume", static_cast<float>(i) / 100);
    prefs.FlushIfDue(now);
  }
  EXPECT_FALSE(fs::exists(file));
  prefs.FlushIfDue(now + PreferenceFile::QuietSeconds);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PreferenceFileTest, EndlessChangesAreWrittenAfterTheLongestDelay) {
  PreferenceFile prefs(file);
  double now = 0;
  for (int i = 0; now < PreferenceFile::MaxDelaySeconds - 0.05; ++i, now += 0.1) {
    prefs.SetInt("hud-size", i);
    prefs.FlushIfDue(now);
  }
  EXPECT_FALSE(fs::exists(file));
  prefs.SetInt("hud-size", -1);
  prefs.FlushIfDue(now + 0.1);
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(PreferenceFileTest, NothingChangedWritesNothing) {
  PreferenceFile prefs(file);
  prefs.SetInt("fps-limit", 60);
  ASSERT_TRUE(prefs.Flush());
  fs::remove(file);
  prefs.SetInt("fps-limit", 60);  // the same value
  EXPECT_FALSE(prefs.HasUnsavedChanges());
  prefs.FlushIfDue(100);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(PreferenceFileTest, TheLastChangeIsWrittenWhenTheStoreGoes) {
  {
    PreferenceFile prefs(file);
    prefs.SetInt("fps-limit", 90);
    prefs.FlushIfDue(0);  // not due yet
  }
  EXPECT_EQ(PreferenceFile(file).GetInt("fps-limit", 60), 90);
}

TEST_F(PreferenceFileTest, AFailedWriteKeepsTheOldFileAndTheChanges) {
  {
    PreferenceFile prefs(file);
    prefs.SetInt("fps-limit", 30);
  }
  // The folder can no longer take the temporary file.
  ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
  ScopedLogCapture log;
  {
    PreferenceFile prefs(file);
    prefs.SetInt("fps-limit", 45);
    if (::geteuid() != 0) {  // the superuser writes anyway
      EXPECT_FALSE(prefs.Flush());
      EXPECT_TRUE(prefs.HasUnsavedChanges());
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "not saved"));
      EXPECT_EQ(PreferenceFile(file).GetInt("fps-limit", 60), 30);
    }
    ::chmod(folder.c_str(), 0700);
    EXPECT_TRUE(prefs.Flush());
  }
  EXPECT_EQ(PreferenceFile(file).GetInt("fps-limit", 60), 45);
  // Only the file itself is left: no temporary file beside it.
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(folder)) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(PreferenceFileTest, TheFileIsTheOwnersOnly) {
  PreferenceFile prefs(file);
  prefs.SetString("saved-login-email", "a@b.c");
  ASSERT_TRUE(prefs.Flush());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(ConfigFolder, FollowsXdgConfigHomeElseHome) {
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
  EXPECT_EQ(UserConfigFolder("emberveil"), fs::path("/tmp/conf/emberveil"));
  ::setenv("XDG_CONFIG_HOME", "relative/conf", 1);
  EXPECT_EQ(UserConfigFolder("emberveil"), fs::path("/home/player/.config/emberveil"));
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(UserConfigFolder("emberveil"), fs::path("/home/player/.config/emberveil"));
  if (savedXdg) ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace engine::storage
