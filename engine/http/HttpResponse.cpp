/*
 * Names HTTP methods, shortens bodies for messages and looks up response headers.
 */
#include "engine/http/HttpResponse.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine::http {

std::string_view MethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Post:
      return "POST";
    case HttpMethod::Put:
      return "PUT";
    case HttpMethod::Delete:
      return "DELETE";
    case HttpMethod::Patch:
      return "PATCH";
    case HttpMethod::Head:
      return "HEAD";
  }
  // Reached only by a value outside the enumeration.
  return "GET";
}

// maxBytes bounds only the quoted part; the size note comes on top. Cutting "abcé" (5 bytes) at 4
// lands on the second byte of é, so the result is "abc... (5 bytes)".
std::string BodyExcerpt(std::string_view body, std::size_t maxBytes) {
  std::size_t kept = std::min(body.size(), maxBytes);
  if (kept < body.size()) {
    // Step back over continuation bytes so the cut falls before a character, not inside it.
    std::size_t start = kept;
    while (start > 0 && kept - start < 3 &&
           (static_cast<unsigned char>(body[start]) & 0xC0) == 0x80) {
      --start;
    }
    // Still on a continuation byte after stepping back means this is not valid UTF-8, so the cut
    // returns to the byte limit.
    if ((static_cast<unsigned char>(body[start]) & 0xC0) == 0x80) start = kept;
    kept = start;
  }
  std::string excerpt(body.substr(0, kept));
  for (char& c : excerpt) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  if (kept < body.size()) excerpt += "... (" + std::to_string(body.size()) + " bytes)";
  return excerpt;
}

// The view points into this response's headers, so it must not outlive them or a change to them.
std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return std::string_view(value);
    }
  }
  return std::nullopt;
}

}  // namespace engine::http
