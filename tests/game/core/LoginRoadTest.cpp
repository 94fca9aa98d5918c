// The server's login road end to end in one process: the dev backend on loopback, a server engine
// with the sample map, and client engines joined by the memory transport.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "engine/assets/MapLoader.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAttributeModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ApiModule.h"
#include "game/core/ConnectionMessages.h"
#include "game/core/DatabaseModule.h"
#include "game/player/GameComponents.h"
#include "game/core/NetworkModule.h"
#include "game/core/PlayerMapModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/economy/PlayerMarketModule.h"
#include "game/economy/PlayerQuestModule.h"
#include "game/social/ModerationRecords.h"
#include "tests/support/GameServerWorld.h"
#include "tests/support/NetTestWorld.h"

namespace {

using testing_support::NetTestWorld;

// What a client was told, by kind.
struct Told {
  std::vector<game::IncorrectVersionMessage> version;
  std::vector<game::ConnectionFailureMessage> failure;
  std::vector<game::PlayerBannedMessage> banned;
  std::vector<game::PlayerAlreadyOnlineMessage> otherOnline;
  int sameOnline = 0;
  size_t count() const {
    return version.size() + failure.size() + banned.size() + otherOnline.size() + sameOnline;
  }
};

struct LoginWorld : testing_support::GameServerWorld {
  struct Player {
    Client* client;
    Told told;
    game::NetworkModule* network;
  };

  // A client engine with its own network manager, logging in with the player token.
  Player& Connect(const std::string& playerJwt, int32_t version = 20250811) {
    Client& c = AddClient(false);
    players.push_back(std::make_unique<Player>());
    Player& p = *players.back();
    p.client = &c;
    engine::Engine::Scope scope(c.engine());
    p.network = &c.engine().CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
    p.network->PlayerJwt = playerJwt;
    p.network->StartClient();
    if (version != 20250811) {
      c.net.onSceneChanged = [&c, playerJwt, version](const std::string&) {
        c.net.Ready();
        c.net.Send(game::PlayerSpawnMessage{playerJwt, version, "test"});
      };
    }
    Told& told = p.told;
    c.net.RegisterHandler<game::IncorrectVersionMessage>(
        [&told](const auto& m) { told.version.push_back(m); });
    c.net.RegisterHandler<game::ConnectionFailureMessage>(
        [&told](const auto& m) { told.failure.push_back(m); });
    c.net.RegisterHandler<game::PlayerBannedMessage>(
        [&told](const auto& m) { told.banned.push_back(m); });
    c.net.RegisterHandler<game::PlayerAlreadyOnlineMessage>(
        [&told](const auto& m) { told.otherOnline.push_back(m); });
    c.net.RegisterHandler<game::SamePlayerAlreadyOnlineMessage>(
        [&told](const auto&) { ++told.sameOnline; });
    c.net.Connect(c.transport, "memory");
    return p;
  }

  std::vector<std::unique_ptr<Player>> players;
};

}  // namespace

TEST(LoginRoad, ANewCharacterStartsAtTheDefaultRespawnSpotWithFullStatisticsAndFirstSteps) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Adalind");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.client->net.localPlayer() != nullptr; }))
      << player.told.failure.size();

  game::PlayerModule* onServer = w.ServerPlayer("Adalind");
  ASSERT_NE(onServer, nullptr);
  EXPECT_TRUE(onServer->DataLoaded);
  EXPECT_TRUE(onServer->FirstLogin.Value());
  const engine::Vector3 spot = w.server.engine.Find("default_respawn_spot")->transform().position();
  EXPECT_NEAR(onServer->transform().position().x, spot.x, 1e-4);
  EXPECT_NEAR(onServer->transform().position().y, spot.y, 1e-4);
  auto* stats = onServer->GetComponent<game::PlayerStatsModule>();
  EXPECT_TRUE(stats->Alive.Value());
  EXPECT_GT(stats->Health.Value(), 0);
  auto* attributes = onServer->GetComponent<game::PlayerAttributeModule>();
  EXPECT_EQ(stats->Health.Value(), attributes->MaxHealth());
  EXPECT_EQ(stats->Mana.Value(), attributes->MaxMana());
  EXPECT_TRUE(onServer->GetComponent<game::PlayerQuestModule>()->OngoingQuests.Contains(
      game::QuestIdentifier::FirstSteps));
  EXPECT_TRUE(onServer->GetComponent<game::ConditionModule>()->LoginProtected);
  EXPECT_EQ(onServer->GetComponent<game::PlayerMapModule>()->CurrentSceneName.Value(), "sample");
  EXPECT_EQ(player.told.count(), 0u);
}

