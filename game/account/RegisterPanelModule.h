#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Routine.h"
#include "game/account/CharacterChoices.h"

namespace game {

struct ApiRegisterNewPlayerResult;
template <typename T>
struct ApiResponse;

// The first character of a new account, registered by the route its sign-in came through, and
// connected at once.
class RegisterPanelModule final : public CharacterChoices {
 public:
  static constexpr int32_t Google = 0;
  static constexpr int32_t Apple = 1;
  static constexpr int32_t Email = 2;

  // Written by the sign-in routes when the backend does not know the account.
  static inline int32_t CredentialType = Email;
  static inline std::string RegistrationEmail;
  static inline std::string RegistrationPassword;  // e-mail route only
  static inline std::string AccessToken;           // provider routes only

  void RegisterNewPlayer();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  template <typename Record>
  void Begin(std::string url, Record record);
  template <typename Record>
  engine::Routine Register(std::string url, Record record, int32_t route);
  void Finish(const ApiResponse<ApiRegisterNewPlayerResult>& answer, int32_t route);

  bool requestRunning_ = false;
  bool connecting_ = false;
};

}  // namespace game
