/*
 * Lets a test act as a player from within its own process. The client builds an engine with the
 * game's components, the player template and a network object, and nothing moves until StepUntil
 * steps that engine. Post hands StepUntil on as its way of waiting, so the engine keeps running
 * while a request is under way.
 */
#pragma once
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRegistry.h"
#include "game/core/ApiModule.h"
#include "game/core/NetworkModule.h"
#include "game/player/GameComponents.h"
#include "tests/support/PostToEnd.h"

namespace e2e {

// A loopback port free for both TCP and UDP at once: the native transport takes both.
inline int FreePort() {
  // The kernel picks the TCP port, and the same number may be taken for UDP, so a failed second
  // bind starts over with a new number. After 50 failures the result is 0.
  for (int attempt = 0; attempt < 50; ++attempt) {
    int tcp = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof(a);
    bind(tcp, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    getsockname(tcp, reinterpret_cast<sockaddr*>(&a), &length);
    int udp = socket(AF_INET, SOCK_DGRAM, 0);
    const bool both = bind(udp, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    close(udp);
    close(tcp);
    if (both) return ntohs(a.sin_port);
  }
  return 0;
}

// A headless client: its own engine on the real clock, stepped in real time.
struct HeadlessClient {
  struct Host : engine::Component {};

  HeadlessClient() {
    game::RegisterGameComponents();
    engine.templates().Register(game::MakePlayerTemplate());
    host = &engine.CreateObject("host").AddComponent<Host>();
    network = &engine.CreateObject("NetworkManager").AddComponent<game::NetworkModule>();
  }
  bool StepUntil(const std::function<bool()>& done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      // The condition is tested before the deadline, so one that already holds succeeds without a
      // single step.
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  template <typename T, typename Record>
  game::ApiResponse<T> Post(const std::string& url, const Record& record) {
    return testing_support::PostToEnd<T>(
        *host, url, record, [this](const std::function<bool()>& done) { return StepUntil(done); });
  }

  engine::Engine engine;
  // Declared after the engine it refers to, so it is built after it and destroyed before it.
  engine::Engine::Scope scope{engine};
  Host* host = nullptr;
  game::NetworkModule* network = nullptr;
};

}  // namespace e2e
