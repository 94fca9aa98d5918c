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
#include "game/combat/PlayerAbilityModule.h"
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
#include "tools/devbackend/Tokens.h"

namespace {

using LoginWorld = testing_support::GameServerWorld;
using game::ConnectionFailureMessage;

}  // namespace

// The client's local player is waited for first; after that the test reads the server's own
// component values directly instead of what was sent to the client.
TEST(LoginRoad, ANewCharacterStartsAtTheDefaultRespawnSpotWithFullStatisticsAndFirstSteps) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Adalind");
  auto& player = w.Connect(jwt);
  // On a timeout the printed count tells whether the server sent the client a refusal or nothing
  // came at all.
  ASSERT_TRUE(w.WaitFor([&] { return player.net.localPlayer() != nullptr; }))
      << player.told.Total();

  game::PlayerModule* onServer = w.ServerPlayer("Adalind");
  ASSERT_NE(onServer, nullptr);
  EXPECT_TRUE(onServer->DataLoaded);
  EXPECT_TRUE(onServer->FirstLogin.Value());
  // The expected place is read from the map object itself, so moving the spot in the sample map
  // does not break the test.
  const engine::Vector3 spot = w.server.engine.Find("default_respawn_spot")->transform().position();
  EXPECT_NEAR(onServer->transform().position().x, spot.x, 1e-4);
  EXPECT_NEAR(onServer->transform().position().y, spot.y, 1e-4);
  auto* stats = onServer->GetComponent<game::PlayerStatsModule>();
  EXPECT_TRUE(stats->Alive.Value());
  // Without this check a character with zero health and a zero maximum would pass the comparison
  // below.
  EXPECT_GT(stats->Health.Value(), 0);
  // Full means equal to the maxima the attribute module computes, so the test holds no balance
  // numbers of its own.
  auto* attributes = onServer->GetComponent<game::PlayerAttributeModule>();
  EXPECT_EQ(stats->Health.Value(), attributes->MaxHealth());
  EXPECT_EQ(stats->Mana.Value(), attributes->MaxMana());
  EXPECT_TRUE(onServer->GetComponent<game::PlayerQuestModule>()->OngoingQuests.Contains(
      game::QuestIdentifier::FirstSteps));
  EXPECT_TRUE(onServer->GetComponent<game::ConditionModule>()->LoginProtected);
  EXPECT_EQ(onServer->GetComponent<game::PlayerMapModule>()->CurrentSceneName.Value(), "sample");
  EXPECT_EQ(player.told.Total(), 0u);
}

// The class is set while the character loads, before it is spawned.
TEST(LoginRoad, ACharacterComesInWithItsClassesAbilitiesReadyOnBothSides) {
  LoginWorld w;
  auto& player = w.Connect(w.NewCharacter("Brawler"));
  {
    // The scope makes the client's engine the current one while the object is created. The
    // database goes in before the wait below, so it is there by the time the local player appears.
    engine::Engine::Scope scope(player.engine());
    player.engine().CreateObject("Database").AddComponent<game::DatabaseModule>();
  }
  ASSERT_TRUE(w.WaitFor([&] { return player.net.localPlayer() != nullptr; }));
  w.Frames(2);
  const auto& onServer = *w.ServerPlayer("Brawler")->GetComponent<game::PlayerAbilityModule>();
  const auto& own = *player.net.localPlayer()->GetComponent<game::PlayerAbilityModule>();
  // The server's copy and the owner's copy are separate components in separate engines, so each
  // one must hold the ability and have it ready.
  for (const game::PlayerAbilityModule* side : {&onServer, &own}) {
    EXPECT_TRUE(side->PlayerAbilities.contains(game::AbilityIdentifier::Punch));
    EXPECT_EQ(side->StateOf(game::AbilityIdentifier::Punch), game::AbilityState::Ready);
  }
}

TEST(LoginRoad, RefusesAnotherVersionBeforeAskingTheBackend) {
  LoginWorld w;
  // The second argument is the client's version: 1 does not match the required 20250811. The token
  // may be any text because it is not looked at on this path.
  auto& player = w.Connect("any token", 1);
  ASSERT_TRUE(w.WaitFor([&] { return player.Got<game::IncorrectVersionMessage>(); }));
  EXPECT_EQ(player.Last<game::IncorrectVersionMessage>().RequiredVersion, 20250811);
  // The count of zero proves the order: the version is compared before a load request goes out.
  EXPECT_EQ(w.backend.server.CallCount("LoadPlayerFunction"), 0);
  EXPECT_TRUE(player.net.isConnected());  // a refusal leaves the connection open
}

