/*
 * Checks which targets and combat modes the server accepts from clients. A command is sent from a
 * client's copy of the player, a few frames carry it over, and the result is read from the
 * server's module. A refused target leaves the old one in place, so the order of picks matters and
 * the target is removed wherever a later refusal must show as null. A third player stands far away
 * to provide a target the owner's client does not observe.
 */
#include <gtest/gtest.h>

#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "game/combat/ConditionModule.h"
#include "game/combat/PlayerCombatModule.h"
#include "game/core/ILivingCreature.h"
#include "game/core/PlayerStatsModule.h"
#include "engine/core/Transform.h"
#include "tests/game/core/PlayerTestWorld.h"

using game::CombatMode;
using game::PlayerCombatModule;

namespace {

// A creature that is no player, whose life the test can switch off at will.
class Mortal final : public engine::Component, public game::ILivingCreature {
 public:
  bool alive = true;
  bool IsAlive() const override { return alive; }
};

engine::net::NetId NetIdOf(const engine::GameObject& object) {
  return object.GetComponent<engine::net::NetworkIdentity>()->netId();
}

// The owner's client picks targets; the server decides.
struct Targets : ::testing::Test, testing_support::PlayerTestWorld {
  PlayerCombatModule& combat = OnServer<PlayerCombatModule>();
  // Declared before farPlayer because Join needs the client, and members are set up in this order.
  testing_support::JoinedWorld::Client& farClient = world.AddClient();
  engine::GameObject& farPlayer = world.Join(farClient, {500, 0});

  Targets() {
    for (auto* object : {&player, &otherPlayer, &farPlayer})
      object->GetComponent<game::PlayerStatsModule>()->Alive = true;
    // Lets the nearby objects appear on the clients before a command is sent through one of their
    // copies.
    world.Frames(5);
  }
  // Returns the server's target after the command, not whether it was accepted: following a
  // refusal, this is still the previous target.
  engine::GameObject* Pick(engine::net::NetId target) {
    SeenBy<PlayerCombatModule>(owner).Cmd<&PlayerCombatModule::CmdSetMainTarget>(target);
    world.Frames(3);
    return combat.MainTarget.Get();
  }
};

TEST_F(Targets, TheServerTakesOnlyAVisibleTargetTheSenderSeesOnItsMapAndNoDeadCreature) {
  EXPECT_EQ(Pick(NetIdOf(player)), nullptr) << "itself";
  // Makes sure the far player really is missing on the owner's client; otherwise the next refusal
  // would prove nothing.
  ASSERT_EQ(testing_support::JoinedWorld::Seen<PlayerCombatModule>(owner, farPlayer), nullptr);
  EXPECT_EQ(Pick(NetIdOf(farPlayer)), nullptr) << "not observed";
  EXPECT_EQ(Pick(987654), nullptr) << "no such object";
  EXPECT_EQ(Pick(0), nullptr) << "none";

  otherPlayer.SetScene("another_map");
  EXPECT_EQ(Pick(NetIdOf(otherPlayer)), nullptr) << "on another map";
  otherPlayer.SetScene(player.scene());

  otherPlayer.GetComponent<game::ConditionModule>()->Invisible = true;
  EXPECT_EQ(Pick(NetIdOf(otherPlayer)), nullptr) << "invisible";
  otherPlayer.GetComponent<game::ConditionModule>()->Invisible = false;

  EXPECT_EQ(Pick(NetIdOf(otherPlayer)), &otherPlayer);
  EXPECT_EQ(Pick(NetIdOf(player)), &otherPlayer) << "a refused pick keeps the old target";

  // Cleared so that the pick of the dead player below is a new choice and not the old target kept.
  SeenBy<PlayerCombatModule>(owner).Cmd<&PlayerCombatModule::CmdRemoveMainTarget>();
  world.Frames(3);
  EXPECT_EQ(combat.MainTarget.Get(), nullptr);

  otherPlayer.GetComponent<game::PlayerStatsModule>()->Alive = false;
  EXPECT_EQ(Pick(NetIdOf(otherPlayer)), &otherPlayer) << "a dead player, to be raised";

  auto& monster = world.server.engine.CreateObject("Monster");
  monster.SetTag("Monster");
  monster.SetScene(player.scene());
  monster.transform().SetPosition(engine::Vector3(2, 0, 0));
  // The identity has to be in place before Spawn, and the frames after it let the owner's client
  // observe the monster.
  monster.AddComponent<engine::net::NetworkIdentity>();
  auto& mortal = monster.AddComponent<Mortal>();
  world.net.Spawn(monster);
  world.Frames(5);
  EXPECT_EQ(Pick(NetIdOf(monster)), &monster);
  mortal.alive = false;
  EXPECT_EQ(Pick(NetIdOf(monster)), &monster) << "kept: the pick is the same";
  // Without this the dead monster would remain as the old target and the refusal could not be
  // seen.
  SeenBy<PlayerCombatModule>(owner).Cmd<&PlayerCombatModule::CmdRemoveMainTarget>();
  world.Frames(3);
  EXPECT_EQ(Pick(NetIdOf(monster)), nullptr) << "a dead monster";
}

TEST_F(Targets, ACombatModeOutsideTheThreeIsRefused) {
  auto& mine = SeenBy<PlayerCombatModule>(owner);
  mine.Cmd<&PlayerCombatModule::CmdSetCombatMode>(CombatMode::Offensive);
  world.Frames(3);
  EXPECT_EQ(combat.CombatMode.Value(), CombatMode::Offensive);
  EXPECT_EQ(SeenBy<PlayerCombatModule>(other).CombatMode.Value(), CombatMode::Offensive);
  // The value 7 is none of the enum's modes. The server has to check it, since a client can send
  // such a number, and keeps Offensive.
  mine.Cmd<&PlayerCombatModule::CmdSetCombatMode>(static_cast<CombatMode>(7));
  world.Frames(3);
  EXPECT_EQ(combat.CombatMode.Value(), CombatMode::Offensive);
}

TEST_F(Targets, AnotherClientCannotPickTargetsForThisPlayer) {
  // The target itself would be accepted from the owner, so the null result comes from the sender
  // not owning this player.
  SeenBy<PlayerCombatModule>(other).Cmd<&PlayerCombatModule::CmdSetMainTarget>(
      NetIdOf(otherPlayer));
  world.Frames(3);
  EXPECT_EQ(combat.MainTarget.Get(), nullptr);
}

}  // namespace
