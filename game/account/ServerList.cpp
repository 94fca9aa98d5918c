/*
 * Reads the list of game servers from JSON and accepts it whole or not at all. Load fetches the
 * file's text and hands it to Parse, and the first problem ends the work with a ServerListError
 * that names the source and what is wrong.
 */
#include "game/account/ServerList.h"

#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "game/core/HtmlColor.h"

namespace game {

namespace {

[[noreturn]] void Fail(std::string_view source, const std::string& problem) {
  throw ServerListError("server list " + std::string(source) + ": " + problem);
}


}  // namespace

ServerList ServerList::Parse(std::string_view jsonText, std::string_view source) {
  // The last argument turns parse exceptions off, so broken text gives a discarded value and gets
  // the same kind of error as the other problems.
  const auto root = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) Fail(source, "not a JSON object");
  const auto servers = root.find("Servers");
  if (servers == root.end() || !servers->is_array()) Fail(source, "'Servers' must be an array");
  if (servers->size() > MaxServers)
    Fail(source, "more than " + std::to_string(MaxServers) + " servers");
  ServerList list;
  for (size_t i = 0; i < servers->size(); ++i) {
    const auto& s = (*servers)[i];
    const std::string at = "Servers/" + std::to_string(i);
    if (!s.is_object()) Fail(source, at + " must be an object");
    ServerEntry entry;
    const auto id = s.find("Id");
    // The type is tested before the value is read, and the range before it is narrowed: 1.5, 0 and
    // 2147483648 all fail.
    if (id == s.end() || !id->is_number_integer() || id->get<int64_t>() < 1 ||
        id->get<int64_t>() > INT32_MAX)
      Fail(source, at + "/Id must be a whole number from 1");
    entry.Id = id->get<int32_t>();
    const auto name = s.find("Name");
    if (name == s.end() || !name->is_string() || name->get<std::string>().empty())
      Fail(source, at + "/Name must be a text");
    entry.Name = name->get<std::string>();
    // Without the key the entry keeps its default colour, but a bad value is an error.
    if (const auto color = s.find("IconColor"); color != s.end()) {
      const auto parsed =
          color->is_string() ? HtmlColor::TryParse(color->get<std::string>()) : std::nullopt;
      if (!parsed) Fail(source, at + "/IconColor must be \"#RRGGBB\"");
      entry.IconColor = *parsed;
    }
    // At most 16 entries get this far, so comparing each with all earlier ones stays cheap.
    for (const auto& earlier : list.Servers)
      if (earlier.Id == entry.Id) Fail(source, at + "/Id repeats " + std::to_string(entry.Id));
    list.Servers.push_back(std::move(entry));
  }
  return list;
}

ServerList ServerList::Load(const std::filesystem::path& file) {
  std::string error;
  const auto text = engine::storage::ReadSmallFile(file, 64 * 1024, error);
  if (!text) Fail(file.string(), error.empty() ? "missing" : error);
  return Parse(*text, file.string());
}

}  // namespace game