TEST(LoginRoad, ABackendRefusalPassesItsMessageAndAdmitsNobody) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  // A real character whose token a save has spent: admitted with it, the character would be
  // in the world.
  const std::string spent = w.NewCharacter("Adalind");
  // The save goes straight to the backend, past the game server, so the token is spent while the
  // character is not in the world.
  game::ApiSavePlayerResource save;
  save.Jwt = spent;
  save.ServerSecretKey = w.backend.server.ServerSecretKey();
  auto saved = w.Ask<game::ApiSavePlayerResult>("SavePlayerFunction", save);
  // If this save were refused the token would still be good, and the login below would prove
  // nothing.
  ASSERT_FALSE(saved.HasErrors) << saved.Message;

  auto& player = w.Connect(spent);
  ASSERT_TRUE(w.WaitFor([&] { return player.Got<ConnectionFailureMessage>(); }));
  EXPECT_EQ(player.Last<ConnectionFailureMessage>().ErrorMessage,
            devbackend::kStalePlayerTokenMessage);
  // Both sides are checked: the server holds no such character and the client was given none.
  EXPECT_EQ(w.ServerPlayer("Adalind"), nullptr);
  EXPECT_EQ(player.net.localPlayer(), nullptr);
}

TEST(LoginRoad, LockdownAdmitsGameMastersOnly) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  w.network->LockdownMode = true;
  const std::string playerJwt = w.NewCharacter("Plainfolk");
  const std::string masterJwt = w.NewCharacter("Overseer");
  // The player type is what sets the two characters apart here. It is set before either connects,
  // so the load already returns it.
  w.backend.server.SetPlayerType("Overseer", 2);
  auto& plain = w.Connect(playerJwt);
  auto& master = w.Connect(masterJwt);
  // One wait covers both outcomes, so the two logins may finish in either order.
  ASSERT_TRUE(
      w.WaitFor([&] { return plain.Got<ConnectionFailureMessage>() && master.net.localPlayer(); }));
  EXPECT_EQ(plain.Last<ConnectionFailureMessage>().ErrorMessage, "server_in_lockdown_mode_message");
}

TEST(LoginRoad, ASecondLoginOfAConnectedCharacterSavesItAndSendsBothAway) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Twice");
  auto& first = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return first.net.localPlayer() != nullptr; }));
  // Counted once the first login is complete, so the growth checked below comes from the second
  // login.
  const int savesBefore = w.backend.server.CallCount("SavePlayerFunction");
  auto& second = w.Connect(jwt);
  ASSERT_TRUE(
      w.WaitFor([&] { return second.told.Count<game::SamePlayerAlreadyOnlineMessage>() == 1; }));
  EXPECT_GT(w.backend.server.CallCount("SavePlayerFunction"), savesBefore);
  // Waited for separately, because the first client may still be connected when the second one
  // hears its message.
  EXPECT_TRUE(w.WaitFor([&] { return !first.net.isConnected(); }));
}

TEST(LoginRoad, ADisconnectEndsTheCharactersSessionWithAFinalSave) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Leaver");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.net.localPlayer() != nullptr; }));
  const int savesBefore = w.backend.server.CallCount("SavePlayerFunction");
  player.net.Disconnect();
  // The character leaves the server before the save is checked; the request may reach the backend
  // some frames later, hence the second wait.
  ASSERT_TRUE(w.WaitFor([&] { return w.ServerPlayer("Leaver") == nullptr; }));
  EXPECT_TRUE(
      w.WaitFor([&] { return w.backend.server.CallCount("SavePlayerFunction") > savesBefore; }));
  // The call count shows that a request arrived, not that it succeeded, so the log is searched for
  // the failure line as well.
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "Can't save player"));
}

