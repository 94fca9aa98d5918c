#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine::storage {

// Device-local key-value preferences in one JSON file: whole numbers, floats and texts. Reads and
// writes go to the table in memory; the file is rewritten whole and atomically, only when
// something changed: once the changes rest for QuietSeconds (a dragged slider writes once) or
// MaxDelaySeconds after the first of them, on Flush, and when the store goes. Main thread only.
class PreferenceFile {
 public:
  static constexpr size_t MaxFileBytes = 1 << 20;
  static constexpr double QuietSeconds = 1.0;
  static constexpr double MaxDelaySeconds = 5.0;

  // Loads the file; a missing one is an empty table. A broken one is logged, kept beside as
  // "<name>.broken" for the player to look at, and read as empty.
  explicit PreferenceFile(std::filesystem::path file);
  ~PreferenceFile();
  PreferenceFile(const PreferenceFile&) = delete;
  PreferenceFile& operator=(const PreferenceFile&) = delete;

  const std::filesystem::path& file() const { return file_; }

  bool HasKey(std::string_view key) const;
  // The stored value, or the default when the key is missing or holds another type (a float
  // reads a stored whole number too, as a hand-edited file may have it).
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  bool HasUnsavedChanges() const { return changes_ != savedChanges_; }
  // Writes now when something changed; false when the write failed (the changes stay pending
  // and are tried again).
  bool Flush();
  // The debounced write, called once a frame with the real time in seconds.
  void FlushIfDue(double nowSeconds);

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Load();
  void Store(std::string_view key, Value value);
  std::string Serialise() const;

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  uint64_t changes_ = 0;       // counts every change
  uint64_t savedChanges_ = 0;  // the count the file holds
  uint64_t seenChanges_ = 0;   // the count FlushIfDue last saw
  double firstPendingAt_ = -1;
  double lastChangeAt_ = -1;
  bool failureLogged_ = false;
};

}  // namespace engine::storage
