/*
 * Cuts addresses into parts and rebuilds them with some of the parts masked or left out. Split
 * returns views into the caller's text, without copying or decoding, so they hold only as long as
 * that text does. RedactUrl puts the parts back in their order and masks chosen values, while
 * UrlForLog drops whole parts.
 */
#include "engine/http/Url.h"

#include <algorithm>
#include <cctype>

namespace engine::http {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal reads as many characters of b as
  // a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The parts of an address, as views into it; missing parts are empty.
struct UrlParts {
  std::string_view scheme;    // "https" (without "://")
  std::string_view userInfo;  // "user:password" (without '@')
  std::string_view hostPort;  // "host:8080"
  std::string_view path;      // "/a/b"
  std::string_view query;     // "x=1&code=abc" (without '?')
  std::string_view fragment;  // "top" (without '#')
  // The flags tell an empty part from a missing one: "f?" has a query and "f" has none, so
  // RedactUrl can keep the '?'.
  bool hasScheme = false;
  bool hasUserInfo = false;
  bool hasQuery = false;
  bool hasFragment = false;
};

// Cuts from the back. The fragment goes before the query, so a '?' after '#' stays in the
// fragment, and both go before the scheme, so a "://" in a query value is not taken for the
// scheme's.
UrlParts Split(std::string_view url) {
  UrlParts parts;
  std::string_view rest = url;
  if (auto hash = rest.find('#'); hash != std::string_view::npos) {
    parts.fragment = rest.substr(hash + 1);
    parts.hasFragment = true;
    rest = rest.substr(0, hash);
  }
  if (auto question = rest.find('?'); question != std::string_view::npos) {
    parts.query = rest.substr(question + 1);
    parts.hasQuery = true;
    rest = rest.substr(0, question);
  }
  if (auto sep = rest.find("://"); sep != std::string_view::npos) {
    parts.scheme = rest.substr(0, sep);
    parts.hasScheme = true;
    rest = rest.substr(sep + 3);
    auto slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    parts.path = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    // The last '@' ends the user info: "u:p@x@h" gives "u:p@x" and the host "h".
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
      parts.userInfo = authority.substr(0, at);
      parts.hasUserInfo = true;
      authority = authority.substr(at + 1);
    }
    parts.hostPort = authority;
  } else {
    parts.path = rest;
  }
  return parts;
}

}  // namespace

std::string RedactUrl(std::string_view url) {
  UrlParts parts = Split(url);
  std::string out;
  out.reserve(url.size());
  if (parts.hasScheme) {
    out.append(parts.scheme).append("://");
    if (parts.hasUserInfo) {
      auto colon = parts.userInfo.find(':');
      out.append(parts.userInfo.substr(0, colon));
      if (colon != std::string_view::npos) out.append(":***");
      out.push_back('@');
    }
    out.append(parts.hostPort);
  }
  out.append(parts.path);
  if (parts.hasQuery) {
    out.push_back('?');
    std::string_view query = parts.query;
    bool first = true;
    // Runs once even for an empty query and keeps empty parameters, so "a&&b" comes out unchanged.
    while (true) {
      auto amp = query.find('&');
      std::string_view param = query.substr(0, amp);
      if (!first) out.push_back('&');
      first = false;
      auto eq = param.find('=');
      const std::string_view name = eq == std::string_view::npos ? param : param.substr(0, eq);
      // The first '=' ends the name, so "Key=a=b" becomes "Key=***"; a bare "key" has no value and
      // is copied.
      if (eq != std::string_view::npos &&
          (EqualsIgnoreCase(name, "code") || EqualsIgnoreCase(name, "key"))) {
        out.append(param.substr(0, eq + 1)).append("***");
      } else {
        out.append(param);
      }
      if (amp == std::string_view::npos) break;
      query = query.substr(amp + 1);
    }
  }
  if (parts.hasFragment) out.append("#").append(parts.fragment);
  return out;
}

std::string UrlForLog(std::string_view url) {
  UrlParts parts = Split(url);
  std::string out;
  if (parts.hasScheme) out.append(parts.scheme).append("://").append(parts.hostPort);
  // A webhook address carries its token in the path, after its id.
  const std::string_view path = parts.path;
  const size_t hook = path.find("/webhooks/");
  if (hook != std::string_view::npos) {
    const size_t token = path.find('/', hook + 10);
    out.append(path.substr(0, token == std::string_view::npos ? hook + 10 : token + 1))
        .append("***");
  } else {
    out.append(path);
  }
  return out;
}

}  // namespace engine::http
