/*
 * Drives ApiModule's Post and Get over real HTTP against a local stub and checks both the answer
 * the caller gets and the lines that reach the log. A test sets a canned reply for a path, starts
 * a small coroutine on the world's host, and steps the world until that coroutine has stored its
 * answer in an optional the test owns. The stub, the world and the log capture belong to the
 * fixture, so they start anew for each test but are shared by the cases inside one.
 */
#include "game/core/ApiModule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/PlayerRecords.h"
#include "game/economy/DeliveryRecords.h"
#include "game/social/GuildRecords.h"
#include "tests/game/core/BackendStub.h"

namespace game {
namespace {

using testing::BackendStub;
using testing::ClosedPort;
using testing::RoutineWorld;

// Distinctive enough that finding it in a log line can only mean the address was logged unmasked.
constexpr const char* kAccessCode = "S3CRET-access-code";

// The url, payload and options are taken by value because the coroutine outlives the statement
// that starts it; they stay in its frame across the suspension. `answer` is a reference, so the
// caller's optional must outlive the request.
template <typename T, typename Payload>
engine::Routine PostAndKeep(std::string url, Payload payload, ApiRequestOptions options,
                            std::optional<ApiResponse<T>>& answer) {
  // The optional is filled only once the call has finished, which lets has_value() serve as the
  // completion signal.
  answer = co_await ApiModule::Post<T>(std::move(url), payload, std::move(options));
}

// Follows the same lifetime rule as PostAndKeep: `url` lives in the frame, `answer` with the
// caller.
template <typename T>
engine::Routine GetAndKeep(std::string url, std::optional<ApiResponse<T>>& answer) {
  answer = co_await ApiModule::Get<T>(std::move(url));
}

// A call made in one statement and awaited in the next, the form for a record built in place.
engine::Routine SaveInTwoSteps(std::string url,
                               std::optional<ApiResponse<ApiSavePlayerResult>>& answer) {
  // The payload and options are temporaries that die at this semicolon, before the await, so the
  // call must own what it needs. Forty characters exceed the inline buffer of the common
  // std::string implementations, so a kept reference would point at freed heap memory instead of
  // passing by luck.
  auto call = ApiModule::Post<ApiSavePlayerResult>(
      url, ApiPlayerJwtResource{.Jwt = std::string(40, 'k')},
      {.TimeoutSeconds = 5, .LogAddress = std::string(40, 'a')});
  answer = co_await call;
}

// Members are destroyed in reverse order: the log capture first, then the world, and the stub
// last.
class ApiModuleTest : public ::testing::Test {
 protected:
  // Turns the coroutine into a plain blocking call. T is named by the caller and Payload is
  // deduced. If no answer arrives, the expectation fails with the url and a default response is
  // returned, so the test goes on without reading an empty optional.
  template <typename T, typename Payload>
  ApiResponse<T> Post(const std::string& url, const Payload& payload,
                      ApiRequestOptions options = {}) {
    std::optional<ApiResponse<T>> answer;
    world.host.StartRoutine(PostAndKeep<T>(url, payload, std::move(options), answer));
    EXPECT_TRUE(world.StepUntil([&] { return answer.has_value(); })) << url;
    return answer.value_or(ApiResponse<T>{});
  }

  std::string FunctionUrl(const std::string& function) const {
    return stub.Url("/api/" + function + "?code=" + kAccessCode);
  }
  // The form FunctionUrl's address must take in the log: the same path, with the value of `code`
  // replaced by three asterisks. The two must change together.
  std::string LoggedAddress(const std::string& function) const {
    return stub.Url("/api/" + function + "?code=***");
  }

