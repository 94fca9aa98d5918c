/*
 * Checks that a player's contact list, loaded on the server, is sent to its owner alone, and that
 * each contact is marked online by comparing its name with those of the connected characters. Both
 * connected players are named in the fixture's constructor, before a test loads contacts or asks
 * who is online.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/core/PlayerRecords.h"
#include "game/core/PlayerStatsModule.h"
#include "game/social/PlayerVipListModule.h"
#include "tests/game/social/SocialPlayer.h"
#include "tests/support/ObservedPlayer.h"

using game::ApiGetVipListContactsResponse;
using game::PlayerVipListModule;
using game::VipContact;
using testing_support::ChangeMasks;
using testing_support::PendingChanges;

namespace {

struct PlayerVipList : ::testing::Test {
  PlayerVipList() {
    p.OnServer<game::PlayerStatsModule>().PlayerName = "Ravel";
    p.otherPlayer.GetComponent<game::PlayerStatsModule>()->PlayerName = "Mirelle";
  }
  testing_support::ObservedPlayer p{testing_support::SocialPlayerTemplate()};
  PlayerVipListModule& contacts = p.OnServer<PlayerVipListModule>();
};

}  // namespace

TEST_F(PlayerVipList, LoadedContactsReachOnlyTheOwnerMarkedOnlineWhenConnected) {
  // The three names probe the comparison with the connected "Mirelle": a different case still
  // matches, an absent player does not, and "Mirell", one letter short, shows that a mere prefix
  // is not enough.
  const std::vector<ApiGetVipListContactsResponse> loaded = {
      {.ContactName = "MIRELLE", .ContactPlayerId = 31, .Muted = true},
      {.ContactName = "Oswin", .ContactPlayerId = 8, .Muted = false},
      {.ContactName = "Mirell", .ContactPlayerId = 9, .Muted = false},
  };
  contacts.LoadContacts(loaded);
  // Only the first mask is set, the reverse of the guild fields: the list is meant for the owner.
  EXPECT_EQ(PendingChanges(contacts), (ChangeMasks{1, 0}));
  p.world.Frames(5);
  const std::vector<VipContact> expected = {
      {"MIRELLE", 31, true, true}, {"Oswin", 8, false, false}, {"Mirell", 9, false, false}};
  EXPECT_EQ(p.SeenBy<PlayerVipListModule>(p.owner).VipContacts.values(), expected);
  EXPECT_TRUE(p.SeenBy<PlayerVipListModule>(p.other).VipContacts.empty());
}

TEST_F(PlayerVipList, OnlineAnswersOnlyOnTheServer) {
  EXPECT_TRUE(contacts.IsOnline("ravel"));  // the own character counts too
  EXPECT_FALSE(contacts.IsOnline(""));
  // Capturing starts before the client's call, so that the warning it logs can be found.
  engine::ScopedLogCapture log;
  EXPECT_FALSE(p.SeenBy<PlayerVipListModule>(p.owner).IsOnline("Ravel"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "PlayerVipListModule::IsOnline"));
}
