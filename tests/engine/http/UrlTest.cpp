/*
 * Puts one table of URLs through RedactUrl, which keeps the URL and masks its secrets, and
 * UrlForLog, which also drops user info, query and fragment.
 */
#include "engine/http/Url.h"

#include <gtest/gtest.h>

namespace engine::http {
namespace {

struct UrlCase {
  const char* url;
  const char* redacted;
  const char* forLog;
};

// Parameter names match whole and in either case: CODE is masked, codes is not, and x=code=2 stays
// because code is part of the value there. An empty code still becomes ***. The webhook row is the
// one whose path is masked, and only in the log form.
constexpr UrlCase kUrls[] = {
    {"https://h/f?code=abc&x=1", "https://h/f?code=***&x=1", "https://h/f"},
    {"https://h/f?x=1&code=abc", "https://h/f?x=1&code=***", "https://h/f"},
    {"https://h/f?code=abc&key=s3cret", "https://h/f?code=***&key=***", "https://h/f"},
    {"https://h/f?CODE=abc", "https://h/f?CODE=***", "https://h/f"},
    {"https://h/f?code=a&code=b", "https://h/f?code=***&code=***", "https://h/f"},
    {"https://h/f?code=", "https://h/f?code=***", "https://h/f"},
    {"https://h/f?codes=1&x=code=2", "https://h/f?codes=1&x=code=2", "https://h/f"},
    {"https://u:pw@h:8080/f?code=abc#top", "https://u:***@h:8080/f?code=***#top",
     "https://h:8080/f"},
    {"https://u@h/f", "https://u@h/f", "https://h/f"},
    {"http://h?code=1", "http://h?code=***", "http://h"},
    {"/api/Load?code=z&id=4", "/api/Load?code=***&id=4", "/api/Load"},
    {"https://h/a/b", "https://h/a/b", "https://h/a/b"},
    {"https://d/api/webhooks/12/tok", "https://d/api/webhooks/12/tok",
     "https://d/api/webhooks/12/***"},
    {"", "", ""},
};

TEST(Url, RedactsAccessCodesAndPasswords) {
  for (const auto& [url, redacted, forLog] : kUrls) {
    EXPECT_EQ(RedactUrl(url), redacted) << url;
    EXPECT_EQ(UrlForLog(url), forLog) << url;
  }
}

}  // namespace
}  // namespace engine::http
