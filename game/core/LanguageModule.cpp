/*
 * Translates text keys through a table read from a JSON pack, and formats numbers in the culture
 * that the same pack names. The formatters all find that culture through GetText, and GetText
 * loads the first-use pack when none is ready, so even a first number format can cause a file
 * read. A load replaces the whole table but tells no label; that takes UpdateTextAndLabels, which
 * can be passed as the load's callback.
 */
#include "game/core/LanguageModule.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"
#include "engine/assets/DataFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/FormatCulture.h"
#include "engine/text/NumberFormat.h"
#include "game/core/GameUtilities.h"

namespace game {

namespace {

// What a broken item showed of its key or value, for the log line.
std::string ShownText(const engine::assets::JsonReader& item, std::string_view key) {
  if (!item.IsObject()) return {};
  auto member = item.Optional(key);
  if (!member) return {};
  // A value that is not a string is shown as its JSON, so an item whose Value is the number 5 logs
  // as 5.
  return member->IsString() ? member->String() : member->json().dump();
}

}  // namespace

LanguageModule& LanguageModule::Singleton() {
  auto* instance = engine::Engine::Current().FindSingleton<LanguageModule>();
  if (instance == nullptr) throw std::logic_error("LanguageModule: this engine has none");
  return *instance;
}

void LanguageModule::Awake() {
  auto* existing = engine().FindSingleton<LanguageModule>();
  // The first instance keeps the slot; a later one destroys its whole game object and never
  // registers.
  if (existing != nullptr && existing != this) {
    engine().Destroy(gameObject());
    return;
  }
  engine().SetSingleton(this);
}

void LanguageModule::OnDestroy() {
  // A duplicate that gave way in Awake must not clear the slot that the surviving instance holds.
  if (engine().FindSingleton<LanguageModule>() == this) {
    engine().SetSingleton<LanguageModule>(nullptr);
  }
}

std::string LanguageModule::GetText(std::string_view key) {
  // LoadItems sets isReady_ even when the pack fails, so a missing first-use pack is tried once
  // and not again on each call.
  if (!isReady_) LoadItems(FirstUseLanguage);
  if (key.empty()) return std::string(key);
  auto found = items_.find(key);
  return found == items_.end() ? std::string(key) : found->second;
}

void LanguageModule::LoadItems(std::string_view fileName, std::function<void()> callback) {
  isReady_ = false;
  items_.clear();
  try {
    engine::assets::DataFolder folder(DataFolderRoot);
    if (!std::filesystem::is_regular_file(folder.Resolve(fileName))) {
      engine::Log::Error("Language pack not found: {}", (DataFolderRoot / fileName).string());
    } else {
      auto pack = engine::assets::ParseJson(folder.ReadText(fileName), std::string(fileName));
      auto items = pack["Items"].Items();
      for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // The inner try limits a ContentError to its own item: if the second of three items has a
        // bad Value, the other two still load. Any other exception reaches the outer catch, which
        // drops the whole table.
        try {
          std::string key = item.String("Key");
          std::string value = item.String("Value");
          // emplace alone would also keep the first value; the check is what produces the warning.
          if (items_.contains(key)) {
            engine::Log::Warning("The key: {} already exists on language pack.", key);
          } else {
            items_.emplace(std::move(key), std::move(value));
          }
        } catch (const engine::assets::ContentError& e) {
          engine::Log::Error("At: {} - Item: {}/{} - Error: {}", i, ShownText(item, "Key"),
                             ShownText(item, "Value"), e.what());
        }
      }
      engine::Log::Info("Loaded {} language items for language: {}.", items_.size(), fileName);
    }
  } catch (const std::exception& e) {
    // A broken pack must not stop the program: every text falls back to its key.
    items_.clear();
    engine::Log::Error("Language pack {} could not be loaded: {}", fileName, e.what());
  }
  // Reached after a failure too, so the name is that of the pack last asked for. The ready flag is
  // set before the callback, which can therefore call GetText without starting another load.
  currentLanguage_ = std::string(fileName);
  isReady_ = true;
  if (callback) callback();
}

// The body never waits: the read and the callback happen in one step when the routine runs. Both
// parameters are taken by value, so they live in the routine's own frame.
engine::Routine LanguageModule::LoadTextFromFile(std::string fileName,
                                                 std::function<void(const std::string&)> callback) {
  std::string text;
  try {
    text = engine::assets::DataFolder(DataFolderRoot).ReadText(fileName);
  } catch (const std::exception& e) {
    engine::Log::Error("Text file {} could not be read: {}", fileName, e.what());
  }
  if (callback) callback(text);
  co_return;
}

void LanguageModule::UpdateTextAndLabels() {
  // A label may come or go while others reload.
  std::vector<TranslatedLabel*> labels = labels_;
  for (TranslatedLabel* label : labels) {
    // Only the address is compared before the call, so a label unregistered by an earlier LoadText
    // is skipped without being touched. One registered during the pass is not in the copy and
    // waits for the next pass.
    if (std::find(labels_.begin(), labels_.end(), label) != labels_.end()) label->LoadText();
  }
}

void LanguageModule::RegisterLabel(TranslatedLabel& label) {
  // Each label is listed once, so a repeated registration causes no double reload. The list holds
  // plain pointers and owns nothing: a label must unregister before it is destroyed.
  if (std::find(labels_.begin(), labels_.end(), &label) == labels_.end()) labels_.push_back(&label);
}

void LanguageModule::UnregisterLabel(TranslatedLabel& label) { std::erase(labels_, &label); }

const engine::text::FormatCulture& LanguageModule::Culture() {
  // The name is looked up on each call, so a newly loaded pack takes effect at the next format.
  // When the pack lacks the entry, GetText returns the key, and Find receives "language_culture"
  // itself.
  return engine::text::FormatCulture::Find(GetText(CultureKey));
}

std::string LanguageModule::FormatLongNumber(int64_t value) {
  return GameUtilities::FormatLongNumber(value, GetText(CultureKey));
}

std::string LanguageModule::FormatFloatNumber(float value) {
  return GameUtilities::FormatFloatNumber(value, GetText(CultureKey));
}

std::optional<std::string> LanguageModule::FormatNumber(int64_t value, std::string_view format) {
  return engine::text::NumberFormat::Format(value, format, Culture());
}

std::optional<std::string> LanguageModule::FormatNumber(double value, std::string_view format) {
  return engine::text::NumberFormat::Format(value, format, Culture());
}

std::optional<std::string> LanguageModule::FormatNumber(float value, std::string_view format) {
  return engine::text::NumberFormat::Format(value, format, Culture());
}

std::string LanguageModule::FormatText(std::string_view pattern,
                                       std::initializer_list<engine::text::FormatArg> args) {
  return engine::text::TextFormat::Format(Culture(), pattern, args);
}

}  // namespace game
