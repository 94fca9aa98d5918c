/*
 * Checks how the layers of a character (body, weapon, clothes) follow the animation driver on
 * their parent. The fixture puts the driver with a fake movement and a fake equipment on a player
 * object and hangs the layers below it as children. A test sets a facing, a held item or an
 * animation there, runs frames in small steps, then reads the layer's frame number and renderer,
 * or how often movement was stopped and resumed. Frames are numbered row by row over 13 columns,
 * so number / 13 is the row, counted from 0. The last test compares a drawn picture with a golden
 * image instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "game/client/GlobalPlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/PlayerAnimationDriver.h"
#include "game/presentation/PlayerOutfitModule.h"
#include "game/presentation/PlayerSkinModule.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/presentation/PresentationScene.h"

namespace {

using game::Direction;
using game::EquipmentSlot;
using game::EquipmentType;
using game::PlayerAnimationDriver;
using game::PlayerOutfitModule;
using game::PlayerSkinModule;
using presentation_test::FakeEquipment;
using presentation_test::FakeMovement;

constexpr int kCell = 8;  // the test sheets' frames are 8 pixels square

// A character over sheets written into the test's own content folder: 13 x 21 frames of 8 px.
struct Character {
  Character() : scene(64, 64, 1, folder.path()) {
    Sheet("body.png", 13 * kCell, 21 * kCell);
    player = &scene.Object("player", {0, 0});
    driver = &player->AddComponent<PlayerAnimationDriver>();
    movement = &player->AddComponent<FakeMovement>();
    equipment = &player->AddComponent<FakeEquipment>();
  }

  // Plain white is enough, as these tests read frame numbers and renderer states, not pixels; only
  // the size of the sheet matters.
  void Sheet(const char* name, int width, int height) {
    EXPECT_TRUE(engine::render::SaveImage(render_test::Solid(width, height, 0xffffffff),
                                          folder.path() / name));
  }
  engine::GameObject& Child(const char* name) {
    auto& child = scene.test.engine.CreateObject(name);
    child.SetParent(player);
    return child;
  }
  // Both sexes get the same sheet, so the result does not depend on which one the layer picks.
  PlayerSkinModule& Body(const char* sheet = "body.png", bool weapon = false) {
    auto& body = Child("body").AddComponent<PlayerSkinModule>();
    body.maleSpritesheet = body.femaleSpritesheet = sheet;
    body.isWeapon = weapon;
    return body;
  }
  PlayerOutfitModule& Outfit(EquipmentType worksWith = EquipmentType::Any) {
    auto& outfit = Child("outfit").AddComponent<PlayerOutfitModule>();
    outfit.mainSpritesheet = "body.png";
    outfit.worksWithEquipmentType = worksWith;
    return outfit;
  }
  static bool Drawn(const game::CharacterLayer& layer) {
    return layer.GetComponent<engine::render::SpriteRenderer>()->enabled();
  }
  // The 1e-9 absorbs the rounding of repeated additions, which could otherwise add a step: 0.15 s
  // at 0.005 s should be 30 frames, not 31.
  void Run(double seconds, double step = 0.005) {
    for (double t = 0; t < seconds - 1e-9; t += step) scene.test.Frame(step);
  }

  render_test::TempFolder folder;  // outlives the scene that reads from it
  render_test::RenderScene scene;
  engine::GameObject* player = nullptr;
  PlayerAnimationDriver* driver = nullptr;
  FakeMovement* movement = nullptr;
  FakeEquipment* equipment = nullptr;
};

// Frames seen and how often the frame changed over a stretch of walking.
struct Walked {
  std::set<int> frames;
  int changes = 0;
};
// Looks at the layer every 5 ms. A walk frame lasts about 77 ms at 13 frames a second, so no
// change slips between two looks.
Walked Walk(Character& c, const game::CharacterLayer& layer, double seconds) {
  Walked walked;
  int last = layer.shownFrame();
  for (double t = 0; t < seconds - 1e-9; t += 0.005) {
    c.scene.test.Frame(0.005);
    walked.frames.insert(layer.shownFrame());
    if (layer.shownFrame() != last) ++walked.changes;
    last = layer.shownFrame();
  }
  return walked;
}

TEST(CharacterLayers, WalkingLeftCyclesTheLeftWalkRowThirteenTimesASecond) {
  Character c;
  auto& body = c.Body();
  c.movement->facing = Direction::Left;
  // The sheets load during the first frame, so the tests run one before they ask for loaded() or
  // start an animation.
  c.scene.test.Frame();
  ASSERT_TRUE(body.loaded()) << body.loadError();
  c.driver->AnimateWalk();
  const auto walked = Walk(c, body, 2);
  // Row 9 starts at 9 x 13 = 117; the walk cycles through columns 1 to 8 and leaves 117 itself
  // out.
  EXPECT_EQ(walked.frames, (std::set<int>{118, 119, 120, 121, 122, 123, 124, 125}));
  EXPECT_NEAR(walked.changes, 26, 1);  // 13.025 frames a second at level 1
}

TEST(CharacterLayers, AtLevelThreeHundredBodyAndClothesWalkTogetherFaster) {
  Character c;
  auto& body = c.Body();
  auto& outfit = c.Outfit();
  outfit.GetComponent<engine::render::SpriteRenderer>()->SortingOrder = 1;
  c.driver->level = 300;
  c.scene.test.Frame();
  c.driver->AnimateWalk();
  int changes = 0;
  int last = body.shownFrame();
  // 400 steps of 5 ms are 2 s, so 41 changes make 20.5 a second. The layers are compared at every
  // step, because clothes that lag for even one step would slide over the body.
  for (int i = 0; i < 400; ++i) {
    c.scene.test.Frame(0.005);
    ASSERT_EQ(body.shownFrame(), outfit.shownFrame()) << "frame " << i;
    if (body.shownFrame() != last) ++changes;
    last = body.shownFrame();
  }
  EXPECT_NEAR(changes, 41, 1);  // 20.5 frames a second
}

TEST(CharacterLayers, AOneShotWithoutFramesHidesTheLayerForItsDurationAndGrace) {
  Character c;
  auto& weapon = c.Body("body.png", /*weapon=*/true);  // a weapon has no cast frames
  c.scene.test.Frame();
  ASSERT_TRUE(Character::Drawn(weapon));
  c.driver->AnimateCast();
  // 0.15 s is past the cast's 0.1 s but within the 0.07 s of grace, so the weapon must still be
  // hidden.
  c.Run(0.15);
  EXPECT_FALSE(Character::Drawn(weapon));
  c.Run(0.05);  // past 0.1 s + 0.07 s
  EXPECT_TRUE(Character::Drawn(weapon));
  EXPECT_EQ(weapon.shownFrame(), 130);  // idle, facing Bottom
  EXPECT_EQ(c.movement->stops, 0);      // nothing to watch, nothing to wait for
}

