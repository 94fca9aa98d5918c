/*
 * Sends DiscordModule's posts to a local stub and checks what arrives there or what is logged on
 * failure. The fixture gives each of the three channels its own path and token, so the path of a
 * request tells which channel sent it. Run drives a routine to its end, after which a test reads
 * the stub's recorded requests or the captured log. CutToCharacters is tested by itself, without a
 * world.
 */
#include "game/core/DiscordModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Identifiers.h"
#include "tests/game/core/BackendStub.h"

namespace game {
namespace {

using testing::BackendStub;
using testing::ClosedPort;
using testing::RoutineWorld;

class DiscordModuleTest : public ::testing::Test {
 protected:
  DiscordModuleTest() {
    settings.ServerId = 3;
    settings.DiscordServerLogWebhookEndpoint = stub.Url("/webhooks/1/server-token");
    settings.DiscordActivityLogWebhookEndpoint = stub.Url("/webhooks/2/activity-token");
    settings.DiscordInGameChatWebhookEndpoint = stub.Url("/webhooks/3/chat-token");
    for (const char* path :
         {"/webhooks/1/server-token", "/webhooks/2/activity-token", "/webhooks/3/chat-token"}) {
      stub.Answer(path, {204, "", "text/plain"});  // what the service answers a post
    }
  }

  // Runs the routine to its end.
  void Run(engine::Routine routine) {
    // The routine only advances as the world is stepped. A routine that does not finish fails the
    // expectation here, before the test looks at the requests.
    auto handle = world.host.StartRoutine(std::move(routine));
    EXPECT_TRUE(world.StepUntil([&] { return handle.done(); }));
  }

  BackendStub stub;
  RoutineWorld world;
  DiscordSettings settings;
  engine::ScopedLogCapture log;
};

// One post and what must arrive for it. The routine is made by a function so that it is created in
// the loop, with the settings of the fixture.
struct PostCase {
  std::function<engine::Routine(const DiscordSettings&)> send;
  const char* path;
  const char* content;
};

TEST_F(DiscordModuleTest, EachChannelPostsItsPrefixAndTheMessageUnchanged) {
  const PostCase cases[] = {
      {[](const DiscordSettings& s) {
         return DiscordModule::SendServerLogChannel(s, "Chest opened by **Ash** _twice_");
       },
       "/webhooks/1/server-token", "**(Server: 3):** Chest opened by **Ash** _twice_"},
      {[](const DiscordSettings& s) {
         return DiscordModule::SendActivityLogChannel(s, "Players Connected: 12");
       },
       "/webhooks/2/activity-token", "**(Server: 3):** Players Connected: 12"},
      {[](const DiscordSettings& s) {
         return DiscordModule::SendInGameChatChannel(s, ChatChannel::Guild, "`gg` @everyone");
       },
       "/webhooks/3/chat-token", "**(Server: 3>Channel: Guild):** `gg` @everyone"},
      {[](const DiscordSettings& s) {
         return DiscordModule::SendInGameChatChannel(s, ChatChannel::Private, "hi");
       },
       "/webhooks/3/chat-token", "**(Server: 3>Channel: Private):** hi"},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.content);
    // The stub keeps the requests of earlier cases, so the count from before is needed to show
    // that this post sent exactly one.
    size_t before = stub.Requests().size();
    Run(c.send(settings));
    auto seen = stub.Requests();
    ASSERT_EQ(seen.size(), before + 1);
    EXPECT_EQ(seen.back().path, c.path);
    EXPECT_EQ(seen.back().contentType, "application/json");
    // Compared as text, which also fixes the order of the keys. The empty parse list tells Discord
    // to notify nobody, so "@everyone" written by a player stays plain text.
    EXPECT_EQ(seen.back().body, R"({"content":)" + nlohmann::json(c.content).dump() +
                                    R"(,"allowed_mentions":{"parse":[]}})");
  }
  // Successful posts leave no trace in the log.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DiscordModuleTest, TheServerNumberIsTheOneGivenWithThePost) {
  settings.ServerId = 17;
  Run(DiscordModule::SendServerLogChannel(settings, "x"));
  auto body = nlohmann::json::parse(stub.Requests().back().body);
  EXPECT_EQ(body["content"], "**(Server: 17):** x");
}

TEST_F(DiscordModuleTest, ALongContentIsCutAtTheCharacterLimit) {
  std::string message;
  // 2100 characters are 4200 bytes, so a cut that counted bytes would give a much shorter text
  // than one that counts characters.
  for (int i = 0; i < 2100; ++i) message += "\xC3\xA9";  // é, two bytes each
  Run(DiscordModule::SendServerLogChannel(settings, message));

  std::string content = nlohmann::json::parse(stub.Requests().back().body)["content"];
  std::string prefix = "**(Server: 3):** ";
  std::string expected = prefix;
  // The limit includes the prefix. That is plain ASCII, so its size of 17 bytes is also its number
  // of characters.
  for (size_t i = 0; i < DiscordModule::MaxContentCharacters - prefix.size(); ++i) {
    expected += "\xC3\xA9";
  }
  EXPECT_EQ(content, expected);
}

TEST(DiscordModuleCut, NeverCutsInsideACharacter) {
  struct Case {
    const char* text;
    size_t characters;
    const char* cut;
  };
  // A multi-byte character is kept whole or dropped whole: "a€" cut to 1 loses all three bytes of
  // the sign. Malformed bytes are neither removed nor repaired, and a limit beyond the end returns
  // the text as it is.
  const Case cases[] = {
      {"abc", 2, "ab"},
      {"abc", 5, "abc"},
      {"a\xC3\xA9z", 2, "a\xC3\xA9"},                               // é
      {"a\xE2\x82\xAC", 1, "a"},                                    // €
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80"},  // 😀
      {"\x80\x80z", 2, "\x80\x80"},                                 // stray bytes count one each
      {"a\xC3", 5, "a\xC3"},  // a sequence broken off at the end
      {"", 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiscordModule::CutToCharacters(c.text, c.characters), c.cut) << c.text;
  }
}

TEST_F(DiscordModuleTest, AFailedPostIsLoggedWithoutTheWebhookTokenAndDropped) {
  // Three ways to fail, one for each channel: a port nobody listens on, an answer of 500 and an
  // empty address.
  ClosedPort closed;
  stub.Answer("/webhooks/2/activity-token", {500, "boom", "text/plain"});
  settings.DiscordServerLogWebhookEndpoint = closed.Url("/webhooks/1/server-token");
  settings.DiscordInGameChatWebhookEndpoint = "";

  Run(DiscordModule::SendServerLogChannel(settings, "a"));
  Run(DiscordModule::SendActivityLogChannel(settings, "b"));
  Run(DiscordModule::SendInGameChatChannel(settings, ChatChannel::Global, "c"));

  // The token is replaced by *** while the number before it stays, so the log still tells which
  // webhook failed.
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "(POST) Request Failure (" + closed.Url("/webhooks/1/***") + "): NETWORK ERROR: "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "(POST) Request Failure (" + stub.Url("/webhooks/2/***") +
                               "): HTTP ERROR: HTTP/1.1 500 Internal Server Error / boom"));
  int failures = 0;
  for (const auto& line : log.Lines()) {
    if (line.text.find("Request Failure") == std::string::npos) continue;
    ++failures;
    // All tokens in the fixture end in "-token", so this one search covers each of them.
    EXPECT_EQ(line.text.find("-token"), std::string::npos) << line.text;
  }
  // Three posts give exactly three failure lines, so none is logged twice.
  EXPECT_EQ(failures, 3);  // the empty address too
}

}  // namespace
}  // namespace game
