// The player component's class change, class hook and toasts, between a server and two clients
// joined by the memory transport.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/RemoteCallSites.h"
#include "game/core/DatabaseModule.h"
#include "game/player/GameComponents.h"
#include "game/core/LanguageModule.h"
#include "game/core/PlayerModule.h"
#include "game/core/PlayerStatsModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/PlayerClass.h"
#include "game/economy/PlayerInventoryModule.h"
#include "tests/engine/net/JoinedWorld.h"
#include "tests/game/core/FakePlayerNotices.h"
#include "tests/support/GameServerWorld.h"

namespace {

using game::ItemIdentifier;
using game::PlayerClassIdentifier;
using game::PlayerModule;
using testing_support::FakePlayerNotices;
using testing_support::JoinedWorld;

// A small class tree for these tests: a Recruit can become a Mystic or an Archer from level 8, an
// Archer a Scout from level 20, and a Scout nothing further. Mystic is a permitted target without
// an entry of its own. The names are translation keys, which the toasts show as words such as
// Archer.
std::shared_ptr<const game::ContentDatabases> Classes() {
  auto content = std::make_shared<game::ContentDatabases>();
  auto add = [&](PlayerClassIdentifier id, const char* name,
                 std::vector<game::ClassChangeData> changes) {
    game::PlayerClass c;
    c.PlayerClassId = id;
    c.Name = name;
    c.ClassChanges = std::move(changes);
    content->playerClassDatabase.Classes.push_back(c);
  };
  add(PlayerClassIdentifier::Recruit, "class_recruit",
      {{PlayerClassIdentifier::Mystic, 8}, {PlayerClassIdentifier::Archer, 8}});
  add(PlayerClassIdentifier::Archer, "class_archer", {{PlayerClassIdentifier::Scout, 20}});
  add(PlayerClassIdentifier::Scout, "class_scout", {});
  return content;
}

// A server and clients that share one set of class definitions. Clients are added with AddPeer and
// get their character through Join. Tests then change the server's component and look at the
// copies through Seen, or at the notices each client was given.
struct ClassWorld : JoinedWorld {
  // The client and the fake that records its toasts, sounds and boxes, kept together so that a
  // test can tell who was told what.
  struct Peer {
    Client* client = nullptr;
    FakePlayerNotices notices;
  };

  // The comma expression registers the components before the player template is built from them,
  // and both before the base class is constructed. The content member has its initializer, so it
  // is ready when this body uses it.
  ClassWorld() : JoinedWorld((game::RegisterGameComponents(), game::MakePlayerTemplate())) {
    engine::Engine::Scope scope(server.engine);
    server.engine.CreateObject("Database").AddComponent<game::DatabaseModule>(content);
  }

  Peer& AddPeer() {
    // Peers are allocated one by one because their addresses are handed out: the returned
    // reference and the notices pointer must stay valid when the vector grows.
    peers.push_back(std::make_unique<Peer>());
    Peer& peer = *peers.back();
    peer.client = &AddClient();
    engine::Engine& e = peer.client->engine();
    engine::Engine::Scope scope(e);
    e.CreateObject("Database").AddComponent<game::DatabaseModule>(content);
    // The texts these tests expect come from this language file.
    e.CreateObject("Language").AddComponent<game::LanguageModule>().LoadItems("english.json");
    // The engine gets a plain pointer; the Peer keeps ownership of the notices.
    e.SetSingleton<game::IPlayerNotices>(&peer.notices);
    return peer;
  }

  // A character already of the class and level when its client first sees it.
  PlayerModule& Join(Peer& peer, PlayerClassIdentifier playerClass, int32_t level,
                     engine::Vector2 at) {
    // The callback sets class and level before the client sees the object, so they arrive as first
    // values and not as a change. Otherwise joining would itself raise a class toast. The
    // component returned is the server's.
    return *JoinedWorld::Join(*peer.client, at, kMap, [&](engine::GameObject& object) {
              object.GetComponent<PlayerModule>()->SetPlayerClass(playerClass);
              object.GetComponent<game::PlayerStatsModule>()->Level = level;
            }).GetComponent<PlayerModule>();
  }

  // The copy of a server's player on this peer's client, or null when the client has none.
  PlayerModule* Seen(Peer& peer, const PlayerModule& player) {
    return JoinedWorld::Seen<PlayerModule>(*peer.client, player.gameObject());
  }

