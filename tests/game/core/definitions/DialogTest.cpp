/*
 * Runs dialog steps against a fake player and a fake character, then compares what the two
 * recorded with what each kind of step should cause. Each test sets the public fields of a dialog,
 * builds a context from the player and calls RunOnServer with the character and that context.
 * Actions need a listening server in the current engine scope, which ServerSide sets up for the
 * tests that expect an effect. Most checks are tables whose rows get fresh fakes, so nothing
 * recorded for one row leaks into the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "game/core/definitions/DialogKinds.h"
#include "tests/game/core/definitions/FakePlayer.h"
#include "tests/support/NetTestWorld.h"

namespace game {
namespace {

using testing::FakeNpc;
using testing::FakePlayer;

// A non-empty hash is a fixed key that wins over the other fields, which is why the first row
// fills them with "ignored". With no hash, the key depends on title, message, number of options
// and the runnable flag.
struct HashCase {
  std::string hash, title, message;
  int options;
  bool runnable;
  const char* key;
};

TEST(Dialog, ComputeHashEncodesTheFixedKeyOrTheStepsTexts) {
  const HashCase cases[] = {
      {"accept_1", "ignored", "ignored", 4, true, "YWNjZXB0XzE="},
      {"", "t", "m", 2, true, "dG0yVHJ1ZQ=="},
      {"", "", "", 0, false, "MEZhbHNl"},
      {"", "greeting_title", "greeting_message", 3, false,
       "Z3JlZXRpbmdfdGl0bGVncmVldGluZ19tZXNzYWdlM0ZhbHNl"},
  };
  for (const HashCase& c : cases) {
    Dialog dialog;
    dialog.Hash = c.hash;
    dialog.Title = c.title;
    dialog.Message = c.message;
    dialog.Runnable = c.runnable;
    // Just the number of options matters to the key, so default-built entries are enough.
    dialog.Options.resize(static_cast<size_t>(c.options));
    EXPECT_EQ(dialog.ComputeHash(), c.key) << c.title << c.message;
  }
}

// Dialog actions run only where a server is active.
struct ServerSide {
  // Declared before the scope, because the scope's initializer reads the engine inside it.
  // Destruction runs the other way round, so the scope ends while its engine still exists.
  testing_support::NetTestWorld world;
  engine::Engine::Scope scope{world.server.engine};
  // The body runs after both members are built, so Listen already happens with the server's engine
  // as the current one.
  ServerSide() { world.Listen(); }
};

TEST(Dialog, StepsOnlyRunOnTheServer) {
  // This engine never starts listening, so the step must stop at the server check: it logs a
  // warning and leaves the character untouched.
  testing_support::TestEngine client;
  engine::Engine::Scope scope(client.engine);
  engine::ScopedLogCapture log;
  FakePlayer player;
  FakeNpc npc;
  auto context = player.Context();
  CloseDialog close;
  close.RunOnServer(npc, context);
  EXPECT_TRUE(npc.Calls.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[Server] function 'CloseDialog::RunOnServer' called when server was "
                           "not active"));
}

struct ActionCase {
  // A factory rather than a finished dialog: the rows come from a braced list, which copies its
  // elements, and a unique_ptr can't be copied.
  std::function<std::unique_ptr<Dialog>()> make;
  // An empty list is a real expectation too: the step must make no recorded call on that side.
  // Accepting a quest is the one row that expects calls on both sides.
  std::vector<std::string> playerCalls;
  std::vector<std::string> npcCalls;
};

TEST(Dialog, EachStepKindActsOnThePlayerOrTheCharactersClient) {
  ServerSide server;
  const ActionCase cases[] = {
      {[] { return std::make_unique<Dialog>(); }, {}, {}},
      {[] { return std::make_unique<CloseDialog>(); }, {}, {"CloseDialog"}},
      {[] { return std::make_unique<ShowQuestsDialog>(); }, {}, {"ShowQuests"}},
      {[] {
         auto d = std::make_unique<AcceptQuestDialog>();
         // The quest has to be chosen before the run, since its name ends up in the recorded call,
         // here "AddQuest GoHunting".
         d->AcceptQuestId = QuestIdentifier::GoHunting;
         return d;
       },
       {"AddQuest GoHunting"},
       {"CloseDialog"}},
      {[] {
         auto d = std::make_unique<CompleteQuestDialog>();
         d->CompleteQuestId = QuestIdentifier::MeetMidas;
         return d;
       },
       {"CompleteQuest MeetMidas"},
       {}},
      {[] { return std::make_unique<GroceryShopDialog>(); }, {"Grocery Midas"}, {}},
      {[] { return std::make_unique<FoodShopDialog>(); }, {"Food Midas"}, {}},
      {[] { return std::make_unique<EquipmentShopDialog>(); }, {"Equipment Midas"}, {}},
      {[] { return std::make_unique<PawnShopDialog>(); }, {"Pawn Midas"}, {}},
      {[] { return std::make_unique<PremiumShopDialog>(); }, {"Premium Midas"}, {}},
      {[] { return std::make_unique<StorageDialog>(); }, {"Storage Midas"}, {}},
      {[] { return std::make_unique<OfflineTrainingDialog>(); }, {"OfflineTraining Midas"}, {}},
  };
  for (const ActionCase& c : cases) {
    auto dialog = c.make();
    FakePlayer player;
    FakeNpc npc;
    auto context = player.Context();
    dialog->RunOnServer(npc, context);
    // typeid of the dereferenced pointer names the derived kind, so a failure tells which row
    // broke.
    EXPECT_EQ(player.Calls, c.playerCalls) << typeid(*dialog).name();
    EXPECT_EQ(npc.Calls, c.npcCalls) << typeid(*dialog).name();
  }
}

struct TeleportCase {
  const char* name;
  bool premiumRequired;
  int32_t premiumDays;
  int32_t level;
  bool blocked;
  const char* toast;  // null: the teleport happens
};

TEST(Dialog, TeleportChecksPremiumThenLevelThenLogoutBlock) {
  ServerSide server;
  // Each row clears one more obstacle, which proves the order of the checks. The first fails all
  // three and must report premium; the second has 3 premium days but level 5 of 20; the third
  // reaches exactly level 20, which is enough, and is stopped by the logout block. The last has no
  // premium days, but the spot doesn't ask for any.
  const TeleportCase cases[] = {
      {"premium before level", true, 0, 5, true, "you_need_premium_account_to_teleport_message"},
      {"level", true, 3, 5, true, "you_need_level_to_teleport_message"},
      {"logout block", true, 3, 20, true, "you_cant_go_while_logout_blocked_message"},
      {"free spot", false, 0, 20, false, nullptr},
  };
  for (const TeleportCase& c : cases) {
    TeleportDialog dialog;
    dialog.TeleportSpotName = "rukora_island";
    dialog.PremiumRequired = c.premiumRequired;
    dialog.RequiredLevel = 20;
    dialog.SetAsRespawnSpot = true;
    FakePlayer player;
    player.Premium = c.premiumDays;
    player.CurrentLevel = c.level;
    player.LogoutBlocked = c.blocked;
    // A known earlier spot, so that a refused teleport can be seen to leave it alone even though
    // SetAsRespawnSpot is on.
    player.RespawnSpot = "temple";
    FakeNpc npc;
    auto context = player.Context();
    dialog.RunOnServer(npc, context);
    if (c.toast) {
      // ASSERT rather than EXPECT, because the lines below index the first toast.
      ASSERT_EQ(player.Toasts.size(), 1u) << c.name;
      EXPECT_EQ(player.Toasts[0].Content, c.toast) << c.name;
      EXPECT_EQ(player.Toasts[0].Duration, 3.0f) << c.name;
      EXPECT_TRUE(player.Teleports.empty()) << c.name;
      EXPECT_EQ(player.RespawnSpot, "temple") << c.name;
    } else {
      EXPECT_TRUE(player.Toasts.empty()) << c.name;
      EXPECT_EQ(player.Teleports, std::vector<std::string>{"rukora_island"}) << c.name;
      EXPECT_EQ(player.RespawnSpot, "rukora_island") << c.name;
    }
  }
}

TEST(Dialog, TheLevelRefusalCarriesTheRequiredLevel) {
  ServerSide server;
  TeleportDialog dialog;
  dialog.TeleportSpotName = "rukora_island";
  dialog.RequiredLevel = 20;
  FakePlayer player;
  // One level short of 20. The toast must carry the required level as text, not the player's own
  // 19.
  player.CurrentLevel = 19;
  FakeNpc npc;
  auto context = player.Context();
  dialog.RunOnServer(npc, context);
  ASSERT_EQ(player.Toasts.size(), 1u);
  EXPECT_EQ(player.Toasts[0].Args, std::vector<std::string>{"20"});
}

}  // namespace
}  // namespace game
