#pragma once

namespace engine {

// Where the loop reads the time. The real clock is the monotonic system clock; tests use a ManualClock
// and step frames with chosen deltas, so that no test waits on the wall clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;                // seconds on a monotonic scale
    virtual void SleepUntil(double deadline) = 0;  // waits (or, for a manual clock, jumps) to deadline
};

class RealClock final : public Clock {
public:
    double now() const override;
    void SleepUntil(double deadline) override;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double now() const override { return now_; }
    void SleepUntil(double deadline) override {
        if (deadline > now_) now_ = deadline;
    }
    void Advance(double seconds) {
        if (seconds > 0) now_ += seconds;
    }

private:
    double now_;
};

}  // namespace engine
