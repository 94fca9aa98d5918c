/*
 * Checks the minimap dot that hangs under a player object: gone on the server, coloured by party
 * on a client, and hidden while its player is invisible. The fixture joins two clients to one
 * server world and looks at it through the first client, turning server objects into that client's
 * copies. Each test changes state on the server or on the copies, runs frames so the dot can
 * follow, then reads the dot's sprite renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/ConditionModule.h"
#include "game/core/IPlayerParty.h"
#include "game/player/GameComponents.h"
#include "game/player/PlayerMinimapPointModule.h"
#include "tests/engine/net/JoinedWorld.h"

using game::PlayerMinimapPointModule;
using testing_support::JoinedWorld;

namespace {

// The party as a client sees it; set on each copy by hand.
class TestParty final : public engine::Component, public game::IPlayerParty {
 public:
  int32_t partyId = 0;
  int32_t CurrentPartyId() const override { return partyId; }
  std::vector<engine::GameObject*> PartyMembers() const override { return {}; }
  std::vector<engine::GameObject*> ValidMembers() const override { return {}; }
};

// Dot() and the server test find the child by the name MinimapPoint, so the name here and there
// must stay the same.
engine::ObjectTemplate PlayerWithDot() {
  game::RegisterGameComponents();
  engine::ObjectTemplate player;
  player.name = "Dotted";
  player.build = [](engine::GameObject& o) {
    o.AddComponent<engine::net::NetworkIdentity>();
    o.AddComponent<game::ConditionModule>();
    o.AddComponent<TestParty>();
    auto& dot = o.engine().CreateObject("MinimapPoint");
    dot.SetParent(&o);
    dot.AddComponent<engine::render::SpriteRenderer>();
    dot.AddComponent<PlayerMinimapPointModule>();
  };
  return player;
}

// `me` looks at the minimap; `mate` stands next to it.
struct MinimapPoint : ::testing::Test {
  // The order of these members matters: the clients come from the world, and the players from
  // both. mine and mate are the server's objects.
  JoinedWorld world{PlayerWithDot()};
  JoinedWorld::Client& me = world.AddClient();
  JoinedWorld::Client& mateClient = world.AddClient();
  engine::GameObject& mine = world.Join(me, {0, 0});
  engine::GameObject& mate = world.Join(mateClient, {1, 0});

  // The object must already have reached the client of `me`, as the result is dereferenced at
  // once.
  engine::GameObject& Copy(const engine::GameObject& serverObject) {
    return JoinedWorld::Seen<engine::net::NetworkIdentity>(me, serverObject)->gameObject();
  }
  // Writes the ids on the copies only, not on the server, then runs two frames so the dots pick
  // them up.
  void Parties(int32_t mineId, int32_t mateId) {
    Copy(mine).GetComponent<TestParty>()->partyId = mineId;
    Copy(mate).GetComponent<TestParty>()->partyId = mateId;
    world.Frames(2);
  }
  engine::render::SpriteRenderer& Dot(const engine::GameObject& serverObject) {
    return *Copy(serverObject)
                .FindChild("MinimapPoint")
                ->GetComponent<engine::render::SpriteRenderer>();
  }
};

TEST_F(MinimapPoint, TheServerHasNoDots) {
  // The template adds the dot wherever it is built, so null means it was removed again by the end
  // of these frames.
  world.Frames(2);
  EXPECT_EQ(mine.FindChild("MinimapPoint"), nullptr);
}

TEST_F(MinimapPoint, AMateOfTheLocalPlayersPartyShowsInThePartyColour) {
  const PlayerMinimapPointModule colours;
  struct Case {
    int32_t mine, mate;
    bool party;
  };
  // Equal ids are not enough: 3 and 3 give the party colour, but 0 and 0 do not, since 0 stands
  // for no party.
  for (const Case& c :
       {Case{0, 0, false}, Case{3, 3, true}, Case{3, 4, false}, Case{0, 4, false}}) {
    SCOPED_TRACE(testing::Message() << c.mine << " " << c.mate);
    Parties(c.mine, c.mate);
    const engine::Color expected = c.party ? colours.partyMemberColor : colours.normalColor;
    EXPECT_EQ(Dot(mate).Color, expected);
  }
}

TEST_F(MinimapPoint, AnInvisiblePlayersDotIsHidden) {
  world.Frames(2);
  EXPECT_TRUE(Dot(mate).enabled());
  {
    // The state is changed with the server's engine in scope; the frames below then carry it to
    // the client's copy.
    engine::Engine::Scope scope(world.server.engine);
    mate.GetComponent<game::ConditionModule>()->SetGameMasterInvisible(true);
  }
  world.Frames(5);
  EXPECT_FALSE(Dot(mate).enabled());
}

}  // namespace