TEST(CharacterLayers, TheDriverHoldsMovementOnceUntilTheLongestLayerEnds) {
  Character c;
  auto& body = c.Body();
  auto& outfit = c.Outfit();
  // Makes the clothes slash for 0.3 s while the body takes 0.1 s, so the driver has two different
  // ends to choose from.
  outfit.customSlashAnimationSpeed = 0.3f;
  c.scene.test.Frame();
  c.driver->AnimateAttack();  // empty hands: slash
  c.Run(0.2);
  // Row 14 starts at 14 x 13 = 182 and the slash has six frames, 182 to 187.
  EXPECT_EQ(body.shownFrame(), 182 + 5);  // its own 0.1 s are over: holds its last frame
  EXPECT_LT(outfit.shownFrame(), 182 + 5);
  EXPECT_EQ(c.movement->stops, 1);
  EXPECT_EQ(c.movement->resumes, 0);
  outfit.gameObject().SetActive(false);  // a layer going away frees nothing early
  EXPECT_EQ(c.movement->resumes, 0);
  // Now 0.35 s in, past the 0.3 s of the longer layer. Movement is freed once, and not earlier,
  // although that layer was switched off at 0.2 s.
  c.Run(0.15);
  EXPECT_EQ(c.movement->resumes, 1);
  EXPECT_EQ(body.shownFrame(), 130);
}

