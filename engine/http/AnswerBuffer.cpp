/*
 * Counts each header line and body chunk against one byte budget before storing it; the first
 * piece that does not fit sets a lasting refusal.
 */
#include "engine/http/AnswerBuffer.h"

namespace engine::http {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

bool AnswerBuffer::Take(std::size_t bytes) {
  // Subtracting avoids an overflowing sum, and held_ never exceeds maxBytes_: with 10 allowed and
  // 8 held, 3 more bytes are refused.
  if (overLimit_ || bytes > maxBytes_ - held_) {
    overLimit_ = true;
    return false;
  }
  held_ += bytes;
  return true;
}

bool AnswerBuffer::AddHeaderLine(std::string_view line) {
  if (!Take(line.size())) return false;
  if (line.starts_with("HTTP/")) {
    // held_ is not reduced, so the dropped headers still count towards the limit.
    headers_.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                          std::string(Trim(line.substr(colon + 1))));
  }
  return true;
}

bool AnswerBuffer::AddBody(std::string_view chunk) {
  if (!Take(chunk.size())) return false;
  body_.append(chunk);
  return true;
}

}  // namespace engine::http
