#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

// The dedicated server's deployment settings: its number, port, and the full addresses (access
// codes included) of the backend functions and webhook channels it calls. Operator data, never
// compiled in; a key missing from the file leaves its field empty or 0.
struct ServerSettings {
  int32_t ServerId = 0;
  int32_t ServerPort = 0;
  std::string LoadPlayerFunctionEndpoint;
  std::string SavePlayerFunctionEndpoint;
  std::string DeleteCredentialFunctionEndpoint;
  std::string CreateGuildFunctionEndpoint;
  std::string ChangeGuildNameFunctionEndpoint;
  std::string DeleteGuildFunctionEndpoint;
  std::string LeaveGuildFunctionEndpoint;
  std::string AddMemberToGuildFunctionEndpoint;
  std::string RemoveMemberFromGuildFunctionEndpoint;
  std::string ChangeGuildMemberRoleFunctionEndpoint;
  std::string SetPlayerMuteEndDateFunctionEndpoint;
  std::string SetPlayerBanFunctionEndpoint;
  std::string DiscordActivityLogWebhookEndpoint;
  std::string DiscordServerLogWebhookEndpoint;
  std::string DiscordInGameChatWebhookEndpoint;
  std::string GetPlayerDeliveriesFunctionEndpoint;
  std::string ConfirmPlayerDeliveryFunctionEndpoint;
  std::string AddContactToVipListFunctionEndpoint;
  std::string RemoveContactFromVipListFunctionEndpoint;
  std::string SetMutedVipListContactFunctionEndpoint;
  std::string GetVipListContactsFunctionEndpoint;

  // Throws std::runtime_error with the parser's message when the text is not a JSON object or a
  // field has the wrong type.
  static ServerSettings Parse(std::string_view json);
};

// "Assets/Settings/server.json" under the working directory.
std::filesystem::path ServerSettingsPath();

}  // namespace game
