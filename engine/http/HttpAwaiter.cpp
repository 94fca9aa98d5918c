/*
 * Suspends a routine until its call settles; the wait condition shares ownership of the call, and
 * a null call yields "no request".
 */
#include "engine/http/HttpAwaiter.h"

namespace engine::http {

void HttpAwaiter::await_suspend(Routine::Handle routine) const {
  Routine::SuspendUntil(routine, [call = call] { return call->Settled(); });
}

HttpResponse HttpAwaiter::await_resume() const {
  if (call == nullptr) {
    HttpResponse none;
    none.error = "no request";
    return none;
  }
  return call->Response();
}

}  // namespace engine::http
