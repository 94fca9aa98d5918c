/*
 * Tests the rules that definitions carry in their own methods: how a sigil's price and power grow
 * with its rank, which classes form a family, which outfit variant a gender gets, and when an
 * effect reaches the spawner. The sigil test reads its boosts from a DatabaseModule filled by
 * hand. The effect tests install a RecordingSpawner as the engine's IEffectSpawner and compare
 * what it noted, so the effect has to be played inside the engine's scope.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/DatabaseModule.h"
#include "game/core/definitions/ContentDatabases.h"
#include "game/core/definitions/IEffectSpawner.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

struct SigilCase {
  StarRankIdentifier rank;
  int32_t price;
  float power;
};

TEST(Sigil, PriceAndPowerScaleWithTheStarRank) {
  auto d = std::make_shared<ContentDatabases>();
  // 1/256 is exact in binary, so the half-way price below really is half-way.
  const float boosts[] = {0.5f, 0.00390625f, 0.01f, 0.02f, 0.03f, 0.05f};
  // The array index doubles as the rank's identifier, so boosts[2] belongs to TwoStars. Rank 0
  // gets a large boost on purpose: if it were applied, the unranked price could not stay at 32.
  for (int32_t r = 0; r <= 5; ++r) {
    StarRank rank;
    rank.StarRankId = static_cast<StarRankIdentifier>(r);
    rank.SigilBoostPercent = boosts[r];
    d->starRankDatabase.Ranks.push_back(rank);
  }
  testing_support::TestEngine host;
  engine::Engine::Scope scope(host.engine);
  DatabaseModule& db = host.engine.CreateObject().AddComponent<DatabaseModule>(d);

  Sigil sigil;
  sigil.SigilPrice = 32;
  sigil.SigilPower = 2;
  // The figures follow base * (1 + 100 * boost). TwoStars gives 32 * (1 + 1) = 64 and FiveStars 32
  // * (1 + 5) = 192; for OneStar 100 / 256 = 0.390625, hence a power of 2 * 1.390625 = 2.78125.
  // Rank 9 has no entry in the database, so it can only match by being treated as five.
  const SigilCase cases[] = {
      {StarRankIdentifier::None, 32, 2.0f},         // unranked ignores rank 0's boost
      {StarRankIdentifier::OneStar, 44, 2.78125f},  // 32 + 12.5 = 44.5 rounds to even
      {StarRankIdentifier::TwoStars, 64, 4.0f},
      {StarRankIdentifier::FiveStars, 192, 12.0f},
      {static_cast<StarRankIdentifier>(9), 192, 12.0f},  // above five counts as five
  };
  for (const SigilCase& c : cases) {
    EXPECT_EQ(sigil.CalculatePricePerRank(c.rank, db), c.price) << ToString(c.rank);
    // Power is compared with a small tolerance because boosts such as 0.01 have no exact binary
    // form, whereas the price is already a whole number.
    EXPECT_FLOAT_EQ(sigil.CalculatePowerPerRank(c.rank, db), c.power) << ToString(c.rank);
  }
}

TEST(PlayerClass, FamiliesJoinABaseClassAndItsAdvancedClass) {
  using Id = PlayerClassIdentifier;
  struct Case {
    Id id;
    bool archer, fighter, mysticOrHealer;
  };
  // Recruit belongs to no family, and the mystic and healer lines share a single test, so four
  // identifiers answer true to it.
  const Case cases[] = {
      {Id::Recruit, false, false, false}, {Id::Archer, true, false, false},
      {Id::Scout, true, false, false},    {Id::Fighter, false, true, false},
      {Id::Warrior, false, true, false},  {Id::Mystic, false, false, true},
      {Id::Wizard, false, false, true},   {Id::Healer, false, false, true},
      {Id::Cleric, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlayerClass::IsArcher(c.id), c.archer) << ToString(c.id);
    EXPECT_EQ(PlayerClass::IsFighter(c.id), c.fighter) << ToString(c.id);
    EXPECT_EQ(PlayerClass::IsMysticOrHealer(c.id), c.mysticOrHealer) << ToString(c.id);
  }
}

TEST(Outfit, OnlyFemaleTakesTheFemaleVariant) {
  Outfit outfit;
  outfit.MaleOutfitPrefab = "m.prefab";
  outfit.FemaleOutfitPrefab = "f.prefab";
  outfit.MaleAvatar = "m.png";
  outfit.FemaleAvatar = "f.png";
  EXPECT_EQ(outfit.GetPrefab(Gender::Female), "f.prefab");
  EXPECT_EQ(outfit.GetAvatar(Gender::Female), "f.png");
  EXPECT_EQ(outfit.GetPrefab(Gender::Male), "m.prefab");
  // Gender::None falls back to the male variant instead of giving an empty path.
  EXPECT_EQ(outfit.GetAvatar(Gender::None), "m.png");
}

// Stands in for the real spawner and keeps what it was asked to show, in call order. Names and
// sounds are copied into strings of its own, so the records stay valid after the call, when the
// views passed in may no longer be. The position and colour of texts are not kept.
class RecordingSpawner final : public IEffectSpawner {
 public:
  struct Spawned {
    std::string prefab;
    engine::Vector3 position;
    engine::GameObject* parent;
    float speed;
    std::optional<engine::Color> colour;
    float lifetime;
    std::vector<std::string> sounds;
  };
  std::vector<Spawned> effects;
  std::vector<std::string> texts;

  void SpawnEffect(const EffectSpawn& s) override {
    std::vector<std::string> sounds;
    for (const EffectSound& sound : s.Sounds) sounds.push_back(sound.sfxAudioClip);
    effects.push_back({std::string(s.Prefab), s.Position, s.Parent, s.SimulationSpeed,
                       s.SpriteColor, s.Lifetime, std::move(sounds)});
  }
  void SpawnText(std::string_view prefab, engine::Vector3, engine::Color,
                 std::string_view text) override {
    texts.push_back(std::string(prefab) + ":" + std::string(text));
  }
};

// Registers the spawner for the lifetime of one test. The destructor's body runs before the
// members are destroyed, so the engine lets go of the pointer while the spawner still exists; the
// spawner, the scope and the host then go in that order.
struct EffectWorld {
  testing_support::TestEngine host;
  engine::Engine::Scope scope{host.engine};
  RecordingSpawner spawner;
  EffectWorld() { host.engine.SetSingleton<IEffectSpawner>(&spawner); }
  ~EffectWorld() { host.engine.SetSingleton<IEffectSpawner>(nullptr); }
};

// The prefab is named after the identifier so that a record reveals which effect caused it.
// Duration and speed differ from each other, so a mix-up between lifetime and simulation speed
// would show.
Effect MakeEffect(EffectIdentifier id) {
  return Effect{.EffectId = id,
                .EffectPrefab = ToString(id),
                .Duration = 2,
                .Speed = 1.5f,
                .sfxSettings = {{"sounds/hit.wav", 0.1f}}};
}

TEST(Effect, PlaysUnderTheTargetOrAtThePosition) {
  EffectWorld world;
  engine::GameObject& target = world.host.engine.CreateObject("target");
  target.transform().SetPosition({3, 4, 0});
  const Effect levelUp = MakeEffect(EffectIdentifier::LevelUp);
  levelUp.PlayAtTarget(target);
  levelUp.PlayAtPosition({1, 2, 0}, engine::Color{1, 0, 0, 1});
  ASSERT_EQ(world.spawner.effects.size(), 2u);
  // The first record comes from PlayAtTarget and hangs under the target; the second has no parent
  // and carries the position itself. A colour is present only where the caller gave one.
  EXPECT_EQ(world.spawner.effects[0].parent, &target);
  EXPECT_EQ(world.spawner.effects[0].speed, 1.5f);
  EXPECT_EQ(world.spawner.effects[0].lifetime, 2.0f);
  EXPECT_EQ(world.spawner.effects[0].sounds, std::vector<std::string>{"sounds/hit.wav"});
  EXPECT_FALSE(world.spawner.effects[0].colour.has_value());
  EXPECT_EQ(world.spawner.effects[1].parent, nullptr);
  EXPECT_EQ(world.spawner.effects[1].position, (engine::Vector3{1, 2, 0}));
  EXPECT_EQ(world.spawner.effects[1].colour, (engine::Color{1, 0, 0, 1}));
}

TEST(Effect, OnlyTheTextEffectsShowTextsAndNeitherNoneNorAnimatedTextPlays) {
  EffectWorld world;
  // Each effect is asked for both a play and a text. None yields neither, AnimatedText only the
  // text, ChatText both, and LevelUp only the play, which leaves two records in each list, in loop
  // order.
  for (EffectIdentifier id : {EffectIdentifier::None, EffectIdentifier::AnimatedText,
                              EffectIdentifier::ChatText, EffectIdentifier::LevelUp}) {
    const Effect effect = MakeEffect(id);
    effect.PlayAtPosition({0, 0, 0});
    effect.PlayText({0, 0, 0}, engine::Color{}, "hi");
  }
  ASSERT_EQ(world.spawner.effects.size(), 2u);
  EXPECT_EQ(world.spawner.effects[0].prefab, "ChatText");
  EXPECT_EQ(world.spawner.effects[1].prefab, "LevelUp");
  EXPECT_EQ(world.spawner.texts, (std::vector<std::string>{"AnimatedText:hi", "ChatText:hi"}));
}

TEST(Effect, ShowsNothingWhereNoSpawnerIsRegistered) {
  // A bare TestEngine is used instead of EffectWorld, so nothing has been set as the spawner.
  testing_support::TestEngine host;
  engine::Engine::Scope scope(host.engine);
  MakeEffect(EffectIdentifier::LevelUp).PlayAtPosition({0, 0, 0});  // no crash, nothing to see
  SUCCEED();
}

}  // namespace
}  // namespace game
