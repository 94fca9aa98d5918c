// The game's backend client and webhook posts against the development backend over real HTTP:
// what one side writes, the other reads, field by field.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/core/ApiModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/DiscordModule.h"
#include "game/core/Identifiers.h"
#include "tests/game/core/BackendStub.h"
#include "tests/support/DevBackend.h"
#include "tests/support/PostToEnd.h"
#include "tools/devbackend/Tokens.h"

namespace {

using game::ApiModule;
using game::ApiResponse;

using Backend = testing_support::DevBackend;

// Runs one awaited request to its end on the world's engine.
template <typename T, typename Payload>
ApiResponse<T> Call(game::testing::RoutineWorld& world, const std::string& url,
                    const Payload& record) {
  // The callback lets the helper step this world's engine while it waits. StepUntil returns false
  // after five seconds, so a request that never finishes cannot keep the test stepping forever.
  return testing_support::PostToEnd<T>(
      world.host, url, record,
      [&world](const std::function<bool()>& done) { return world.StepUntil(done); });
}

}  // namespace

// Each answer supplies what the next request needs: registration gives the token for the first
// load, that load gives the server key for the save, and the save gives the new token for the last
// load. A failure early in the chain would make the later checks meaningless, so those steps use
// ASSERT.
TEST(BackendRoundTrip, ACharacterIsRegisteredLoadedAndSavedWithItsTokenRotated) {
  // Declared first so that it captures the lines logged from here on; the loop at the end searches
  // them for secrets.
  engine::ScopedLogCapture log;
  Backend backend;
  // Declared after the backend, so it is destroyed first and its engine is gone before the server
  // is.
  game::testing::RoutineWorld world;
  auto& server = backend.server;

  game::ApiRegisterWithEmailResource registration;
  registration.RealName = "Ada";
  registration.CharacterName = "Adalind";
  registration.Email = "ada@example.test";
  registration.Password = "correct horse";
  registration.ServerId = 1;
  registration.CredentialType = 2;  // e-mail
  registration.Gender = 2;
  auto registered = Call<game::ApiRegisterNewPlayerResult>(
      world, server.FunctionUrl("RegisterWithEmailFunction"), registration);
  ASSERT_FALSE(registered.HasErrors) << registered.Message;
  // The next line indexes the list, so the test has to stop here if it is empty.
  ASSERT_EQ(registered.Object.Players.size(), 1u);
  const game::ApiPlayerResult listed = registered.Object.Players[0];
  EXPECT_EQ(listed.Name, "Adalind");
  EXPECT_EQ(listed.ServerSecretKey, "");  // never in a client's answer

  // Kept under its own name because the same request is sent again after the save, when its token
  // must be refused.
  game::ApiPlayerJwtResource load{listed.Jwt};
  auto loaded =
      Call<game::ApiLoadPlayerResult>(world, server.FunctionUrl("LoadPlayerFunction"), load);
  ASSERT_FALSE(loaded.HasErrors) << loaded.Message;
  EXPECT_EQ(loaded.Object.Player.PlayerId, listed.PlayerId);
  // Unlike the registration answer, the load answer carries the server key, which the save below
  // sends back.
  EXPECT_EQ(loaded.Object.Player.ServerSecretKey, server.ServerSecretKey());

  game::ApiSavePlayerResource save;
  save.Jwt = listed.Jwt;
  save.ServerSecretKey = loaded.Object.Player.ServerSecretKey;
  save.InventoryCapacity = 40;
  save.StorageCapacity = 30;
  save.PlayerClassId = 4;
  save.RespawnSpot = "rukora_harbor";
  save.Address = "127.0.0.1";
  save.DeviceInfo = "OS:Test|DEV:x";
  // Sent as text but read back as a DateTime, so the check further down also covers the parsing
  // and the UTC kind.
  save.PremiumEndDate = "2030-01-02 03:04:05";
  save.Stats.Level = 9;
  // Larger than 32 bits can hold (4294967295 at most), so a narrowing anywhere on the way out or
  // back would change the number.
  save.Stats.Experience = 123456789012;
  save.Inventory.push_back({});
  save.Inventory[0].ItemId = 14;
  save.Inventory[0].Quantity = 250;
  save.Inventory[0].Equipped = true;
  auto saved =
      Call<game::ApiSavePlayerResult>(world, server.FunctionUrl("SavePlayerFunction"), save);
  ASSERT_FALSE(saved.HasErrors) << saved.Message;
  ASSERT_FALSE(saved.Object.Jwt.empty());
  // A save replaces the token, so whoever saves must keep the one in the answer for the next
  // request.
  EXPECT_NE(saved.Object.Jwt, listed.Jwt);

  // The old token is spent; the new one loads what was saved.
  auto stale =
      Call<game::ApiLoadPlayerResult>(world, server.FunctionUrl("LoadPlayerFunction"), load);
  EXPECT_TRUE(stale.HasErrors);
  EXPECT_EQ(stale.Message, devbackend::kStalePlayerTokenMessage);
  game::ApiPlayerJwtResource fresh{saved.Object.Jwt};
  auto reloaded =
      Call<game::ApiLoadPlayerResult>(world, server.FunctionUrl("LoadPlayerFunction"), fresh);
  ASSERT_FALSE(reloaded.HasErrors) << reloaded.Message;
  const game::ApiPlayerResult& p = reloaded.Object.Player;
  EXPECT_EQ(p.InventoryCapacity, 40);
  EXPECT_EQ(p.StorageCapacity, 30);
  EXPECT_EQ(p.PlayerClassId, 4);
  EXPECT_EQ(p.RespawnSpot, "rukora_harbor");
  EXPECT_EQ(p.Level, 9);
  EXPECT_EQ(p.Experience, 123456789012);
  EXPECT_EQ(p.PremiumEndDate, engine::DateTime(2030, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Utc));
  // Exactly one item was saved; the size is asserted before the element is read.
  ASSERT_EQ(reloaded.Object.Inventory.size(), 1u);
  EXPECT_EQ(reloaded.Object.Inventory[0].ItemId, 14);
  EXPECT_EQ(reloaded.Object.Inventory[0].Quantity, 250);
  EXPECT_TRUE(reloaded.Object.Inventory[0].Equipped);

  // Neither the access code in the save address nor the server key may appear in any captured
  // line. A failure prints the line concerned.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(server.AccessCode("SavePlayerFunction")), std::string::npos)
        << line.text;
    EXPECT_EQ(line.text.find(server.ServerSecretKey()), std::string::npos) << line.text;
  }
}

