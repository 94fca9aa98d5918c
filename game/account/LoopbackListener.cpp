/*
 * Receives the browser's redirect on a loopback socket without blocking the frame. Listen opens
 * the socket, and each Poll then accepts or continues a single client, gathering its bytes in a
 * buffer until the blank line that ends the request head. ParseRequest and ParseQuery turn that
 * head into a Redirect, and the client is answered and closed either way. The listening socket
 * stays open after a redirect until Close or destruction, so later requests can still be polled.
 */
#include "game/account/LoopbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "engine/core/HexDigit.h"

namespace game {

namespace {

// Decodes form-style text: "+" becomes a space and "%2F" becomes 2 * 16 + 15 = 47, a slash. On
// failure the output holds whatever was decoded so far, so callers must not use it.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      // Both digits must be inside the text: "%2" has size 2, and 0 + 2 >= 2 refuses it.
      if (i + 2 >= text.size()) return false;
      const int high = engine::HexDigit(text[i + 1]), low = engine::HexDigit(text[i + 2]);
      if (high < 0 || low < 0) return false;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return true;
}

void SendAll(int socket, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    // A send may take only part of the text, so the loop goes on from what was sent. MSG_NOSIGNAL
    // turns a closed connection into an error return instead of a SIGPIPE that would end the
    // process.
    const ssize_t n = ::send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;  // the browser went; nothing depends on the page
    sent += static_cast<size_t>(n);
  }
}

void Answer(int socket, const char* status, const std::string& body) {
  SendAll(socket, std::string("HTTP/1.1 ") + status +
                      "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

}  // namespace

LoopbackListener::~LoopbackListener() { Close(); }

bool LoopbackListener::Listen(uint16_t port) {
  // Drops any earlier socket and client first, so Listen can be called again and a failure leaves
  // the object not listening, with port 0.
  Close();
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  const int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from another machine
  socklen_t length = sizeof address;
  // The address is read back after bind because port 0 lets the system choose; port() then reports
  // the real number.
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(s, 4) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(s);
    return false;
  }
  socket_ = s;
  port_ = ntohs(address.sin_port);
  return true;
}

void LoopbackListener::CloseClient() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
  // The buffer belongs to one client; leftover bytes would be put in front of the next one's
  // request.
  buffer_.clear();
}

void LoopbackListener::Close() {
  CloseClient();
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  port_ = 0;
}

bool LoopbackListener::ParseQuery(const std::string& text,
                                  std::map<std::string, std::string>& out) {
  size_t start = 0;
  // Empty pairs, as in "a=1&&b=2", are skipped. The last pair sets start to size + 1, which ends
  // the loop.
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      const size_t equals = pair.find('=');
      std::string key, value;
      if (!Unescape(pair.substr(0, equals), key)) return false;
      if (equals != std::string::npos && !Unescape(pair.substr(equals + 1), value)) return false;
      // The first of a repeated key wins: "a=1&a=2&b" gives a as "1" and b as an empty value.
      // Splitting happens before unescaping, so an escaped "&" or "=" stays part of its value.
      out.emplace(std::move(key), std::move(value));
    }
    start = end + 1;
  }
  return true;
}

std::optional<LoopbackListener::Redirect> LoopbackListener::ParseRequest(std::string_view head,
                                                                         const std::string& path) {
  // "GET /path?query HTTP/1.1"
  const std::string line(head.substr(0, head.find("\r\n")));
  // In "GET /cb?code=x HTTP/1.1" the spaces are at 3 and 14, so the target is the 10 characters
  // "/cb?code=x" and the path before the question mark is "/cb".
  const size_t first = line.find(' ');
  const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
  if (line.rfind("GET ", 0) != 0 || second == std::string::npos) return std::nullopt;
  const std::string target = line.substr(first + 1, second - first - 1);
  const size_t question = target.find('?');
  Redirect r;
  r.path = target.substr(0, question);
  // The path is compared exactly and without unescaping, so "/cb/" does not match "/cb".
  if (r.path != path) return std::nullopt;
  if (question != std::string::npos && !ParseQuery(target.substr(question + 1), r.query))
    return std::nullopt;
  return r;
}

std::optional<LoopbackListener::Redirect> LoopbackListener::Poll(const std::string& path,
                                                                 const std::string& page,
                                                                 double now) {
  if (socket_ < 0) return std::nullopt;
  // One client is served at a time; others wait in the listen queue until a later Poll finds this
  // one closed.
  if (client_ < 0) {
    const int c = ::accept4(socket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) return std::nullopt;
    client_ = c;
    // Set once on accept and not moved by later bytes, so a slow trickle cannot hold the only
    // client place open.
    clientDeadline_ = now + RequestSeconds;
  }
  char chunk[1024];
  for (;;) {
    const ssize_t n = ::recv(client_, chunk, sizeof chunk, 0);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
      // Checked after each chunk, so the buffer never grows past 8192 + 1024 = 9216 bytes.
      if (buffer_.size() > MaxRequestBytes) {
        Answer(client_, "431 Request Header Fields Too Large", "");
        CloseClient();
        return std::nullopt;
      }
      continue;
    }
    // Zero means the peer closed. EAGAIN or EWOULDBLOCK only means there is nothing more to read
    // now, so the client and its buffer are kept for the next Poll.
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      CloseClient();
      return std::nullopt;
    }
    break;
  }
  if (buffer_.find("\r\n\r\n") == std::string::npos) {
    if (now > clientDeadline_) CloseClient();
    return std::nullopt;
  }
  // A wrong path, another method or a broken query gets 404 and an empty result, and the caller
  // can go on polling for the real redirect.
  std::optional<Redirect> redirect = ParseRequest(buffer_, path);
  if (redirect)
    Answer(client_, "200 OK", page);
  else
    Answer(client_, "404 Not Found", "");
  CloseClient();
  return redirect;
}

}  // namespace game