TEST(LoginRoad, RefusesAnotherVersionBeforeAskingTheBackend) {
  LoginWorld w;
  auto& player = w.Connect("any token", 1);
  ASSERT_TRUE(w.WaitFor([&] { return !player.told.version.empty(); }));
  EXPECT_EQ(player.told.version[0].RequiredVersion, 20250811);
  EXPECT_EQ(w.backend.server.CallCount("LoadPlayerFunction"), 0);
  EXPECT_TRUE(player.client->net.isConnected());  // a refusal leaves the connection open
}

TEST(LoginRoad, ABackendRefusalPassesItsMessage) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  auto& player = w.Connect("not a token");
  ASSERT_TRUE(w.WaitFor([&] { return !player.told.failure.empty(); }));
  EXPECT_FALSE(player.told.failure[0].ErrorMessage.empty());
  EXPECT_EQ(w.ServerPlayer("Adalind"), nullptr);
}

TEST(LoginRoad, LockdownAdmitsGameMastersOnly) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  w.network->LockdownMode = true;
  const std::string playerJwt = w.NewCharacter("Plainfolk");
  const std::string masterJwt = w.NewCharacter("Overseer");
  w.backend.server.SetPlayerType("Overseer", 2);
  auto& plain = w.Connect(playerJwt);
  auto& master = w.Connect(masterJwt);
  ASSERT_TRUE(
      w.WaitFor([&] { return !plain.told.failure.empty() && master.client->net.localPlayer(); }));
  EXPECT_EQ(plain.told.failure[0].ErrorMessage, "server_in_lockdown_mode_message");
}

TEST(LoginRoad, ASecondLoginOfAConnectedCharacterSavesItAndSendsBothAway) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Twice");
  auto& first = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return first.client->net.localPlayer() != nullptr; }));
  const int savesBefore = w.backend.server.CallCount("SavePlayerFunction");
  auto& second = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return second.told.sameOnline == 1; }));
  EXPECT_GT(w.backend.server.CallCount("SavePlayerFunction"), savesBefore);
  EXPECT_TRUE(w.WaitFor([&] { return !first.client->net.isConnected(); }));
}

TEST(LoginRoad, ADisconnectEndsTheCharactersSessionWithAFinalSave) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Leaver");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.client->net.localPlayer() != nullptr; }));
  const int savesBefore = w.backend.server.CallCount("SavePlayerFunction");
  player.client->net.Disconnect();
  ASSERT_TRUE(w.WaitFor([&] { return w.ServerPlayer("Leaver") == nullptr; }));
  EXPECT_TRUE(
      w.WaitFor([&] { return w.backend.server.CallCount("SavePlayerFunction") > savesBefore; }));
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Can't save player"));
}

TEST(LoginRoad, ABannedCharacterIsToldTheWholeDaysLeftAndWhy) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string master = w.NewCharacter("Warden");
  w.backend.server.SetPlayerType("Warden", 2);
  const std::string jwt = w.NewCharacter("Rascal");
  game::ApiSetPlayerBanResource ban;
  ban.Jwt = master;
  ban.ServerSecretKey = w.backend.server.ServerSecretKey();
  ban.PlayerName = "Rascal";
  ban.BanReason = "botting";
  const engine::DateTime until = engine::DateTime::UtcNow().AddDays(3).AddHours(1);
  ban.BanUntil = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", until.Year(), until.Month(),
                             until.Day(), until.Hour(), until.Minute(), until.Second());
  auto banned =
      w.Post<game::ApiNoAnswer>(w.backend.server.FunctionUrl("SetPlayerBanFunction"), ban);
  ASSERT_FALSE(banned.HasErrors) << banned.Message;
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return !player.told.banned.empty(); }));
  EXPECT_EQ(player.told.banned[0].DaysLeft, 3);
  EXPECT_EQ(player.told.banned[0].Reason, "botting");
}

