#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/text/TextFormat.h"

namespace engine::text {
struct FormatCulture;
}

namespace game {

// A label whose text comes from the language pack; it fetches its text again when asked.
class TranslatedLabel {
 public:
  virtual void LoadText() = 0;

 protected:
  ~TranslatedLabel() = default;
};

// Every text a player reads is a key ("connection_failure_message") translated through the loaded
// language pack, a JSON file {"Display": name, "Items": [{"Key": ..., "Value": ...}]} in the
// streamed data folder. One instance per engine, for the whole run, on both sides.
class LanguageModule final : public engine::Component {
 public:
  static constexpr std::string_view DefaultDataFolder = "content/streaming";
  // Loaded by the first translation asked for before any pack.
  static constexpr std::string_view FirstUseLanguage = "portuguese.json";
  // The pack's key that names the culture of number texts ("en-US", "pt-BR").
  static constexpr std::string_view CultureKey = "language_culture";

  // The engine's instance; throws std::logic_error when there is none.
  static LanguageModule& Singleton();

  // Where packs and text files are read from; set before the first load.
  std::filesystem::path DataFolderRoot{DefaultDataFolder};

  bool IsReady() const { return isReady_; }
  // The file name of the last pack loaded.
  const std::string& CurrentLanguage() const { return currentLanguage_; }

  // The translation; the key itself when it is empty or the pack lacks it, so a finished text
  // passed in comes back unchanged. Loads FirstUseLanguage when no pack has loaded yet.
  std::string GetText(std::string_view key);

  // Replaces the table with the pack's items (the first of a repeated key wins). A missing or
  // broken pack is logged and leaves an empty table; the module is ready and the callback runs
  // in every case.
  void LoadItems(std::string_view fileName, std::function<void()> callback = {});
  // Delivers a whole text file of the data folder (terms, notices); an empty text, logged, when
  // it cannot be read.
  engine::Routine LoadTextFromFile(std::string fileName,
                                   std::function<void(const std::string&)> callback);

  // Asks every registered label, active or not, to fetch its text again: the callback of pack
  // loads. Labels register while they exist.
  void UpdateTextAndLabels();
  void RegisterLabel(TranslatedLabel& label);
  void UnregisterLabel(TranslatedLabel& label);

  // Number and composite texts in the pack's culture.
  const engine::text::FormatCulture& Culture();
  std::string FormatLongNumber(int64_t value);  // "N0"
  std::string FormatFloatNumber(float value);   // "N2"
  std::optional<std::string> FormatNumber(int64_t value, std::string_view format);
  std::optional<std::string> FormatNumber(double value, std::string_view format);
  std::optional<std::string> FormatNumber(float value, std::string_view format);
  std::string FormatText(std::string_view pattern,
                         std::initializer_list<engine::text::FormatArg> args = {});

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<std::string, std::string, std::less<>> items_;
  bool isReady_ = false;
  std::string currentLanguage_;
  std::vector<TranslatedLabel*> labels_;
};

}  // namespace game