TEST(LoginRoad, ABannedCharacterIsToldTheWholeDaysLeftAndWhy) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string master = w.NewCharacter("Warden");
  w.backend.server.SetPlayerType("Warden", 2);
  const std::string jwt = w.NewCharacter("Rascal");
  game::ApiSetPlayerBanResource ban;
  // The ban is asked for with the game master's token, while the banned character is given by
  // name.
  ban.Jwt = master;
  ban.ServerSecretKey = w.backend.server.ServerSecretKey();
  ban.PlayerName = "Rascal";
  ban.BanReason = "botting";
  // The extra hour is a margin. With exactly three days, the moments spent before the login would
  // leave 2 whole days; with 3 days and 1 hour it is still 3 when counted, and rounding up would
  // show as 4.
  const engine::DateTime until = engine::DateTime::UtcNow().AddDays(3).AddHours(1);
  // Each part is padded with zeros to a fixed width, so nine in the morning is written 09:00:00.
  ban.BanUntil = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", until.Year(), until.Month(),
                             until.Day(), until.Hour(), until.Minute(), until.Second());
  auto banned =
      w.Post<game::ApiNoAnswer>(w.backend.server.FunctionUrl("SetPlayerBanFunction"), ban);
  // An unbanned character would simply be admitted, so a failed ban is reported here rather than
  // as a timeout below.
  ASSERT_FALSE(banned.HasErrors) << banned.Message;
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.Got<game::PlayerBannedMessage>(); }));
  EXPECT_EQ(player.Last<game::PlayerBannedMessage>().DaysLeft, 3);
  EXPECT_EQ(player.Last<game::PlayerBannedMessage>().Reason, "botting");
}

TEST(LoginRoad, ALogoutBlockedCharacterStaysAndIsTakenOverWithItsLiveState) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Brawler");
  auto& first = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return first.net.localPlayer() != nullptr; }));
  game::PlayerModule* kept = w.ServerPlayer("Brawler");
  // Set on the server before the disconnect, which would otherwise remove the character, as the
  // test of a normal leave shows.
  kept->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = true;
  // A character loaded afresh from the backend would not have this level, so it tells a takeover
  // from a reload.
  kept->GetComponent<game::PlayerStatsModule>()->Level = 42;  // live state the backend never saw
  first.net.Disconnect();
  w.Frames(5);
  // The same pointer means the same object stayed. The assertion has to stop the test here,
  // because the lines below read through it.
  ASSERT_EQ(w.ServerPlayer("Brawler"), kept);
  EXPECT_EQ(kept->connectionToClient(), nullptr);

  auto& second = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return second.net.localPlayer() != nullptr; }));
  // The second login gets the object that stayed behind: same pointer, same level, and a client
  // connection again where there was none.
  EXPECT_EQ(w.ServerPlayer("Brawler"), kept);
  EXPECT_EQ(kept->GetComponent<game::PlayerStatsModule>()->Level.Value(), 42);
  EXPECT_NE(kept->connectionToClient(), nullptr);
  EXPECT_EQ(second.told.Total(), 0u);
}

TEST(LoginRoad, AnotherCharacterOfTheAccountWaitsUnlessTheFirstOnlyKeepsAMarket) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  // Both characters belong to one account but have a token each, so this is not the case of the
  // same character logging in twice.
  const auto account = w.NewAccount("Trader");
  const std::string alt = w.AddCharacter(account, "Tinker");
  ASSERT_FALSE(alt.empty());
  auto& trader = w.Connect(account.playerJwt);
  ASSERT_TRUE(w.WaitFor([&] { return trader.net.localPlayer() != nullptr; }));

  auto& refused = w.Connect(alt);
  ASSERT_TRUE(w.WaitFor([&] { return refused.Got<game::PlayerAlreadyOnlineMessage>(); }));
  // The message names the character that is online, not the one that was refused.
  EXPECT_EQ(refused.Last<game::PlayerAlreadyOnlineMessage>().PlayerName, "Trader");

  // The trader stays connected; the flag is what changes between the two attempts. The refused
  // attempt did not spend the second character's token, which is used again below.
  w.ServerPlayer("Trader")->GetComponent<game::PlayerMarketModule>()->IsMarketActive = true;
  auto& admitted = w.Connect(alt);
  EXPECT_TRUE(w.WaitFor([&] { return admitted.net.localPlayer() != nullptr; }));
}

