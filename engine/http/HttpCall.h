#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/http/HttpResponse.h"

namespace engine::http {

class HttpClient;

// The shared state of one request. It becomes Done on the thread that calls HttpClient::Poll, in
// the Poll that delivers its response, just before its callback (if any) runs. A cancelled call
// never becomes Done and its callback never runs; its response stays a transport failure with the
// error "cancelled" (the client's destruction cancels every call still in flight).
// Not thread-safe: use it on the thread that polls its client.
class HttpCall {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  HttpCall(const HttpCall&) = delete;
  HttpCall& operator=(const HttpCall&) = delete;

  uint64_t Id() const { return id_; }
  bool Done() const { return done_; }
  bool Cancelled() const { return cancelled_; }
  // Done or cancelled: nothing more will happen to this call.
  bool Settled() const { return done_ || cancelled_; }
  // The response; meaningful once Done() is true (an empty transport failure before).
  const HttpResponse& Response() const { return response_; }
  // Stops the transfer and drops the callback unheard. No effect once settled.
  void Cancel();

 private:
  friend class HttpClient;
  struct Private {};
  // Settles the call as cancelled without touching its client; returns the dropped callback so
  // that the caller decides when it is destroyed.
  Callback MarkCancelled();

 public:
  // Made by HttpClient only (the tag is private).
  HttpCall(Private, HttpClient* owner, uint64_t id, Callback callback)
      : owner_(owner), id_(id), callback_(std::move(callback)) {}

 private:
  HttpClient* owner_;  // null once settled or when the client is gone
  uint64_t id_;
  Callback callback_;
  HttpResponse response_;
  bool done_ = false;
  bool cancelled_ = false;
};

// A light handle on a request sent with a callback: lets its sender cancel it. It does not keep
// the request alive; a handle whose request has finished or been cancelled does nothing. Copyable,
// default-constructible (empty).
class HttpRequestHandle {
 public:
  HttpRequestHandle() = default;
  explicit HttpRequestHandle(std::weak_ptr<HttpCall> call) : call_(std::move(call)) {}

  // True while the request is in flight (neither delivered nor cancelled).
  bool Pending() const;
  void Cancel();
  uint64_t Id() const;

 private:
  std::weak_ptr<HttpCall> call_;
};

}  // namespace engine::http
