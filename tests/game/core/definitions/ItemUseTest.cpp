/*
 * Checks who may use an item and what food, potions and teleport scrolls do to the player who uses
 * them. Each use goes through UseOnServer with a context built from a fake player, and the
 * returned flag is compared together with the effects, texts and amounts the player recorded.
 * Potions draw a random amount, so their tests run inside an engine scope and check ranges rather
 * than one fixed value.
 */
#include <gtest/gtest.h>

#include "game/core/definitions/Food.h"
#include "game/core/definitions/Potion.h"
#include "game/core/definitions/TeleportScroll.h"
#include "tests/game/core/definitions/FakePlayer.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using testing::FakePlayer;

// The item in this test requires level 5, so 4 is one short and 5 just passes. An empty class list
// admits any class; otherwise one match in the list is enough, and a matching class doesn't make
// up for a missing level.
struct CanUseCase {
  int32_t level;
  PlayerClassIdentifier playerClass;
  std::vector<PlayerClassIdentifier> required;
  bool usable;
};

TEST(ItemUse, CanUseChecksLevelThenClass) {
  const CanUseCase cases[] = {
      {4, PlayerClassIdentifier::Fighter, {}, false},
      {5, PlayerClassIdentifier::Fighter, {}, true},
      {5, PlayerClassIdentifier::Fighter, {PlayerClassIdentifier::Fighter}, true},
      {5,
       PlayerClassIdentifier::Warrior,
       {PlayerClassIdentifier::Fighter, PlayerClassIdentifier::Warrior},
       true},
      {5, PlayerClassIdentifier::Mystic, {PlayerClassIdentifier::Fighter}, false},
      {4, PlayerClassIdentifier::Fighter, {PlayerClassIdentifier::Fighter}, false},
  };
  for (const CanUseCase& c : cases) {
    Item item;
    item.RequiredLevel = 5;
    item.RequiredPlayerClasses = c.required;
    FakePlayer player;
    player.CurrentLevel = c.level;
    player.ClassId = c.playerClass;
    // The temporary context lives until the end of this full expression, long enough for the call.
    EXPECT_EQ(item.CanUse(player.Context()), c.usable)
        << "level " << c.level << ", " << ToString(c.playerClass);
  }
}

struct FoodCase {
  int32_t food;
  int32_t power;
  bool eaten;
  int32_t foodAfter;
};

TEST(ItemUse, FoodFillsUpToTheMaximumAndRefusesMore) {
  // The limit is 900 and can be reached exactly: 600 + 300 is eaten. 700 + 300 would make 1000, so
  // the food is refused outright instead of filling the last 200, and 1 + 900 fails by a single
  // point.
  const FoodCase cases[] = {
      {700, 300, false, 700}, {600, 300, true, 900}, {0, 900, true, 900}, {1, 900, false, 1}};
  for (const FoodCase& c : cases) {
    Food food;
    food.FoodPower = c.power;
    food.UsageEffectId = EffectIdentifier::Slurp;
    FakePlayer player;
    player.CurrentFood = c.food;
    auto context = player.Context();
    EXPECT_EQ(food.UseOnServer(context), c.eaten) << c.food << " + " << c.power;
    EXPECT_EQ(player.CurrentFood, c.foodAfter);
    // The two outcomes exclude each other: a meal shows the effect and no text, a refusal shows
    // the text and no effect.
    if (c.eaten) {
      EXPECT_EQ(player.Effects, std::vector{EffectIdentifier::Slurp});
      EXPECT_TRUE(player.FloatingTexts.empty());
    } else {
      EXPECT_TRUE(player.Effects.empty());
      EXPECT_EQ(player.FloatingTexts, std::vector<std::string>{"you_are_full"});
    }
  }
}

// The lower end is 70 percent of the power, rounded to a whole number. A power of 1 gives 0.7,
// which rounds to 1, so both ends meet and the potion restores exactly 1.
struct PotionCase {
  int32_t power;
  int32_t min;
  int32_t max;
};

