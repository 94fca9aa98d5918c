// Google and Apple sign-in through the dev backend's test provider: the browser's part is played
// by an HTTP client on another thread, the client's loopback listener and token exchange are
// the game's own.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/http/HttpClient.h"
#include "engine/storage/ICredentialStore.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "game/account/AuthProviderModule.h"
#include "game/account/LoopbackListener.h"
#include "game/account/OAuthClient.h"
#include "game/account/SignInScreen.h"
#include "tests/game/account/AccountWorld.h"

namespace {

using testing_support::AccountWorld;
using testing_support::AccountWorldOptions;

// What a browser does with the sign-in page: the provider's redirect (the e-mail given), or,
// with `callbackQuery`, a redirect of its own straight to the loopback listener.
struct Browser {
  std::string opened;  // the address the client asked to open
  int loopbackStatus = 0;
  std::thread thread;

  ~Browser() {
    if (thread.joinable()) thread.join();
  }
  std::function<bool(const std::string&)> Hook() {
    return [this](const std::string& url) {
      opened = url;
      return true;
    };
  }
  static std::string Param(const std::string& url, const std::string& name) {
    std::map<std::string, std::string> query;
    game::LoopbackListener::ParseQuery(url.substr(url.find('?') + 1), query);
    return query[name];
  }
  // Signs in as `email` at the provider and follows its redirect to the client.
  void SignInAs(const std::string& email) {
    const std::string url = opened + "&login_hint=" + email;
    thread = std::thread([this, url] {
      const size_t path = url.find('/', url.find("://") + 3);
      httplib::Client provider(url.substr(0, path));
      auto page = provider.Get(url.substr(path));
      if (!page || page->status != 302) return;
      Follow(page->get_header_value("Location"));
    });
  }
  // The browser lands on the client's redirect address with this query.
  void Redirect(const std::string& query) {
    const std::string target = Param(opened, "redirect_uri") + "?" + query;
    thread = std::thread([this, target] { Follow(target); });
  }
  void Follow(const std::string& target) {
    const size_t path = target.find('/', target.find("://") + 3);
    httplib::Client client(target.substr(0, path));
    client.set_read_timeout(10);
    if (auto answer = client.Get(target.substr(path))) loopbackStatus = answer->status;
  }
};

game::GoogleAuthModule& Google(AccountWorld& w) {
  return *game::GoogleAuthModule::Instance(w.ui.engine());
}
game::AppleAuthModule& Apple(AccountWorld& w) {
  return *game::AppleAuthModule::Instance(w.ui.engine());
}

TEST(ProviderSignIn, ANewGoogleAccountRegistersThroughTheTermsAndEntersTheWorld) {
  AccountWorld w;
  Browser browser;
  Google(w).client().openBrowser = browser.Hook();
  w.ui.Click("Account/SignIn/Panel/GoogleButton");
  ASSERT_TRUE(w.Until([&] { return !browser.opened.empty(); }));
  EXPECT_EQ(w.Toast(), "redirecting...");
  EXPECT_FALSE(w.ui.Interactable("Account/SignIn/Panel/GoogleButton"));
  EXPECT_EQ(Browser::Param(browser.opened, "code_challenge_method"), "S256");
  EXPECT_EQ(Browser::Param(browser.opened, "redirect_uri").rfind("http://127.0.0.1:", 0), 0u);

  browser.SignInAs("pia%40example.test");
  ASSERT_TRUE(w.Until([&] { return w.ui.Visible("Account/Terms"); })) << w.Toast();
  EXPECT_EQ(browser.loopbackStatus, 200) << "the browser is told it may close the page";
  EXPECT_TRUE(Google(w).HasSavedAuth());
  EXPECT_FALSE(Apple(w).HasSavedAuth());
  EXPECT_EQ(game::RegisterPanelModule::CredentialType, game::RegisterPanelModule::Google);
  EXPECT_TRUE(w.ui.Interactable("Account/SignIn/Panel/GoogleButton"));

  w.ui.Click("Account/Terms/Panel/Accept");
  w.TypeInto("Account/Register/Panel/Name", "Pia");
  w.ui.Click("Account/Register/Panel/Servers/Local");
  w.ui.Click("Account/Register/Panel/Create");
  ASSERT_TRUE(w.Until([&] { return w.InWorld(); })) << w.Toast();
  EXPECT_NE(w.ServerPlayer("Pia"), nullptr);
  EXPECT_EQ(w.backend.server.CallCount("RegisterWithGoogleFunction"), 1);
  // Nothing of the e-mail route was remembered for a provider's account.
  EXPECT_EQ(w.prefs->SavedLoginEmail(), "");
}

TEST(ProviderSignIn, ACancelledSignInHidesItsNoticeAndFreesTheButton) {
  AccountWorld w;
  Browser browser;
  Apple(w).client().openBrowser = browser.Hook();
  w.ui.Click("Account/SignIn/Panel/AppleButton");
  ASSERT_TRUE(w.Until([&] { return !browser.opened.empty(); }));
  // A redirect with another state is not this sign-in's and is ignored; the right one ends it.
  browser.Redirect("error=access_denied&state=someone-else");
  ASSERT_TRUE(w.Until([&] { return browser.loopbackStatus != 0; }));
  browser.thread.join();
  EXPECT_EQ(w.Toast(), "redirecting...");
  browser.loopbackStatus = 0;
  browser.Redirect("error=access_denied&state=" + Browser::Param(browser.opened, "state"));
  ASSERT_TRUE(w.Until([&] { return w.Toast().empty(); }));
  EXPECT_TRUE(w.ui.Interactable("Account/SignIn/Panel/AppleButton"));
  EXPECT_FALSE(Apple(w).HasSavedAuth());
  EXPECT_EQ(w.backend.server.CallCount("AuthenticateWithAppleFunction"), 0);
}

TEST(ProviderSignIn, ARefusedAppleAuthorisationIsForgottenAndGooglesStays) {
  AccountWorld w({.remembered = [](game::GlobalPlayerPrefs& prefs) {
    prefs.credentials().Write("Google-saved-auth",
                              R"({"access_token":"test:g1:gia@example.test","id_token":""})");
    prefs.credentials().Write("Apple-saved-auth",
                              R"({"access_token":"","id_token":"from-some-other-issuer"})");
  }});
  // A saved authorisation shows its button alone, with the logout button.
  EXPECT_TRUE(w.ui.Visible("Account/SignIn/Panel/GoogleButton"));
  EXPECT_FALSE(w.ui.Visible("Account/SignIn/Panel/AppleButton"));
  EXPECT_TRUE(w.ui.Visible("Account/SignIn/Panel/LogoutButton"));
  // The hidden Apple route, shown again, still has its own saved authorisation to try.
  w.ui.Find("Account/SignIn/Panel/AppleButton")->SetActive(true);
  w.ui.Click("Account/SignIn/Panel/AppleButton");
  ASSERT_TRUE(w.Until([&] { return w.backend.server.CallCount("AuthenticateWithAppleFunction") == 1 &&
                                   !w.Requesting(); }));
  EXPECT_EQ(w.Toast(), "The access token was refused: it does not come from the test issuer.");
  EXPECT_FALSE(Apple(w).HasSavedAuth());
  EXPECT_TRUE(Google(w).HasSavedAuth());
}

TEST(ProviderSignIn, TheCaptionWelcomesTheLastCharacterBackUntilTheLogout) {
  AccountWorld w({.translated = true, .remembered = [](game::GlobalPlayerPrefs& prefs) {
                    prefs.SetLastPlayerConnected("Ana");
                    prefs.credentials().Write("Google-saved-auth",
                                              R"({"access_token":"test:g1:ana@example.test"})");
                  }});
  w.ui.Advance(0.3f);
  EXPECT_EQ(w.ui.Label("Account/SignIn/Panel/GoogleButton"), "Welcome back, Ana!");
  w.ui.Click("Account/SignIn/Panel/LogoutButton");
  w.ui.Advance(0.3f);
  EXPECT_EQ(w.ui.Label("Account/SignIn/Panel/GoogleButton"), "Sign in with Google");
  EXPECT_EQ(w.ui.Label("Account/SignIn/Panel/AppleButton"), "Sign in with Apple");
  EXPECT_EQ(w.ui.Label("Account/SignIn/Panel/EmailButton"), "Sign in with e-mail");
  EXPECT_FALSE(w.ui.Visible("Account/SignIn/Panel/LogoutButton"));
  EXPECT_FALSE(Google(w).HasSavedAuth());
}

// A sign-in the program left while the browser was still open ends in the next run.
TEST(ProviderSignIn, AnInterruptedSignInIsFinishedByTheNextStart) {
  testing_support::DevBackend backend;
  engine::storage::MemoryCredentialStore store;
  game::OAuthProviderSettings settings{backend.server.BaseUrl() + "/oauth/authorize",
                                       backend.server.BaseUrl() + "/oauth/token", "emberveil-test"};
  Browser browser;
  {
    game::OAuthClient first("Google", settings);
    first.store = &store;
    first.openBrowser = browser.Hook();
    first.GetTokenResponse([](auto, std::string) { FAIL() << "the first run ended first"; });
  }
  ASSERT_FALSE(browser.opened.empty());
  game::OAuthClient second("Google", settings);
  second.store = &store;
  second.ResumePending();
  ASSERT_TRUE(second.busy());
  browser.SignInAs("rui%40example.test");
  engine::http::HttpClient http;
  double now = 0;
  while (!second.SavedAuth() && now < 15) {
    http.Poll();
    second.Update(http, now);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    now += 0.002;
  }
  ASSERT_TRUE(second.SavedAuth());
  EXPECT_EQ(second.SavedAuth()->AccessToken.substr(second.SavedAuth()->AccessToken.rfind(':') + 1),
            "rui@example.test");
  EXPECT_FALSE(store.Read("Google-pending-sign-in")) << "the pending sign-in is done with";
}

}  // namespace
