/*
 * Drives an HTTP client against a local server over real sockets. Send takes a request with a
 * callback, while Start returns a call object to watch; answers are delivered while the test
 * polls, so most tests go through PollUntil, which gives up after five seconds. The server's
 * record shows which requests arrived and with what content, and captured log lines show what the
 * client reported about failures.
 */
#include "engine/http/HttpClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/http/TestServer.h"

namespace engine::http {
namespace {

using Request = HttpClient::Request;

class HttpClientTest : public ::testing::Test {
 protected:
  // Polls like a frame loop until the predicate holds or five seconds pass.
  bool PollUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Sends and waits for the answer through the callback.
  std::optional<HttpResponse> Exchange(Request request) {
    std::optional<HttpResponse> answer;
    client.Send(std::move(request), [&](const HttpResponse& r) { answer = r; });
    // ASSERT works only in functions that return void, so a timeout is recorded here and the
    // caller gets an empty optional, which it must check before reading.
    EXPECT_TRUE(PollUntil([&] { return answer.has_value(); }));
    return answer;
  }

  // The client is declared after the server and so destroyed first, which drops its open calls
  // before the server shuts down.
  testing::TestServer server;
  HttpClient client;
};

// A loopback port that is bound but not listening: connecting to it is refused at once.
class ClosedPort {
 public:
  // The port in the address stays 0, so the system picks a free one, and getsockname reads back
  // which one it was.
  ClosedPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    // The address holds the port in network byte order, so it is converted before it goes into a
    // URL.
    port_ = ntohs(address.sin_port);
  }
  // The socket stays open until here because that keeps the port taken; if it were closed sooner,
  // another program could listen there and the connection might succeed.
  ~ClosedPort() { ::close(socket_); }
  int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

TEST_F(HttpClientTest, PostsJsonWithHeadersAndDeliversTheAnswerInPoll) {
  Request request = Request::Post(server.Url("/echo"), R"({"name":"Ash"})");
  request.headers = {{"X-Token", "t-1"}};
  std::optional<HttpResponse> answer;
  std::thread::id deliveredOn;
  client.Send(std::move(request), [&](const HttpResponse& r) {
    answer = r;
    deliveredOn = std::this_thread::get_id();
  });
  EXPECT_EQ(client.PendingCount(), 1u);
  ASSERT_TRUE(PollUntil([&] { return answer.has_value(); }));

  EXPECT_TRUE(answer->transportOk);
  EXPECT_TRUE(answer->Ok());
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, R"(POST {"name":"Ash"})");
  // The server sends "X-Reply", so the lookup by name ignores case.
  EXPECT_EQ(answer->Header("x-reply"), "yes");
  EXPECT_EQ(answer->Header("Content-Type"), "application/json");
  // The callback runs on the thread that polls, so it may touch the test's variables without a
  // lock.
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_EQ(client.PendingCount(), 0u);

  auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_EQ(seen[0].token, "t-1");
}

TEST_F(HttpClientTest, SendsEachMethodWithItsBody) {
  struct Case {
    Request request;
    const char* answer;
  };
  // The echo answer is the method, a space and the body, so without a body it ends in the space:
  // "GET " and "DELETE ".
  const Case cases[] = {
      {Request::Get(server.Url("/echo")), "GET "},
      {Request::Put(server.Url("/echo"), R"({"a":1})"), R"(PUT {"a":1})"},
      {Request::Delete(server.Url("/echo")), "DELETE "},
      {{HttpMethod::Patch, server.Url("/echo"), "[2]", {}, 5}, "PATCH [2]"},
  };
  for (const auto& [request, expected] : cases) {
    auto answer = Exchange(request);
    ASSERT_TRUE(answer) << MethodName(request.method);
    EXPECT_EQ(answer->status, 200) << MethodName(request.method);
    EXPECT_EQ(answer->body, expected);
  }
}

TEST_F(HttpClientTest, KeepsTheStatusAndBodyOfAnErrorAnswer) {
  auto answer = Exchange(Request::Get(server.Url("/status/404")));
  ASSERT_TRUE(answer);
  // An error status is still a complete answer: the transport succeeded and error stays empty, and
  // only Ok() turns false.
  EXPECT_TRUE(answer->transportOk);
  EXPECT_FALSE(answer->Ok());
  EXPECT_EQ(answer->status, 404);
  EXPECT_EQ(answer->body, "status 404");
  EXPECT_TRUE(answer->error.empty());
}

TEST_F(HttpClientTest, AnAnswerOverTheLimitEndsTheCallWithoutKeepingIt) {
  constexpr std::size_t kLimit = 64 * 1024;
  // Covers answers with and without an announced length on both sides of the limit of 65536 bytes.
  // The 20000 bytes in chunks arrive as 16384 and 3616 and are kept; the endless one can end only
  // by being cut off.
  const struct {
    const char* path;
    bool refused;
  } cases[] = {
      {"/bytes/1000", false},    {"/chunks/20000", false},
      {"/bytes/1000000", true},   // refused from its announced length
      {"/chunks/1000000", true},  // refused as it arrives
      {"/endless", true},
  };
  ScopedLogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The timeout of 10 seconds is longer than PollUntil waits, so a refusal here must come from
    // the size limit.
    Request request = Request::Get(server.Url(c.path), 10);
    request.maxAnswerBytes = kLimit;
    auto answer = Exchange(request);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->transportOk, !c.refused);
    if (c.refused) {
      EXPECT_EQ(answer->error, "answer larger than 65536 bytes; transfer stopped");
      // What had arrived before the cut is dropped as well, so a caller never sees half a body.
      EXPECT_TRUE(answer->body.empty());
    } else {
      EXPECT_EQ(answer->status, 200);
      EXPECT_LE(answer->body.size(), kLimit);
    }
  }
}

