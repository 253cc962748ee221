/*
 * Paces a real-time loop: untilNext tells it how long to wait, tick whether a frame is due and how
 * long its step is.
 */
#include "engine/host/FramePacer.h"

#include <algorithm>

namespace engine::host {

double FramePacer::tick(double now, double interval) {
    if (last_ < 0) {
        last_ = now;
        next_ = now;
    }
    if (now < next_ - interval * kEarlyShare) return -1;
    const double step = std::clamp(now - last_, 0.0, kLongestStep);
    last_ = now;
    // Counting from the due time, not from now, keeps small delays from adding up.
    next_ += interval;
    if (next_ < now - interval) next_ = now;
    return step;
}

double FramePacer::untilNext(double now) const { return last_ < 0 ? 0 : std::max(0.0, next_ - now); }

}  // namespace engine::host
