// The client's side of targeting over the memory transport: the targets the server decides
// reach the owner's client, clicks and the target rotation ask the server, and the local
// player's indicators and hint follow the targets.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerAbilityModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/combat/PlayerPvPModule.h"
#include "game/core/GameSettings.h"
#include "game/core/IAbilityNeighbours.h"
#include "game/core/PlayerStatsModule.h"
#include "game/hud/HintModule.h"
#include "game/hud/KitScreens.h"
#include "game/presentation/PlayerTargetIndicatorModule.h"
#include "tests/game/client/ClientFixtures.h"
#include "tests/game/core/PlayerTestWorld.h"
#include "tests/support/ObservedPlayer.h"

namespace {

using game::PlayerCombatModule;
using testing_support::JoinedWorld;

// The creatures around, as the owner's client would find them; in no particular order.
struct FixedNearby final : engine::Component, game::INearbyCreatures {
  // Handed out in exactly the order a test puts in, so any sorting by distance has to come from
  // the code that asks.
  std::vector<engine::GameObject*> players;
  std::vector<engine::GameObject*> NearbyPlayerObjects() override { return players; }
  std::vector<engine::GameObject*> NearbyMonsterObjects() override { return {}; }
};

struct Targeting : ::testing::Test, testing_support::ObservedPlayer {
  static engine::ObjectTemplate Template() {
    engine::ObjectTemplate player = testing_support::PlayerTestWorld::PlayerTemplate();
    // Added to the shared player template because AutoAttacking() reads this module on the
    // server's character.
    player.components.push_back({"PlayerAbilityModule", {}});
    return player;
  }
  // The third player is a member and has joined by the time this body runs, so all three can be
  // made alive on the server. The frames carry that to the clients before a test begins.
  Targeting() : ObservedPlayer(Template()) {
    for (auto* object : {&player, &otherPlayer, &third})
      object->GetComponent<game::PlayerStatsModule>()->Alive = true;
    world.Frames(5);
  }
  // The client must stand before the player that joins through it, as members are initialised in
  // the order of their declaration.
  JoinedWorld::Client& thirdClient = world.AddClient();
  engine::GameObject& third = world.Join(thirdClient, {2, 0});
  PlayerCombatModule& combat = OnServer<PlayerCombatModule>();
  // The owner's client has its own combat component for the same character. Tests act on this one
  // as the player would, and read the server's component to see what was decided.
  PlayerCombatModule& own = SeenBy<PlayerCombatModule>(owner);