TEST(LoginRoad, ALogoutBlockedCharacterStaysAndIsTakenOverWithItsLiveState) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Brawler");
  auto& first = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return first.client->net.localPlayer() != nullptr; }));
  game::PlayerModule* kept = w.ServerPlayer("Brawler");
  kept->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = true;
  kept->GetComponent<game::PlayerStatsModule>()->Level = 42;  // live state the backend never saw
  first.client->net.Disconnect();
  w.Frames(5);
  ASSERT_EQ(w.ServerPlayer("Brawler"), kept);
  EXPECT_EQ(kept->connectionToClient(), nullptr);

  auto& second = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return second.client->net.localPlayer() != nullptr; }));
  EXPECT_EQ(w.ServerPlayer("Brawler"), kept);
  EXPECT_EQ(kept->GetComponent<game::PlayerStatsModule>()->Level.Value(), 42);
  EXPECT_NE(kept->connectionToClient(), nullptr);
  EXPECT_EQ(second.told.count(), 0u);
}

TEST(LoginRoad, AnotherCharacterOfTheAccountWaitsUnlessTheFirstOnlyKeepsAMarket) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const auto account = w.NewAccount("Trader");
  const std::string alt = w.AddCharacter(account, "Tinker");
  ASSERT_FALSE(alt.empty());
  auto& trader = w.Connect(account.playerJwt);
  ASSERT_TRUE(w.WaitFor([&] { return trader.client->net.localPlayer() != nullptr; }));

  auto& refused = w.Connect(alt);
  ASSERT_TRUE(w.WaitFor([&] { return !refused.told.otherOnline.empty(); }));
  EXPECT_EQ(refused.told.otherOnline[0].PlayerName, "Trader");

  w.ServerPlayer("Trader")->GetComponent<game::PlayerMarketModule>()->IsMarketActive = true;
  auto& admitted = w.Connect(alt);
  EXPECT_TRUE(w.WaitFor([&] { return admitted.client->net.localPlayer() != nullptr; }));
}

TEST(Saves, TheAddressSaysWhereTheCharacterIsAndAnUnloadedOneIsNeverSaved) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Merchant");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.client->net.localPlayer() != nullptr; }));
  game::PlayerModule* onServer = w.ServerPlayer("Merchant");
  EXPECT_EQ(onServer->BuildSaveRecord().Address, onServer->connectionToClient()->address());
  EXPECT_EQ(onServer->BuildSaveRecord().Stats.Name, "Merchant");

  onServer->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = true;
  player.client->net.Disconnect();
  w.Frames(5);
  EXPECT_EQ(onServer->BuildSaveRecord().Address, "offline");
  onServer->GetComponent<game::PlayerMarketModule>()->IsMarketActive = true;
  EXPECT_EQ(onServer->BuildSaveRecord().Address, "offline-market");

  // Each accepted save hands the next one its token.
  int accepted = 0;
  onServer->SavePlayerData([&](bool ok) { accepted += ok; });
  onServer->SavePlayerData([&](bool ok) { accepted += ok; });
  ASSERT_TRUE(w.WaitFor([&] { return accepted == 2; }));
  EXPECT_NE(onServer->ServerPlayerJwt, jwt);

  engine::Engine::Scope scope(w.server.engine);
  engine::GameObject* fresh = w.server.engine.templates().Instantiate("Player");
  auto* unloaded = fresh->GetComponent<game::PlayerModule>();
  unloaded->ServerPlayerJwt = "token";
  const int saves = w.backend.server.CallCount("SavePlayerFunction");
  bool answered = false, result = true;
  unloaded->SavePlayerData([&](bool ok) {
    answered = true;
    result = ok;
  });
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result);
  w.Frames(5);
  EXPECT_EQ(w.backend.server.CallCount("SavePlayerFunction"), saves);
}

