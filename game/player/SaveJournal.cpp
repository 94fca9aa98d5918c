/*
 * Keeps unsettled saves in an append-only file of JSON lines, mirrored in memory. Construction
 * takes the lock, replays the file line by line into live_ and tokens_, and writes what is left
 * anew. From then on Append adds a line for a save, while Settle and Forget add lines that cancel
 * one, or empty the file once no live save remains. size_ counts the bytes in the file and
 * liveBytes_ those of the lines still needed; Append weighs both against the limit to decide
 * whether Compact is worth running.
 */
#include "game/player/SaveJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/JsonInteger.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string Reason() { return std::strerror(errno); }

// A damaged line is skipped like a cut one.
template <typename I>
I Whole(const Json& value) {
  const auto n = engine::assets::JsonInteger<I>(value);
  if (!n) throw std::runtime_error("not an integer in range");
  return *n;
}

// The folder is made owner-only, and tightened when it was looser: it holds player tokens.
void MakePrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
  if (::chmod(folder.c_str(), 0700) != 0)
    throw std::runtime_error("cannot make " + folder.string() + " owner-only: " + Reason());
}

int OpenPrivate(const fs::path& file, int flags) {
  // The mode given to open applies to a newly created file, so the fchmod below is what tightens
  // one that already existed. O_CLOEXEC keeps the descriptor, and with it the lock, out of
  // programs the server may start.
  const int fd = ::open(file.c_str(), flags | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot open " + file.string() + ": " + Reason());
  if (::fchmod(fd, 0600) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot make " + file.string() + " owner-only: " + Reason());
  }
  return fd;
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  // write may take just a part of the text, so the loop goes on from where it stopped; a signal
  // that interrupts it before any byte went out is no failure.
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

SaveJournal::SaveJournal(const fs::path& folder, int64_t limitBytes)
    : path_(folder / kFileName), limit_(limitBytes) {
  MakePrivateFolder(folder);
  // The lock has a file of its own, so that compaction may replace the journal under it.
  lockFd_ = OpenPrivate(folder / "save-journal.lock", O_RDWR);
  // LOCK_NB makes a second server fail at once instead of hanging in its constructor. The lock
  // lasts as long as lockFd_ stays open.
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(lockFd_);
    throw std::runtime_error("another server uses the save journal in " + folder.string());
  }
  try {
    fd_ = OpenPrivate(path_, O_RDWR | O_APPEND);
    Read();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so both descriptors are
    // closed by hand.
    if (fd_ >= 0) ::close(fd_);
    ::close(lockFd_);
    throw;
  }
  // What the last run left is written again alone, so the file does not grow from run to run.
  if (!live_.empty()) {
    // Rewriting also removes a last line that was cut short, to which the next append would
    // otherwise be joined.
    Compact();
  } else if (size_ > 0 && ::ftruncate(fd_, 0) == 0) {
    size_ = 0;
    tokens_.clear();
  }
}

SaveJournal::~SaveJournal() {
  if (fd_ >= 0) {
    ::fdatasync(fd_);
    ::close(fd_);
  }
  // The lock goes last, after the journal itself is synced and closed.
  if (lockFd_ >= 0) ::close(lockFd_);
}

void SaveJournal::Read() {
  // Reads through a stream of its own; fd_ serves for appending and for the size. Lines are
  // replayed in file order, so a later line overrides an earlier one of the same character.
  std::ifstream in(path_, std::ios::binary);
  std::string line;
  int skipped = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    try {
      ReadLine(line);
    } catch (const std::exception&) {
      // A kill in the middle of a write leaves the last line cut short.
      ++skipped;
    }
  }
  if (skipped > 0)
    engine::Log::Warning("Save journal {}: {} unreadable line(s) skipped", path_.string(), skipped);
  struct stat info {};
  size_ = ::fstat(fd_, &info) == 0 ? info.st_size : 0;
}

