/*
 * Plays a player's death and return with a server and the victim's client side by side, and checks
 * when the client's revive popup shows, what it offers and when it hides. The fixture builds the
 * popup, its panel and a toast in the client's engine, while deaths and revivals are decided on
 * the server. Each step therefore enters the engine it acts on and then runs frames, so that the
 * other side can catch up before anything is checked. Gem counts exist on both sides and can be
 * set apart to make them disagree.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/hud/RevivePopupModule.h"
#include "game/hud/ToastPopupModule.h"
#include "tests/game/core/DeathWorld.h"

using game::PlayerStatsModule;
using game::RevivePopupModule;
using testing_support::DeathWorld;
using testing_support::RecordingInventory;

namespace {

// The victim's client shows the revive popup with its two buttons and a toast for refusals.
struct RevivePopup : ::testing::Test, DeathWorld {
  RevivePopupModule* popup = nullptr;
  game::ToastPopupModule* toast = nullptr;
  engine::GameObject* gemButton = nullptr;

  // The client's engine is made current for the whole setup, so the objects belong to it and not
  // to the server. Panel and banner start hidden, so a later visible state must come from the
  // modules.
  RevivePopup() {
    engine::Engine& c = victimClient.engine();
    engine::Engine::Scope scope(c);
    auto& hud = c.CreateObject("RevivePopup");
    popup = &hud.AddComponent<RevivePopupModule>();
    popup->containerObject = &c.CreateObject("Panel");
    popup->containerObject->SetActive(false);
    gemButton = popup->gemReviveButtonObject = &c.CreateObject("GemButton");
    toast = &c.CreateObject("Toast").AddComponent<game::ToastPopupModule>();
    toast->banner = &c.CreateObject("Banner");
    toast->banner->SetActive(false);
    world.Frames(5);
  }
  // Changes the server's copy of the victim; the tests run frames before they look at the popup.
  void Server(game::ServerType type) {
    engine::Engine::Scope scope(world.server.engine);
    Victim<game::PlayerPvPModule>().ServerType = type;
  }
  // The gems the client sees, and those the server holds.
  void Gems(int32_t quantity) {
    inventory().Give(game::ItemIdentifier::Gem, quantity);
    SeenInventory().Give(game::ItemIdentifier::Gem, quantity);
  }
  RecordingInventory& SeenInventory() {
    return *testing_support::JoinedWorld::Seen<RecordingInventory>(victimClient, victimObject);
  }
  // Takes the button's handler as a member pointer and calls it as the client. The frames
  // afterwards give the request time to reach the server and the outcome time to come back.
  void Click(void (RevivePopupModule::*button)()) {
    engine::Engine::Scope scope(victimClient.engine());
    (popup->*button)();
    world.Frames(5);
  }
  // Reads the server's state, which may change some frames before the popup reacts.
  bool Alive() { return stats().Alive.Value(); }
};

// Both server types use the same victim, one after the other. The revival at the end of each pass
// is therefore needed: it lets the next pass begin with a living player and a hidden popup.
TEST_F(RevivePopup, ShowsOnDeathWithTheGemButtonOnlyOnPvEServers) {
  struct Case {
    game::ServerType type;
    bool gemButton;
  };
  for (const Case& c : {Case{game::ServerType::PvE, true}, Case{game::ServerType::PvP, false}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Server(c.type);
    world.Frames(5);
    EXPECT_FALSE(popup->shown());
    Kill();
    world.Frames(5);
    EXPECT_TRUE(popup->shown());
    EXPECT_EQ(gemButton->activeSelf(), c.gemButton);
    {
      engine::Engine::Scope scope(world.server.engine);
      stats().RevivePlayer(nullptr);
    }
    world.Frames(5);
    EXPECT_FALSE(popup->shown());
  }
}

// Three tries with 9 gems on both sides, then 10 seen by the client against 9 on the server, then
// 10 on both. Only the last one revives, and it spends all ten.
TEST_F(RevivePopup, GemReviveNeedsTenGemsAndThePopupStaysUntilTheCharacterStands) {
  Server(game::ServerType::PvE);
  Kill();
  world.Frames(5);

  Gems(9);
  Click(&RevivePopupModule::OnReviveButtonClick);
  EXPECT_TRUE(toast->shown()) << "too few gems";
  EXPECT_TRUE(popup->shown());
  EXPECT_FALSE(Alive());

  // The client believes it has ten, the server disagrees: nothing happens, and the buttons stay.
  SeenInventory().Give(game::ItemIdentifier::Gem, 1);
  // The toast of the first try is put away, so that a visible one after the next click could only
  // be new.
  toast->HidePopup();
  Click(&RevivePopupModule::OnReviveButtonClick);
  EXPECT_FALSE(toast->shown());
  EXPECT_FALSE(Alive());
  EXPECT_TRUE(popup->shown()) << "a refused revive leaves the way back open";

  // The server's count goes from 9 to 10 and now matches the client's.
  inventory().Give(game::ItemIdentifier::Gem, 1);
  Click(&RevivePopupModule::OnReviveButtonClick);
  EXPECT_TRUE(Alive());
  EXPECT_EQ(inventory().Count(game::ItemIdentifier::Gem), 0);
  EXPECT_FALSE(popup->shown());
}

TEST_F(RevivePopup, RespawnHidesThePopupOnlyOnceTheCharacterIsBack) {
  Server(game::ServerType::PvP);
  Kill();
  world.Frames(5);
  Click(&RevivePopupModule::OnRespawnButtonClick);
  EXPECT_TRUE(popup->shown()) << "the respawn takes a second on the server";
  world.RunUntil([&] { return Alive(); }, 200);
  // The wait ends as soon as the server has the character alive; these frames let the client learn
  // of it and hide the popup.
  world.Frames(5);
  EXPECT_TRUE(Alive());
  EXPECT_FALSE(popup->shown());
}

}  // namespace