TEST(LoginRoad, AFullServerRefusesBeforeAskingTheBackend) {
  LoginWorld w;
  // 499 links that never log in fill the server up to its limit with the newcomer.
  std::vector<std::unique_ptr<engine::net::MemoryClientTransport>> crowd;
  for (int i = 0; i < 499; ++i) {
    crowd.push_back(std::make_unique<engine::net::MemoryClientTransport>(w.NetTestWorld::network));
    crowd.back()->Connect("memory");
  }
  w.Frames(2);
  auto& late = w.Connect("any token");
  ASSERT_TRUE(w.WaitFor([&] { return !late.told.failure.empty(); }));
  EXPECT_EQ(late.told.failure[0].ErrorMessage, "too_many_players_online_message");
  EXPECT_EQ(w.backend.server.CallCount("LoadPlayerFunction"), 0);
}

TEST(LoginRoad, ARefusedClientThatStaysIsClosedAfterTheGrace) {
  LoginWorld w;
  w.network->refusedConnectionGrace = 2;
  auto& player = w.Connect("any token", 7);
  ASSERT_TRUE(w.WaitFor([&] { return !player.told.version.empty(); }));
  EXPECT_TRUE(player.client->net.isConnected());
  w.Frames(150, 0.02);  // three seconds of game time
  EXPECT_FALSE(player.client->net.isConnected());
}

TEST(LoginRoad, ARepeatedLoginMessageIsIgnored) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Eager");
  auto& player = w.Connect(jwt);
  // A second message while the first road runs.
  player.client->net.Send(game::PlayerSpawnMessage{jwt, 20250811, "again"});
  ASSERT_TRUE(w.WaitFor([&] { return player.client->net.localPlayer() != nullptr; }));
  w.Frames(20);
  EXPECT_EQ(w.backend.server.CallCount("LoadPlayerFunction"), 1);
  EXPECT_EQ(w.server.engine.FindObjectsOfType<game::PlayerModule>(true).size(), 1u);
  EXPECT_EQ(player.told.count(), 0u);
}

TEST(LoginRoad, AFirstLoginWithoutARespawnSpotLeavesNothingAndSaysSo) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  w.server.engine.DestroyImmediate(*w.server.engine.Find("default_respawn_spot"));
  const std::string jwt = w.NewCharacter("Lost");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return !player.told.failure.empty(); }));
  EXPECT_EQ(player.told.failure[0].ErrorMessage, "character_load_failed_message");
  EXPECT_EQ(w.ServerPlayer("Lost"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "default_respawn_spot"));
}

TEST(LoginRoad, ConnectedPlayersArePostedEveryMinuteStartingAfterTheFirst) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  w.network->refusedConnectionGrace = 1000;
  auto& player = w.Connect("any token", 7);  // refused, but still a connection
  w.Frames(170, 0.3);                        // 51 s
  EXPECT_TRUE(w.backend.server.WebhookPosts("activity-log").empty());
  w.Frames(40, 0.3);  // past the minute
  ASSERT_TRUE(w.WaitFor([&] { return !w.backend.server.WebhookPosts("activity-log").empty(); }));
  EXPECT_NE(w.backend.server.WebhookPosts("activity-log")[0].Content.find("Players Connected: 1"),
            std::string::npos);
  (void)player;
}

TEST(LoginRoad, AConnectionThatNeverSendsItsLoginIsClosedAtTheDeadlineWhileARealLoginGetsIn) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  w.net.limits.loginDeadline = 2;
  auto& idle = w.AddClient(false);
  idle.net.onSceneChanged = [](const std::string&) {};  // connected, never logs in
  idle.net.Connect(idle.transport, "memory");
  auto& player = w.Connect(w.NewCharacter("Patient"));
  ASSERT_TRUE(w.WaitFor([&] { return player.client->net.localPlayer() != nullptr; }));
  w.Frames(150, 0.02);  // three seconds of game time
  EXPECT_FALSE(idle.net.isConnected());
  EXPECT_TRUE(player.client->net.isConnected());
}
