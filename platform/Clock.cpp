/*
 * Reads the steady clock in nanoseconds; its starting point is unspecified, so only differences
 * between readings mean something.
 */
#include "Clock.h"

#include <chrono>

namespace Vantor {

std::int64_t MonotonicClock::NowNanoseconds() const {
    const auto sinceEpoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
}

}  // namespace Vantor
