/*
 * Checks how a label turns its key into shown text: case formatting, choice of font asset, and the
 * wait for a language pack. RecordingText stands beside the module on the same object and records
 * what the module sets. The format and font tests ask the module directly, while the fixture's
 * tests write packs to a folder, add a language module, load a pack and step the engine. The last
 * test repeats the setup on a listening server, where the label must disable itself and leave the
 * text alone.
 */
#include "game/client/TranslationModule.h"

#include <gtest/gtest.h>

#include <string>

#include "ClientFixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/client/TranslatableText.h"
#include "tests/support/NetTestWorld.h"

namespace game {
namespace {

using testing_client::TestFolder;

// What a label widget will do: keep the text and the font it was given.
class RecordingText final : public engine::Component, public TranslatableText {
 public:
  RecordingText(Space space, float size) : space_(space), size_(size) {}
  Space TextSpace() const override { return space_; }
  float FontSize() const override { return size_; }
  void SetText(std::string_view text) override {
    this->text = std::string(text);
    // Counted because setting the same text twice would not show in the text itself.
    ++sets;
  }
  void SetDefaultFontAsset(int32_t sizeClass) override { fontAsset = sizeClass; }

  // No pack holds this word, so finding it later proves that the module has not written to the
  // text.
  std::string text = "designed";
  int32_t fontAsset = 0;  // 0: the designer's
  int sets = 0;

 private:
  Space space_;
  float size_;
};

// Everything is off by default, so a case names just the options it turns on. Two may be on
// together, which is how precedence is tested.
struct CaseOptions {
  bool lower = false, upper = false, all = false, first = false;
};

struct FormatCase {
  const char* name;
  CaseOptions options;
  const char* in;
  const char* out;
};

// Lower beats upper, and first word beats all words. Outer blanks are trimmed, yet a text of
// blanks alone comes back unchanged. With all words, "do" and "of" stay small but "the" does not,
// and a leading "a" is still raised. The accented letters take several bytes in UTF-8, so changing
// case byte by byte would fail here.
TEST(TranslationModuleFormat, AppliesTheCaseOptionsToAccentedText) {
  const FormatCase cases[] = {
      {"lower", {.lower = true}, "CONFIGURAÇÕES DE ÁUDIO", "configurações de áudio"},
      {"upper", {.upper = true}, "configurações de áudio", "CONFIGURAÇÕES DE ÁUDIO"},
      {"lower wins over upper", {.lower = true, .upper = true}, "Opções", "opções"},
      {"first word", {.first = true}, "  ÉRAMOS FELIZES ", "Éramos felizes"},
      {"first word of blanks only", {.first = true}, "   ", "   "},
      {"first word wins over all", {.all = true, .first = true}, "ÚLTIMA CHANCE", "Última chance"},
      {"all words but small ones", {.all = true}, "a espada do rei", "A Espada do Rei"},
      {"all words, accented", {.all = true}, "ÓCULOS de ÍNDIGO ", "Óculos de Índigo"},
      {"the king of the hill", {.all = true}, "the king of the hill", "The King of The Hill"},
      {"all of empty", {.all = true}, "", ""},
      {"none", {}, "Sem Mudança", "Sem Mudança"},
  };
  for (const auto& c : cases) {
    // A new module for each case keeps options from leaking into the next one.
    TranslationModule label;
    label.lowerCase = c.options.lower;
    label.upperCase = c.options.upper;
    label.capitalizeAll = c.options.all;
    label.capitalizeFirstChar = c.options.first;
    EXPECT_EQ(label.FormatText(c.in), c.out) << c.name;
  }
}

struct FontCase {
  float size;
  int32_t asset;
};

// A size between two assets goes up to the next, so 33 gives 40 and 50.5 gives 54, while an exact
// match stays. At 211, past the 210 asset, the answer falls back to 40.
TEST(TranslationModuleFont, PicksTheSmallestDefaultAssetThatHoldsTheSize) {
  for (auto [size, asset] :
       {FontCase{10, 32}, FontCase{32, 32}, FontCase{33, 40}, FontCase{40, 40}, FontCase{45, 50},
        FontCase{50.5f, 54}, FontCase{54, 54}, FontCase{60, 64}, FontCase{72, 72},
        FontCase{100, 120}, FontCase{210, 210}, FontCase{211, 40}}) {
    engine::Engine engine(testing_client::ClientOptions());
    auto& object = engine.CreateObject("Label");
    object.AddComponent<RecordingText>(TranslatableText::Space::Interface, size);
    auto& label = object.AddComponent<TranslationModule>();
    EXPECT_EQ(label.DetectRightFontSize(), asset) << size;
  }
}

// The interface text's 300 fits no asset, so the expected 64 can come only from the world text's
// 60. An object without any text gets the fallback of 40.
TEST(TranslationModuleFont, ATooLargeInterfaceTextTriesTheWorldText) {
  engine::Engine engine(testing_client::ClientOptions());
  auto& object = engine.CreateObject("Label");
  object.AddComponent<RecordingText>(TranslatableText::Space::Interface, 300);
  object.AddComponent<RecordingText>(TranslatableText::Space::World, 60);
  EXPECT_EQ(object.AddComponent<TranslationModule>().DetectRightFontSize(), 64);
  auto& bare = engine.CreateObject("Bare").AddComponent<TranslationModule>();
  EXPECT_EQ(bare.DetectRightFontSize(), 40);
}

class TranslationModuleTest : public ::testing::Test {
 protected:
  // The packs are written but not loaded, so each test decides when a translation becomes
  // available.
  TranslationModuleTest() : engine(testing_client::ClientOptions()) {
    testing_client::WritePack(folder.path, "english.json",
                              {{"settings", "audio settings"}, {"ok", "ok"}});
    testing_client::WritePack(folder.path, "portuguese.json",
                              {{"settings", "configurações de áudio"}, {"ok", "certo"}});
  }

