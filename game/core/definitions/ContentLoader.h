#pragma once
#include <filesystem>

namespace game {

struct ContentDatabases;

// Reads the definition databases from a content folder: one JSON file per database (items.json,
// classes.json, ...), each an object holding the database's lists by name. The whole folder is
// checked before anything is used: a ContentError lists every problem found, each naming the
// file, the entry (its index and identifier) and the field.
class ContentLoader final {
 public:
  ContentLoader() = delete;
  static ContentDatabases Load(const std::filesystem::path& folder);
};

}  // namespace game
