// The account scene's rules and its mends: what a refusal forgets, what the checks stop, which
// ports and transports a connect takes, and when Connect can be pressed.
#include <gtest/gtest.h>

#include "engine/net/transports/kcp/KcpTransportComponent.h"
#include "engine/net/transports/tcp/TcpTransportComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/account/CharacterSlotModule.h"
#include "game/account/ChoiceButtons.h"
#include "game/account/CharactersWindowModule.h"
#include "game/account/CreateCharacterPanelModule.h"
#include "game/core/ClientModule.h"
#include "game/hud/PopupConnectionFeedbackModule.h"
#include "tests/game/account/AccountWorld.h"
#include "tests/support/TestEngine.h"

namespace {

using testing_support::AccountWorld;
using testing_support::AccountWorldOptions;

// Most tests here play the account screens as a player would, against a backend running on
// loopback. AccountWorld builds the scene, the test clicks and types by path, steps frames until
// the progress notice has gone, then compares the toast and the state of the controls with what
// the backend was asked and what the preferences kept. The transport choice is tested on a bare
// engine instead. This helper makes a character answer without the backend, so that a test can
// choose the port Connect is given.
game::ApiPlayerResult Character(int32_t port) {
  game::ApiPlayerResult c;
  c.Name = "Anabel";
  c.Jwt = "token";
  c.ServerAddress = "127.0.0.1";
  c.ServerPort = port;
  return c;
}

// The port comes as an int32_t and the transport takes a uint16_t, so the range has to be checked
// before the narrowing. A bare cast would turn 70000 into 4464, 65536 into 0 and -1 into 65535,
// and two of those would pass for real ports.
TEST(Connect, OnlyARealPortIsDialledAndOneConnectRunsAtATime) {
  AccountWorld w;
  // Nobody listens on this network: every attempt ends unreached.
  engine::net::MemoryClientTransport nowhere(std::make_shared<engine::net::MemoryNetwork>());
  // Replaces the chooser AccountWorld installed, which leads to its own server. The hook still
  // records the port, so an empty list means that Connect refused before it asked for a transport.
  w.scene->chooseTransport = [&](engine::GameObject&, const std::string&, uint16_t port) {
    w.ports.push_back(port);
    return game::AccountSceneModule::Target{&nowhere, "memory"};
  };
  struct Case {
    int32_t port;
    bool dialled;
  };
  for (const Case c : {Case{70000, false}, Case{0, false}, Case{-1, false}, Case{65536, false},
                       Case{1, true}, Case{65535, true}}) {
    // The list grows with each connect, and the comparison below wants exactly the one port of
    // this case.
    w.ports.clear();
    const bool started = w.scene->Connect(Character(c.port), game::AccountSceneModule::Route::CharacterList);
    EXPECT_EQ(started, c.dialled) << c.port;
    if (!c.dialled) {
      EXPECT_TRUE(w.ports.empty()) << c.port;
      EXPECT_EQ(w.Toast(), "invalid_server_port_message") << c.port;
      continue;
    }
    EXPECT_EQ(w.ports, std::vector<uint16_t>{static_cast<uint16_t>(c.port)});
    // No frame has been stepped since the first call, so that attempt is still running and the
    // second must be turned away.
    EXPECT_FALSE(w.scene->Connect(Character(c.port), game::AccountSceneModule::Route::CharacterList))
        << "a second connect while one runs";
    // The attempt has to end before the next case starts; otherwise port 65535 would be refused
    // because 1 is still being dialled, not on its own merits.
    ASSERT_TRUE(w.Until([&] { return !w.scene->busy(); }));
    EXPECT_EQ(w.Toast(), "server_unreachable_message") << "no progress notice left behind";
  }
}

TEST(Connect, AnEnabledKcpTransportIsTakenElseTcpAndNeitherIsRemoved) {
  testing_support::TestEngine host;
  engine::Engine::Scope scope(host.engine);
  auto& manager = host.engine.CreateObject("NetworkManager");
  auto& kcp = manager.AddComponent<engine::net::KcpTransportComponent>();
  auto& tcp = manager.AddComponent<engine::net::TcpTransportComponent>();
  // ChooseTransport does two things: it returns the client to use and writes the port into the
  // component it picked. That is why the pointer and port() are checked in pairs.
  EXPECT_EQ(game::AccountSceneModule::ChooseTransport(manager, 4000), &kcp.clientTransport());
  EXPECT_EQ(kcp.port(), 4000);
  kcp.SetEnabled(false);
  EXPECT_EQ(game::AccountSceneModule::ChooseTransport(manager, 4001), &tcp.clientTransport());
  EXPECT_EQ(tcp.port(), 4001);
  // Passing over KCP must leave the component on its object, or switching it on again could not
  // bring it back.
  EXPECT_EQ(manager.GetComponent<engine::net::KcpTransportComponent>(), &kcp);
  kcp.SetEnabled(true);  // switched on again, the next connect takes it again
  EXPECT_EQ(game::AccountSceneModule::ChooseTransport(manager, 4002), &kcp.clientTransport());
  // The client made for the first connect dials the port of the next one.
  auto& kcpClient = static_cast<engine::net::KcpClientTransport&>(kcp.clientTransport());
  EXPECT_EQ(kcpClient.options().port, 4002);
}

TEST(EmailSignIn, AWrongPasswordShowsTheBackendsMessageAndRemembersNothing) {
  AccountWorld w;
  w.MakeAccount("ana@example.test", "the right password", "Anabel");
  game::ApiAuthenticateWithEmailResource wrong{"ana@example.test", "not it"};
  // The backend is asked directly with the same wrong pair, so the test follows its wording
  // instead of repeating it.
  const std::string expected =
      w.Ask<game::ApiAuthenticateResult>("AuthenticateWithEmailFunction", wrong).Message;
  // Toast() gives an empty string when no banner is shown, so an empty message would let the
  // comparison below pass with nothing on screen.
  ASSERT_FALSE(expected.empty());
  w.SignInByPopup("ana@example.test", "not it");
  EXPECT_EQ(w.Toast(), expected);
  EXPECT_TRUE(w.ui.Visible("Account/EmailPopup"));
  EXPECT_TRUE(w.ui.Interactable("Account/EmailPopup/Panel/SignIn"));
  EXPECT_EQ(w.prefs->SavedLoginEmail(), "");
  EXPECT_FALSE(w.ui.Visible("Account/Characters"));
}

// The saved password differs from the account's, as if it had been changed on another device. The
// first press sends the saved pair without opening the popup; the refusal clears both values and
// opens it.
TEST(EmailSignIn, RememberedCredentialsTheBackendRefusesAreForgotten) {
  AccountWorld w({.remembered = [](game::GlobalPlayerPrefs& prefs) {
    prefs.SetSavedLoginEmail("ana@example.test");
    prefs.SetSavedLoginPassword("changed elsewhere");
  }});
  w.MakeAccount("ana@example.test", "the new password", "Anabel");
  w.ClickAndWait("Account/SignIn/Panel/EmailButton");
  EXPECT_EQ(w.backend.server.CallCount("AuthenticateWithEmailFunction"), 1);
  EXPECT_EQ(w.prefs->SavedLoginEmail(), "");
  EXPECT_EQ(w.prefs->SavedLoginPassword(), "");
  ASSERT_TRUE(w.ui.Visible("Account/EmailPopup"));
  // The address is gone from the preferences but stays in the field, so only the password has to
  // be typed again.
  EXPECT_EQ(w.ui.Get<engine::ui::InputField>("Account/EmailPopup/Panel/Email")->text(),
            "ana@example.test");
  EXPECT_EQ(w.ui.Get<engine::ui::InputField>("Account/EmailPopup/Panel/Password")->text(), "");
  // The player types the password anew; nothing is resent on its own.
  w.ui.Click("Account/EmailPopup/Panel/Close");
  w.ui.Click("Account/SignIn/Panel/EmailButton");
  EXPECT_TRUE(w.ui.Visible("Account/EmailPopup"));
  // Still the one call from the first press: with nothing saved, the button now opens the popup
  // and sends nothing.
  EXPECT_EQ(w.backend.server.CallCount("AuthenticateWithEmailFunction"), 1);
}

// No account is made for this address, so the remembered sign-in leads to the terms and not to the
// character list. The e-mail popup is never filled in, which leaves the remembered pair as what
// the registration has to send.
TEST(EmailSignIn, ARegistrationAfterARememberedSignInSendsWhatWasSignedInWith) {
  AccountWorld w({.remembered = [](game::GlobalPlayerPrefs& prefs) {
    prefs.SetSavedLoginEmail("bea@example.test");
    prefs.SetSavedLoginPassword("remembered password");
  }});
  w.ClickAndWait("Account/SignIn/Panel/EmailButton");
  ASSERT_TRUE(w.ui.Visible("Account/Terms")) << w.Toast();
  w.ui.Click("Account/Terms/Panel/Accept");
  w.TypeInto("Account/Register/Panel/Name", "Beatriz");
  w.ui.Click("Account/Register/Panel/Servers/Local");
  w.ui.Click("Account/Register/Panel/Create");
  ASSERT_TRUE(w.Until([&] { return w.InWorld(); })) << w.Toast();
  // Signing in with the same pair shows which address and password the account was really
  // registered with.
  game::ApiAuthenticateWithEmailResource again{"bea@example.test", "remembered password"};
  auto answer = w.Ask<game::ApiAuthenticateResult>("AuthenticateWithEmailFunction", again);
  EXPECT_FALSE(answer.HasErrors) << answer.Message;
  EXPECT_TRUE(answer.Object.ReturningPlayer);
}

// A world already signed in through the popup, with the character window open and Anabel, on
// server 1, as its one character.
struct CharacterWindowWorld : AccountWorld {
  CharacterWindowWorld() {
    MakeAccount("ana@example.test", "a long password", "Anabel");
    SignInByPopup("ana@example.test", "a long password");
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(ui.Visible("Account/Characters")) << Toast();
  }
  game::CharactersWindowModule& Window() {
    return *ui.engine().FindObjectOfType<game::CharactersWindowModule>(true);
  }
};

TEST(CharacterWindow, DeletingTheLastCharacterClearsTheSelectionAndSaysSo) {
  CharacterWindowWorld w;
  EXPECT_EQ(w.ui.Label("Account/Characters/Panel/ServerType"), "<color=green>PvE</color>");
  w.ui.Click("Account/Characters/Panel/Delete");
  w.TypeInto("Account/DeletePopup/Panel/Name", "Anabel");
  w.ui.Click("Account/DeletePopup/Panel/Confirm");
  // Waits for the final notice itself, so the checks below run after the list has been found
  // empty.
  ASSERT_TRUE(w.Until([&] { return w.Toast() == "no_characters_left_message"; })) << w.Toast();
  EXPECT_FALSE(w.Window().selectedPlayer());
  EXPECT_FALSE(w.ui.Interactable("Account/Characters/Panel/Connect"));
  EXPECT_FALSE(w.ui.Interactable("Account/Characters/Panel/Delete"));
  EXPECT_EQ(w.ui.Label("Account/Characters/Panel/ServerName"), "");
  // A click on the disabled button must start nothing; with no character selected there is no
  // address to connect to.
  w.ui.Click("Account/Characters/Panel/Connect");
  EXPECT_FALSE(w.scene->busy());
}

TEST(CharacterWindow, ServerTypeLabels) {
  CharacterWindowWorld w;
  // The selection is set by hand because the backend's own character sits on a PvE server, as the
  // test above shows. A ServerType of 1 gives the red label.
  game::ApiPlayerResult pvp = Character(7777);
  pvp.ServerType = 1;
  pvp.ServerName = "Arena";
  w.Window().SetSelectedPlayer(pvp);
  EXPECT_EQ(w.ui.Label("Account/Characters/Panel/ServerType"), "<color=red>PvP</color>");
  EXPECT_EQ(w.ui.Label("Account/Characters/Panel/ServerName"), "Arena");
}

TEST(CharacterWindow, TheCreationChecksStopARequestInOrder) {
  CharacterWindowWorld w;
  w.ui.Click("Account/Characters/Panel/New");
  auto& panel = *w.ui.engine().FindObjectOfType<game::CreateCharacterPanelModule>(true);
  struct Case {
    const char* name;
    bool chooseServer;
    game::Gender gender;
    const char* notice;
  };
  // Each row breaks one rule and keeps the others, so the notice tells which check stopped it. An
  // empty name has its own notice, while three spaces count as a name, though an invalid one.
  const Case cases[] = {
      {"", true, game::Gender::Male, "please_pick_the_characters_name"},
      {"   ", true, game::Gender::Male, "invalid_character_name"},
      {"Al", true, game::Gender::Male, "invalid_character_name"},
      {"Bruno 2", true, game::Gender::Male, "invalid_character_name"},
      {"Bruno", false, game::Gender::Male, "please_choose_a_server_message"},
      {"Bruno", true, game::Gender::None, "please_choose_a_gender_message"},
  };
  for (const Case& c : cases) {
    // The panel keeps its choice between rows. Without this reset the row that picks no server
    // would still hold server 1 from the row before.
    panel.selectedServerId = 0;
    panel.selectedGender = c.gender;
    w.TypeInto("Account/CreateCharacter/Panel/Name", c.name);
    if (c.chooseServer) w.ui.Click("Account/CreateCharacter/Panel/Servers/Local");
    w.ui.Click("Account/CreateCharacter/Panel/Create");
    EXPECT_EQ(w.Toast(), c.notice) << "'" << c.name << "'";
  }
  // Counted once after all the rows: none of the refusals may have reached the backend.
  EXPECT_EQ(w.backend.server.CallCount("CreatePlayerFunction"), 0);

  // No gender button pressed: the default is sent.
  panel.selectedGender = game::Gender::Male;
  w.TypeInto("Account/CreateCharacter/Panel/Name", "Bruno");
  w.ui.Click("Account/CreateCharacter/Panel/Servers/Local");
  w.ClickAndWait("Account/CreateCharacter/Panel/Create");
  bool found = false;
  // Anabel is in the list too, so the new character is looked up by name. The found flag keeps the
  // test from passing when Bruno is missing and the loop checks nothing.
  for (engine::GameObject* slot : w.Window().slotContainer->children()) {
    const auto& p = slot->GetComponent<game::CharacterSlotModule>()->player();
    if (p.Name != "Bruno") continue;
    found = true;
    EXPECT_EQ(p.Gender, 1);
  }
  EXPECT_TRUE(found) << w.Toast();
}

TEST(CharacterWindow, AServerPickedWhileThePanelIsHiddenLeavesItsChoice) {
  AccountWorld w;
  auto& creation = *w.ui.engine().FindObjectOfType<game::CreateCharacterPanelModule>(true);
  auto* server = w.ui.Get<game::ServerButtonModule>("Account/Register/Panel/Servers/Local");
  // Called directly, since the button's panel is hidden. The registration and creation panels both
  // offer servers, and a press in one must not set the other's choice, which stays 0 for none.
  server->OnButtonClick();  // both panels hidden
  EXPECT_EQ(creation.selectedServerId, 0);
  w.ui.Find("Account/CreateCharacter")->SetActive(true);
  w.ui.Frame();  // laid out
  w.ui.Click("Account/CreateCharacter/Panel/Servers/Local");
  EXPECT_EQ(creation.selectedServerId, 1);
}

TEST(Registration, AnUnknownSignInRouteRegistersNothing) {
  AccountWorld w;
  w.ui.Find("Account/Register")->SetActive(true);
  w.ui.Frame();
  // Set after the world is built, because its constructor puts the e-mail route back. The value is
  // static, and that same reset keeps the 7 from reaching the next test.
  game::RegisterPanelModule::CredentialType = 7;
  w.TypeInto("Account/Register/Panel/Name", "Carla");
  w.ui.Click("Account/Register/Panel/Servers/Local");
  w.ui.Click("Account/Register/Panel/Create");
  // Gives a request time to go out; a count of zero read straight after the click would prove
  // little.
  w.ui.Advance(0.2f);
  for (const char* f : {"RegisterWithEmailFunction", "RegisterWithGoogleFunction",
                        "RegisterWithAppleFunction"})
    EXPECT_EQ(w.backend.server.CallCount(f), 0) << f;
  EXPECT_EQ(w.Toast(), "");
}

TEST(Connect, ARefusedLoginKeepsConnectOffUntilItsPopupCloses) {
  CharacterWindowWorld w;
  {
    engine::Engine::Scope scope(w.ui.engine());
    // AccountWorld has neither the connection popup nor a ClientModule, so this test adds both
    // before it connects.
    w.ui.Spawn([](engine::ui::RectTransform& root) -> auto& {
      return game::kit_screens::BuildConnectionPopup(root);
    });
    w.ui.engine().CreateObject("Client").AddComponent<game::ClientModule>();
  }
  w.network->RefuseLogins("server_shutting_down_message");
  w.ui.Click("Account/Characters/Panel/Connect");
  ASSERT_TRUE(w.Until([&] { return w.ui.Visible("ConnectionPopup/Shield"); }));
  // Half a second with the popup open shows that Connect stays off, not just that it was off for
  // one frame.
  w.ui.Advance(0.5f);
  EXPECT_FALSE(w.ui.Interactable("Account/Characters/Panel/Connect"));
  w.ui.Click("ConnectionPopup/Shield/Panel/Close");
  ASSERT_TRUE(w.Until([&] { return !w.scene->busy(); }));
  w.ui.Frame();
  EXPECT_TRUE(w.ui.Interactable("Account/Characters/Panel/Connect"));
  EXPECT_EQ(w.Toast(), "loading_game_resources...")
      << "the refusal is the popup's to tell; the unreachable notice is not shown";
}

TEST(Recovery, AnExpiredCodeIsRefusedAndAFreshOneChangesThePassword) {
  AccountWorld w;
  w.MakeAccount("ana@example.test", "the old password", "Anabel");
  w.ui.Click("Account/SignIn/Panel/EmailButton");
  w.ui.Click("Account/EmailPopup/Panel/Forgot");
  ASSERT_TRUE(w.ui.Visible("Account/RecoveryRequest"));
  // An empty request: the backend's message, and the popup stays.
  w.ClickAndWait("Account/RecoveryRequest/Panel/Send");
  // The backend's messages are full sentences. The client's own notices, such as the success
  // below, show as translation keys because no language pack is loaded.
  EXPECT_EQ(w.Toast(), "Give the account's e-mail address or a character name.");
  EXPECT_TRUE(w.ui.Visible("Account/RecoveryRequest"));

  w.TypeInto("Account/RecoveryRequest/Panel/EmailOrName", "Anabel");
  w.ClickAndWait("Account/RecoveryRequest/Panel/Send");
  EXPECT_EQ(w.Toast(), "recovery_code_email_success");
  ASSERT_TRUE(w.ui.Visible("Account/RecoveryConfirm"));
  EXPECT_FALSE(w.ui.Visible("Account/RecoveryRequest"));
  auto code = w.backend.server.LastRecoveryCode("ana@example.test");
  ASSERT_TRUE(code);
  // The code is read first and the backend's clock moved afterwards, so the refusal is about the
  // code's age and not a wrong code.
  w.backend.AdvanceClock(901);
  w.TypeInto("Account/RecoveryConfirm/Panel/Code", *code);
  w.TypeInto("Account/RecoveryConfirm/Panel/Password", "the new password");
  w.ClickAndWait("Account/RecoveryConfirm/Panel/Change");
  EXPECT_EQ(w.Toast(), "The recovery code has expired; ask for a new one.");
  EXPECT_TRUE(w.ui.Visible("Account/RecoveryConfirm"));

  // A fresh code within its time.
  w.ui.Click("Account/RecoveryConfirm/Panel/Close");
  w.ui.Find("Account/RecoveryRequest")->SetActive(true);
  w.ui.Frame();
  // Nothing is typed this time: the field still holds Anabel from the first request.
  w.ClickAndWait("Account/RecoveryRequest/Panel/Send");
  code = w.backend.server.LastRecoveryCode("ana@example.test");
  w.TypeInto("Account/RecoveryConfirm/Panel/Code", *code);
  w.TypeInto("Account/RecoveryConfirm/Panel/Password", "the new password");
  w.ClickAndWait("Account/RecoveryConfirm/Panel/Change");
  EXPECT_EQ(w.Toast(), "password_change_success");
  EXPECT_TRUE(w.ui.Visible("Account/EmailPopup"));
  game::ApiAuthenticateWithEmailResource signIn{"ana@example.test", "the new password"};
  EXPECT_TRUE(w.Ask<game::ApiAuthenticateResult>("AuthenticateWithEmailFunction", signIn)
                  .Object.ReturningPlayer);
}

TEST(Language, TheChooserOpensAfterFiveSecondsOnlyWhenNoneWasChosen) {
  for (const bool chosen : {false, true}) {
    // The choice is written before the scene is built, as an earlier run would leave it. English
    // is loaded in both rounds, so a loaded pack alone does not count as a choice.
    AccountWorld w({.translated = true, .remembered = [chosen](game::GlobalPlayerPrefs& prefs) {
                      if (chosen) prefs.SetGameLanguage("english.json");
                    }});
    // The two steps look on either side of the five seconds: 4.8 is too early, and 4.8 + 0.4 = 5.2
    // is past it.
    w.ui.Advance(4.8f);
    EXPECT_FALSE(w.ui.Visible("Account/Languages"));
    w.ui.Advance(0.4f);
    EXPECT_EQ(w.ui.Visible("Account/Languages"), !chosen) << chosen;
  }
}

TEST(Language, ChoosingAPackTranslatesTheScreenAndIsKept) {
  AccountWorld w({.translated = true, .remembered = nullptr});
  w.ui.Click("Account/SignIn/Panel/LanguageButton");
  w.ui.Advance(0.2f);
  EXPECT_TRUE(w.ui.Visible("Account/Languages/Panel/english.json/Check"));
  EXPECT_FALSE(w.ui.Visible("Account/Languages/Panel/portuguese.json/Check"));
  w.ui.Click("Account/Languages/Panel/portuguese.json");
  w.ui.Advance(0.3f);
  EXPECT_EQ(w.prefs->GameLanguage(), "portuguese.json");
  EXPECT_TRUE(w.ui.Visible("Account/Languages/Panel/portuguese.json/Check"));
  EXPECT_FALSE(w.ui.Visible("Account/Languages/Panel/english.json/Check"));
  // The sign-in screen was built with English captions, so this shows that text already on screen
  // is changed in place.
  EXPECT_EQ(w.ui.Label("Account/SignIn/Panel/EmailButton"), "Entrar com e-mail");
  EXPECT_EQ(w.Toast(), "") << "the progress notice goes once the pack is in";
}

}  // namespace
