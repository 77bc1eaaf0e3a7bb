/*
 * Moves a deadline on by one period per call and returns the time left until it.
 */
#include "engine/platform/FramePacer.h"

namespace engine {

double FramePacer::Next(double now) {
    if (!started_) {
        started_ = true;
        deadline_ = now;
    }
    deadline_ += period_;
    if (now - deadline_ > maxLag_) deadline_ = now;
    return deadline_ > now ? deadline_ - now : 0.0;
}

}  // namespace engine
