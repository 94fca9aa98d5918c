#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace game {

// The e-mail sign-in popup: its fields, filled from the remembered sign-in when it opens, and
// the sign-in that both it and the e-mail button run.
class PopupLoginEmailModule final : public engine::Component {
 public:
  engine::ui::InputField* emailInput = nullptr;
  engine::ui::InputField* passwordInput = nullptr;

  void Open();
  void Close();
  bool open() const;
  // The popup's sign-in button: its fields' texts.
  void AuthenticateWithEmail();
  // Signs in with these; `remembered`: they came from the remembered sign-in, which a refusal
  // forgets. The routine runs on the account scene, which outlives a hidden popup.
  void Authenticate(std::string email, std::string password, bool remembered);

 protected:
  void OnEnable() override;

 private:
  static engine::Routine Run(engine::Ref<PopupLoginEmailModule> self, std::string url,
                             std::string email, std::string password, bool remembered);
  bool requestRunning_ = false;
};

// The e-mail sign-in button: the popup when nothing is remembered, else the sign-in at once.
// Its caption welcomes back the last character while an e-mail is remembered.
class SignInWithEmailButtonModule final : public engine::Component {
 public:
  static constexpr float CaptionSeconds = 0.25f;
  engine::ui::Text* caption = nullptr;

  void OnClick();

 protected:
  void Update() override;

 private:
  double nextCaption_ = 0;
};

}  // namespace game