TEST(CharacterLayers, DisablingTheCharacterMidAttackFreesMovement) {
  Character c;
  c.Body();
  c.scene.test.Frame();
  c.driver->AnimateAttack();
  c.scene.test.Frame();
  // No frame runs after this, so the resume has to come from the disabling itself.
  c.driver->SetEnabled(false);
  EXPECT_EQ(c.movement->stops, 1);
  EXPECT_EQ(c.movement->resumes, 1);
}

TEST(CharacterLayers, DeathCutsAnAttackShortAndEndsLyingOnTheLastFrame) {
  Character c;
  auto& body = c.Body();
  // The held item picks the attack: a bow shoots from row 18, which starts at 18 x 13 = 234, where
  // empty hands slash.
  c.equipment->items[EquipmentSlot::MainHand] = EquipmentType::Bow;
  c.scene.test.Frame();
  c.driver->AnimateAttack();
  c.scene.test.Frame();
  EXPECT_GE(body.shownFrame(), 234);  // shooting, facing Bottom
  EXPECT_LT(body.shownFrame(), 245);
  c.driver->AnimateDeath();
  c.driver->AnimateCast();  // ignored while dying
  c.scene.test.Frame(0.01);
  // Row 20 starts at 260 and death uses its six frames up to 265. This is the highest frame the
  // tests meet, and the reason a sheet needs 21 rows.
  EXPECT_GE(body.shownFrame(), 260);
  EXPECT_LT(body.shownFrame(), 266);
  c.Run(0.5);
  // The attack took the one hold and it was given back; neither the death nor the ignored cast
  // adds another.
  EXPECT_EQ(c.movement->stops, 1);
  EXPECT_EQ(c.movement->resumes, 1);
  // Puts the character straight on the last death frame, 265, and keeps it lying there.
  c.driver->SetAsDead();
  c.scene.test.Frame();
  EXPECT_EQ(body.shownFrame(), 265);
}

TEST(CharacterLayers, TheWalkSoundPlaysAtTheVolumeOfItsPitchAndStopsAtRest) {
  audio_test::UseDummyAudio();
  Character c;
  auto& engine = c.scene.test.engine;
  // Preferences go to the test's own folder and credentials stay in memory, so nothing on the
  // machine is read or changed.
  game::GlobalPlayerPrefs::Install(engine, c.folder.path() / "preferences.json",
                                   std::make_unique<engine::storage::MemoryCredentialStore>())
      .SetSoundFXVolume(0.5f);
  auto& audio = engine::audio::Audio::Of(engine);
  // The source comes first: a layer takes its sibling source when it wakes.
  auto& bodyObject = c.Child("body");
  bodyObject.AddComponent<engine::audio::AudioSource>();
  auto& body = bodyObject.AddComponent<PlayerSkinModule>();
  body.maleSpritesheet = body.femaleSpritesheet = "body.png";
  body.walkSound = audio.clips().Add("body step", audio_test::SineWav(0.05));
  auto& outfitObject = c.Child("outfit");
  outfitObject.AddComponent<engine::audio::AudioSource>();
  auto& outfit = outfitObject.AddComponent<PlayerOutfitModule>();
  outfit.mainSpritesheet = "body.png";
  outfit.walkSound = audio.clips().Add("outfit step", audio_test::SineWav(0.05));
  outfit.walkSoundPitch = 1.25f;  // drawn pitches in [1, 1.5]: the clamp's lower end shows
  c.scene.test.Frame();
  // Capture begins after the loading frame and before the walk, so it holds the sounds of the walk
  // alone.
  audio.capture().Start();
  c.driver->AnimateWalk();
  c.Run(0.1);
  int bodySteps = 0;
  int outfitSteps = 0;
  for (const auto& played : audio.capture().sounds()) {
    // Higher pitches play softer: 0.8 gives 1, cut to 0.8, while 1.2 gives about 0.67.
    const float scale = std::clamp(0.8f / played.pitch, 0.5f, 0.8f);
    if (played.clip == "body step") {
      ++bodySteps;
      EXPECT_GE(played.pitch, 0.8f - 1e-4f);
      EXPECT_LE(played.pitch, 1.2f + 1e-4f);
      EXPECT_NEAR(played.volume, scale, 1.0f / 128);  // the preference leaves the body alone
    } else {
      ++outfitSteps;
      EXPECT_EQ(played.clip, "outfit step");
      EXPECT_GE(played.pitch, 1.0f - 1e-4f);
      EXPECT_LE(played.pitch, 1.5f + 1e-4f);
      // Clothes also follow the sound effects preference of 0.5: a pitch of 1.25 gives 0.64,
      // halved to 0.32.
      EXPECT_NEAR(played.volume, 0.5f * scale, 1.0f / 128);
    }
  }
  EXPECT_GE(bodySteps, 1);
  EXPECT_GE(outfitSteps, 1);
  // One frame at rest is enough to silence both sources.
  c.driver->AnimateIdle();
  c.scene.test.Frame();
  for (const auto* resting : {&bodyObject, &outfitObject})
    EXPECT_FALSE(resting->GetComponent<engine::audio::AudioSource>()->isPlaying());
}

