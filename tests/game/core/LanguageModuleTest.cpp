/*
 * Tests LanguageModule first on small packs written to a temporary folder, then on the packs that
 * ship. The fixture tests cover loading, lookup, labels, number formats, text files and the single
 * instance per engine. The tests of shipped packs gather the keys in use by scanning source text,
 * by passing recording callbacks to the functions that build texts, and through
 * CollectTranslationKeys, and then look them up in both packs. CollectTranslationKeys also has a
 * test of its own on a hand-built dialog tree.
 */
#include "game/core/LanguageModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/FormatCulture.h"
#include "game/core/DatabaseModule.h"
#include "game/core/GameUtilities.h"
#include "game/core/Identifiers.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/ContentLoader.h"
#include "game/core/definitions/Dialog.h"
#include "game/core/definitions/TranslationKeys.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A pack file: {"Display": ..., "Items": [{"Key": k, "Value": v}, ...]}.
std::string Pack(std::initializer_list<std::pair<const char*, const char*>> items) {
  // Keys and values are pasted in without JSON escaping, so they must not contain quotes or
  // backslashes. Items form an array, which lets a test repeat a key; an empty list gives a valid
  // pack without items.
  std::string text = R"({"Display":"Test","Items":[)";
  bool first = true;
  for (auto [key, value] : items) {
    if (!first) text += ",";
    first = false;
    text += std::string(R"({"Key":")") + key + R"(","Value":")" + value + R"("})";
  }
  return text + "]}";
}

// Gives a test its own engine, a LanguageModule reading from a private folder, and a log capture.
class LanguageModuleTest : public ::testing::Test {
 protected:
  // The test name in the path keeps tests of this fixture out of each other's folders.
  // DataFolderRoot must be set before the first lookup, because GetText may itself load a pack.
  LanguageModuleTest() {
    folder = fs::temp_directory_path() /
             ("language-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    language.DataFolderRoot = folder;
  }
  ~LanguageModuleTest() override { fs::remove_all(folder); }

  // The temporary stream is closed at the end of the statement, so the file is complete when Write
  // returns. Binary mode keeps "\n" as a single byte on Windows too, which the whole-file
  // comparison relies on.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder / name, std::ios::binary) << text;
  }

  fs::path folder;
  // Members are built in declaration order: the engine exists before the scope refers to it, and
  // the scope is open when the component is created. Destruction runs backwards, so the log
  // capture ends before the engine goes.
  engine::Engine engine;
  engine::Engine::Scope scope{engine};
  LanguageModule& language = engine.CreateObject("language").AddComponent<LanguageModule>();
  engine::ScopedLogCapture log;
};

// Nothing calls LoadItems or steps the engine here: GetText itself loads the default pack and
// answers from it in the same call.
TEST_F(LanguageModuleTest, TheFirstTranslationLoadsThePortuguesePackAtOnce) {
  Write("portuguese.json", Pack({{"greeting", "Olá"}}));
  EXPECT_FALSE(language.IsReady());
  EXPECT_EQ(language.GetText("greeting"), "Olá");
  EXPECT_TRUE(language.IsReady());
  EXPECT_EQ(language.CurrentLanguage(), "portuguese.json");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Loaded 1 language items for language: portuguese.json."));
}

// A missing key and an empty translation differ: "unknown_key" comes back as itself, while
// "empty_value" is present and yields its empty value. Returning unknown keys also lets finished
// sentences pass through GetText.
TEST_F(LanguageModuleTest, AKeyWithoutATranslationComesBackUnchanged) {
  Write("english.json", Pack({{"greeting", "Hello"}, {"empty_value", ""}}));
  language.LoadItems("english.json");
  const std::pair<const char*, const char*> cases[] = {
      {"greeting", "Hello"},
      {"unknown_key", "unknown_key"},
      {"A finished sentence.", "A finished sentence."},
      {"", ""},
      {"empty_value", ""},
  };
  for (auto [key, text] : cases) EXPECT_EQ(language.GetText(key), text) << key;
}

// Three items are read but two are counted, since the repeated one is dropped.
TEST_F(LanguageModuleTest, ARepeatedKeyKeepsItsFirstValueWithAWarning) {
  Write("english.json", Pack({{"ok", "First"}, {"ok", "Second"}, {"other", "Other"}}));
  language.LoadItems("english.json");
  EXPECT_EQ(language.GetText("ok"), "First");
  EXPECT_EQ(language.GetText("other"), "Other");
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "The key: ok already exists on language pack."));
  EXPECT_TRUE(log.Contains("Loaded 2 language items for language: english.json."));
}

