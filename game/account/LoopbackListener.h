#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Where a browser sign-in comes back to a native client: a listener on 127.0.0.1 that takes the
// one redirect GET and answers it with a short page. Polled once a frame, never blocking; a
// request is read up to MaxRequestBytes within RequestSeconds or dropped.
class LoopbackListener {
 public:
  static constexpr size_t MaxRequestBytes = 8 * 1024;
  static constexpr double RequestSeconds = 5;

  struct Redirect {
    std::string path;
    std::map<std::string, std::string> query;
  };

  LoopbackListener() = default;
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  // 0: any free port. False when it cannot listen there.
  bool Listen(uint16_t port);
  void Close();
  bool listening() const { return socket_ >= 0; }
  uint16_t port() const { return port_; }

  // The redirect that arrived on `path`, answered with `page`; other paths get 404.
  std::optional<Redirect> Poll(const std::string& path, const std::string& page, double now);

  // The redirect in a request's head ("GET /path?query HTTP/1.1\r\n..."), when it is a GET of
  // `path` with a readable query.
  static std::optional<Redirect> ParseRequest(std::string_view head, const std::string& path);
  // "a=1&b=%20" into its pairs; false for a broken escape.
  static bool ParseQuery(const std::string& text, std::map<std::string, std::string>& out);

 private:
  void CloseClient();
  int socket_ = -1;
  uint16_t port_ = 0;
  int client_ = -1;
  std::string buffer_;
  double clientDeadline_ = 0;
};

}  // namespace game
