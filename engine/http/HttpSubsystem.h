#pragma once
#include "engine/core/Subsystem.h"
#include "engine/http/HttpClient.h"

namespace engine {
class Engine;
}

namespace engine::http {

// An engine's HTTP client, polled at the start of every frame so that answers reach their
// callbacks and awaiting routines on the main thread.
class HttpSubsystem final : public Subsystem {
 public:
  // The engine's subsystem, added on first use.
  static HttpSubsystem& Of(Engine& engine);

  HttpClient& client() { return client_; }
  void EarlyUpdate() override { client_.Poll(); }

 private:
  HttpClient client_;
};

// The HTTP client of Engine::Current().
HttpClient& Client();

}  // namespace engine::http
