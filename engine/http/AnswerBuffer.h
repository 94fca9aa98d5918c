#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/http/HttpResponse.h"

namespace engine::http {

// Collects one answer's header lines and body as libcurl hands them over, never holding more
// than a set number of bytes (headers and body together): a peer that sends without end costs
// that much and no more.
class AnswerBuffer {
 public:
  explicit AnswerBuffer(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // One raw header line, line break included. A status line starts the headers of a new answer
  // (after a "100 Continue"). False once the answer is over the limit.
  bool AddHeaderLine(std::string_view line);
  // False once the answer is over the limit; nothing of that chunk is kept.
  bool AddBody(std::string_view chunk);

  bool OverLimit() const { return overLimit_; }
  std::size_t MaxBytes() const { return maxBytes_; }
  const HttpHeaders& Headers() const { return headers_; }
  const std::string& Body() const { return body_; }
  HttpHeaders TakeHeaders() { return std::move(headers_); }
  std::string TakeBody() { return std::move(body_); }

 private:
  bool Take(std::size_t bytes);

  std::size_t maxBytes_;
  std::size_t held_ = 0;
  bool overLimit_ = false;
  HttpHeaders headers_;
  std::string body_;
};

}  // namespace engine::http
