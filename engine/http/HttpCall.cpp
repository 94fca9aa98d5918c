#include "engine/http/HttpCall.h"

#include "engine/http/HttpClient.h"

namespace engine::http {

HttpCall::Callback HttpCall::MarkCancelled() {
  cancelled_ = true;
  owner_ = nullptr;
  response_ = HttpResponse{};
  response_.error = "cancelled";
  return std::move(callback_);
}

void HttpCall::Cancel() {
  if (Settled()) return;
  HttpClient* owner = owner_;
  uint64_t id = id_;
  // Destroyed after Forget: the callback may hold what keeps other state alive.
  Callback dropped = MarkCancelled();
  // Last: the client's record may hold the only reference to this call.
  if (owner != nullptr) owner->Forget(id);
}

bool HttpRequestHandle::Pending() const {
  auto call = call_.lock();
  return call != nullptr && !call->Settled();
}

void HttpRequestHandle::Cancel() {
  if (auto call = call_.lock()) call->Cancel();
}

uint64_t HttpRequestHandle::Id() const {
  auto call = call_.lock();
  return call != nullptr ? call->Id() : 0;
}

}  // namespace engine::http
