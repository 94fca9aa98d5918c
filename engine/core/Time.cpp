/*
 * Each call reads from whichever engine is current at that moment; realtimeSinceStartup alone asks
 * RealTime() instead of the TimeState, so it does not come from the stored frame values.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
double Time::time() { return Engine::Current().time().time; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Current().RealTime(); }
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
int64_t Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine
