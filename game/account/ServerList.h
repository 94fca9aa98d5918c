#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// The game servers a new character may be made on, as the client's content lists them:
// {"Servers": [{"Id": 1, "Name": "Local", "IconColor": "#4CAF50"}]}.
struct ServerEntry {
  int32_t Id = 0;
  std::string Name;
  engine::Color IconColor{1, 1, 1, 1};
};

class ServerListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServerList {
  static constexpr size_t MaxServers = 16;  // buttons on one row
  std::vector<ServerEntry> Servers;

  // Both throw ServerListError naming the source and the entry.
  static ServerList Parse(std::string_view jsonText, std::string_view source);
  static ServerList Load(const std::filesystem::path& file);
};

}  // namespace game