  // A label on its own object: an interface text, and a world text when asked.
  TranslationModule& Label(const char* key, bool withWorldText = false) {
    auto& object = engine.CreateObject(key);
    // Each call points interfaceText at the newest label, so a test with two labels must copy the
    // pointer before asking for the second.
    interfaceText = &object.AddComponent<RecordingText>(TranslatableText::Space::Interface, 36);
    if (withWorldText) {
      worldText = &object.AddComponent<RecordingText>(TranslatableText::Space::World, 64);
    }
    auto& label = object.AddComponent<TranslationModule>();
    label.key = key;
    // The packs are in lower case, so a text in capitals shows that both the lookup and the
    // formatting ran.
    label.upperCase = true;
    return label;
  }

  // Declared before the engine and so destroyed after it: the folder outlasts the language module
  // that was given its path.
  TestFolder folder;
  engine::Engine engine;
  RecordingText* interfaceText = nullptr;
  RecordingText* worldText = nullptr;
};

TEST_F(TranslationModuleTest, WaitsForThePackThenTranslatesOnce) {
  auto& language = testing_client::AddLanguage(engine, folder.path);
  auto& label = Label("settings", true);
  // The language module exists but has loaded nothing, so these steps must leave the label
  // untranslated.
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_FALSE(label.translated());
  EXPECT_EQ(interfaceText->text, "designed");
  language.LoadItems("portuguese.json");
  engine.Step();
  EXPECT_EQ(interfaceText->text, "CONFIGURAÇÕES DE ÁUDIO");
  EXPECT_EQ(worldText->text, "CONFIGURAÇÕES DE ÁUDIO");
  // A size of 36 goes up to asset 40. Judged by its own size, the world text of 64 would not fit
  // that asset.
  EXPECT_EQ(interfaceText->fontAsset, 40);
  EXPECT_EQ(worldText->fontAsset, 40);  // the interface text's size decides for both
  for (int i = 0; i < 3; ++i) engine.Step();
  EXPECT_EQ(interfaceText->sets, 1);
}

TEST_F(TranslationModuleTest, ALanguageChangeRefreshesEveryLabelInactiveOnesToo) {
  auto& language = testing_client::AddLanguage(engine, folder.path);
  language.LoadItems("english.json");
  auto& label = Label("settings");
  RecordingText* first = interfaceText;
  auto& hidden = Label("ok");
  RecordingText* second = interfaceText;
  engine.Step();
  EXPECT_EQ(first->text, "AUDIO SETTINGS");
  EXPECT_EQ(second->text, "OK");
  hidden.gameObject().SetActive(false);
  // No step follows before the checks, so the load, its callback and the refresh must all be done
  // when this call returns.
  language.LoadItems("portuguese.json", [&] { language.UpdateTextAndLabels(); });
  EXPECT_EQ(first->text, "CONFIGURAÇÕES DE ÁUDIO");
  EXPECT_EQ(second->text, "CERTO");
  // A label gone is no longer called.
  engine.Destroy(label.gameObject());
  // From here on the first label's text pointer must not be read, as its object has been
  // destroyed.
  engine.Step();
  language.LoadItems("english.json", [&] { language.UpdateTextAndLabels(); });
  EXPECT_EQ(second->text, "OK");
}

TEST_F(TranslationModuleTest, AMissingKeyShowsTheKeyFormattedAndKeepOriginalFontKeepsTheFont) {
  auto& language = testing_client::AddLanguage(engine, folder.path);
  language.LoadItems("english.json");
  auto& label = Label("no_such_key");
  // Set before the first step, because that step already translates and would pick the font.
  label.keepOriginalFont = true;
  engine.Step();
  EXPECT_EQ(interfaceText->text, "NO_SUCH_KEY");
  EXPECT_EQ(interfaceText->fontAsset, 0);
}

TEST_F(TranslationModuleTest, ALanguageModuleThatComesLaterIsWaitedFor) {
  auto& label = Label("ok");
  engine.Step();
  EXPECT_FALSE(label.translated());
  testing_client::AddLanguage(engine, folder.path).LoadItems("portuguese.json");
  engine.Step();
  EXPECT_EQ(interfaceText->text, "CERTO");
}

TEST(TranslationModuleOnServer, DoesNothingOnADedicatedServer) {
  TestFolder folder;
  testing_client::WritePack(folder.path, "english.json", {{"ok", "ok"}});
  testing_support::NetTestWorld world;
  world.Listen();
  engine::Engine& server = world.server.engine;
  testing_client::AddLanguage(server, folder.path).LoadItems("english.json");
  auto& object = server.CreateObject("Label");
  auto& text = object.AddComponent<RecordingText>(TranslatableText::Space::Interface, 36);
  auto& label = object.AddComponent<TranslationModule>();
  label.key = "ok";
  world.server.Frames(3);
  EXPECT_FALSE(label.enabled());
  EXPECT_EQ(text.text, "designed");
  // On a client this call reaches even inactive labels; here it must pass the label by. Checking
  // the count also catches a rewrite with the same text.
  server.FindSingleton<LanguageModule>()->UpdateTextAndLabels();
  EXPECT_EQ(text.sets, 0);
}

}  // namespace
}  // namespace game
