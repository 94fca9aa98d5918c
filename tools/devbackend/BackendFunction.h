#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace devbackend {

class Database;
struct BackendSettings;
struct RecordSchema;

using Json = nlohmann::ordered_json;

// What one call may touch. Calls run one at a time, so a function sees no concurrent writer.
struct FunctionContext {
  Database& Db;
  const BackendSettings& Settings;
  int64_t Now;  // seconds since 1970 UTC, read once per call
  // Stands in for the mail a production backend would send.
  std::function<void(const std::string& email, const std::string& code)> SendRecoveryCode;
};

// The success part of an answer envelope.
struct Answer {
  Json Object = nullptr;
  int32_t TotalRecords = 0;

  static Answer None() { return {}; }
  static Answer One(Json object) { return {std::move(object), 1}; }
  static Answer Many(Json list) {
    const auto count = static_cast<int32_t>(list.size());
    return {std::move(list), count};
  }
};

// Client functions are called by game clients; server functions only by game servers, which
// also prove themselves with the server secret key.
enum class Caller { Client, Server };

struct BackendFunction {
  const char* Name;
  Caller Who;
  const RecordSchema* Request;
  Answer (*Run)(FunctionContext& context, const Json& request);
};

std::vector<BackendFunction> AccountFunctions();
std::vector<BackendFunction> RecoveryFunctions();
std::vector<BackendFunction> CharacterFunctions();
std::vector<BackendFunction> GuildFunctions();
std::vector<BackendFunction> ContactFunctions();
std::vector<BackendFunction> ModerationFunctions();
std::vector<BackendFunction> DeliveryFunctions();

// Every function the backend serves, under /api/<Name>.
const std::vector<BackendFunction>& AllFunctions();

}  // namespace devbackend
