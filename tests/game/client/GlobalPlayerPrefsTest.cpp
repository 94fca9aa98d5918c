/*
 * Checks how the player's preferences are stored, read back and limited. Most tests build a client
 * engine on a hand-driven clock, change values through the typed accessors, and then look at the
 * three places a value can end up: the JSON file, the credential store and the log. The password
 * may appear in the store alone, while the other settings go to the file once they have been quiet
 * for a while, on Flush, or when the engine goes away. A test that inspects the file after
 * shutdown therefore closes the client's scope first. The last test needs no engine and covers the
 * pure functions that bring stored numbers into range.
 */
#include "game/client/GlobalPlayerPrefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <variant>

#include "ClientFixtures.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/PreferenceFile.h"
#include "game/client/PreferenceLimits.h"
#include "game/core/IClientPreferences.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "s3cret-Pa55word";

// A file that cannot be opened gives empty text, because nothing is read into the stream.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Points the user's config folder into the test's folder, with no keyring to reach.
class ScopedEnvironment {
 public:
  // Has to exist before InstallForUser runs, which finds the folder through XDG_CONFIG_HOME.
  // Declared ahead of the engine, it also restores the variables after the engine is gone.
  ScopedEnvironment(const fs::path& config) {
    Set("XDG_CONFIG_HOME", config.c_str());
    Set("DBUS_SESSION_BUS_ADDRESS", nullptr);
    Set("XDG_RUNTIME_DIR", nullptr);
  }
  ~ScopedEnvironment() {
    for (auto& [name, value] : saved_) {
      // A variable that was not set before is removed again, as an empty value would not be the
      // same to programs that read it.
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change below, since setenv and unsetenv may invalidate
    // the pointer getenv returned.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // The name with its former value; nullopt means the variable did not exist.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class GlobalPlayerPrefsTest : public ::testing::Test {
 protected:
  GlobalPlayerPrefsTest() {
    root = fs::temp_directory_path() /
           ("player-prefs-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process number may have left. The folder is not
    // created here, so a test starts with neither folder nor file, and the preferences have to
    // cope with that when they write.
    fs::remove_all(root);
    file = root / "preferences.json";
  }
  ~GlobalPlayerPrefsTest() override { fs::remove_all(root); }

  // An engine whose preferences live in the test folder, the password in memory.
  struct Client {
    // Hands the test a plain pointer to the credential store through the reference parameter,
    // while Install takes ownership. The pointer has to be taken before the move and must not be
    // used once the client is destroyed.
    explicit Client(const fs::path& file, engine::storage::MemoryCredentialStore*& store)
        : clock(std::make_shared<engine::ManualClock>()),
          engine({.name = "client", .clock = clock}) {
      auto owned = std::make_unique<engine::storage::MemoryCredentialStore>();
      store = owned.get();
      prefs = &GlobalPlayerPrefs::Install(engine, file, std::move(owned));
    }
    // The clock moves first, so the step already sees the time that has passed.
    void Frame(double seconds) {
      clock->Advance(seconds);
      engine.Step();
    }
    // Declared before the engine, because members are built in this order and the engine's options
    // copy this pointer.
    std::shared_ptr<engine::ManualClock> clock;
    engine::Engine engine;
    GlobalPlayerPrefs* prefs = nullptr;
  };

  // Tests call this before they build a client, so that the text is what the preferences start
  // from.
  void WriteFile(const std::string& text) {
    fs::create_directories(root);
    std::ofstream(file) << text;
  }

  fs::path root;
  fs::path file;
  engine::storage::MemoryCredentialStore* store = nullptr;
};

using Value = std::variant<bool, int32_t, float, std::string>;
// The variant lets one table hold getters of four types. Two variants are equal only if they hold
// the same alternative, so the expected values spell out int32_t and std::string.
struct Default {
  const char* name;
  std::function<Value(GlobalPlayerPrefs&)> read;
  Value expected;
};

TEST_F(GlobalPlayerPrefsTest, AFreshConfigFolderReadsTheDefaults) {
  ScopedEnvironment environment(root / "config");
  engine::Engine engine(testing_client::ClientOptions());
  auto& prefs = GlobalPlayerPrefs::InstallForUser(engine);
  const Default defaults[] = {
      {"follow target", [](auto& p) { return p.FollowTargetEnabled(); }, true},
      {"blood effects off", [](auto& p) { return p.DisableBloodEffects(); }, false},
      {"sound effects", [](auto& p) { return p.SoundFXVolume(); }, 0.45f},
      {"music", [](auto& p) { return p.MusicVolume(); }, 0.65f},
      {"fps limit", [](auto& p) { return p.FpsLimit(); }, int32_t{60}},
      {"camera distance", [](auto& p) { return p.CameraDistance(); }, int32_t{1}},
      {"hud size", [](auto& p) { return p.HudSize(); }, int32_t{2}},
      {"full screen", [](auto& p) { return p.FullScreen(); }, false},
      {"vibration", [](auto& p) { return p.VibrationEnabled(); }, false},
      {"info on overlay", [](auto& p) { return p.InfoOnOverlay(); }, false},
      {"hide overlay", [](auto& p) { return p.HideOverlay(); }, false},
      {"hide menu", [](auto& p) { return p.HideMenu(); }, false},
      {"e-mail", [](auto& p) { return p.SavedLoginEmail(); }, std::string()},
      {"password", [](auto& p) { return p.SavedLoginPassword(); }, std::string()},
      {"language", [](auto& p) { return p.GameLanguage(); }, std::string()},
      {"last player", [](auto& p) { return p.LastPlayerConnected(); }, std::string()},
      {"key table", [](auto& p) { return p.KeyMapping(); }, std::string()},
  };
  for (const auto& d : defaults) EXPECT_EQ(d.read(prefs), d.expected) << d.name;
  EXPECT_EQ(prefs.PremiumNotificationDate(), engine::DateTime(1, 1, 1));
  // Checked by itself, because the expected date above is built without naming a kind.
  EXPECT_EQ(prefs.PremiumNotificationDate().Kind(), engine::DateTimeKind::Utc);
  // Installing also registers the same object under the interface, which is how code that knows
  // only IClientPreferences reaches it.
  EXPECT_EQ(engine.FindSingleton<IClientPreferences>(), &prefs);
  // Under the config folder, as the user's other programs keep theirs.
  prefs.SetHudSize(3);
  // A change normally waits until it settles; Flush writes it now, so the file can be looked for
  // without running frames.
  ASSERT_TRUE(prefs.Flush());
  EXPECT_TRUE(fs::exists(root / "config" / "emberveil" / "preferences.json"));
}

// Booleans are stored as whole numbers and only 1 counts as true: 2 and -1 read as false, although
// C++ would take them as true.
TEST_F(GlobalPlayerPrefsTest, BooleansAreTrueOnlyForOne) {
  WriteFile(R"({"follow-target-enabled": 2, "full-screen": 1, "hide-overlay": -1,
                "vibration-enabled": 0})");
  Client client(file, store);
  auto& prefs = *client.prefs;
  EXPECT_FALSE(prefs.FollowTargetEnabled());
  EXPECT_TRUE(prefs.FullScreen());
  EXPECT_FALSE(prefs.HideOverlay());
  EXPECT_FALSE(prefs.VibrationEnabled());
  prefs.SetDisableBloodEffects(true);
  prefs.SetFollowTargetEnabled(true);
  // The fallback of -5 would show if the key had not been written at all.
  EXPECT_EQ(prefs.file().GetInt(GlobalPlayerPrefs::DisableBloodEffectsKey, -5), 1);
  EXPECT_TRUE(prefs.FollowTargetEnabled());
}

TEST_F(GlobalPlayerPrefsTest, DatesAreWrittenInUniversalTimeToTheSecond) {
  Client client(file, store);
  auto& prefs = *client.prefs;
  // The 789 milliseconds are cut off, not rounded: 56.789 seconds are stored as 56, and reading
  // back cannot restore them.
  prefs.SetPremiumNotificationDate(
      engine::DateTime(2025, 8, 11, 12, 34, 56, 789, engine::DateTimeKind::Utc));
  EXPECT_EQ(prefs.file().GetString(GlobalPlayerPrefs::PremiumNotificationDateKey, ""),
            "2025-08-11 12:34:56");
  const engine::DateTime read = prefs.PremiumNotificationDate();
  EXPECT_EQ(read, engine::DateTime(2025, 8, 11, 12, 34, 56));
  EXPECT_EQ(read.Kind(), engine::DateTimeKind::Utc);
  // Unparseable texts read as the smallest date.
  for (const char* text :
       {"", "yesterday", "2025-13-01 00:00:00", "2025-02-30 10:00:00", "2025-08-11T12:34:56",
        "2025-08-11 12:34:5", "+025-08-11 12:34:56", "2025-08-11 12:34:56Z"}) {
    // The form is fixed to the character. Among these are a month 13, a 30 February, a T between
    // date and time, a one-digit second, a sign in place of a digit and a trailing Z.
    prefs.file().SetString(GlobalPlayerPrefs::PremiumNotificationDateKey, text);
    EXPECT_EQ(prefs.PremiumNotificationDate(), engine::DateTime()) << text;
  }
}

TEST_F(GlobalPlayerPrefsTest, ALocalDateIsStoredAsTheSameInstantInUniversalTime) {
  const char* savedZone = std::getenv("TZ");
  // Copied for the same reason as above: the text behind savedZone may not survive the setenv.
  // Later the pointer serves only to tell whether TZ was set.
  std::string zone = savedZone ? savedZone : "";
  ::setenv("TZ", "UTC+3", 1);  // POSIX: three hours behind universal time
  ::tzset();
  {
    Client client(file, store);
    client.prefs->SetPremiumNotificationDate(
        engine::DateTime(2025, 8, 11, 21, 0, 0, 0, engine::DateTimeKind::Local));
    // 21:00 local time plus three hours is midnight, so the stored date moves on to the 12th.
    EXPECT_EQ(client.prefs->PremiumNotificationDate(), engine::DateTime(2025, 8, 12, 0, 0, 0));
  }
  if (savedZone) {
    ::setenv("TZ", zone.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST_F(GlobalPlayerPrefsTest, ASavedPasswordIsInNeitherTheFileNorTheLog) {
  // Starts before the client and ends after it, so lines logged during installation and shutdown
  // are searched too.
  engine::ScopedLogCapture log;
  {
    Client client(file, store);
    auto& prefs = *client.prefs;
    prefs.SetSavedLoginEmail("player@example.com");
    prefs.SetSavedLoginPassword(kPassword);
    EXPECT_EQ(prefs.SavedLoginPassword(), kPassword);
    EXPECT_EQ(store->Read(GlobalPlayerPrefs::SavedLoginPasswordKey), kPassword);
    client.Frame(10);
  }
  const std::string text = ReadAll(file);
  // Finding the e-mail proves the file was written, which gives the password's absence below its
  // meaning.
  EXPECT_NE(text.find("player@example.com"), std::string::npos);
  EXPECT_EQ(text.find(kPassword), std::string::npos);
  EXPECT_EQ(text.find(GlobalPlayerPrefs::SavedLoginPasswordKey), std::string::npos);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kPassword), std::string::npos);
}

TEST_F(GlobalPlayerPrefsTest, APasswordLeftInThePlainFileMovesToTheCredentialStore) {
  WriteFile(std::string(R"({"saved-login-email": "a@b.c", "saved-login-password": ")") + kPassword +
            "\"}");
  engine::ScopedLogCapture log;
  Client client(file, store);
  // No frame and no Flush comes before the file is read below, so installing or this read must
  // already have rewritten it.
  EXPECT_EQ(client.prefs->SavedLoginPassword(), kPassword);
  // Gone from the disk at once, not when the next changes settle.
  EXPECT_EQ(ReadAll(file).find(kPassword), std::string::npos);
  // The rewrite removes the password alone; the other settings in the file stay.
  EXPECT_NE(ReadAll(file).find("a@b.c"), std::string::npos);
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kPassword), std::string::npos);
}

TEST_F(GlobalPlayerPrefsTest, APasswordTheStoreRefusesIsForgottenNotKeptInClear) {
  WriteFile(std::string(R"({"saved-login-password": ")") + kPassword + "\"}");
  auto refusing = std::make_unique<engine::storage::MemoryCredentialStore>();
  // With the store refusing writes, the file would be the only place left for the password. It
  // must be dropped there too, even though the player then has to type it again.
  refusing->failWrites = true;
  engine::ScopedLogCapture log;
  engine::Engine engine(testing_client::ClientOptions());
  auto& prefs = GlobalPlayerPrefs::Install(engine, file, std::move(refusing));
  EXPECT_EQ(prefs.SavedLoginPassword(), "");
  // The first password came from the file during installation; this one takes the setter's path,
  // which has to obey the same rule.
  prefs.SetSavedLoginPassword("another");
  EXPECT_EQ(prefs.SavedLoginPassword(), "");
  prefs.Flush();
  EXPECT_EQ(ReadAll(file).find(kPassword), std::string::npos);
  EXPECT_EQ(ReadAll(file).find("another"), std::string::npos);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "password"));
}