void SaveJournal::ReadLine(const std::string& line) {
  const Json json = Json::parse(line);
  const int32_t playerId = Whole<int32_t>(json.at("PlayerId"));
  uint64_t sequence = 0;
  if (auto save = json.find("Save"); save != json.end()) {
    sequence = Whole<uint64_t>(*save);
    // getline took the newline off, so one byte is added back to get the line's length in the
    // file.
    Live live{sequence, json.at("Name").get<std::string>(), json.at("Record").dump(),
              static_cast<int64_t>(line.size()) + 1};
    Keep(playerId, std::move(live));
  } else if (auto settled = json.find("Settled"); settled != json.end()) {
    sequence = Whole<uint64_t>(*settled);
    Drop(playerId, sequence);
  } else if (json.contains("Forget")) {
    Drop(playerId);
    tokens_.erase(playerId);
    return;
  } else {
    throw std::runtime_error("not a journal line");
  }
  // An empty token means none was handed over, as after a refusal, and must not wipe the known
  // one.
  if (auto jwt = json.find("Jwt"); jwt != json.end() && !jwt->get<std::string>().empty())
    tokens_[playerId] = jwt->get<std::string>();
  // Numbering goes on after the highest number read, settled ones included: a file whose highest
  // is 7 makes the next save 8.
  nextSequence_ = std::max(nextSequence_, sequence + 1);
}

std::vector<JournaledSave> SaveJournal::Pending() const {
  std::vector<JournaledSave> pending;
  for (const auto& [playerId, live] : live_) {
    JournaledSave save;
    save.Sequence = live.sequence;
    save.PlayerId = playerId;
    save.Name = live.name;
    if (auto token = tokens_.find(playerId); token != tokens_.end()) save.Jwt = token->second;
    std::string error;
    // A record that cannot be read back is left out of the result, and the other saves still go
    // through.
    if (!FromJsonText(live.record, save.Record, &error)) {
      engine::Log::Error("Save journal: the save of {} cannot be read: {}", live.name, error);
      continue;
    }
    pending.push_back(std::move(save));
  }
  // live_ is ordered by player id, so the order in which the saves were queued has to be restored.
  std::sort(pending.begin(), pending.end(),
            [](const JournaledSave& a, const JournaledSave& b) { return a.Sequence < b.Sequence; });
  return pending;
}

// Builds the line with the newest token in tokens_, which may differ from the one known when the
// save was queued. The record's text is spliced in without parsing it again: {"Save":7,...} loses
// its brace and gets ,"Record":{...}} and a newline.
std::string SaveJournal::SaveLine(const Live& live, int32_t playerId) const {
  auto token = tokens_.find(playerId);
  Json head = Json::object();
  head["Save"] = live.sequence;
  head["PlayerId"] = playerId;
  head["Name"] = live.name;
  head["Jwt"] = token != tokens_.end() ? token->second : "";
  std::string line = head.dump();
  line.pop_back();  // the closing brace: the record's text goes in as it is
  return line + ",\"Record\":" + live.record + "}\n";
}

bool SaveJournal::Write(const std::string& line) {
  if (fd_ < 0 || !WriteAll(fd_, line)) {
    engine::Log::Error("Save journal {}: write failed: {}", path_.string(), Reason());
    return false;
  }
  // Counted after the whole line is written, so that size_ follows the file.
  size_ += static_cast<int64_t>(line.size());
  return true;
}

bool SaveJournal::Append(const JournaledSave& save) {
  ApiSavePlayerResource record = save.Record;
  // The token is kept apart in tokens_ and written in the line's own Jwt field, so a newer one can
  // replace it without touching the record.
  record.Jwt.clear();
  Live live{save.Sequence, save.Name, ToJsonText(record), 0};
  if (!save.Jwt.empty()) tokens_[save.PlayerId] = save.Jwt;
  const std::string line = SaveLine(live, save.PlayerId);
  live.bytes = static_cast<int64_t>(line.size());
  // The character's older save is replaced by this one: it need not be kept.
  auto older = live_.find(save.PlayerId);
  const int64_t replaced = older != live_.end() ? older->second.bytes : 0;
  // With a limit of 4096, a compacted file may hold up to 3072 bytes. At size_ 3900, a 500-byte
  // save replacing one of 500 does not fit. If liveBytes_ is 3000, compaction runs; if it is 3200,
  // the save is turned down and the older one stays live.
  if (size_ + live.bytes > limit_) {
    // A compaction that frees little would come again with the next save.
    if (liveBytes_ - replaced + live.bytes > limit_ - limit_ / 4) return false;
    // Dropped first so that Compact leaves the replaced save out; the new one's line is appended
    // afterwards.
    Drop(save.PlayerId);
    if (!Compact() || size_ + live.bytes > limit_) return false;
  }
  if (!Write(line)) return false;
  Keep(save.PlayerId, std::move(live));
  return true;
}

