#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/core/PlayerRecords.h"

namespace game {

// A character's save as the journal keeps it.
struct JournaledSave {
  uint64_t Sequence = 0;
  int32_t PlayerId = 0;
  std::string Name;
  std::string Jwt;  // the newest token known for the character
  ApiSavePlayerResource Record;
};

// The saves the backend has not yet answered, on disk in the server's data folder, so that a
// crash or a kill loses at most the last moments: a line when a save is queued, a line when it
// is settled. A character's newest unsettled save is what the next start posts again.
// The file holds player tokens: the folder is owner-only (0700) and the file too (0600). One
// server at a time: a second one on the same folder is refused.
class SaveJournal {
 public:
  static constexpr const char* kFileName = "save-journal.jsonl";

  // Opens or creates the journal and reads what it holds. Throws std::runtime_error with the
  // reason when the folder or the file cannot be made, opened or locked.
  SaveJournal(const std::filesystem::path& folder, int64_t limitBytes);
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  // The unsettled saves, one per character (its newest, with the newest token), by sequence.
  std::vector<JournaledSave> Pending() const;
  uint64_t NextSequence() { return nextSequence_++; }

  // False when the file is full of unsettled saves (a compaction would not free a quarter of the
  // limit): the save is then not on disk.
  bool Append(const JournaledSave& save);
  // The save was answered; a delivered one hands over the character's next token.
  void Settle(uint64_t sequence, int32_t playerId, const std::string& nextJwt);
  // The character's saves are gone for good (its account was deleted).
  void Forget(int32_t playerId);

  int64_t sizeBytes() const { return size_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Live {
    uint64_t sequence = 0;
    std::string name;
    std::string record;  // the record's JSON text, its token left out
    int64_t bytes = 0;   // its line's length
  };
  void Read();
  void ReadLine(const std::string& line);
  bool Write(const std::string& line);
  // Rewrites the file with only the live saves; false when that failed (the old file stays).
  bool Compact();
  std::string SaveLine(const Live& live, int32_t playerId) const;
  void Keep(int32_t playerId, Live live);
  // Drops the character's live save (only that one when a sequence is given); true if it did.
  bool Drop(int32_t playerId, uint64_t sequence = 0);

  std::filesystem::path path_;
  int64_t limit_;
  int fd_ = -1;
  int lockFd_ = -1;
  int64_t size_ = 0;
  int64_t liveBytes_ = 0;  // what a compacted file would hold
  uint64_t nextSequence_ = 1;
  std::map<int32_t, Live> live_;
  std::map<int32_t, std::string> tokens_;
};

}  // namespace game
