// The save journal on disk, and the save settings of the server's settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "game/player/SaveJournal.h"
#include "game/player/SaveSettings.h"

namespace {

namespace fs = std::filesystem;

// The process id and the test's name keep runs side by side apart, and clearing the folder first
// removes what a killed run left. It does not create the folder: the journal does. Declare it
// before the journal, so the journal closes before the folder is deleted.
struct JournalFolder {
  JournalFolder()
      : path(fs::temp_directory_path() /
             ("emberveil-journal-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path);
  }
  ~JournalFolder() { fs::remove_all(path); }
  fs::path file() const { return path / game::SaveJournal::kFileName; }
  fs::path path;
};

// The name follows from the id, so player 7 is Hero7 in both the save and its record. The token
// goes beside the record, whose own Jwt stays unset.
game::JournaledSave SaveOf(uint64_t sequence, int32_t playerId, const std::string& jwt,
                           int32_t level) {
  game::JournaledSave save;
  save.Sequence = sequence;
  save.PlayerId = playerId;
  save.Name = "Hero" + std::to_string(playerId);
  save.Jwt = jwt;
  save.Record.Stats.Level = level;
  save.Record.Stats.Name = save.Name;
  return save;
}

// Keeps only the permission bits. The struct starts zeroed, so a path that cannot be read gives 0
// and fails the comparison.
int Mode(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return static_cast<int>(info.st_mode & 0777);
}

}  // namespace

TEST(SaveJournal, TheNextStartGetsEachCharactersNewestUnsettledSaveWithItsNewestToken) {
  engine::ScopedLogCapture log;
  JournalFolder folder;
  {
    game::SaveJournal journal(folder.path, 1 << 20);
    ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 7, "t1", 10)));
    // A second save queued while the first flies carries the old token; the answer the new one.
    ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 7, "t1", 11)));
    // Settles sequence 1 only. Save 2 of the same character stays pending and takes t2 in place of
    // the t1 it was queued with.
    journal.Settle(1, 7, "t2");
    ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 8, "u1", 20)));
    journal.Settle(3, 8, "u2");
    ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 9, "v1", 30)));
    journal.Forget(9);  // its account went
  }
  // A damaged line is skipped; a kill in the middle of a write leaves the last one cut short.
  std::ofstream(folder.file(), std::ios::app) << R"({"Settled":1e300,"PlayerId":7})" "\n"
                                              << R"({"Save":9,"PlayerId":5,"Na)";

  // The block above closed the first journal, which frees the folder for this one. Of the four
  // saves, 1 and 3 are settled and 4 is forgotten, so save 2 is left.
  game::SaveJournal reopened(folder.path, 1 << 20);
  const auto pending = reopened.Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].PlayerId, 7);
  EXPECT_EQ(pending[0].Record.Stats.Level, 11);
  EXPECT_EQ(pending[0].Jwt, "t2");
  EXPECT_TRUE(pending[0].Record.Jwt.empty());
  // Sequences 1 to 4 are used up, so numbering has to go on after them instead of starting again.
  EXPECT_GE(reopened.NextSequence(), 5u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unreadable"));
}

TEST(SaveJournal, IsOwnerOnlyStartsOverOnceAllIsSettledAndServesOneServerAtATime) {
  JournalFolder folder;
  fs::create_directories(folder.path);
  // The folder exists beforehand with mode 0744, so the 0700 below shows that the journal also
  // tightens a folder it did not create.
  fs::permissions(folder.path,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  game::SaveJournal journal(folder.path, 1 << 20);
  EXPECT_EQ(Mode(folder.path), 0700);
  EXPECT_EQ(Mode(folder.file()), 0600);
  // The first journal is still open here, and two of them must not write to one file.
  EXPECT_THROW(game::SaveJournal(folder.path, 1 << 20), std::runtime_error);

  ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 1, "a", 1)));
  ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 2, "b", 1)));
  journal.Settle(1, 1, "a2");
  EXPECT_GT(fs::file_size(folder.file()), 0u);
  // With this the last pending save is settled, and the file is emptied; after the first Settle it
  // still had to keep save 2.
  journal.Settle(2, 2, "b2");
  EXPECT_EQ(fs::file_size(folder.file()), 0u);
  EXPECT_EQ(journal.sizeBytes(), 0);
}

TEST(SaveJournal, StaysWithinItsLimitByDroppingReplacedSavesAndRefusesWhatCannotFit) {
  engine::ScopedLogCapture log;
  JournalFolder folder;
  // Spread over 200 saves this is about 41 bytes each, less than one save takes, so the loop
  // passes only if replaced saves are dropped.
  const int64_t limit = 8192;
  game::SaveJournal journal(folder.path, limit);
  // One character saved over and over: only its newest save is worth keeping.
  for (int level = 1; level <= 200; ++level) {
    ASSERT_TRUE(journal.Append(SaveOf(journal.NextSequence(), 1, "a", level))) << level;
    EXPECT_LE(journal.sizeBytes(), limit);
  }
  // Many characters, none settled: there comes a save that no compaction makes room for.
  bool refused = false;
  // Each id has a single save, so there is nothing replaced to drop. The upper bound ends the loop
  // if no save is ever refused.
  for (int32_t id = 2; id < 200 && !refused; ++id)
    refused = !journal.Append(SaveOf(journal.NextSequence(), id, "b", 1));
  EXPECT_TRUE(refused);
  EXPECT_LE(fs::file_size(folder.file()), static_cast<uintmax_t>(limit));
}

TEST(SaveSettings, ReadsItsKeysKeepsTheDefaultsOfMissingOnesAndRefusesBadValues) {
  const game::SaveSettings defaults = game::SaveSettings::Parse("{}");
  EXPECT_TRUE(defaults.DataFolder.empty());
  EXPECT_GT(defaults.ShutdownSaveSeconds, 0);
  // ServerId is not a save setting: the settings file holds other keys too, and they must not make
  // the parse fail.
  const game::SaveSettings set = game::SaveSettings::Parse(
      R"({"ServerId": 1, "SaveDataFolder": "var/saves", "ShutdownSaveSeconds": 3,
          "SaveRetryFirstSeconds": 0.5, "SaveRetryMaxSeconds": 4, "LoginSaveWaitSeconds": 2,
          "SaveQueueLimit": 50, "SaveJournalLimitBytes": 100000})");
  EXPECT_EQ(set.DataFolder, fs::path("var/saves"));
  EXPECT_EQ(set.ShutdownSaveSeconds, 3);
  EXPECT_EQ(set.RetryFirstSeconds, 0.5);
  EXPECT_EQ(set.RetryMaxSeconds, 4);
  EXPECT_EQ(set.LoginSaveWaitSeconds, 2);
  EXPECT_EQ(set.QueueLimit, 50);
  EXPECT_EQ(set.JournalLimitBytes, 100000);
  // In order: a wrong type, a zero limit, a number out of range, a fraction of a byte, a folder
  // that is no string, a negative time, and a root that is no object.
  for (const char* bad : {R"({"SaveQueueLimit": "many"})", R"({"SaveQueueLimit": 0})",
                          R"({"SaveQueueLimit": 1e300})", R"({"SaveJournalLimitBytes": 4096.5})",
                          R"({"SaveDataFolder": 3})", R"({"ShutdownSaveSeconds": -1})", "[]"})
    EXPECT_THROW(game::SaveSettings::Parse(bad), std::runtime_error) << bad;
}
