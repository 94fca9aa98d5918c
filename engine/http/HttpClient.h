#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/http/HttpCall.h"
#include "engine/http/HttpResponse.h"

namespace engine::http {

// Asynchronous HTTP client on libcurl's multi interface. Any number of requests may be in flight;
// nothing here blocks on the network (name resolution runs on libcurl's resolver threads).
// Poll(), called once per frame, advances the transfers without waiting and delivers every
// finished request to its callback, on the calling thread, inside Poll. A callback is never run
// from Send or Start, even for a request that fails at once. Destroying the client cancels every
// request in flight quietly: no callback runs.
//
// One thread uses a client (the engine's main thread): Send, Start, Poll, Cancel and destruction.
// A callback may send new requests (they start at the next Poll) and cancel others, but must not
// destroy the client.
class HttpClient {
 public:
  static constexpr std::size_t kDefaultMaxAnswerBytes = 4 * 1024 * 1024;

  struct Request {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent with Post, Put, Patch and Delete; when non-empty and the headers name no Content-Type,
    // the request says "Content-Type: application/json".
    std::string body;
    // A name must be a plain token and no value may hold a line break: such a request fails
    // (transportOk false) without being sent.
    HttpHeaders headers;
    // Whole-transfer limit in seconds (connection included); 0 or less: none.
    double timeoutSeconds = 30;
    // The most the answer may hold, headers and body together. A larger or endless answer ends
    // the call as a transport failure saying so, having kept no more than this.
    std::size_t maxAnswerBytes = kDefaultMaxAnswerBytes;

    static Request Get(std::string url, double timeoutSeconds = 30);
    static Request Post(std::string url, std::string body, double timeoutSeconds = 60);
    static Request Put(std::string url, std::string body, double timeoutSeconds = 60);
    static Request Delete(std::string url, double timeoutSeconds = 30);
  };

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request; the callback (may be empty) runs in the Poll that sees it finish.
  HttpRequestHandle Send(Request request, HttpCall::Callback callback);
  // Starts a request whose state the caller watches (Done(), Response()): the form a routine
  // awaits. The client keeps the call alive until it is settled.
  std::shared_ptr<HttpCall> Start(Request request);

  // Advances all transfers without blocking and delivers the finished ones.
  void Poll();
  // Requests in flight: neither delivered nor cancelled.
  std::size_t PendingCount() const;
  // Cancels a request by its id; false if it is not in flight.
  bool Cancel(uint64_t id);
  // Cancels every request in flight.
  void CancelAll();

 private:
  friend class HttpCall;
  struct Impl;
  std::shared_ptr<HttpCall> StartCall(Request request, HttpCall::Callback callback);
  // Drops the record of a call that HttpCall::Cancel has already marked.
  void Forget(uint64_t id);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::http
