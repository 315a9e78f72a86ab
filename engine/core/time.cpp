/*
 * Measures real seconds between successive calls on the monotonic steady clock; the first call
 * sets the baseline and returns 0.
 */
#include "engine/core/time.hpp"

namespace engine {

double RealClock::NextDelta() {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return 0.0;
    }
    const double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return delta;
}

}  // namespace engine
