// The account scene against a real dev backend and game server in this process: sign-in,
// registration, the character list and the connect into the world.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/account/CharacterSlotModule.h"
#include "game/account/CharactersWindowModule.h"
#include "game/core/PlayerModule.h"
#include "tests/game/account/AccountWorld.h"

namespace {

using testing_support::AccountWorld;

constexpr const char* kEmail = "ana@example.test";
constexpr const char* kPassword = "a long enough password";

std::vector<std::string> SlotNames(AccountWorld& w) {
  std::vector<std::string> names;
  auto* window = w.ui.engine().FindObjectOfType<game::CharactersWindowModule>(true);
  for (engine::GameObject* slot : window->slotContainer->children())
    if (auto* s = slot->GetComponent<game::CharacterSlotModule>()) names.push_back(s->player().Name);
  return names;
}

TEST(AccountFlow, RegisterCreateDeleteAndConnectIntoTheWorld) {
  AccountWorld w;
  // A new e-mail: the backend does not know it, so the terms come, then the registration.
  w.SignInByPopup(kEmail, kPassword);
  ASSERT_TRUE(w.ui.Visible("Account/Terms")) << w.Toast();
  EXPECT_FALSE(w.ui.Visible("Account/EmailPopup"));
  w.ui.Click("Account/Terms/Panel/Accept");
  ASSERT_TRUE(w.ui.Visible("Account/Register"));
  w.TypeInto("Account/Register/Panel/Name", "Anabel");
  w.ui.Click("Account/Register/Panel/Servers/Local");
  EXPECT_EQ(w.ui.Label("Account/Register/Panel/ServerName"), "Local");
  w.ui.Click("Account/Register/Panel/Create");
  // The registration connects its character at once.
  ASSERT_TRUE(w.Until([&] { return w.InWorld(); })) << w.Toast();
  ASSERT_NE(w.ServerPlayer("Anabel"), nullptr);
  EXPECT_EQ(w.ports, std::vector<uint16_t>{7777});
  EXPECT_EQ(w.prefs->SavedLoginEmail(), kEmail);
  EXPECT_EQ(w.prefs->SavedLoginPassword(), kPassword);
  EXPECT_EQ(w.prefs->LastPlayerConnected(), "") << "a registration does not record the character";

  // Out of the world, and back in through the remembered sign-in and the character window.
  w.ClientNet().Disconnect();
  ASSERT_TRUE(w.Until([&] { return !w.scene->busy() && w.ServerPlayer("Anabel") == nullptr; }));
  EXPECT_FALSE(w.ui.Visible("Account/Register")) << "the scene starts again at its sign-in";
  w.ClickAndWait("Account/SignIn/Panel/EmailButton");
  ASSERT_TRUE(w.ui.Visible("Account/Characters")) << w.Toast();
  EXPECT_EQ(SlotNames(w), std::vector<std::string>{"Anabel"});

  w.ui.Click("Account/Characters/Panel/New");
  w.TypeInto("Account/CreateCharacter/Panel/Name", "Bertram");
  w.ui.Click("Account/CreateCharacter/Panel/Servers/Local");
  w.ui.Click("Account/CreateCharacter/Panel/Genders/Female");
  w.ClickAndWait("Account/CreateCharacter/Panel/Create");
  EXPECT_FALSE(w.ui.Visible("Account/CreateCharacter")) << w.Toast();
  ASSERT_EQ(SlotNames(w), (std::vector<std::string>{"Anabel", "Bertram"}));
  EXPECT_TRUE(w.ui.Visible("Account/Characters/Panel/Slots/Viewport/Content/Slot 0/Glow"))
      << "the first of the new list is selected";
  EXPECT_FALSE(w.ui.Visible("Account/Characters/Panel/Slots/Viewport/Content/Slot 1/Glow"));

  // Delete Bertram: the name must be typed exactly.
  w.ui.Click("Account/Characters/Panel/Slots/Viewport/Content/Slot 1");
  EXPECT_EQ(w.ui.engine().FindObjectOfType<game::CharactersWindowModule>(true)->selectedPlayer()->Name,
            "Bertram");
  w.ui.Click("Account/Characters/Panel/Delete");
  w.TypeInto("Account/DeletePopup/Panel/Name", "bertram");
  const int deletes = w.backend.server.CallCount("DeletePlayerFunction");
  w.ui.Click("Account/DeletePopup/Panel/Confirm");
  EXPECT_EQ(w.Toast(), "wrong_character_name_message");
  EXPECT_EQ(w.backend.server.CallCount("DeletePlayerFunction"), deletes);
  w.TypeInto("Account/DeletePopup/Panel/Name", "Bertram");
  ASSERT_TRUE(w.ui.Interactable("Account/DeletePopup/Panel/Confirm"));
  w.ui.Click("Account/DeletePopup/Panel/Confirm");
  ASSERT_TRUE(w.Until([&] { return SlotNames(w).size() == 1; })) << w.Toast();
  EXPECT_EQ(SlotNames(w), std::vector<std::string>{"Anabel"});
  EXPECT_FALSE(w.ui.Visible("Account/DeletePopup"));

  // Connect: off from the click until the character is in the world.
  ASSERT_TRUE(w.ui.Interactable("Account/Characters/Panel/Connect"));
  w.ui.Click("Account/Characters/Panel/Connect");
  EXPECT_FALSE(w.ui.Interactable("Account/Characters/Panel/Connect"));
  ASSERT_TRUE(w.Until([&] { return w.InWorld(); })) << w.Toast();
  auto* spawned = w.ServerPlayer("Anabel");
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(w.prefs->LastPlayerConnected(), "Anabel");
  EXPECT_EQ(w.scene->state(), game::AccountSceneModule::State::InWorld);
}

}  // namespace