TEST(CharacterLayers, AnEquipmentLayerDrawsOnlyWithItsEquipmentType) {
  Character c;
  auto& bow = c.Outfit(EquipmentType::Bow);
  struct Case {
    EquipmentType held;
    bool drawn;
  };
  // Any is a wildcard only for what a layer works with. As the held type it does not match a bow
  // layer, so the last case stays hidden.
  for (auto [held, drawn] : {Case{EquipmentType::Sword, false}, Case{EquipmentType::Bow, true},
                             Case{EquipmentType::Any, false}}) {
    c.equipment->items[EquipmentSlot::MainHand] = held;
    c.scene.test.Frame();
    EXPECT_EQ(Character::Drawn(bow), drawn) << static_cast<int>(held);
  }
}

TEST(CharacterLayers, DrawingOrderFollowsTheFacing) {
  Character c;
  auto& outfit = c.Outfit();
  auto& weapon = c.Body("body.png", true);
  outfit.GetComponent<engine::render::SpriteRenderer>()->SortingOrder = 3;
  weapon.GetComponent<engine::render::SpriteRenderer>()->SortingOrder = 2;
  // Overrides the order for Top only; for other facings the clothes keep the 3 set on the
  // renderer.
  outfit.renderOrders = {{Direction::Top, -1}};
  struct Case {
    Direction facing;
    int outfitOrder;
    int weaponOrder;
  };
  // The weapon has no such list, yet moves from 2 to 5 when facing Top. Left runs second on the
  // same character, so it also shows that both layers return to their own order.
  for (auto [facing, outfitOrder, weaponOrder] :
       {Case{Direction::Top, -1, 5}, Case{Direction::Left, 3, 2}}) {
    c.movement->facing = facing;
    c.scene.test.Frame();
    EXPECT_EQ(outfit.GetComponent<engine::render::SpriteRenderer>()->SortingOrder, outfitOrder);
    EXPECT_EQ(weapon.GetComponent<engine::render::SpriteRenderer>()->SortingOrder, weaponOrder);
  }
}

TEST(CharacterLayers, InvisibilityDiffersBetweenBodyAndClothes) {
  Character c;
  auto& body = c.Body();
  auto& outfit = c.Outfit();
  c.scene.test.Frame();
  // The body's renderer is switched off, while the clothes stay enabled and get an alpha of 0
  // instead.
  c.driver->BecomeInvisible();
  c.scene.test.Frame();
  EXPECT_FALSE(Character::Drawn(body));
  EXPECT_TRUE(Character::Drawn(outfit));
  EXPECT_EQ(outfit.GetComponent<engine::render::SpriteRenderer>()->Color.a, 0);
  c.driver->BecomeTranslucent();
  c.scene.test.Frame();
  EXPECT_FLOAT_EQ(outfit.GetComponent<engine::render::SpriteRenderer>()->Color.a, 0.15f);
  c.driver->BecomeVisible();
  c.scene.test.Frame();
  EXPECT_TRUE(Character::Drawn(body));
  EXPECT_EQ(body.GetComponent<engine::render::SpriteRenderer>()->Color.a, 1);
}