  BackendStub stub;
  RoutineWorld world;
  engine::ScopedLogCapture log;
};

// Looks at every captured line whatever its level, and prints the one that offends.
void ExpectNoLineHolds(const engine::ScopedLogCapture& log, const std::string& text) {
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find(text), std::string::npos) << line.text;
}

struct EnvelopeCase {
  const char* name;
  // Status, body and, where given, content type.
  BackendStub::Reply reply;
  bool hasErrors;
  std::string message;  // the whole message, or its beginning when `messageIsPrefix`
  bool messageIsPrefix;
  // 0 is what an Object that was absent or could not be read leaves behind.
  int32_t guildId;
  // Stands for two expectations: a failure line at Error level, and LocalFailure being set.
  bool logged;
};

// A readable envelope is passed on under any status and not logged, but an error status forces
// HasErrors: the 400 case says false in its body and still yields true, keeping its message and
// GuildId 3. Anything else becomes an HTTP ERROR or INVALID RESPONSE message and is logged. Bodies
// are quoted up to 200 bytes, so 5000 bytes appear as 200 characters plus the full size.
const EnvelopeCase kEnvelopeCases[] = {
    {"success",
     {200, R"({"HasErrors":false,"TotalRecords":1,"Message":"ok","Object":{"GuildId":7}})"},
     false,
     "ok",
     false,
     7,
     false},
    {"backend error inside a success",
     {200, R"({"HasErrors":true,"Message":"guild_name_taken"})"},
     true,
     "guild_name_taken",
     false,
     0,
     false},
    {"envelope keys in any case",
     {200, R"({"hasErrors":true,"message":"x","object":{"guildId":4}})"},
     true,
     "x",
     false,
     4,
     false},
    {"missing keys read as defaults", {200, R"({"Object":{}})"}, false, "", false, 0, false},
    {"error status with an envelope",
     {400, R"({"HasErrors":false,"Message":"invalid_token","Object":{"GuildId":3}})"},
     true,
     "invalid_token",
     false,
     3,
     false},
    {"error status with text",
     {500, "boom", "text/plain"},
     true,
     "HTTP ERROR: HTTP/1.1 500 Internal Server Error / boom",
     false,
     0,
     true},
    {"error status with other JSON",
     {502, R"({"error":"upstream"})"},
     true,
     R"(HTTP ERROR: HTTP/1.1 502 Bad Gateway / {"error":"upstream"})",
     false,
     0,
     true},
    {"error status with a long body quotes only its start",
     {500, std::string(5000, 'e'), "text/plain"},
     true,
     "HTTP ERROR: HTTP/1.1 500 Internal Server Error / " + std::string(200, 'e') +
         "... (5000 bytes)",
     false,
     0,
     true},
    {"error status without a body",
     {404, "", "text/plain"},
     true,
     "HTTP ERROR: HTTP/1.1 404 Not Found",
     false,
     0,
     true},
    {"success that is not JSON",
     {200, "<html>maintenance</html>", "text/html"},
     true,
     "INVALID RESPONSE: the body is not valid JSON / <html>maintenance</html>",
     false,
     0,
     true},
    {"success that is not an object",
     {200, "[1,2]"},
     true,
     "INVALID RESPONSE: the body is not a JSON object / [1,2]",
     false,
     0,
     true},
    {"success whose object has a wrong type",
     {200, R"({"HasErrors":false,"Object":{"GuildId":"seven"}})"},
     true,
     "INVALID RESPONSE: /Object/GuildId: expected a 32-bit integer, got a string",
     true,
     0,
     true},
};

TEST_F(ApiModuleTest, AppliesTheEnvelopeRulesToEveryKindOfAnswer) {
  for (const EnvelopeCase& c : kEnvelopeCases) {
    SCOPED_TRACE(c.name);
    // The capture is shared by the cases, so a line left from an earlier one could break the
    // checks below.
    log.Clear();
    stub.Answer("/api/CreateGuildFunction", c.reply);

    auto answer = Post<ApiCreateGuildResult>(FunctionUrl("CreateGuildFunction"),
                                             ApiCreateGuildResource{.Jwt = "j", .Name = "Ash"});

    EXPECT_EQ(answer.HasErrors, c.hasErrors);
    if (c.messageIsPrefix) {
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      EXPECT_EQ(answer.Message.rfind(c.message, 0), 0u) << answer.Message;
    } else {
      EXPECT_EQ(answer.Message, c.message);
    }
    EXPECT_EQ(answer.Object.GuildId, c.guildId);
    // Built from the message actually returned, so the log and the caller must be told the same
    // thing.
    std::string line =
        "(POST) Request Failure (" + LoggedAddress("CreateGuildFunction") + "): " + answer.Message;
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, line), c.logged) << line;
    // Exactly the failures that never reached the backend's envelope are the program's own.
    EXPECT_EQ(answer.LocalFailure, c.logged);
    ExpectNoLineHolds(log, kAccessCode);
  }
}