TEST(ItemUse, PotionRestoresBetweenSeventyPercentAndItsPower) {
  // 0.7 x 5 = 3.5 rounds half to even: 4, not 3.
  const PotionCase cases[] = {{100, 70, 100}, {1, 1, 1}, {5, 4, 5}, {0, 0, 0}};
  testing_support::TestEngine host("potions", 7);
  engine::Engine::Scope scope(host.engine);
  for (const PotionCase& c : cases) {
    HealthPotion potion;
    potion.RecoveryPower = c.power;
    EXPECT_EQ(potion.MinRecovery(), c.min) << c.power;
    EXPECT_EQ(potion.MaxRecovery(), c.max) << c.power;
    bool sawMin = false, sawMax = false;
    // Enough draws to meet both ends. The widest row has 31 possible values, 70 to 100; if they
    // are evenly likely, 400 draws miss a given end about twice in a million runs.
    for (int i = 0; i < 400; ++i) {
      // A new player each time, so Health holds one draw and not a running sum.
      FakePlayer player;
      auto context = player.Context();
      ASSERT_TRUE(potion.UseOnServer(context));
      ASSERT_GE(player.Health, c.min) << c.power;
      ASSERT_LE(player.Health, c.max) << c.power;
      // The flags collect over all draws; the range checks alone would also pass if an end value
      // never came up.
      sawMin |= player.Health == c.min;
      sawMax |= player.Health == c.max;
    }
    EXPECT_TRUE(sawMin && sawMax) << "both ends are included, power " << c.power;
  }
}

TEST(ItemUse, EachPotionRestoresItsOwnStatisticAndShowsItsEffect) {
  testing_support::TestEngine host("potions", 3);
  engine::Engine::Scope scope(host.engine);
  HealthPotion health;
  ManaPotion mana;
  StaminaPotion stamina;
  health.RecoveryEffectId = EffectIdentifier::HealthPotionRecovery;
  mana.RecoveryEffectId = EffectIdentifier::ManaPotionRecovery;
  stamina.RecoveryEffectId = EffectIdentifier::StaminaPotionRecovery;
  // The casts give the braced list one element type. Pointers to three different potion classes
  // have no common type a range-for could deduce.
  for (Potion* potion :
       {static_cast<Potion*>(&health), static_cast<Potion*>(&mana), static_cast<Potion*>(&stamina)})
    potion->RecoveryPower = 10;

  FakePlayer player;
  auto context = player.Context();
  // One player drinks all three, in an order that differs from the declarations, so the effect
  // list at the end proves which potion showed which effect. A power of 10 restores at least 7.
  mana.UseOnServer(context);
  EXPECT_EQ(player.Health, 0);
  EXPECT_GE(player.Mana, 7);
  // Checked before the stamina potion is used, to show that mana didn't spill into it.
  EXPECT_EQ(player.Stamina, 0);
  stamina.UseOnServer(context);
  EXPECT_GE(player.Stamina, 7);
  health.UseOnServer(context);
  EXPECT_GE(player.Health, 7);
  EXPECT_EQ(player.Effects, (std::vector{EffectIdentifier::ManaPotionRecovery,
                                         EffectIdentifier::StaminaPotionRecovery,
                                         EffectIdentifier::HealthPotionRecovery}));
}

TEST(ItemUse, TeleportScrollGoesToTheRespawnSpotUnlessLogoutBlocked) {
  TeleportScroll scroll;
  scroll.TeleportEffectId = EffectIdentifier::BlueCasting;

  FakePlayer blocked;
  blocked.LogoutBlocked = true;
  auto blockedContext = blocked.Context();
  EXPECT_FALSE(scroll.UseOnServer(blockedContext));
  // The casting effect appears even though the scroll is refused; the logout block stops the
  // teleport, not the effect.
  EXPECT_EQ(blocked.Effects, std::vector{EffectIdentifier::BlueCasting});
  ASSERT_EQ(blocked.Toasts.size(), 1u);
  EXPECT_EQ(blocked.Toasts[0].Content, "you_cant_go_while_logout_blocked_message");
  EXPECT_EQ(blocked.Toasts[0].Duration, 3.0f);
  EXPECT_TRUE(blocked.Teleports.empty());

  // No respawn spot was ever set for this player, so the scroll falls back to the default one and
  // still succeeds.
  FakePlayer noSpot;
  auto noSpotContext = noSpot.Context();
  EXPECT_TRUE(scroll.UseOnServer(noSpotContext));
  EXPECT_EQ(noSpot.Teleports, std::vector<std::string>{"default_respawn_spot"});

  FakePlayer withSpot;
  withSpot.RespawnSpot = "rukora_harbor";
  auto withSpotContext = withSpot.Context();
  EXPECT_TRUE(scroll.UseOnServer(withSpotContext));
  EXPECT_EQ(withSpot.Teleports, std::vector<std::string>{"rukora_harbor"});
}

}  // namespace
}  // namespace game