  // The owner's copy of a server object.
  engine::GameObject* Seen(const engine::GameObject& serverObject) {
    // Looks the copy up by its network identity, whatever other components it has. The result is
    // null if this client has no copy of the object.
    auto* copy = JoinedWorld::Seen<engine::net::NetworkIdentity>(owner, serverObject);
    return copy ? &copy->gameObject() : nullptr;
  }
  // Switched on the server; the frames let the clients learn of it before the next click or colour
  // check.
  void SetPvP(bool on) {
    player.GetComponent<game::PlayerPvPModule>()->PvPEnabled = on;
    world.Frames(8);
  }
  // Reads the server's value, so true shows that the client's request has arrived there.
  bool AutoAttacking() {
    return player.GetComponent<game::PlayerAbilityModule>()->AutoAttackEnabled.Value();
  }
};

TEST_F(Targeting, TheServersTargetsReachTheOwnersClientAndGoWithTheirObject) {
  combat.MainTarget = &otherPlayer;
  combat.SecondaryTarget = &third;
  world.Frames(8);
  EXPECT_EQ(own.MainTarget.Get(), Seen(otherPlayer));
  EXPECT_EQ(own.SecondaryTarget.Get(), Seen(third));
  // A target cannot travel as a pointer, since each engine has its own objects. The other client
  // must therefore end up with its own copy of the character.
  EXPECT_EQ(SeenBy<PlayerCombatModule>(other).MainTarget.Get(),
            &JoinedWorld::Seen<PlayerCombatModule>(other, otherPlayer)->gameObject())
      << "every observer resolves it in its own world";

  combat.MainTarget.Reset();
  combat.SecondaryTarget.Reset();
  world.Frames(8);
  EXPECT_EQ(own.MainTarget.Get(), nullptr);
  EXPECT_EQ(own.SecondaryTarget.Get(), nullptr);
}

TEST_F(Targeting, AClickSelectsAndWithPvPOnAlsoAttacks) {
  own.OnCharacterClicked(*Seen(player));
  world.Frames(8);
  EXPECT_EQ(combat.MainTarget.Get(), nullptr) << "the own character is no target";

  // The click passes the client's copy, yet the server must end up with its own object as the
  // target. The frames cover the way there and the way back to the owner.
  own.OnCharacterClicked(*Seen(otherPlayer));
  world.Frames(8);
  EXPECT_EQ(combat.MainTarget.Get(), &otherPlayer);
  EXPECT_EQ(own.MainTarget.Get(), Seen(otherPlayer));
  EXPECT_FALSE(AutoAttacking()) << "without PvP a click only selects";

  SetPvP(true);
  own.OnCharacterClicked(*Seen(third));
  world.Frames(8);
  EXPECT_EQ(combat.MainTarget.Get(), &third);
  EXPECT_TRUE(AutoAttacking());
}

TEST_F(Targeting, TheRotationGoesByDistanceSkipsTheCurrentTargetAndWraps) {
  SetPvP(true);
  auto& nearby = Seen(player)->AddComponent<FixedNearby>();
  // The farther player comes first and the own character is among them, so taking the list as it
  // stands would give the wrong target.
  nearby.players = {Seen(third), Seen(player), Seen(otherPlayer)};
  // Asks from the client and returns what the server made of it.
  auto next = [&] {
    own.SelectNextTarget();
    world.Frames(8);
    return combat.MainTarget.Get();
  };
  EXPECT_EQ(next(), &otherPlayer) << "the closest first";
  EXPECT_EQ(next(), &third);
  // By distance the candidates are otherPlayer, then third. With no target the first is taken,
  // from there the second, and after the last it starts again at the first.
  EXPECT_EQ(next(), &otherPlayer) << "wrapped";

  // An invisible player is no candidate; the only one left, already the target, is dropped.
  third.GetComponent<game::ConditionModule>()->Invisible = true;
  world.Frames(8);
  // Just otherPlayer is left, and it is skipped as the current target, so the target becomes
  // empty.
  EXPECT_EQ(next(), nullptr);
  // With no current target nothing is skipped, and the same player can be chosen again.
  EXPECT_EQ(next(), &otherPlayer);

  own.SelectAndAttackNextTarget();
  world.Frames(8);
  EXPECT_TRUE(AutoAttacking());
}

TEST_F(Targeting, TheOwnersIndicatorsFollowTheTargetsAndTheHintNamesTheActionKey) {
  engine::Engine& client = owner.engine();
  game::testing_client::TestFolder folder;
  game::GlobalPlayerPrefs::Install(client, folder.path / "preferences.json",
                                   std::make_unique<engine::storage::MemoryCredentialStore>());
  game::testing_client::WritePack(folder.path, "english.json",
                                  {{"collect_hint", "Press {0} to collect"}});
  game::testing_client::AddLanguage(client, folder.path).LoadItems("english.json");
  engine::GameObject* item = nullptr;
  game::HintModule* hint = nullptr;
  {
    engine::Engine::Scope scope(client);
    auto& canvas = client.CreateObject("Canvas").AddComponent<engine::ui::RectTransform>();
    hint = &game::kit_screens::BuildHint(canvas);
    Seen(player)->AddComponent<game::PlayerTargetIndicatorModule>();
    // The indicators are ready-made children that are found by their name. They start inactive, so
    // one that is active later was switched on by the module.
    for (auto* target : {Seen(otherPlayer), Seen(third)}) {
      auto& indicator = client.CreateObject(game::PlayerTargetIndicatorModule::kMainIndicator);
      indicator.SetParent(target, false);
      indicator.SetActive(false);
    }
    item = &client.CreateObject("Loot");
    item->SetTag("GroundItem");
    auto& mark = client.CreateObject(game::PlayerTargetIndicatorModule::kSecondaryIndicator);
    mark.SetParent(item, false);
    mark.SetActive(false);
  }
  auto shown = [](engine::GameObject* target, const char* name) {
    return target->FindChild(name)->activeSelf();
  };
  const char* main = game::PlayerTargetIndicatorModule::kMainIndicator;

  // The main targets are set on the server and need frames to reach the owner, whose indicators
  // then follow.
  combat.MainTarget = &otherPlayer;
  world.Frames(8);
  EXPECT_TRUE(shown(Seen(otherPlayer), main));
  combat.MainTarget = &third;
  world.Frames(8);
  EXPECT_FALSE(shown(Seen(otherPlayer), main)) << "the old one is hidden";
  EXPECT_TRUE(shown(Seen(third), main));
  combat.MainTarget.Reset();
  world.Frames(8);
  EXPECT_FALSE(shown(Seen(third), main));

  // The loot exists in the owner's client alone, so this target is set there directly and one
  // frame is enough.
  own.SecondaryTarget = item;
  world.Frames(1);
  EXPECT_TRUE(shown(item, game::PlayerTargetIndicatorModule::kSecondaryIndicator));
  ASSERT_TRUE(hint->target->activeSelf());
  // The language pack has a {0} in this text, which is filled with the name of the action key.
  EXPECT_EQ(hint->hintLabel->text(), "Press F to collect");
  own.SecondaryTarget = Seen(third);  // a player: no hint
  world.Frames(1);
  EXPECT_FALSE(shown(item, game::PlayerTargetIndicatorModule::kSecondaryIndicator));
  EXPECT_FALSE(hint->target->activeSelf());
}

// The colour depends on both characters: monsters are red, items white, and another player changes
// from yellow to red once PvP is on.
TEST_F(Targeting, TheIndicatorColoursByRelation) {
  engine::Engine& client = owner.engine();
  engine::Engine::Scope scope(client);
  auto& item = client.CreateObject("Item");
  item.SetTag("GroundItem");
  auto& monster = client.CreateObject("Monster");
  monster.SetTag("Monster");
  using Indicator = game::PlayerTargetIndicatorModule;
  EXPECT_EQ(Indicator::IndicatorColor(*Seen(player), monster), Indicator::kRed);
  EXPECT_EQ(Indicator::IndicatorColor(*Seen(player), *Seen(otherPlayer)), Indicator::kYellow);
  EXPECT_EQ(Indicator::IndicatorColor(*Seen(player), item), (engine::Color{1, 1, 1, 1}));
  SetPvP(true);
  EXPECT_EQ(Indicator::IndicatorColor(*Seen(player), *Seen(otherPlayer)), Indicator::kRed);
}

}  // namespace