// Designated initialisers must follow declaration order, so Jwt before Name here fixes the order
// expected in the body.
TEST_F(ApiModuleTest, PostsTheRecordAsJsonInDeclarationOrder) {
  auto answer = Post<ApiCreateGuildResult>(FunctionUrl("CreateGuildFunction"),
                                           ApiCreateGuildResource{.Jwt = "tok", .Name = "Ash"});
  EXPECT_FALSE(answer.HasErrors) << answer.Message;

  auto seen = stub.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // The recorded path leaves out the query.
  EXPECT_EQ(seen[0].path, "/api/CreateGuildFunction");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].body, R"({"Jwt":"tok","Name":"Ash"})");
}

TEST_F(ApiModuleTest, ACallCanBeMadeFirstAndAwaitedLater) {
  stub.Answer("/api/SavePlayerFunction", {200, R"({"Object":{"Jwt":"next"}})"});
  std::optional<ApiResponse<ApiSavePlayerResult>> answer;
  world.host.StartRoutine(SaveInTwoSteps(FunctionUrl("SavePlayerFunction"), answer));
  ASSERT_TRUE(world.StepUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->Object.Jwt, "next");
  // All forty characters arriving shows the payload outlived the statement that built it.
  EXPECT_EQ(stub.Requests().back().body, R"({"Jwt":")" + std::string(40, 'k') + R"("})");
}

TEST_F(ApiModuleTest, AnswersWithAListAsTheirObjectAreRead) {
  // HasErrors is left out and must read as false; each element also omits a field the other has.
  stub.Answer(
      "/api/GetPlayerDeliveriesFunction",
      {200, R"({"TotalRecords":2,"Object":[{"Id":"a","Gems":5},{"Id":"b","PremiumDays":30}]})"});
  auto answer = Post<std::vector<ApiPlayerDeliveryData>>(FunctionUrl("GetPlayerDeliveriesFunction"),
                                                         ApiPlayerJwtResource{.Jwt = "j"});
  ASSERT_FALSE(answer.HasErrors) << answer.Message;
  EXPECT_EQ(answer.TotalRecords, 2);
  ASSERT_EQ(answer.Object.size(), 2u);
  EXPECT_EQ(answer.Object[0].Gems, 5);
  EXPECT_EQ(answer.Object[1].Id, "b");
  EXPECT_EQ(answer.Object[1].PremiumDays, 30);
}

TEST_F(ApiModuleTest, ATimeOutIsANetworkError) {
  // The reply is held back for 3 seconds against a limit of 0.3, so the client gives up first.
  stub.Answer("/api/LoadPlayerFunction", {200, "{}", "application/json", 3.0});
  auto answer =
      Post<ApiLoadPlayerResult>(FunctionUrl("LoadPlayerFunction"), ApiPlayerJwtResource{.Jwt = "j"},
                                {.TimeoutSeconds = 0.3, .LogAddress = {}});
  EXPECT_TRUE(answer.HasErrors);
  EXPECT_EQ(answer.Message.rfind("NETWORK ERROR: ", 0), 0u) << answer.Message;
  // Some reason must follow the prefix, but its wording is left open.
  EXPECT_GT(answer.Message.size(), std::string("NETWORK ERROR: ").size());
  EXPECT_TRUE(log.Contains(
      engine::LogLevel::Error,
      "(POST) Request Failure (" + LoggedAddress("LoadPlayerFunction") + "): " + answer.Message));
  ExpectNoLineHolds(log, kAccessCode);
}