// A refusal has to come back as an ordinary answer with HasErrors set and a text, not as an empty
// result.
TEST(BackendRoundTrip, AWrongAccessCodeIsRefusedWithTheBackendsMessage) {
  engine::ScopedLogCapture log;
  Backend backend;
  game::testing::RoutineWorld world;
  game::ApiPlayerJwtResource load{"whatever"};
  // Built by hand from the base address, so that the query carries a code chosen by the test.
  const std::string url = backend.server.BaseUrl() + "/api/LoadPlayerFunction?code=wrong";
  auto answer = Call<game::ApiLoadPlayerResult>(world, url, load);
  EXPECT_TRUE(answer.HasErrors);
  EXPECT_FALSE(answer.Message.empty());
  EXPECT_FALSE(log.Contains("code=wrong"));
}

TEST(BackendRoundTrip, WebhookPostsArriveWithTheirPrefixAndMarkdownUnchanged) {
  engine::ScopedLogCapture log;
  Backend backend;
  game::testing::RoutineWorld world;
  game::DiscordSettings settings;
  settings.ServerId = 7;
  settings.DiscordServerLogWebhookEndpoint = backend.server.WebhookUrl("server-log");
  settings.DiscordInGameChatWebhookEndpoint = backend.server.WebhookUrl("in-game-chat");
  // Both sends are only started here; they are carried on by the stepping below, and nothing
  // returns their outcome, so the test looks at what the server received.
  world.host.StartRoutine(game::DiscordModule::SendServerLogChannel(settings, "**bold** _it_ `x`"));
  world.host.StartRoutine(game::DiscordModule::SendInGameChatChannel(
      settings, game::ChatChannel::Global, "hi @everyone"));
  // Each post must reach its own endpoint, one in each list. ASSERT keeps the [0] reads below from
  // touching an empty list when the wait times out.
  ASSERT_TRUE(world.StepUntil([&] {
    return backend.server.WebhookPosts("server-log").size() == 1 &&
           backend.server.WebhookPosts("in-game-chat").size() == 1;
  }));
  // Server id 7 gives the bold prefix "**(Server: 7):** ", and the text follows with its own
  // asterisks, underscores and backticks unescaped.
  EXPECT_EQ(backend.server.WebhookPosts("server-log")[0].Content,
            "**(Server: 7):** **bold** _it_ `x`");
  const auto chat = backend.server.WebhookPosts("in-game-chat")[0];
  EXPECT_EQ(chat.Content, "**(Server: 7>Channel: Global):** hi @everyone");
  // The mention stays in the visible text, so the raw body is searched for the field with which
  // Discord limits whom a message may ping. Only its presence is checked, not its value.
  EXPECT_NE(chat.Body.find("\"allowed_mentions\""), std::string::npos);
}
