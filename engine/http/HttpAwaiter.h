#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "engine/http/HttpCall.h"

namespace engine::http {

// What a routine co_awaits to wait for a call: it resumes in the first frame after the call is
// delivered or cancelled, and gets a copy of the response (a cancelled call's says "cancelled").
//   HttpResponse answer = co_await http::Await(http::Client().Start(request));
struct HttpAwaiter {
  std::shared_ptr<HttpCall> call;

  bool await_ready() const noexcept { return call == nullptr || call->Settled(); }
  void await_suspend(Routine::Handle routine) const;
  HttpResponse await_resume() const;
};

inline HttpAwaiter Await(std::shared_ptr<HttpCall> call) { return HttpAwaiter{std::move(call)}; }

}  // namespace engine::http
