#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::http {

enum class HttpMethod : int32_t {
  Get = 0,
  Post = 1,
  Put = 2,
  Delete = 3,
  Patch = 4,
  Head = 5,
};

std::string_view MethodName(HttpMethod method);

// The most of an answer's body that an error text or a log line carries.
inline constexpr std::size_t kBodyExcerptBytes = 200;

// The body as an error text may quote it: at most maxBytes of its start, never cut inside a UTF-8
// character, line breaks and other control bytes shown as spaces, and the whole size told when
// some was left out.
std::string BodyExcerpt(std::string_view body, std::size_t maxBytes = kBodyExcerptBytes);

// Header lines in the order they were given or received; names may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The outcome of one finished request. A transport failure (no connection, name not resolved,
// time-out, malformed address) has transportOk false, status 0 and the transport's error text;
// otherwise status is the server's HTTP status, whatever it is, and body is the answer's body.
struct HttpResponse {
  bool transportOk = false;
  int status = 0;
  std::string body;
  std::string error;  // the transport's error text when transportOk is false
  bool timedOut = false;
  HttpHeaders headers;  // response headers of the final answer

  // A transport success with a 2xx status.
  bool Ok() const { return transportOk && status >= 200 && status < 300; }
  // The first header of that name, compared without regard to case.
  std::optional<std::string_view> Header(std::string_view name) const;
};

}  // namespace engine::http
