#pragma once
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game::testing {

// A stand-in for the backend and the webhook service on a free loopback port, on its own thread.
// Every path answers what Answer() set for it (200 with "{}" by default).
class BackendStub {
 public:
  struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    // Held back this long (or until the stub goes), to let a short time-out strike first.
    double delaySeconds = 0;
  };
  struct Seen {
    std::string method;
    std::string path;
    std::string body;
    std::string contentType;
  };

  BackendStub() {
    auto handle = [this](const httplib::Request& request, httplib::Response& response) {
      Reply reply;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(
            {request.method, request.path, request.body, request.get_header_value("Content-Type")});
        if (auto found = replies_.find(request.path); found != replies_.end()) {
          reply = found->second;
        }
      }
      auto until =
          std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
      while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      response.status = reply.status;
      response.set_content(reply.body, reply.contentType);
    };
    server_.Post(".*", handle);
    server_.Get(".*", handle);
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~BackendStub() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  BackendStub(const BackendStub&) = delete;
  BackendStub& operator=(const BackendStub&) = delete;

  void Answer(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }

  std::string Url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  }

  std::vector<Seen> Requests() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<Seen> seen_;
};

// A loopback port that is bound but not listening: a connection to it is refused at once.
class ClosedPort {
 public:
  ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { ::close(socket_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::string Url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
  }

 private:
  int socket_;
  int port_ = 0;
};

struct RoutineHost : engine::Component {};

// A real-time engine that routines run on, stepped like the game loop.
struct RoutineWorld {
  // Steps until the predicate holds or five seconds pass.
  bool StepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  engine::Engine engine;
  engine::Engine::Scope scope{engine};
  RoutineHost& host = engine.CreateObject("host").AddComponent<RoutineHost>();
};

}  // namespace game::testing
