/*
 * Changes a player's market stall on the server and checks the copies held by the owner and by a
 * second client. One test ties the active flag and the offers to their change bits; the other
 * closes a running stall and looks at the flag, the offers and the body type.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody2D.h"
#include "game/economy/PlayerMarketModule.h"
#include "tests/game/economy/ServicePlayer.h"
#include "tests/support/ObservedPlayer.h"

using engine::physics::RigidbodyType2D;
using game::MarketItem;
using game::PlayerMarketModule;
using testing_support::ChangeMasks;
using testing_support::PendingChanges;

namespace {

struct PlayerMarket : ::testing::Test {
  // Must stay ahead of market, which is a reference obtained from it during construction.
  testing_support::ObservedPlayer p{testing_support::ServicePlayerTemplate()};
  PlayerMarketModule& market = p.OnServer<PlayerMarketModule>();
  // The experience of five billion does not fit in 32 bits, so a narrowed value would not match.
  const MarketItem offer{.ItemId = game::ItemIdentifier::GoldCoin,
                         .StarRankId = game::StarRankIdentifier::OneStar,
                         .Quantity = 20,
                         .Price = 7,
                         .Level = 3,
                         .Experience = 5'000'000'000};
};

}  // namespace

TEST_F(PlayerMarket, FlagAndOffersReachEveryObserverWithTheirOwnChangeBits) {
  market.IsMarketActive = true;
  EXPECT_EQ(PendingChanges(market), (ChangeMasks{0, 1}));
  // Sends the flag first; otherwise its field bit would still be pending beside the collection
  // bit.
  p.world.Frames(5);
  market.SellingItems.Add(offer);
  EXPECT_EQ(PendingChanges(market), (ChangeMasks{1, 0}));
  p.world.Frames(5);
  for (auto* client : {&p.owner, &p.other}) {
    auto& seen = p.SeenBy<PlayerMarketModule>(*client);
    EXPECT_TRUE(seen.IsMarketActive);
    EXPECT_EQ(seen.SellingItems.values(), std::vector<MarketItem>{offer});
  }
}

// The owner logging back in takes the stall's character over.
TEST_F(PlayerMarket, StoppingClosesTheStallDropsTheOffersAndFreesTheBody) {
  auto& body = *p.player.GetComponent<engine::physics::Rigidbody2D>();
  market.IsMarketActive = true;
  market.SellingItems.Add(offer);
  // Set by hand so that the later Dynamic can only be the work of StopMarket.
  body.SetBodyType(RigidbodyType2D::Kinematic);
  p.world.Frames(5);

  market.StopMarket();
  p.world.Frames(5);
  EXPECT_FALSE(market.IsMarketActive);
  EXPECT_TRUE(market.SellingItems.empty());
  EXPECT_EQ(body.bodyType(), RigidbodyType2D::Dynamic);
  EXPECT_FALSE(p.SeenBy<PlayerMarketModule>(p.other).IsMarketActive);
  EXPECT_TRUE(p.SeenBy<PlayerMarketModule>(p.other).SellingItems.empty());
  EXPECT_FALSE(p.player.IsBeingDestroyed());
}
