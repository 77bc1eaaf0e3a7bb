/*
 * Answers static clock queries from the world that is current at the call, so two reads can come
 * from different worlds if the current one changes between them.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
const TimeState& Clock() {
    static const TimeState none;
    World* w = World::Current();
    return w ? w->time() : none;
}
}  // namespace

float Time::deltaTime() { return Clock().deltaTime; }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::timeScale() { return Clock().timeScale; }
// A negative scale is stored as 0, which pauses scaled time; without a current world the call does
// nothing.
void Time::SetTimeScale(float scale) {
    if (World* w = World::Current()) w->time().timeScale = scale < 0 ? 0 : scale;
}
double Time::time() { return Clock().time; }
double Time::unscaledTime() { return Clock().unscaledTime; }
double Time::realtimeSinceStartup() { return Clock().unscaledTime; }
uint64_t Time::frameCount() { return Clock().frameCount; }

}  // namespace engine
