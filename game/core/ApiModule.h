#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/http/HttpAwaiter.h"
#include "engine/http/HttpResponse.h"
#include "game/core/ApiRecords.h"

namespace game {

struct ApiRequestOptions {
  // Whole-request limit; 0 or less: the method's own (60 s for POST, 30 s for GET).
  double TimeoutSeconds = 0;
  // What failure lines show for the address. Empty: the address with its access code hidden.
  // Set it for addresses that carry a secret elsewhere (a webhook's token is in its path).
  std::string LogAddress;
};

namespace api_detail {

// Reads a whole envelope into an ApiResponse<T> (type-erased); throws ApiRecordError.
using AnswerReader = void (*)(const nlohmann::ordered_json& json, void* answer);

struct Request {
  engine::http::HttpMethod Method = engine::http::HttpMethod::Post;
  std::string LogAddress;
};

struct Outcome {
  // Set: the answer is a failure with this message (already logged).
  std::optional<std::string> Failure;
  // An error status whose body was an envelope: it is passed on with HasErrors forced on.
  bool ForceErrors = false;
};

// Starts the transfer on the current engine's HTTP client.
std::shared_ptr<engine::http::HttpCall> Start(engine::http::HttpMethod method, std::string url,
                                              std::string body, double timeoutSeconds);
std::string AddressForLog(const std::string& url, const ApiRequestOptions& options);
// Applies the backend's failure rules to a finished transfer, reading the body into `answer`
// where they say so. A null reader leaves a success's body unread.
Outcome Decode(const engine::http::HttpResponse& response, const Request& request,
               AnswerReader read, void* answer);

// Decode, with a failure folded into the envelope: HasErrors set, the Message, LocalFailure.
template <typename T>
ApiResponse<T> DecodeAnswer(const engine::http::HttpResponse& response, const Request& request,
                            AnswerReader read) {
  ApiResponse<T> answer;
  Outcome outcome = Decode(response, request, read, &answer);
  if (outcome.Failure) {
    answer = ApiResponse<T>{};
    answer.HasErrors = true;
    answer.Message = std::move(*outcome.Failure);
    answer.LocalFailure = true;
  } else if (outcome.ForceErrors) {
    answer.HasErrors = true;
  }
  return answer;
}

}  // namespace api_detail

// One backend request, awaited by a routine:
//   ApiResponse<ApiSavePlayerResult> answer =
//       co_await ApiModule::Post<ApiSavePlayerResult>(url, record);
// It resumes in the first frame after the answer; every failure comes back as an envelope with
// HasErrors set and a Message, never as an exception.
// Pass records and options as named values, or make the call in a statement of its own and
// co_await it in the next: g++ 12 destroys an aggregate temporary (ApiPlayerJwtResource{...},
// {.TimeoutSeconds = 5}) twice when it is built inside a co_await expression.
template <typename T>
class [[nodiscard]] ApiCall {
 public:
  ApiCall(std::shared_ptr<engine::http::HttpCall> call, api_detail::Request request)
      : awaiter_{std::move(call)}, request_(std::move(request)) {}

  bool await_ready() const noexcept { return awaiter_.await_ready(); }
  void await_suspend(engine::Routine::Handle routine) const { awaiter_.await_suspend(routine); }
  ApiResponse<T> await_resume() const {
    api_detail::AnswerReader read = nullptr;
    if constexpr (!std::is_same_v<T, ApiNoAnswer>) {
      read = [](const nlohmann::ordered_json& json, void* into) {
        ReadJson(json, *static_cast<ApiResponse<T>*>(into));
      };
    }
    return api_detail::DecodeAnswer<T>(awaiter_.await_resume(), request_, read);
  }

 private:
  engine::http::HttpAwaiter awaiter_;
  api_detail::Request request_;
};

// The one client of the account backend, on both sides. A request starts when Post or Get is
// called (on Engine::Current()'s HTTP client); the routine that awaits it gets the envelope.
// Any number may be in flight. Failures are logged as "(POST) Request Failure (<address>): ..."
// and come back with HasErrors set: "NETWORK ERROR: " for a transport failure or time-out,
// "HTTP ERROR: " for an error status (a POST whose error body is an envelope passes that
// envelope on instead), "INVALID RESPONSE: " for a success whose body is not the envelope.
class ApiModule final {
 public:
  static constexpr double PostTimeoutSeconds = 60;
  static constexpr double GetTimeoutSeconds = 30;

  ApiModule() = delete;

  // Posts the record as JSON ("Content-Type: application/json"). T = ApiNoAnswer leaves a
  // success's body unread. Overloads rather than a defaulted options argument, which would be
  // such a temporary.
  template <typename T, typename Payload>
  static ApiCall<T> Post(std::string url, const Payload& payload) {
    return Post<T>(std::move(url), payload, ApiRequestOptions{});
  }
  template <typename T, typename Payload>
  static ApiCall<T> Post(std::string url, const Payload& payload, ApiRequestOptions options) {
    std::string logAddress = api_detail::AddressForLog(url, options);
    double timeout = options.TimeoutSeconds > 0 ? options.TimeoutSeconds : PostTimeoutSeconds;
    return ApiCall<T>(api_detail::Start(engine::http::HttpMethod::Post, std::move(url),
                                        ToJsonText(payload), timeout),
                      {engine::http::HttpMethod::Post, std::move(logAddress)});
  }

  template <typename T>
  static ApiCall<T> Get(std::string url) {
    return Get<T>(std::move(url), ApiRequestOptions{});
  }
  template <typename T>
  static ApiCall<T> Get(std::string url, ApiRequestOptions options) {
    std::string logAddress = api_detail::AddressForLog(url, options);
    double timeout = options.TimeoutSeconds > 0 ? options.TimeoutSeconds : GetTimeoutSeconds;
    return ApiCall<T>(api_detail::Start(engine::http::HttpMethod::Get, std::move(url), {}, timeout),
                      {engine::http::HttpMethod::Get, std::move(logAddress)});
  }
};

}  // namespace game