TEST_F(GlobalPlayerPrefsTest, SigningOutClearsTheEmailAndForgetsThePassword) {
  Client client(file, store);
  auto& prefs = *client.prefs;
  prefs.SetSavedLoginEmail("player@example.com");
  prefs.SetSavedLoginPassword(kPassword);
  prefs.SetSavedLoginEmail("");
  prefs.SetSavedLoginPassword("");
  // The two are cleared differently: an empty e-mail keeps its key with an empty text, while an
  // empty password removes the entry from the store.
  EXPECT_TRUE(prefs.file().HasKey(GlobalPlayerPrefs::SavedLoginEmailKey));
  EXPECT_EQ(prefs.SavedLoginEmail(), "");
  EXPECT_EQ(store->size(), 0u);
  EXPECT_EQ(prefs.SavedLoginPassword(), "");
}

TEST_F(GlobalPlayerPrefsTest, ChangesReachTheFileOnceTheySettleAndAtTheEnd) {
  {
    Client client(file, store);
    client.prefs->SetMusicVolume(0.3f);
    client.Frame(0.1);
    EXPECT_FALSE(fs::exists(file));  // a slider still moving writes nothing yet
    client.Frame(engine::storage::PreferenceFile::QuietSeconds);
    // The clock now stands QuietSeconds plus 0.2 past the change, beyond the limit and not just on
    // it.
    client.Frame(0.1);
    EXPECT_NE(ReadAll(file).find("0.3"), std::string::npos);
    client.prefs->SetFpsLimit(144);  // never settles before the program ends
    client.Frame(0.1);
  }
  // The first client took its store with it. The second gets a new, empty one, so what it reads
  // below can come only from the file.
  engine::storage::MemoryCredentialStore* again = nullptr;
  Client client(file, again);
  // This value was still waiting when the first client closed, so the shutdown wrote it.
  EXPECT_EQ(client.prefs->FpsLimit(), 144);
  EXPECT_EQ(client.prefs->MusicVolume(), 0.3f);
}