void SaveJournal::Settle(uint64_t sequence, int32_t playerId, const std::string& nextJwt) {
  if (!nextJwt.empty()) tokens_[playerId] = nextJwt;
  // The sequence matters when a newer save was queued during the post: settling 5 leaves 6 live,
  // yet the token that 5 brought is still written below, so that a replay of 6 uses it.
  const bool wasLive = Drop(playerId, sequence);
  if (!wasLive && nextJwt.empty()) return;
  if (live_.empty()) {
    // Nothing left to replay: the file starts over.
    if (fd_ >= 0 && ::ftruncate(fd_, 0) == 0) {
      size_ = 0;
      tokens_.clear();
      return;
    }
  }
  // Also reached when the truncation fails: the line then cancels the save on replay.
  Json line = Json::object();
  line["Settled"] = sequence;
  line["PlayerId"] = playerId;
  line["Jwt"] = nextJwt;
  Write(line.dump() + "\n");
}

void SaveJournal::Forget(int32_t playerId) {
  Drop(playerId);
  tokens_.erase(playerId);
  if (live_.empty() && fd_ >= 0 && ::ftruncate(fd_, 0) == 0) {
    size_ = 0;
    return;
  }
  // Earlier lines of this character may still be in the file, and without this one the next start
  // would bring its save back.
  Json line = Json::object();
  line["Forget"] = true;
  line["PlayerId"] = playerId;
  Write(line.dump() + "\n");
}

bool SaveJournal::Compact() {
  // The new content goes to a file beside the journal and is renamed over it, so a kill halfway
  // leaves the old journal whole.
  const fs::path temporary = path_.string() + ".tmp";
  int fd = -1;
  try {
    fd = OpenPrivate(temporary, O_WRONLY | O_TRUNC);
  } catch (const std::exception& e) {
    engine::Log::Error("Save journal: {}", e.what());
    return false;
  }
  int64_t size = 0;
  bool ok = true;
  for (auto& [playerId, live] : live_) {
    const std::string line = SaveLine(live, playerId);
    ok = ok && WriteAll(fd, line);
    // Lengths are taken anew because a token may have changed since the line was first written.
    live.bytes = static_cast<int64_t>(line.size());
    size += live.bytes;
  }
  // No sync on the main thread: the page cache outlives a crash or a kill of the process; only
  // a power cut could cost the last moments.
  ::close(fd);
  if (!ok || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    engine::Log::Error("Save journal {}: compaction failed: {}", path_.string(), Reason());
    ::unlink(temporary.c_str());
    return false;
  }
  // The old descriptor still points to the replaced file, and appends through it would be lost, so
  // the journal is opened again by its path.
  if (fd_ >= 0) ::close(fd_);
  try {
    fd_ = OpenPrivate(path_, O_RDWR | O_APPEND);
  } catch (const std::exception& e) {
    fd_ = -1;
    engine::Log::Error("Save journal: {}", e.what());
    return false;
  }
  size_ = size;
  liveBytes_ = size;
  return true;
}

void SaveJournal::Keep(int32_t playerId, Live live) {
  // Takes the older save's bytes off liveBytes_ before the new ones are added, which keeps one
  // live save per character.
  Drop(playerId);
  liveBytes_ += live.bytes;
  live_[playerId] = std::move(live);
}

bool SaveJournal::Drop(int32_t playerId, uint64_t sequence) {
  auto found = live_.find(playerId);
  // Sequence 0 stands for whichever save is live; real numbers start at 1.
  if (found == live_.end() || (sequence != 0 && found->second.sequence != sequence)) return false;
  liveBytes_ -= found->second.bytes;
  live_.erase(found);
  return true;
}

}  // namespace game