TEST(CharacterLayers, ASheetTooSmallForItsFramesIsRefusedAtLoad) {
  struct Case {
    const char* file;
    int width;
    int height;
    const char* reason;  // empty: loads
  };
  // Frame 265 lies in row 20, so 20 rows, which end at frame 259, are too few. The narrow sheet is
  // 103 pixels wide, which 13 does not divide.
  const Case cases[] = {
      {"full.png", 13 * kCell, 21 * kCell, ""},
      {"short.png", 13 * kCell, 20 * kCell, "too few for frame 265"},
      {"narrow.png", 13 * kCell - 1, 21 * kCell, "not 13 whole columns"},
      {"missing.png", 0, 0, "did not load"},
  };
  for (const auto& [file, width, height, reason] : cases) {
    Character c;
    // A width of 0 writes no file, which makes the missing sheet case.
    if (width > 0) c.Sheet(file, width, height);
    auto& body = c.Body(file);
    engine::ScopedLogCapture log;
    c.scene.test.Frame();
    EXPECT_EQ(body.loaded(), *reason == '\0') << file;
    if (*reason == '\0') continue;
    // The error must name both the sheet and the reason, so that a bad sheet can be found from the
    // message.
    EXPECT_NE(body.loadError().find(file), std::string::npos) << body.loadError();
    EXPECT_NE(body.loadError().find(reason), std::string::npos) << body.loadError();
    EXPECT_FALSE(Character::Drawn(body));
    c.driver->AnimateWalk();
    c.Run(0.1);  // no frame read, nothing drawn
    EXPECT_EQ(body.shownFrame(), -1);
  }
  Character c;
  auto& outfit = c.Outfit();
  outfit.customWalkAnimation.use = true;
  // A custom frame list is checked at load like the built-in ones, so a frame below 0 is refused
  // before anything is drawn.
  outfit.customWalkAnimation.LeftSpritesheet = {-1};
  engine::ScopedLogCapture log;
  c.scene.test.Frame();
  EXPECT_FALSE(outfit.loaded());
  EXPECT_NE(outfit.loadError().find("frame -1"), std::string::npos) << outfit.loadError();
}

TEST(CharacterLayers, ABodyAndItsClothesFromTheGeneratedSheets) {
  render_test::TempFolder folder;
  render_test::RenderScene scene(64, 64, 1, "content");
  auto& player = scene.Object("player", {0, 0});
  // No movement or equipment is added here: the driver and its layers have to work without them.
  player.AddComponent<PlayerAnimationDriver>();
  auto& bodyObject = scene.test.engine.CreateObject("body");
  bodyObject.SetParent(&player);
  auto& body = bodyObject.AddComponent<PlayerSkinModule>();
  body.maleSpritesheet = body.femaleSpritesheet = "sprites/characters/body_female.png";
  auto& outfitObject = scene.test.engine.CreateObject("outfit");
  outfitObject.SetParent(&player);
  auto& outfit = outfitObject.AddComponent<PlayerOutfitModule>();
  outfit.mainSpritesheet = "sprites/characters/outfits/fighter_female.png";
  // Both layers lie on the same spot, so the higher order is what puts the clothes over the body.
  outfitObject.GetComponent<engine::render::SpriteRenderer>()->SortingOrder = 1;
  scene.test.Frame();
  ASSERT_TRUE(body.loaded()) << body.loadError();
  ASSERT_TRUE(outfit.loaded()) << outfit.loadError();
  render_test::ExpectMatchesGolden(scene.Frame(), "character_layers", folder.path());
}

}  // namespace