TEST_F(HttpClientTest, TimesOutAsATransportFailure) {
  ScopedLogCapture log;
  // The server holds this answer back until it is torn down, so the 0.2 second limit has to end
  // the call.
  auto answer = Exchange(Request::Get(server.Url("/slow"), 0.2));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->transportOk);
  EXPECT_TRUE(answer->timedOut);
  // No status line arrived, so the status stays 0.
  EXPECT_EQ(answer->status, 0);
  EXPECT_FALSE(answer->error.empty());
}

TEST_F(HttpClientTest, RefusedConnectionIsLoggedWithoutTheAccessCode) {
  ClosedPort closed;
  std::string url = "http://127.0.0.1:" + std::to_string(closed.port()) + "/api/Save?code=s3cret";
  ScopedLogCapture log;
  auto answer = Exchange(Request::Post(url, "{}"));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->transportOk);
  // A refused connection fails at once and must not be reported as a timeout.
  EXPECT_FALSE(answer->timedOut);
  EXPECT_EQ(answer->status, 0);
  EXPECT_FALSE(answer->error.empty());
  // The warning has to name the path, so the failed call can be found, but leave out the value in
  // the query.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "/api/Save"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cret"), std::string::npos);
}

TEST_F(HttpClientTest, PassesTheAccessCodeToTheServer) {
  auto answer = Exchange(Request::Get(server.Url("/echo?code=abc123")));
  ASSERT_TRUE(answer);
  ASSERT_EQ(server.Seen().size(), 1u);
  EXPECT_EQ(server.Seen()[0].code, "abc123");
}

TEST_F(HttpClientTest, RefusesBadRequestsInTheNextPollNotInSend) {
  auto withHeader = [&](std::string name, std::string value) {
    Request request = Request::Get(server.Url("/echo"));
    request.headers = {{std::move(name), std::move(value)}};
    return request;
  };
  // Covers an empty URL, text that is no URL, schemes other than HTTP, a header value with a line
  // break that would start a second header, and header names that are empty or hold a space.
  const Request cases[] = {
      Request::Get(""),
      Request::Get("not a url at all"),
      Request::Get("ftp://127.0.0.1/file"),
      Request::Get("file:///etc/passwd"),
      withHeader("X-Token", "a\r\nX-Injected: 1"),
      withHeader("Bad Name", "v"),
      withHeader("", "v"),
  };
  ScopedLogCapture log;
  for (const Request& request : cases) {
    int calls = 0;
    HttpResponse answer;
    client.Send(request, [&](const HttpResponse& r) {
      ++calls;
      answer = r;
    });
    // Even a request that can't be sent calls back only from a later poll, so a caller never has
    // its callback run in the middle of Send.
    EXPECT_EQ(calls, 0) << request.url;
    ASSERT_TRUE(PollUntil([&] { return calls > 0; })) << request.url;
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer.transportOk) << request.url;
    EXPECT_FALSE(answer.error.empty()) << request.url;
  }
  // None of these requests may reach the server, not even in a corrected form.
  EXPECT_TRUE(server.Seen().empty());
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("a\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, ManyInFlightEachGetTheirOwnAnswerWhileASlowOneWaits) {
  // The slow call's timeout is longer than the polling below, so it is still open when the others
  // are done.
  auto slow = client.Start(Request::Get(server.Url("/slow"), 10));
  constexpr int kCount = 40;
  std::vector<std::string> answers(kCount);
  int delivered = 0;
  // The index is captured by copy because the callbacks run after the loop has moved on; a
  // reference would no longer hold the right slot.
  for (int i = 0; i < kCount; ++i) {
    client.Send(Request::Post(server.Url("/echo"), std::to_string(i)),
                [&, i](const HttpResponse& r) {
                  answers[i] = r.body;
                  ++delivered;
                });
  }
  EXPECT_EQ(client.PendingCount(), kCount + 1u);
  ASSERT_TRUE(PollUntil([&] { return delivered == kCount; }));
  // Answers may come in any order, so each is checked in the slot of its own request: slot 7 must
  // hold "POST 7".
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(answers[i], "POST " + std::to_string(i));
  EXPECT_FALSE(slow->Settled());
  EXPECT_EQ(client.PendingCount(), 1u);
}

