/*
 * Looks up the engine's HTTP subsystem and adds it when none is found, so Client() needs no
 * earlier registration.
 */
#include "engine/http/HttpSubsystem.h"

#include "engine/core/Engine.h"

namespace engine::http {

HttpSubsystem& HttpSubsystem::Of(Engine& engine) {
  if (auto* found = engine.FindSubsystem<HttpSubsystem>()) return *found;
  return engine.AddSubsystem<HttpSubsystem>();
}

HttpClient& Client() { return HttpSubsystem::Of(Engine::Current()).client(); }

}  // namespace engine::http
