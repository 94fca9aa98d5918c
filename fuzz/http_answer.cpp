// HTTP answers: header lines and body chunks as libcurl hands them over, collected under a small
// limit, then decoded by the backend client's failure rules. Nothing past the limit is kept and
// no failure text quotes more than an excerpt of the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/http/AnswerBuffer.h"
#include "engine/http/HttpResponse.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ApiModule.h"
#include "game/core/ApiRecords.h"
#include "game/core/PlayerRecords.h"

namespace {
constexpr std::size_t kLimit = 2048;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  fuzz::QuietLogs();
  engine::http::AnswerBuffer answer(kLimit);
  // Records with the top bit of their first byte set are header lines, the rest body chunks.
  fuzz::ForEachRecord(fuzz::Bytes(data + 2, size - 2), [&](std::span<const uint8_t> record) {
    if (record.empty()) return;
    const auto text = fuzz::Text(record.data() + 1, record.size() - 1);
    if ((record[0] & 0x80) != 0) {
      answer.AddHeaderLine(text);
    } else {
      answer.AddBody(text);
    }
  });
  if (answer.Body().size() > kLimit) std::abort();

  engine::http::HttpResponse response;
  response.transportOk = (data[0] & 1) != 0;
  response.status = 100 + data[1] * 2;
  response.headers = answer.TakeHeaders();
  response.body = answer.TakeBody();
  response.Header("Content-Type");

  game::api_detail::Request request;
  request.Method =
      (data[0] & 2) != 0 ? engine::http::HttpMethod::Post : engine::http::HttpMethod::Get;
  request.LogAddress = "fuzz";
  game::ApiResponse<game::ApiLoadPlayerResult> record;
  const auto outcome = game::api_detail::Decode(
      response, request,
      [](const nlohmann::ordered_json& json, void* into) {
        game::ReadJson(json, *static_cast<game::ApiResponse<game::ApiLoadPlayerResult>*>(into));
      },
      &record);
  if (outcome.Failure && outcome.Failure->size() > engine::http::kBodyExcerptBytes + 200)
    std::abort();
  return 0;
}
