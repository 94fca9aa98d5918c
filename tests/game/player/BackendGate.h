#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// Between the game server and the dev backend: passes each call of a function on, holds it
// until released, answers for a backend that is down (503 with no envelope), or refuses it as
// the backend would (400 with an envelope).
class BackendGate {
 public:
  enum class Mode { Pass, Hold, Down, Refuse };

  explicit BackendGate(int backendPort) : backendPort_(backendPort) {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    });
    // One request per connection: a kept-alive one would hold the gate's end for seconds.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BackendGate() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  BackendGate(const BackendGate&) = delete;
  BackendGate& operator=(const BackendGate&) = delete;

  // The backend address of a function, through the gate.
  std::string Through(const std::string& backendUrl) const {
    const std::string from = ":" + std::to_string(backendPort_) + "/";
    std::string url = backendUrl;
    url.replace(url.find(from), from.size(), ":" + std::to_string(port_) + "/");
    return url;
  }

  void Set(const std::string& function, Mode mode) {
    std::lock_guard lock(mutex_);
    modes_[function] = mode;
  }
  // Calls of the function held at the gate right now.
  int Held(const std::string& function) const {
    std::lock_guard lock(mutex_);
    auto found = held_.find(function);
    return found == held_.end() ? 0 : found->second;
  }
  // Calls of the function that reached the gate, however they were answered.
  int Seen(const std::string& function) const {
    std::lock_guard lock(mutex_);
    auto found = seen_.find(function);
    return found == seen_.end() ? 0 : found->second;
  }

 private:
  Mode ModeOf(const std::string& function) const {
    std::lock_guard lock(mutex_);
    auto found = modes_.find(function);
    return found == modes_.end() ? Mode::Pass : found->second;
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    const std::string function = request.path.substr(request.path.rfind('/') + 1);
    {
      std::lock_guard lock(mutex_);
      ++seen_[function];
      ++held_[function];
    }
    while (!stopping_ && ModeOf(function) == Mode::Hold)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    {
      std::lock_guard lock(mutex_);
      --held_[function];
    }
    switch (ModeOf(function)) {
      case Mode::Down:
      case Mode::Hold:  // the gate is going
        response.status = 503;
        response.set_content("backend down", "text/plain");
        return;
      case Mode::Refuse:
        response.status = 400;
        response.set_content(R"({"HasErrors":true,"Message":"refused at the gate"})",
                             "application/json");
        return;
      case Mode::Pass:
        break;
    }
    httplib::Client backend("127.0.0.1", backendPort_);
    auto answer = backend.Post(request.target, request.body, "application/json");
    if (!answer) {
      response.status = 502;
      return;
    }
    response.status = answer->status;
    response.set_content(answer->body, "application/json");
  }

  int backendPort_;
  int port_ = 0;
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Mode> modes_;
  std::map<std::string, int> held_;
  std::map<std::string, int> seen_;
};

}  // namespace testing_support
