/*
 * Sets a summoned pet on the server and checks its change bit and the value both clients receive.
 */
#include <gtest/gtest.h>

#include "game/economy/PlayerPetModule.h"
#include "tests/game/economy/ServicePlayer.h"
#include "tests/support/ObservedPlayer.h"

using game::PetIdentifier;
using game::PlayerPetModule;
using testing_support::ChangeMasks;
using testing_support::PendingChanges;

TEST(PlayerPet, SummonedPetReachesEveryObserverAsFieldBitOne) {
  testing_support::ObservedPlayer p{testing_support::ServicePlayerTemplate()};
  auto& pets = p.OnServer<PlayerPetModule>();
  pets.SummonedPetId = PetIdentifier::Luxuria;
  // The masks list collections before fields, so {0, 1} means no collection and field bit 1.
  // Checked before any frames run, while the change is still pending.
  EXPECT_EQ(PendingChanges(pets), (ChangeMasks{0, 1}));
  p.world.Frames(5);
  EXPECT_EQ(p.SeenBy<PlayerPetModule>(p.owner).SummonedPetId.Value(), PetIdentifier::Luxuria);
  EXPECT_EQ(p.SeenBy<PlayerPetModule>(p.other).SummonedPetId.Value(), PetIdentifier::Luxuria);
}
