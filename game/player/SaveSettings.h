#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace game {

// How the server keeps its saves: where the journal lives, how long a stop waits for the
// backend, the retry back-off and the limits of the queue and the journal. Optional keys of the
// server's settings file; a missing key keeps the default below.
struct SaveSettings {
  // The server's data folder, for the journal ("SaveDataFolder"). Empty: no journal, the queue
  // lives in memory only. A relative path is taken from the working directory.
  std::filesystem::path DataFolder;
  double ShutdownSaveSeconds = 20;   // a stop waits this long for the backend's answers
  double RetryFirstSeconds = 1;      // the first retry of an undelivered save; doubles each time
  double RetryMaxSeconds = 60;       // up to this
  double LoginSaveWaitSeconds = 10;  // a login waits this long for its character's pending save
  int32_t QueueLimit = 2000;         // characters with a save waiting or in flight
  int64_t JournalLimitBytes = 64ll << 20;

  // Throws std::runtime_error naming the key when a value has the wrong type or range.
  static SaveSettings Parse(std::string_view json);
  // The dedicated server's: the settings file's keys, with the data folder "Data" unless the
  // file names one. A missing or unreadable file gives the defaults (the server start reports
  // it).
  static SaveSettings ForServer(const std::filesystem::path& settingsFile);
};

}  // namespace game