TEST(Saves, TheAddressSaysWhereTheCharacterIsAndAnUnloadedOneIsNeverSaved) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Merchant");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.net.localPlayer() != nullptr; }));
  game::PlayerModule* onServer = w.ServerPlayer("Merchant");
  // While a client is attached, the saved address is that of its connection.
  EXPECT_EQ(onServer->BuildSaveRecord().Address, onServer->connectionToClient()->address());
  EXPECT_EQ(onServer->BuildSaveRecord().Stats.Name, "Merchant");

  // The block keeps the character in the world after the disconnect, so the pointer stays valid
  // and the record can be built without a connection.
  onServer->GetComponent<game::PlayerCombatModule>()->IsLogoutBlocked = true;
  player.net.Disconnect();
  w.Frames(5);
  EXPECT_EQ(onServer->BuildSaveRecord().Address, "offline");
  // An active market changes the address of a character without a client from "offline" to
  // "offline-market".
  onServer->GetComponent<game::PlayerMarketModule>()->IsMarketActive = true;
  EXPECT_EQ(onServer->BuildSaveRecord().Address, "offline-market");

  // Each accepted save hands the next one its token.
  int accepted = 0;
  // Two saves are started with no frame between them. A spent token is refused, so the second can
  // be accepted only with the token that the first one's answer brings.
  onServer->SavePlayerData([&](bool ok) { accepted += ok; });
  onServer->SavePlayerData([&](bool ok) { accepted += ok; });
  // Refused saves add 0 to the count, so the wait ends only when both were accepted.
  ASSERT_TRUE(w.WaitFor([&] { return accepted == 2; }));
  EXPECT_NE(onServer->ServerPlayerJwt, jwt);

  engine::Engine::Scope scope(w.server.engine);
  // Made straight from the template, this character never went through a load.
  engine::GameObject* fresh = w.server.engine.templates().Instantiate("Player");
  auto* unloaded = fresh->GetComponent<game::PlayerModule>();
  // It gets a token so that a missing one cannot be the reason why the save is turned down.
  unloaded->ServerPlayerJwt = "token";
  const int saves = w.backend.server.CallCount("SavePlayerFunction");
  // The result starts as true, so the callback itself must have written the false that is expected
  // below.
  bool answered = false, result = true;
  unloaded->SavePlayerData([&](bool ok) {
    answered = true;
    result = ok;
  });
  // No frame has run since the call, so the callback must have been called before SavePlayerData
  // returned.
  EXPECT_TRUE(answered);
  EXPECT_FALSE(result);
  // These frames give a request sent by mistake time to reach the backend before the calls are
  // compared.
  w.Frames(5);
  EXPECT_EQ(w.backend.server.CallCount("SavePlayerFunction"), saves);
}

TEST(LoginRoad, TheFiveHundredthConnectionIsRefusedBeforeAskingTheBackend) {
  struct Case {
    int others;  // connections that never log in
    bool refused;
  };
  // The newcomer counts itself and the player it would add.
  for (const Case c : {Case{498, false}, Case{499, true}}) {
    engine::ScopedLogCapture log;
    LoginWorld w;
    std::vector<std::unique_ptr<engine::net::MemoryClientTransport>> crowd;
    for (int i = 0; i < c.others; ++i) {
      // The base class must be named here, because the world's own network member, the game's
      // network module, hides the memory network of the same name.
      crowd.push_back(
          std::make_unique<engine::net::MemoryClientTransport>(w.NetTestWorld::network));
      crowd.back()->Connect("memory");
    }
    w.Frames(2);
    auto& late = w.Connect("any token");
    // Both cases end in this message: below the limit the backend refuses the made-up token. The
    // text and the number of load calls tell them apart.
    ASSERT_TRUE(w.WaitFor([&] { return late.Got<ConnectionFailureMessage>(); })) << c.others;
    EXPECT_EQ(
        late.Last<ConnectionFailureMessage>().ErrorMessage == "too_many_players_online_message",
        c.refused)
        << c.others;
    EXPECT_EQ(w.backend.server.CallCount("LoadPlayerFunction"), c.refused ? 0 : 1) << c.others;
  }
}

TEST(LoginRoad, ARefusedClientThatStaysIsClosedAfterTheGrace) {
  LoginWorld w;
  // Shortened to two seconds, so that the 150 frames of 0.02 s below, three seconds in total, run
  // past it.
  w.network->refusedConnectionGrace = 2;
  auto& player = w.Connect("any token", 7);
  ASSERT_TRUE(w.WaitFor([&] { return player.Got<game::IncorrectVersionMessage>(); }));
  // The refusal itself does not close the connection; the client could still leave by itself
  // during the grace.
  EXPECT_TRUE(player.net.isConnected());
  w.Frames(150, 0.02);  // three seconds of game time
  EXPECT_FALSE(player.net.isConnected());
}

TEST(LoginRoad, ARepeatedLoginMessageIsIgnored) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  const std::string jwt = w.NewCharacter("Eager");
  auto& player = w.Connect(jwt);
  // A second message while the first road runs.
  player.net.Send(game::PlayerSpawnMessage{jwt, 20250811, "again"});
  ASSERT_TRUE(w.WaitFor([&] { return player.net.localPlayer() != nullptr; }));
  // Further frames let a second load or a second character show up, if the repeated message had
  // started one.
  w.Frames(20);
  EXPECT_EQ(w.backend.server.CallCount("LoadPlayerFunction"), 1);
  // The whole server engine is searched, so a duplicate would be found even if no client owned it.
  EXPECT_EQ(w.server.engine.FindObjectsOfType<game::PlayerModule>(true).size(), 1u);
  EXPECT_EQ(player.told.Total(), 0u);
}

