#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devbackend {

// One post a webhook channel received: its body as sent and the "content" it carried.
struct WebhookPost {
  std::string Channel;
  std::string Content;
  std::string Body;
  int64_t ReceivedAt = 0;  // seconds since 1970 UTC
};

struct ServerOptions {
  std::filesystem::path DataFolder;  // holds the settings file and the database
  std::string Host = "127.0.0.1";
  int Port = 0;  // 0: any free port, see Server::Port()
  // The backend's notion of now (expiry of recovery codes, bans, mutes); the system clock when
  // empty. Tests move it forward instead of waiting.
  std::function<std::chrono::system_clock::time_point()> Clock;
  // Receives the backend's few log lines, recovery codes among them; silent when empty.
  std::function<void(const std::string&)> Log;
};

// The local account backend: every backend function under /api/<Name> over one SQLite file, and
// the webhook channels under /webhooks/<channel>. Serves on its own threads between Start and
// Stop; every accessor is safe to call from any thread.
class Server {
 public:
  explicit Server(ServerOptions options);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();

  // Loads or creates the settings and the database and starts listening. Throws
  // std::runtime_error with the reason when any of that fails.
  void Start();
  void Stop();

  int Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

  std::vector<std::string> FunctionNames() const;
  bool IsServerFunction(std::string_view function) const;
  // The access code of a function; throws std::out_of_range for a name the backend lacks.
  std::string AccessCode(std::string_view function) const;
  // The function's full address with its access code, and for server functions whose record
  // carries no key, with the server secret key as "key": what a settings file would hold.
  std::string FunctionUrl(std::string_view function) const;
  std::string ServerSecretKey() const;

  // Calls that reached /api/<function> since Start, refused ones included.
  int CallCount(std::string_view function) const;

  std::string WebhookUrl(std::string_view channel) const;
  std::vector<WebhookPost> WebhookPosts(std::string_view channel) const;

  // The last recovery code "mailed" to that address, if any.
  std::optional<std::string> LastRecoveryCode(std::string_view email) const;

  // Development hooks with no backend function of their own: queue a delivery for a character
  // (returns its id) and set a character's PlayerType (2 and above are game masters). Both throw
  // std::invalid_argument for an unknown character name.
  std::string AddDelivery(std::string_view characterName, int gems, int premiumDays);
  void SetPlayerType(std::string_view characterName, int playerType);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devbackend
