#pragma once
// Frame clocks: the real monotonic clock and a scripted one for deterministic runs.
#include <cstdint>

namespace Vantor {

class Clock {
public:
    virtual ~Clock() = default;
    // The current reading in nanoseconds.
    virtual std::int64_t NowNanoseconds() const = 0;
    // Called once at the end of every frame, before the frame end stamp is taken.
    virtual void FrameEnded() {}
};

// Monotonic, unaffected by changes of the wall-clock time.
class MonotonicClock : public Clock {
public:
    std::int64_t NowNanoseconds() const override;
};

// Starts at 0 and advances by exactly one frame length at the end of each frame, so every
// frame measures the same length however long it really took.
class ScriptedClock : public Clock {
public:
    explicit ScriptedClock(std::int64_t frameNanoseconds) : frameLength(frameNanoseconds) {}

    std::int64_t NowNanoseconds() const override { return now; }
    void FrameEnded() override { now += frameLength; }

private:
    std::int64_t frameLength;
    std::int64_t now = 0;
};

}  // namespace Vantor
