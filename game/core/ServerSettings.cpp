/*
 * Fills a ServerSettings from JSON text, matching keys to fields of the same name. Parse checks
 * the document as a whole and Read checks one value at a time; both report bad text as
 * std::runtime_error. Keys without a matching field are ignored.
 */
#include "game/core/ServerSettings.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/assets/JsonInteger.h"

namespace game {
namespace {

// A missing or null key returns before the assignment, so the field keeps the default from the
// struct.
template <typename T>
void Read(const nlohmann::json& json, const char* key, T& field) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return;
  // get<T>() would quietly cut 30.5 to 30, so integers take a checked conversion. The error then
  // tells an unusable number from a value that is no number.
  if constexpr (std::is_integral_v<T>) {
    const auto value = engine::assets::JsonInteger<T>(*it);
    if (!value)
      throw std::runtime_error(
          std::string("'") + key +
          (it->is_number() ? "' is not an integer in range" : "' has the wrong type"));
    field = *value;
    return;
  }
  try {
    field = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw std::runtime_error(std::string("'") + key + "' has the wrong type");
  }
}

}  // namespace

ServerSettings ServerSettings::Parse(std::string_view text) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(e.what());
  }
  // find on an array returns end, so without this test "[]" would pass as settings with defaults
  // throughout.
  if (!json.is_object()) throw std::runtime_error("the settings are not a JSON object");
  ServerSettings s;
// Key text and field come from one name, so they cannot drift apart; a field without a line here
// keeps its default.
#define EMBERVEIL_SETTING(name) Read(json, #name, s.name)
  EMBERVEIL_SETTING(ServerId);
  EMBERVEIL_SETTING(ServerPort);
  EMBERVEIL_SETTING(LoadPlayerFunctionEndpoint);
  EMBERVEIL_SETTING(SavePlayerFunctionEndpoint);
  EMBERVEIL_SETTING(DeleteCredentialFunctionEndpoint);
  EMBERVEIL_SETTING(CreateGuildFunctionEndpoint);
  EMBERVEIL_SETTING(ChangeGuildNameFunctionEndpoint);
  EMBERVEIL_SETTING(DeleteGuildFunctionEndpoint);
  EMBERVEIL_SETTING(LeaveGuildFunctionEndpoint);
  EMBERVEIL_SETTING(AddMemberToGuildFunctionEndpoint);
  EMBERVEIL_SETTING(RemoveMemberFromGuildFunctionEndpoint);
  EMBERVEIL_SETTING(ChangeGuildMemberRoleFunctionEndpoint);
  EMBERVEIL_SETTING(SetPlayerMuteEndDateFunctionEndpoint);
  EMBERVEIL_SETTING(SetPlayerBanFunctionEndpoint);
  EMBERVEIL_SETTING(DiscordActivityLogWebhookEndpoint);
  EMBERVEIL_SETTING(DiscordServerLogWebhookEndpoint);
  EMBERVEIL_SETTING(DiscordInGameChatWebhookEndpoint);
  EMBERVEIL_SETTING(GetPlayerDeliveriesFunctionEndpoint);
  EMBERVEIL_SETTING(ConfirmPlayerDeliveryFunctionEndpoint);
  EMBERVEIL_SETTING(AddContactToVipListFunctionEndpoint);
  EMBERVEIL_SETTING(RemoveContactFromVipListFunctionEndpoint);
  EMBERVEIL_SETTING(SetMutedVipListContactFunctionEndpoint);
  EMBERVEIL_SETTING(GetVipListContactsFunctionEndpoint);
#undef EMBERVEIL_SETTING
  return s;
}

// The working directory is read at the call, so a later change does not alter a path already
// returned.
std::filesystem::path ServerSettingsPath() {
  return std::filesystem::current_path() / "Assets" / "Settings" / "server.json";
}

}  // namespace game
