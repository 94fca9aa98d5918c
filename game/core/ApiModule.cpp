/*
 * Starts HTTP transfers for the backend client and turns each finished one into an answer or a
 * failure message. Start hands the request to the engine's HTTP client; later Decode sorts the
 * response into transport failure, error status or success and reads the body through
 * ReadEnvelope. Failures go through Failure, which logs the text and returns it for the caller's
 * envelope.
 */
#include "game/core/ApiModule.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpSubsystem.h"
#include "engine/http/Url.h"

namespace game::api_detail {

namespace {

using Json = nlohmann::ordered_json;
using engine::http::HttpMethod;
using engine::http::HttpResponse;

// An unlisted status gives an empty text, which StatusText leaves out: 404 becomes "HTTP/1.1 404
// Not Found", 418 just "HTTP/1.1 418".
std::string_view ReasonPhrase(int status) {
  switch (status) {
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return {};
  }
}

std::string StatusText(int status) {
  std::string text = "HTTP/1.1 " + std::to_string(status);
  if (auto reason = ReasonPhrase(status); !reason.empty()) (text += ' ') += reason;
  return text;
}

// Only the start of the body: an answer may be megabytes of anything.
std::string WithBody(std::string message, const std::string& body) {
  if (!body.empty()) (message += " / ") += engine::http::BodyExcerpt(body);
  return message;
}

std::string Failure(const Request& request, std::string message) {
  engine::Log::Error("({}) Request Failure ({}): {}", engine::http::MethodName(request.Method),
                     request.LogAddress, message);
  return message;
}

// The characters are taken as unsigned because std::tolower is undefined for negative values,
// which bytes above 127 can be in a plain char.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// One match is enough, in any case. TotalRecords and Object do not count, so {"Object": {}} alone
// is not recognised.
bool NamesEnvelopeField(const Json& object) {
  for (const auto& item : object.items()) {
    if (SameIgnoringCase(item.key(), "HasErrors") || SameIgnoringCase(item.key(), "Message")) {
      return true;
    }
  }
  return false;
}

// Reads the body as the envelope into `answer`; false and the reason when it is not one. With
// `requireEnvelopeKeys` an object that names none of the envelope's fields is refused: the JSON
// of a proxy's error page is not the backend's answer.
bool ReadEnvelope(const std::string& body, AnswerReader read, void* answer,
                  bool requireEnvelopeKeys, std::string& error) {
  // Parsing without exceptions yields a discarded value for bad text; an empty body ends here too.
  Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded()) {
    error = "the body is not valid JSON";
    return false;
  }
  if (!json.is_object()) {
    error = "the body is not a JSON object";
    return false;
  }
  if (requireEnvelopeKeys && !NamesEnvelopeField(json)) {
    error = "the body is not an answer envelope";
    return false;
  }
  try {
    read(json, answer);
    return true;
  } catch (const ApiRecordError& e) {
    error = e.what();
    return false;
  }
}

}  // namespace

std::shared_ptr<engine::http::HttpCall> Start(HttpMethod method, std::string url, std::string body,
                                              double timeoutSeconds) {
  engine::http::HttpClient::Request request;
  request.method = method;
  request.url = std::move(url);
  request.timeoutSeconds = timeoutSeconds;
  // A GET drops any body passed in and sends no content type.
  if (method != HttpMethod::Get) {
    request.body = std::move(body);
    request.headers = {{"Content-Type", "application/json"}};
  }
  return engine::http::Client().Start(std::move(request));
}

// Post and Get call this before they move the url into Start.
std::string AddressForLog(const std::string& url, const ApiRequestOptions& options) {
  return options.LogAddress.empty() ? engine::http::RedactUrl(url) : options.LogAddress;
}

Outcome Decode(const HttpResponse& response, const Request& request, AnswerReader read,
               void* answer) {
  // Checked first, since without a completed transfer the status says nothing.
  if (!response.transportOk) {
    return {Failure(request, WithBody("NETWORK ERROR: " + response.error, response.body))};
  }
  std::string error;
  if (!response.Ok()) {
    const bool post = request.Method != HttpMethod::Get;
    // A POST answered 400 with {"Message": "Name taken"} is passed on as the backend's own answer,
    // unlogged, and ForceErrors marks it as failed although the body lacks HasErrors. A GET, or a
    // call without a reader, always reports the status instead.
    if (post && read != nullptr && ReadEnvelope(response.body, read, answer, true, error)) {
      return {.Failure = std::nullopt, .ForceErrors = true};
    }
    return {
        Failure(request, WithBody("HTTP ERROR: " + StatusText(response.status), response.body))};
  }
  // A success needs no envelope keys: {} is accepted and leaves the fields at their defaults.
  if (read == nullptr || ReadEnvelope(response.body, read, answer, false, error)) return {};
  // Answered, but not with an envelope: the caller must still hear of it, or it waits forever.
  return {Failure(request, WithBody("INVALID RESPONSE: " + error, response.body))};
}

}  // namespace game::api_detail
