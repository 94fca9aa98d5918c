#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

struct ConnectionFailureMessage;
struct PlayerBannedMessage;
struct IncorrectVersionMessage;
struct PlayerAlreadyOnlineMessage;

// The client's start: the player's language pack as early as possible, and the server's refusals
// shown in the connection-feedback popup, whose closing ends the connection.
class ClientModule final : public engine::Component {
 public:
  // Loaded when no language was chosen.
  static constexpr std::string_view DefaultLanguage = "english.json";
  // Named in the start line.
  std::string applicationVersion = "1.0";

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnConnectionFailure(const ConnectionFailureMessage& message);
  void OnPlayerBanned(const PlayerBannedMessage& message);
  void OnIncorrectVersion(const IncorrectVersionMessage& message);
  void OnPlayerAlreadyOnline(const PlayerAlreadyOnlineMessage& message);
  void OnSamePlayerAlreadyOnline();
  void ShowFeedback(const std::string& text);
  std::string GetText(std::string_view key) const;
};

}  // namespace game