TEST_F(ApiModuleTest, ARefusedConnectionIsANetworkError) {
  // Nothing listens on this port, so the stub plays no part.
  ClosedPort closed;
  auto answer = Post<ApiSavePlayerResult>(
      closed.Url(std::string("/api/SavePlayerFunction?code=") + kAccessCode),
      ApiSavePlayerResource{});
  EXPECT_TRUE(answer.HasErrors);
  EXPECT_TRUE(answer.LocalFailure);
  EXPECT_EQ(answer.Message.rfind("NETWORK ERROR: ", 0), 0u) << answer.Message;
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "(POST) Request Failure (" +
                                                closed.Url("/api/SavePlayerFunction?code=***") +
                                                "): NETWORK ERROR: "));
  ExpectNoLineHolds(log, kAccessCode);
}

TEST_F(ApiModuleTest, AnEmptyAddressFailsAsANetworkError) {
  // Even with no address to connect to, the caller gets an ordinary failed answer.
  auto answer = Post<ApiSavePlayerResult>("", ApiSavePlayerResource{});
  EXPECT_TRUE(answer.HasErrors);
  EXPECT_EQ(answer.Message.rfind("NETWORK ERROR: ", 0), 0u) << answer.Message;
}

TEST_F(ApiModuleTest, AGivenLogAddressReplacesTheAddressInFailureLines) {
  // Here the secret is part of the path, where masking `code` would not hide it. The 500 still
  // arrives with TimeoutSeconds at 0, so 0 does not mean giving up at once.
  stub.Answer("/hooks/1/token-abc", {500, "no", "text/plain"});
  auto answer = Post<ApiNoAnswer>(stub.Url("/hooks/1/token-abc"), DiscordMessage{"x"},
                                  {.TimeoutSeconds = 0, .LogAddress = "hook 1"});
  EXPECT_TRUE(answer.HasErrors);
  EXPECT_TRUE(log.Contains("(POST) Request Failure (hook 1): HTTP ERROR: "));
  ExpectNoLineHolds(log, "token-abc");
}

TEST_F(ApiModuleTest, AnUnreadAnswerSucceedsWhateverItsBody) {
  // An empty body is not valid JSON, so success here shows that ApiNoAnswer skips the parsing.
  stub.Answer("/hooks/2/t", {204, "", "text/plain"});
  auto answer = Post<ApiNoAnswer>(stub.Url("/hooks/2/t"), DiscordMessage{"x"});
  EXPECT_FALSE(answer.HasErrors) << answer.Message;
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ApiModuleTest, GetReadsTheEnvelopeButNeverPassesAnErrorBodyOn) {
  stub.Answer("/api/Thing", {200, R"({"Message":"fine","Object":{"Jwt":"next"}})"});
  std::optional<ApiResponse<ApiSavePlayerResult>> answer;
  world.host.StartRoutine(GetAndKeep<ApiSavePlayerResult>(stub.Url("/api/Thing"), answer));
  ASSERT_TRUE(world.StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->HasErrors);
  EXPECT_EQ(answer->Object.Jwt, "next");
  EXPECT_EQ(stub.Requests().back().method, "GET");

  // Post would hand on this envelope's "expired"; Get reports the status line and quotes the raw
  // body instead.
  stub.Answer("/api/Thing", {401, R"({"HasErrors":true,"Message":"expired"})"});
  // Without the reset, StepUntil would be satisfied at once by the first answer.
  answer.reset();
  world.host.StartRoutine(GetAndKeep<ApiSavePlayerResult>(
      stub.Url(std::string("/api/Thing?code=") + kAccessCode), answer));
  ASSERT_TRUE(world.StepUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(answer->HasErrors);
  EXPECT_EQ(answer->Message,
            R"(HTTP ERROR: HTTP/1.1 401 Unauthorized / {"HasErrors":true,"Message":"expired"})");
  EXPECT_TRUE(log.Contains("(GET) Request Failure (" + stub.Url("/api/Thing?code=***") + "): "));
  ExpectNoLineHolds(log, kAccessCode);
}

}  // namespace
}  // namespace game
