// The class icon of a character slot, drawn from the class definitions' pictures.
#include <gtest/gtest.h>

#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/account/CharacterSlotModule.h"
#include "game/core/DatabaseModule.h"
#include "game/core/Identifiers.h"
#include "tests/support/TestEngine.h"

namespace {

// Checks that a character slot shows the picture of its player's class and hides the icon when
// there is none to show. Slot builds an engine with the class database and one slot wired to its
// icon, and adds a RenderWorld only when it is given a window. Show then hands the slot a player
// of the chosen class, and the tests read the icon's sprite and active flag.
struct Slot {
  testing_support::TestEngine t;
  engine::Engine::Scope scope{t.engine};
  game::CharacterSlotModule* slot = nullptr;
  engine::ui::Image* icon = nullptr;

  explicit Slot(engine::render::Window* window) {
    if (window) t.engine.AddSubsystem<engine::render::RenderWorld>(*window);
    t.engine.CreateObject("Database").AddComponent<game::DatabaseModule>();
    auto& object = t.engine.CreateObject("Slot");
    object.AddComponent<engine::ui::RectTransform>();
    slot = &object.AddComponent<game::CharacterSlotModule>();
    auto& iconObject = t.engine.CreateObject("ClassIcon");
    iconObject.AddComponent<engine::ui::RectTransform>();
    iconObject.SetParent(&object, false);
    icon = &iconObject.AddComponent<engine::ui::Image>();
    slot->classIconImage = icon;
  }

  void Show(game::PlayerClassIdentifier id) {
    game::ApiPlayerResult player;
    player.Name = "Anabel";
    player.PlayerClassId = static_cast<int32_t>(id);
    slot->SetPlayer(player);
  }
};

TEST(CharacterSlotIcon, ShowsTheClassPictureWholeAndNothingWithoutOne) {
  engine::render::Window window({.width = 64, .height = 64, .offscreen = true});
  Slot s(&window);
  s.Show(game::PlayerClassIdentifier::Wizard);
  ASSERT_TRUE(s.icon->hasSprite());
  EXPECT_TRUE(s.icon->gameObject().activeSelf());
  const engine::render::Sprite& sprite = s.icon->sprite();
  EXPECT_GT(sprite.rect.width, 0);
  // The sprite's rectangle must be as large as its texture, so the picture is neither cropped nor
  // cut from a sheet.
  EXPECT_EQ(sprite.rect.width, sprite.texture->width());
  EXPECT_EQ(sprite.rect.height, sprite.texture->height());

  // A class the definitions do not know leaves no picture of the character before.
  s.Show(static_cast<game::PlayerClassIdentifier>(9999));
  // The same slot showed the Wizard just before, so a sprite left over would be caught here.
  EXPECT_FALSE(s.icon->hasSprite());
  EXPECT_FALSE(s.icon->gameObject().activeSelf());
}

TEST(CharacterSlotIcon, WithNothingToDrawOnTheIconStaysHidden) {
  Slot s(nullptr);
  // The Wizard has a picture in the test above, so here the missing RenderWorld is what keeps the
  // icon hidden.
  s.Show(game::PlayerClassIdentifier::Wizard);
  EXPECT_FALSE(s.icon->hasSprite());
  EXPECT_FALSE(s.icon->gameObject().activeSelf());
}

}  // namespace