// The position in the message counts from zero: "At: 1" is the item whose Value is the number 7.
// "junk" at position 2 is no object and has neither key nor value to show, hence the bare "/". Key
// b then behaves like any unknown key.
TEST_F(LanguageModuleTest, ABrokenItemIsLoggedAndTheOthersStillLoad) {
  Write("english.json",
        R"({"Display":"E","Items":[{"Key":"a","Value":"A"},{"Key":"b","Value":7},"junk",)"
        R"({"Key":"c","Value":"C"}]})");
  language.LoadItems("english.json");
  EXPECT_EQ(language.GetText("a"), "A");
  EXPECT_EQ(language.GetText("b"), "b");
  EXPECT_EQ(language.GetText("c"), "C");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "At: 1 - Item: b/7 - Error: "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "At: 2 - Item: / - Error: "));
}

// A failed load still counts as a load: the callback runs, the module is ready, and
// CurrentLanguage names the requested file.
TEST_F(LanguageModuleTest, AMissingOrUnreadablePackLeavesKeysAndStillFinishes) {
  Write("broken.json", "{\"Items\": [");
  Write("english.json", Pack({{"greeting", "Hello"}}));
  for (const char* file : {"missing.json", "broken.json", "../escape.json"}) {
    SCOPED_TRACE(file);
    // Loaded again in each round so that "greeting" has a translation to lose. Clearing the log
    // afterwards means that the lines checked at the end come from the failed load.
    language.LoadItems("english.json");
    log.Clear();
    bool called = false;
    language.LoadItems(file, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(language.IsReady());
    EXPECT_EQ(language.CurrentLanguage(), file);
    EXPECT_EQ(language.GetText("greeting"), "greeting");
    EXPECT_FALSE(log.Lines().empty());
  }
}

// The tables are not merged: a key found only in the earlier pack falls back to the key itself.
TEST_F(LanguageModuleTest, LoadingAnotherPackReplacesTheWholeTable) {
  Write("english.json", Pack({{"greeting", "Hello"}, {"only_english", "Only"}}));
  Write("portuguese.json", Pack({{"greeting", "Olá"}}));
  language.LoadItems("english.json");
  language.LoadItems("portuguese.json");
  EXPECT_EQ(language.GetText("greeting"), "Olá");
  EXPECT_EQ(language.GetText("only_english"), "only_english");
}

// Stores what the module last delivered, so a test can see whether LoadText was called: `text`
// stays empty until then.
struct Label final : TranslatedLabel {
  Label(LanguageModule& l, std::string k) : language(l), key(std::move(k)) {}
  void LoadText() override { text = language.GetText(key); }
  LanguageModule& language;
  std::string key;
  std::string text;
};

// Labels change because the completion callback calls UpdateTextAndLabels. The label `gone` is
// removed before the first load, so its text must remain empty through both.
TEST_F(LanguageModuleTest, APackLoadedWithUpdateTextAndLabelsRetranslatesEveryRegisteredLabel) {
  Write("english.json", Pack({{"play", "Play"}, {"quit", "Quit"}}));
  Write("portuguese.json", Pack({{"play", "Jogar"}, {"quit", "Sair"}}));
  Label play(language, "play");
  Label quit(language, "quit");
  Label gone(language, "play");
  language.RegisterLabel(play);
  language.RegisterLabel(quit);
  language.RegisterLabel(gone);
  language.RegisterLabel(play);  // twice: still one label
  language.UnregisterLabel(gone);

  language.LoadItems("english.json", [&] { language.UpdateTextAndLabels(); });
  EXPECT_EQ(play.text, "Play");
  EXPECT_EQ(quit.text, "Quit");
  language.LoadItems("portuguese.json", [&] { language.UpdateTextAndLabels(); });
  EXPECT_EQ(play.text, "Jogar");
  EXPECT_EQ(quit.text, "Sair");
  EXPECT_EQ(gone.text, "");
}

struct CultureCase {
  const char* culture;  // nullptr: the pack names none
  const char* longNumber;
  const char* floatNumber;
  const char* composite;
};

// The culture travels in the pack as an ordinary item with the key "language_culture". The order
// of the cases matters: the pack without a culture follows the pt-BR one, so it also shows that
// the former culture does not carry over and the en-US format applies.
TEST_F(LanguageModuleTest, NumbersFollowThePacksCulture) {
  const CultureCase cases[] = {
      {"en-US", "1,234,567", "1,234.50", "Gold: 9,876.5"},
      {"pt-BR", "1.234.567", "1.234,50", "Gold: 9.876,5"},
      {nullptr, "1,234,567", "1,234.50", "Gold: 9,876.5"},
  };
  for (const CultureCase& c : cases) {
    SCOPED_TRACE(c.culture ? c.culture : "none");
    Write("pack.json", c.culture ? Pack({{"language_culture", c.culture}}) : Pack({}));
    language.LoadItems("pack.json");
    EXPECT_EQ(language.FormatLongNumber(1234567), c.longNumber);
    // 1234.5 and 9876.5 are exact in binary, so the expected digits do not depend on rounding.
    EXPECT_EQ(language.FormatFloatNumber(1234.5f), c.floatNumber);
    EXPECT_EQ(language.FormatText("Gold: {0:#,##0.0}", {9876.5}), c.composite);
    EXPECT_EQ(language.FormatNumber(int64_t{1234567}, "N0"), c.longNumber);
  }
}

// LoadTextFromFile hands back a routine that must be started on a component; one engine step is
// enough for the callback to run. The optional separates a callback that never ran from one that
// delivered an empty text, which is the result for an absent file.
TEST_F(LanguageModuleTest, LoadTextFromFileDeliversTheWholeFileOrNothing) {
  Write("terms.txt", "Line one\nLinha dois \xC3\xA9\n");
  std::optional<std::string> text;
  auto& host = language;
  host.StartRoutine(
      language.LoadTextFromFile("terms.txt", [&](const std::string& t) { text = t; }));
  engine.Step();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "Line one\nLinha dois \xC3\xA9\n");

  // Without the reset, the text of the first load would satisfy the ASSERT_TRUE below even if the
  // second callback never ran.
  text.reset();
  host.StartRoutine(
      language.LoadTextFromFile("absent.txt", [&](const std::string& t) { text = t; }));
  engine.Step();
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "absent.txt"));
}

