#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::http::testing {

// What the server saw of one request.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string contentType;
  std::string token;  // the X-Token header
  std::string code;   // the `code` query parameter
};

// A cpp-httplib server on a free loopback port, run on its own thread for the fixture's life.
//   /echo    answers 200 with the request's body, and "X-Reply: yes"
//   /status/N  answers N with the body "status N"
//   /slow    answers only once the fixture is torn down
//   /bytes/N   answers N bytes with their length announced
//   /chunks/N  answers N bytes in chunks, no length announced
//   /endless   answers chunks until the client hangs up
class TestServer {
 public:
  TestServer() {
    auto echo = [this](const httplib::Request& request, httplib::Response& response) {
      Record(request);
      response.set_header("X-Reply", "yes");
      response.set_content(request.method + " " + request.body, "application/json");
    };
    server_.Get("/echo", echo);
    server_.Post("/echo", echo);
    server_.Put("/echo", echo);
    server_.Patch("/echo", echo);
    server_.Delete("/echo", echo);
    server_.Get(R"(/status/(\d+))",
                [this](const httplib::Request& request, httplib::Response& response) {
                  Record(request);
                  response.status = std::stoi(request.matches[1]);
                  response.set_content("status " + std::string(request.matches[1]), "text/plain");
                });
    server_.Get("/slow", [this](const httplib::Request& request, httplib::Response& response) {
      Record(request);
      while (!releasing_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      response.set_content("late", "text/plain");
    });
    server_.Get(
        R"(/bytes/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
          response.set_content(std::string(std::stoul(request.matches[1]), 'x'), "text/plain");
        });
    server_.Get(
        R"(/chunks/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
          const std::size_t total = std::stoul(request.matches[1]);
          response.set_chunked_content_provider(
              "text/plain", [total](std::size_t sent, httplib::DataSink& sink) {
                if (sent >= total) {
                  sink.done();
                  return true;
                }
                const std::string chunk(std::min<std::size_t>(16 * 1024, total - sent), 'x');
                return sink.write(chunk.data(), chunk.size());
              });
        });
    server_.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "text/plain", [this](std::size_t, httplib::DataSink& sink) {
            const std::string chunk(16 * 1024, 'x');
            return !releasing_ && sink.write(chunk.data(), chunk.size());
          });
    });
    // One request per connection: an idle keep-alive connection would hold a worker thread.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is a no-op until the accept loop runs: wait for it, or the destructor could hang.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~TestServer() {
    releasing_ = true;
    server_.stop();
    thread_.join();
  }

  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  std::vector<SeenRequest> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Record(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    seen_.push_back({request.method, request.path, request.body,
                     request.get_header_value("Content-Type"), request.get_header_value("X-Token"),
                     request.get_param_value("code")});
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> releasing_ = false;
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
};

}  // namespace engine::http::testing
