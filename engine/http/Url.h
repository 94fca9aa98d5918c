#pragma once
#include <string>
#include <string_view>

namespace engine::http {

// The address with the values of its query's `code` and `key` parameters (the backend's access
// codes and the server's key) and any
// user-info password replaced by "***": "https://h/f?code=abc&x=1" -> "https://h/f?code=***&x=1".
std::string RedactUrl(std::string_view url);

// What log lines show of an address: scheme://host[:port]/path, without user info, query or
// fragment: "https://u:p@h:8080/f?code=abc#x" -> "https://h:8080/f"; a webhook's token (the
// path after "/webhooks/<id>/") shows as "***".
std::string UrlForLog(std::string_view url);

}  // namespace engine::http