  std::shared_ptr<const game::ContentDatabases> content = Classes();
  std::vector<std::unique_ptr<Peer>> peers;
};

// One inventory entry reduced to what the tests compare. It can be compared and printed, so a
// failed check shows item names instead of raw bytes.
struct Held {
  ItemIdentifier item;
  int32_t quantity;
  bool equipped;
  bool operator==(const Held&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << game::NameOf(h.item) << " x" << h.quantity << (h.equipped ? " equipped" : "");
  }
};

// Keeps the inventory's order, so a comparison also fails when the same items lie in another
// order.
std::vector<Held> HeldBy(const PlayerModule& player) {
  std::vector<Held> held;
  for (const auto& entry : player.GetComponent<game::PlayerInventoryModule>()->Items)
    held.push_back({entry.ItemId, entry.Quantity, entry.Equipped});
  return held;
}

// Asks for a class as the owner would: the command is called on the owner's copy inside that
// client's engine, and the frames after it carry it to the server and the result back. The server
// may refuse, so the caller checks the outcome.
void AskForClass(ClassWorld& w, ClassWorld::Peer& owner, const PlayerModule& player,
                 PlayerClassIdentifier wanted) {
  PlayerModule* copy = w.Seen(owner, player);
  // On failure this leaves the helper before the null copy is used.
  ASSERT_NE(copy, nullptr);
  {
    engine::Engine::Scope scope(owner.client->engine());
    copy->Cmd<&PlayerModule::CmdChangePlayerClass>(wanted);
  }
  w.Frames(5);
}

}  // namespace

TEST(PlayerClassChange, ARecruitBecomesAnArcherWithItsStarterItemsEquippedAndLaterChangesGiveNone) {
  engine::ScopedLogCapture log;
  ClassWorld w;
  auto& owner = w.AddPeer();
  PlayerModule& player = w.Join(owner, PlayerClassIdentifier::Recruit, 8, {0, 0});

  // Level 8 is exactly what the Archer asks for, so the limit itself is included.
  AskForClass(w, owner, player, PlayerClassIdentifier::Archer);
  EXPECT_EQ(player.PlayerClassId.Value(), PlayerClassIdentifier::Archer);
  const std::vector<Held> starter{{ItemIdentifier::Coat, 1, true},
                                  {ItemIdentifier::Bow, 1, true},
                                  {ItemIdentifier::StarterArrow, 500, true}};
  EXPECT_EQ(HeldBy(player), starter);

  // Set directly on the server, just high enough for the step from Archer to Scout.
  player.GetComponent<game::PlayerStatsModule>()->Level = 20;
  AskForClass(w, owner, player, PlayerClassIdentifier::Scout);
  EXPECT_EQ(player.PlayerClassId.Value(), PlayerClassIdentifier::Scout);
  // The same list as before: the second change neither adds a new set nor takes the first one
  // away.
  EXPECT_EQ(HeldBy(player), starter);
}

TEST(PlayerClassChange, AChangeTheClassDoesNotAllowAtThisLevelIsIgnored) {
  struct Case {
    const char* name;
    int32_t level;
    PlayerClassIdentifier wanted;
  };
  // Level 7 misses the Archer's 8 by one. Level 50 is high enough for a Scout, but a Recruit has
  // no direct way there; it leads through the Archer.
  const Case cases[] = {{"one level short", 7, PlayerClassIdentifier::Archer},
                        {"not a change of this class", 50, PlayerClassIdentifier::Scout}};
  for (const Case& c : cases) {
    engine::ScopedLogCapture log;
    // A new world for each row, so no class or item is carried over.
    ClassWorld w;
    auto& owner = w.AddPeer();
    PlayerModule& player = w.Join(owner, PlayerClassIdentifier::Recruit, c.level, {0, 0});
    AskForClass(w, owner, player, c.wanted);
    EXPECT_EQ(player.PlayerClassId.Value(), PlayerClassIdentifier::Recruit) << c.name;
    // A refused change must not hand out the starter items either.
    EXPECT_TRUE(HeldBy(player).empty()) << c.name;
  }
}

TEST(PlayerClassHook, OnlyALaterChangeOfTheLocalPlayersClassIsAnnouncedAndOnlyToItsOwner) {
  engine::ScopedLogCapture log;
  ClassWorld w;
  auto& owner = w.AddPeer();
  auto& other = w.AddPeer();
  PlayerModule& player = w.Join(owner, PlayerClassIdentifier::Recruit, 20, {0, 0});
  w.Join(other, PlayerClassIdentifier::Archer, 20, {1, 0});
  EXPECT_TRUE(owner.notices.toasts.empty());  // the first values came with the objects
  EXPECT_TRUE(other.notices.toasts.empty());
  // The sound is set on the owner's copy, because the hook that plays it runs on the client.
  w.Seen(owner, player)->classChangedSfx = "sfx/class_changed.wav";

  {
    engine::Engine::Scope scope(w.server.engine);
    // Called on the server directly, so the level and the permitted changes aren't what is tested
    // here.
    player.SetPlayerClass(PlayerClassIdentifier::Archer);
  }
  w.Frames(5);
  // Stops the test here if there is no toast, since the next lines read the first one.
  ASSERT_EQ(owner.notices.toasts.size(), 1u);
  EXPECT_EQ(owner.notices.toasts[0].kind, "success");
  EXPECT_EQ(owner.notices.toasts[0].text, "You are now a Archer!");
  EXPECT_EQ(owner.notices.toasts[0].seconds, 5);
  EXPECT_EQ(owner.notices.sounds, std::vector<std::string>{"sfx/class_changed.wav"});
  EXPECT_FALSE(owner.notices.box.has_value());  // a Recruit's new bar is filled without asking
  EXPECT_TRUE(other.notices.toasts.empty());
  // The other client did receive the new class, so its lack of a toast comes from the hook and not
  // from a value that never arrived.
  EXPECT_EQ(w.Seen(other, player)->PlayerClassId.Value(), PlayerClassIdentifier::Archer);

  // Any later change asks before it replaces the abilities on the bars.
  {
    engine::Engine::Scope scope(w.server.engine);
    player.SetPlayerClass(PlayerClassIdentifier::Scout);
  }
  w.Frames(5);
  // The character was an Archer before this change, so it may have abilities on its bars and the
  // box must appear.
  ASSERT_TRUE(owner.notices.box.has_value());
  EXPECT_EQ(owner.notices.box->text, "Add your new abilities to the shortcut buttons?");
  EXPECT_EQ(owner.notices.box->positiveLabel, "Yes");
  EXPECT_EQ(owner.notices.box->negativeLabel, "No");
  // True presses the positive button, and answering closes the box.
  owner.notices.Click(true);
  EXPECT_FALSE(owner.notices.box.has_value());
  EXPECT_FALSE(other.notices.box.has_value());
}