TEST_F(HttpClientTest, CancelledCallsNeverReachTheirCallbacks) {
  int calls = 0;
  auto count = [&](const HttpResponse&) { ++calls; };
  HttpRequestHandle byHandle = client.Send(Request::Get(server.Url("/slow")), count);
  HttpRequestHandle byId = client.Send(Request::Get(server.Url("/slow")), count);
  HttpRequestHandle fromCallback = client.Send(Request::Get(server.Url("/slow")), count);
  auto watched = client.Start(Request::Get(server.Url("/slow")));
  client.Send(Request::Get(server.Url("/echo")), [&](const HttpResponse&) {
    fromCallback.Cancel();
    watched->Cancel();
  });
  // Five requests are under way, four slow ones and the echo; waiting for four at the server means
  // most cancels hit calls already in flight.
  ASSERT_TRUE(PollUntil([&] { return server.Seen().size() >= 4; }));

  byHandle.Cancel();
  EXPECT_TRUE(client.Cancel(byId.Id()));
  EXPECT_FALSE(byHandle.Pending());
  // The id was given up by the first cancel, so a second one finds nothing and returns false.
  EXPECT_FALSE(client.Cancel(byId.Id()));
  // The count reaches 0 only after the echo callback has run, since that callback cancels the last
  // two calls.
  ASSERT_TRUE(PollUntil([&] { return client.PendingCount() == 0; }));

  EXPECT_FALSE(fromCallback.Pending());
  EXPECT_TRUE(watched->Cancelled());
  // A cancelled call is not Done, yet its response can be read and carries the error "cancelled".
  EXPECT_FALSE(watched->Done());
  EXPECT_FALSE(watched->Response().transportOk);
  EXPECT_EQ(watched->Response().error, "cancelled");
  // More polls give a late delivery the chance to show up; the count must stay 0.
  for (int i = 0; i < 10; ++i) client.Poll();
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsQuietlyAndReleasesCallbacks) {
  auto owned = std::make_shared<int>(0);
  auto doomed = std::make_unique<HttpClient>();
  doomed->Send(Request::Get(server.Url("/slow")), [owned](const HttpResponse&) { ++*owned; });
  auto watched = doomed->Start(Request::Get(server.Url("/slow")));
  doomed->Poll();
  doomed.reset();
  EXPECT_TRUE(watched->Cancelled());
  // The callback held a second reference to the integer; a count of 1 means it was destroyed along
  // with the client.
  EXPECT_EQ(owned.use_count(), 1);
  EXPECT_EQ(*owned, 0);
}

TEST_F(HttpClientTest, AThrowingCallbackIsLoggedAndOthersStillRun) {
  ScopedLogCapture log;
  int delivered = 0;
  client.Send(Request::Get(server.Url("/echo?code=zz9")),
              [](const HttpResponse&) { throw std::runtime_error("broken handler"); });
  client.Send(Request::Get(server.Url("/echo")), [&](const HttpResponse&) { ++delivered; });
  // The two answers may come in either order, so delivered == 1 alone could hold before the
  // throwing callback has run. The pending count must reach 0 too.
  ASSERT_TRUE(PollUntil([&] { return delivered == 1 && client.PendingCount() == 0; }));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken handler"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("zz9"), std::string::npos);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
  std::optional<HttpResponse> second;
  // The second request is sent while Poll is still delivering the first answer, so the client must
  // accept new calls at that point.
  client.Send(Request::Get(server.Url("/echo")), [&](const HttpResponse&) {
    client.Send(Request::Post(server.Url("/echo"), "next"),
                [&](const HttpResponse& r) { second = r; });
  });
  ASSERT_TRUE(PollUntil([&] { return second.has_value(); }));
  EXPECT_EQ(second->body, "POST next");
}

}  // namespace
}  // namespace engine::http