struct Clamp {
  int32_t stored;
  int32_t applied;
};

TEST(PreferenceLimits, MapsStoredValuesIntoTheirRanges) {
  // Frame limits go to the nearer end of 15 to 240: 14 becomes 15 and 100000 becomes 240.
  for (auto [stored, applied] : {Clamp{0, 15}, Clamp{-60, 15}, Clamp{14, 15}, Clamp{60, 60},
                                 Clamp{240, 240}, Clamp{100000, 240}}) {
    EXPECT_EQ(PreferenceLimits::FrameLimit(stored), applied) << stored;
  }
  // HUD sizes outside 0 to 4 do not go to the nearer end but fall back to 2: a stored 5 gives 2,
  // not 4. The camera distance below does the same with 1 outside 0 to 2.
  for (auto [stored, applied] :
       {Clamp{-1, 2}, Clamp{0, 0}, Clamp{4, 4}, Clamp{5, 2}, Clamp{7, 2}}) {
    EXPECT_EQ(PreferenceLimits::HudSizeStep(stored), applied) << stored;
  }
  for (auto [stored, applied] :
       {Clamp{0, 0}, Clamp{1, 1}, Clamp{2, 2}, Clamp{3, 1}, Clamp{-1, 1}}) {
    EXPECT_EQ(static_cast<int32_t>(PreferenceLimits::CameraDistanceStep(stored)), applied)
        << stored;
  }
  EXPECT_EQ(PreferenceLimits::Volume(7.0f), 1.0f);
  EXPECT_EQ(PreferenceLimits::Volume(-1.0f), 0.0f);
  // NaN fails every ordered comparison, so a plain clamp could let it through; it has to come out
  // as silence.
  EXPECT_EQ(PreferenceLimits::Volume(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(PreferenceLimits::Volume(0.45f), 0.45f);
}

}  // namespace
}  // namespace game