TEST(PlayerToasts, ReachOnlyTheOwnersClientTranslatedAndFilledIn) {
  engine::ScopedLogCapture log;
  ClassWorld w;
  auto& owner = w.AddPeer();
  auto& other = w.AddPeer();
  PlayerModule& player = w.Join(owner, PlayerClassIdentifier::Recruit, 1, {0, 0});
  w.Join(other, PlayerClassIdentifier::Recruit, 1, {1, 0});

  // The content is a translation key or plain text. The arguments can be missing altogether, which
  // is a different case from an empty list.
  struct Case {
    const char* content;
    std::optional<std::vector<std::string>> args;
    const char* shown;
  };
  // A known key is translated first and then {0} is filled in. With an empty list or none the
  // placeholder stays visible. Text that isn't a key is shown as it is, but its placeholders are
  // filled all the same.
  const Case errors[] = {
      {"class_changed_message", std::vector<std::string>{"Scout"}, "You are now a Scout!"},
      {"class_changed_message", std::vector<std::string>{}, "You are now a {0}!"},
      {"class_changed_message", std::nullopt, "You are now a {0}!"},
      {"Not a key: {0}", std::vector<std::string>{"kept"}, "Not a key: kept"},
  };
  {
    engine::Engine::Scope scope(w.server.engine);
    for (const Case& c : errors)
      player.Target<&PlayerModule::TargetShowErrorToastPopup>(c.content, 3.0f, c.args);
    player.Target<&PlayerModule::TargetShowSuccessToastPopup>("yes", 2.0f);
    player.Target<&PlayerModule::TargetShowInfoToastPopup>("no", 1.0f);
  }
  w.Frames(5);

  // Four error rows and the two toasts after them, so the success toast is at index 4 and the info
  // toast at index 5. The checks by index also require that they arrive in the order sent.
  ASSERT_EQ(owner.notices.toasts.size(), std::size(errors) + 2);
  for (std::size_t i = 0; i < std::size(errors); ++i) {
    EXPECT_EQ(owner.notices.toasts[i].kind, "error") << i;
    EXPECT_EQ(owner.notices.toasts[i].text, errors[i].shown) << i;
    EXPECT_EQ(owner.notices.toasts[i].seconds, 3.0f) << i;
  }
  EXPECT_EQ(owner.notices.toasts[4].kind, "success");
  EXPECT_EQ(owner.notices.toasts[4].text, "Yes");
  EXPECT_EQ(owner.notices.toasts[5].kind, "info");
  EXPECT_EQ(owner.notices.toasts[5].text, "No");
  EXPECT_TRUE(other.notices.toasts.empty());

  // On a copy that is not the local player's, a toast is refused with the client-only warning.
  {
    engine::Engine::Scope scope(other.client->engine());
    // Called directly on the copy, without the network, to reach the check inside the method
    // itself.
    w.Seen(other, player)->ShowInfoToastPopup("no", 1.0f);
  }
  EXPECT_TRUE(other.notices.toasts.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ShowInfoToastPopup"));
}

// Runs on the full game server world with its own class definitions, not the small tree above. The
// command comes from Ada's client, and the result is read from Bram's copy of her.
TEST(PlayerClassChange, APlayerStandingBySeesTheNewClass) {
  engine::ScopedLogCapture log;
  testing_support::GameServerWorld world;
  auto& ada = world.LogIn("Ada");
  auto& bram = world.LogIn("Bram");
  ada.OnServer<game::PlayerStatsModule>().Level = 8;
  ada.Cmd<&PlayerModule::CmdChangePlayerClass>(PlayerClassIdentifier::Mystic);
  // Waits for the value instead of a fixed number of frames.
  EXPECT_TRUE(world.RunUntil([&] {
    return ada.SeenBy<PlayerModule>(bram.client).PlayerClassId.Value() ==
           PlayerClassIdentifier::Mystic;
  }));
}