TEST(LoginRoad, AFirstLoginWithoutARespawnSpotLeavesNothingAndSaysSo) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  // Removed before the login, because a new character has no saved place and needs this spot to
  // start at.
  w.server.engine.DestroyImmediate(*w.server.engine.Find("default_respawn_spot"));
  const std::string jwt = w.NewCharacter("Lost");
  auto& player = w.Connect(jwt);
  ASSERT_TRUE(w.WaitFor([&] { return player.Got<ConnectionFailureMessage>(); }));
  // The client gets the generic text, while the name of the missing object goes to the server's
  // log, checked below.
  EXPECT_EQ(player.Last<ConnectionFailureMessage>().ErrorMessage, "character_load_failed_message");
  EXPECT_EQ(w.ServerPlayer("Lost"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "default_respawn_spot"));
}

TEST(LoginRoad, ConnectedPlayersArePostedEveryMinuteStartingAfterTheFirst) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  // The grace must outlast the whole test, or the refused connection would be closed before it is
  // counted.
  w.network->refusedConnectionGrace = 1000;
  auto& player = w.Connect("any token", 7);  // refused, but still a connection
  w.Frames(170, 0.3);                        // 51 s
  EXPECT_TRUE(w.backend.server.WebhookPosts("activity-log").empty());
  // Another 12 s bring the game time to about 63 s, past the first post but well short of a second
  // one at 120 s.
  w.Frames(40, 0.3);  // past the minute
  // The post travels to the backend over HTTP, so it may arrive some frames after the minute has
  // passed.
  ASSERT_TRUE(w.WaitFor([&] { return !w.backend.server.WebhookPosts("activity-log").empty(); }));
  EXPECT_NE(w.backend.server.WebhookPosts("activity-log")[0].Content.find("Players Connected: 1"),
            std::string::npos);
  (void)player;
}

TEST(LoginRoad, AdmittedCharactersSeeWhatIsSpawnedWithinRangeOfThemOnly) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  engine::ObjectTemplate marker;
  marker.name = "Marker";
  // A network identity is all the marker needs to be spawned and looked up on the clients.
  marker.components = {{"NetworkIdentity", {}}};
  w.AddTemplate(marker);
  auto& ada = w.LogIn("Ada");
  auto& bram = w.LogIn("Bram");
  // One position serves for both clients, since new characters start at the same respawn spot.
  const engine::Vector3 at = ada.object.transform().position();
  auto& near = w.Spawn("Marker", {at.x + 2, at.y});
  // Placed relative to the visibility range, so it stays out of sight if that range is changed.
  auto& far = w.Spawn("Marker", {at.x + 4 * w.net.visibilityRange, at.y});
  w.Frames(3);
  for (auto* client : {&ada.client, &bram.client}) {
    // An object and its copies on the clients share the net id, so the server's id is used to look
    // for each client's copy.
    auto netId = [](engine::GameObject& o) {
      return o.GetComponent<engine::net::NetworkIdentity>()->netId();
    };
    EXPECT_NE(client->net.FindSpawned(netId(near)), nullptr);
    EXPECT_EQ(client->net.FindSpawned(netId(far)), nullptr);
  }
}

TEST(LoginRoad, AConnectionThatNeverSendsItsLoginIsClosedAtTheDeadlineWhileARealLoginGetsIn) {
  engine::ScopedLogCapture log;
  LoginWorld w;
  w.net.limits.loginDeadline = 2;
  auto& idle = w.AddClient(false);
  // The empty handler sends nothing when the scene is ready, so the connection stays open without
  // a login message.
  idle.net.onSceneChanged = [](const std::string&) {};  // connected, never logs in
  idle.net.Connect(idle.transport, "memory");
  auto& player = w.Connect(w.NewCharacter("Patient"));
  ASSERT_TRUE(w.WaitFor([&] { return player.net.localPlayer() != nullptr; }));
  // Three seconds run past the two-second deadline for both connections; the one that has logged
  // in must survive it.
  w.Frames(150, 0.02);  // three seconds of game time
  EXPECT_FALSE(idle.net.isConnected());
  EXPECT_TRUE(player.net.isConnected());
}