// The first module keeps its place: after one step the object carrying the second is gone from the
// engine, and Singleton still returns the first.
TEST_F(LanguageModuleTest, OneInstancePerEngine) {
  EXPECT_EQ(&LanguageModule::Singleton(), &language);
  engine.CreateObject("second").AddComponent<LanguageModule>();
  engine.Step();
  EXPECT_EQ(&LanguageModule::Singleton(), &language);
  EXPECT_EQ(engine.Find("second"), nullptr);

  // From the next step on, the fixture's `language` reference must not be used; the teardown
  // touches only the folder.
  engine.Destroy(language.gameObject());
  engine.Step();
  EXPECT_THROW(LanguageModule::Singleton(), std::logic_error);
}

// The packs that ship: every key the code asks for is in both, and both hold the same keys.

std::set<std::string> KeysOf(const std::string& file) {
  // Reads the raw text with a regular expression, independently of the loader under test. A key
  // ends at the first quote, so escaped quotes inside keys are not supported. A file that cannot
  // be opened gives an empty set, which is why the callers assert that the English set is not
  // empty.
  std::ifstream in(fs::path(LanguageModule::DefaultDataFolder) / file);
  std::stringstream text;
  text << in.rdbuf();
  std::set<std::string> keys;
  std::regex key(R"re("Key"\s*:\s*"([^"]*)")re");
  // The regex iterators point into this string, so it has to be a named variable that outlives the
  // loop.
  std::string s = text.str();
  for (auto it = std::sregex_iterator(s.begin(), s.end(), key); it != std::sregex_iterator();
       ++it) {
    keys.insert((*it)[1]);
  }
  return keys;
}

// Finds keys written as string literals in the sources, then adds those that no literal call
// reveals. A key passed in a variable escapes the pattern and has to be added in the second part.
std::set<std::string> KeysAskedByTheCode() {
  std::set<std::string> keys;
  // GetText("key") and the definitions' translate("key"); toasts and floating texts sent to a
  // client carry the key its owner translates.
  std::regex call(R"re((?:GetText|translate)\(\s*"([^"]*)"\s*\)|TargetShow\w+\(\s*"([^"]*)")re");
  // The path is relative, so the tests must run from the directory that contains "game"; otherwise
  // the iterator throws.
  for (const auto& entry : fs::recursive_directory_iterator("game")) {
    auto extension = entry.path().extension();
    if (extension != ".cpp" && extension != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator();
         ++it) {
      // Just one of the two groups takes part in a match: GetText("ok") fills the first, a
      // TargetShow call the second. Taking the first unchecked would record an empty key for the
      // TargetShow calls.
      keys.insert((*it)[1].matched ? (*it)[1] : (*it)[2]);
    }
  }
  // Keys built at run time by the shared utilities.
  GameUtilities::Translate record = [&](std::string_view k) {
    keys.emplace(k);
    return std::string(k);
  };
  // Arrow, Finger and the three roles listed below bound what is recorded; a member added beyond
  // them is not covered until these loops are extended.
  for (int32_t i = 0; i <= static_cast<int32_t>(EquipmentType::Arrow); ++i) {
    if (static_cast<EquipmentType>(i) != EquipmentType::EmptyHands) {
      GameUtilities::GetEquipmentType(static_cast<EquipmentType>(i), record);
    }
  }
  for (int32_t i = 1; i <= static_cast<int32_t>(EquipmentSlot::Finger); ++i) {
    GameUtilities::GetSlotName(static_cast<EquipmentSlot>(i), record);
  }
  for (GuildRole role : {GuildRole::Member, GuildRole::Captain, GuildRole::Leader}) {
    GameUtilities::GetRoleText(role, record);
  }
  // CultureKey is a named constant, which the literal pattern above cannot match.
  keys.insert(std::string(LanguageModule::CultureKey));
  keys.insert("none");
  return keys;
}

// Comparing the two sets reports keys present in just one pack, even those that no code asks for.
// The loop then names each missing key on its own.
TEST(ShippedLanguagePacks, HoldEveryKeyTheCodeAsksFor) {
  auto english = KeysOf("english.json");
  auto portuguese = KeysOf("portuguese.json");
  ASSERT_FALSE(english.empty());
  EXPECT_EQ(english, portuguese);
  for (const std::string& key : KeysAskedByTheCode()) {
    EXPECT_TRUE(english.contains(key)) << "english.json lacks " << key;
    EXPECT_TRUE(portuguese.contains(key)) << "portuguese.json lacks " << key;
  }
}

TEST(ShippedLanguagePacks, HoldEveryKeyTheSampleContentUses) {
  engine::Engine engine;
  engine::Engine::Scope scope{engine};
  // The definitions are shared as const: the DatabaseModule and the loops below work on the same
  // loaded content.
  auto databases = std::make_shared<const ContentDatabases>(
      ContentLoader::Load(DatabaseModule::kDefaultContentFolder));
  auto& database = engine.CreateObject("database").AddComponent<DatabaseModule>(databases);
  auto& language = engine.CreateObject("language").AddComponent<LanguageModule>();
  engine::ScopedLogCapture log;
  // Loaded explicitly, because a first GetText without a pack would load the Portuguese one.
  language.LoadItems("english.json");

  std::set<std::string> keys = CollectTranslationKeys(*databases);
  ASSERT_FALSE(keys.empty());
  // The texts the definitions build add keys of their own, some chosen by the content (the
  // attributes an item boosts, the classes it requires).
  Translate record = [&](std::string_view key) {
    keys.emplace(key);
    return language.GetText(key);
  };
  // The built texts are discarded; the calls are made for the keys that `record` collects on the
  // way.
  for (const auto& item : databases->itemDatabase.Items) item->BuildDescription(record, database);
  for (const auto& quest : databases->questDatabase.Quests) {
    quest->TranslatedShortDescription(record, database);
    // The full description takes a player class, so it is built once per class to reach keys that
    // depend on it.
    for (const PlayerClass& playerClass : databases->playerClassDatabase.Classes) {
      quest->BuildFullDescription(playerClass.PlayerClassId, record, database);
    }
  }

  auto english = KeysOf("english.json");
  auto portuguese = KeysOf("portuguese.json");
  for (const std::string& key : keys) {
    EXPECT_TRUE(english.contains(key)) << "english.json lacks " << key;
    EXPECT_TRUE(portuguese.contains(key)) << "portuguese.json lacks " << key;
  }
}

// Builds the tree from the leaves up, because each dialog is moved into the option that leads to
// it: greeting leads to work, and work to farewell.
TEST(CollectTranslationKeys, FollowsEveryDialogStepAndLeavesOutEmptyKeys) {
  ContentDatabases databases;
  auto item = std::make_unique<Item>();
  item->ItemName = "item_plain";
  databases.itemDatabase.Items.push_back(std::move(item));

  auto farewell = std::make_unique<Dialog>();
  farewell->Title = "dialog_farewell";
  auto work = std::make_unique<Dialog>();
  work->Title = "dialog_work";
  work->Message = "dialog_work_message";
  work->Options.push_back({"dialog_back", std::move(farewell)});
  auto greeting = std::make_unique<Dialog>();
  greeting->Title = "npc_greeting_title";
  greeting->Message = "npc_greeting_message";
  greeting->Options.push_back({"dialog_ask_work", std::move(work)});
  // An option without a next dialog ends the conversation, but its own text is still a key.
  greeting->Options.push_back({"dialog_leave", nullptr});
  Npc talker;
  talker.Name = "npc_talker";
  talker.Title = "npc_talker_title";
  talker.HandshakeDialog = std::move(greeting);
  databases.npcDatabase.Npcs.push_back(std::move(talker));
  // Has neither title nor dialog, so it must add its name and nothing else.
  Npc silent;
  silent.Name = "npc_silent";
  databases.npcDatabase.Npcs.push_back(std::move(silent));

  // The exact comparison also proves that no empty string slipped in, although farewell has no
  // message and the silent character no title.
  EXPECT_EQ(CollectTranslationKeys(databases),
            (std::set<std::string>{"item_plain", "npc_talker", "npc_talker_title",
                                   "npc_greeting_title", "npc_greeting_message", "dialog_ask_work",
                                   "dialog_work", "dialog_work_message", "dialog_back",
                                   "dialog_farewell", "dialog_leave", "npc_silent"}));
}

// A repeated key would log a warning and a broken item an error, so demanding Info lines alone
// shows that the packs have neither. The capture is created inside the loop, so a line is
// attributed to the file that caused it.
TEST(ShippedLanguagePacks, LoadCleanlyAndNameKnownCultures) {
  engine::Engine engine;
  engine::Engine::Scope scope{engine};
  auto& language = engine.CreateObject("language").AddComponent<LanguageModule>();
  for (auto [file, culture] : {std::pair{"english.json", "en-US"}, {"portuguese.json", "pt-BR"}}) {
    engine::ScopedLogCapture log;
    language.LoadItems(file);
    EXPECT_EQ(language.Culture().Name, culture) << file;
    for (const auto& line : log.Lines()) {
      EXPECT_EQ(line.level, engine::LogLevel::Info) << file << ": " << line.text;
    }
  }
}

}  // namespace
}  // namespace game
