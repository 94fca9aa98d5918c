/*
 * Checks that a coroutine can wait for an HTTP call and go on once it settles. A routine started
 * on the host object writes the response into an optional owned by the test, which steps a real
 * engine against a local server until that optional is filled.
 */
#include "engine/http/HttpAwaiter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/http/HttpSubsystem.h"
#include "tests/engine/http/TestServer.h"

namespace engine::http {
namespace {

struct Host : Component {};

// The url is taken by value so that the coroutine keeps its own copy; answer is a reference, so
// the optional must outlive the routine.
Routine PostAndKeep(std::string url, std::optional<HttpResponse>& answer) {
  answer = co_await Await(Client().Start(HttpClient::Request::Post(std::move(url), "[1]")));
}

Routine AwaitAndKeep(std::shared_ptr<HttpCall> call, std::optional<HttpResponse>& answer) {
  answer = co_await Await(std::move(call));
}

class HttpAwaiterTest : public ::testing::Test {
 protected:
  // Steps like the game loop until the predicate holds or five seconds pass.
  bool StepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Members are destroyed in reverse order, so the engine goes before the server it talks to, and
  // the scope ends before its engine.
  testing::TestServer server;
  Engine engine;
  Engine::Scope scope{engine};
  Host& host = engine.CreateObject("host").AddComponent<Host>();
};

TEST_F(HttpAwaiterTest, ARoutineResumesWithTheResponseInALaterFrame) {
  EXPECT_EQ(&HttpSubsystem::Of(engine).client(), &Client());
  std::optional<HttpResponse> answer;
  host.StartRoutine(PostAndKeep(server.Url("/echo"), answer));
  // No frame has been stepped yet, so the routine is still waiting.
  EXPECT_FALSE(answer);
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(answer->Ok());
  EXPECT_EQ(answer->body, "POST [1]");
}

TEST_F(HttpAwaiterTest, ACancelledCallResumesTheRoutineWithACancelledResponse) {
  auto call = Client().Start(HttpClient::Request::Get(server.Url("/slow")));
  std::optional<HttpResponse> answer;
  host.StartRoutine(AwaitAndKeep(call, answer));
  engine.Step();
  call->Cancel();
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->transportOk);
  EXPECT_EQ(answer->error, "cancelled");
}

TEST_F(HttpAwaiterTest, AwaitingNoCallGivesAFailureAtOnce) {
  std::optional<HttpResponse> answer;
  host.StartRoutine(AwaitAndKeep(nullptr, answer));
  // Without a call there is nothing to wait for: the routine finishes inside StartRoutine, before
  // any step.
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->transportOk);
  EXPECT_FALSE(answer->error.empty());
}

}  // namespace
}  // namespace engine::http
