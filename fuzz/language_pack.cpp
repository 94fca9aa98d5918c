// Language packs: any file loaded as the pack, then each of its texts translated and used as a
// format with arguments of every kind, in the pack's own culture, as the interface uses them.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/LanguageModule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  const auto text = fuzz::Text(data, size);
  fuzz::Scratch().Write("pack.json", text);

  static engine::Engine engine;
  static game::LanguageModule& language = []() -> game::LanguageModule& {
    engine::Engine::Scope scope(engine);
    auto& module = engine.CreateObject("Language").AddComponent<game::LanguageModule>();
    module.DataFolderRoot = fuzz::Scratch().path();
    return module;
  }();
  engine::Engine::Scope scope(engine);
  language.LoadItems("pack.json");

  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("Items") || !json["Items"].is_array()) return 0;
  const engine::DateTime date(2025, 8, 11, 12, 30, 5);
  for (const auto& item : json["Items"]) {
    if (!item.is_object() || !item.contains("Key") || !item["Key"].is_string()) continue;
    const std::string pattern = language.GetText(item["Key"].get<std::string>());
    language.FormatText(pattern, {int64_t{-1234567}, 3.25, 0.5f, "name", true, 'x', date});
  }
  language.FormatLongNumber(9'876'543'210);
  language.FormatFloatNumber(-0.125f);
  language.FormatNumber(12345.678, "N3");
  return 0;
}
