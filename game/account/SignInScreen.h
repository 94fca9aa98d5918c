#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class AuthProviderModule;

// A provider's sign-in button (Google or Apple, twins): the provider's token, then the
// backend's authenticate function with it. Its caption welcomes back the last character while
// the provider has a saved authorisation.
class SignInWithProviderButtonModule : public engine::Component {
 public:
  static constexpr float CaptionSeconds = 0.25f;
  engine::ui::Button* button = nullptr;
  engine::ui::Text* caption = nullptr;

  void OnLoginClick();

 protected:
  // 0: Google, 1: Apple (the registration's credential types).
  explicit SignInWithProviderButtonModule(int route) : route_(route) {}
  void Update() override;

 private:
  AuthProviderModule* Provider() const;
  static engine::Routine Run(engine::Ref<SignInWithProviderButtonModule> self);
  int route_;
  bool running_ = false;
  double nextCaption_ = 0;
};

class SignInWithGoogleButtonModule final : public SignInWithProviderButtonModule {
 public:
  SignInWithGoogleButtonModule() : SignInWithProviderButtonModule(0) {}
};

class SignInWithAppleButtonModule final : public SignInWithProviderButtonModule {
 public:
  SignInWithAppleButtonModule() : SignInWithProviderButtonModule(1) {}
};

// Which sign-in buttons the screen offers: a remembered route alone, and the logout button
// while anything is remembered.
class ButtonsGroupModule final : public engine::Component {
 public:
  engine::GameObject* googleButton = nullptr;
  engine::GameObject* appleButton = nullptr;
  engine::GameObject* emailButton = nullptr;
  engine::GameObject* logoutButton = nullptr;

 protected:
  void Start() override;
};

// Forgets every remembered sign-in and offers every route again.
class LogoutButtonModule final : public engine::Component {
 public:
  ButtonsGroupModule* group = nullptr;
  void OnLogoutButtonClick();
};

// One language pack: its check mark shows while it is the current language; its click loads
// it, refreshes every translated label and stores the choice.
class LanguageButtonModule final : public engine::Component {
 public:
  static constexpr float CheckSeconds = 0.1f;
  std::string languageFile;
  engine::GameObject* checkMark = nullptr;

  void OnClick();

 protected:
  void Update() override;

 private:
  static engine::Routine Change(engine::Ref<LanguageButtonModule> self, std::string file);
  double nextCheck_ = 0;
};

// The terms of service or the beta notice: when shown, the text file that the current language
// names under `fileNameKey` ("tos_file_name", "beta_alert_file_name").
class TextFilePanelModule final : public engine::Component {
 public:
  std::string fileNameKey;
  engine::ui::Text* textField = nullptr;

 protected:
  void OnEnable() override;

 private:
  static engine::Routine Load(engine::Ref<TextFilePanelModule> self);
};

// Opens the language popup after five seconds of real time when no language was ever chosen.
class LanguagePopupStarter final : public engine::Component {
 public:
  static constexpr float DelaySeconds = 5;
  engine::GameObject* languagePopup = nullptr;

 protected:
  void Start() override;
};

}  // namespace game
