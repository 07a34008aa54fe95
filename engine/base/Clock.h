#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

// Every time read of the game goes through the current clock, so tests can run on virtual time and
// set the date and the time of day.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds on a monotonic clock; only differences mean anything.
    virtual double monotonicSeconds() const = 0;
    // Wall-clock time since the epoch.
    virtual std::int64_t epochMilliseconds() const = 0;
    // Local time of the given epoch seconds.
    virtual std::tm localTime(std::int64_t epochSeconds) const;

    std::int64_t epochSeconds() const;
    std::int64_t monotonicMilliseconds() const;
};

class RealClock final : public Clock {
public:
    double monotonicSeconds() const override;
    std::int64_t epochMilliseconds() const override;
};

// Moves only when told to. Starts at 2026-01-01T00:00:00Z with local time equal to UTC.
class VirtualClock final : public Clock {
public:
    double monotonicSeconds() const override { return mMonotonic; }
    std::int64_t epochMilliseconds() const override;
    std::tm localTime(std::int64_t epochSeconds) const override;

    void advance(double seconds);
    void setEpochMilliseconds(std::int64_t ms);
    void setUtcOffsetSeconds(long offset) { mUtcOffset = offset; }

private:
    double mMonotonic = 0;
    double mEpochBase = 1767225600.0;  // seconds
    double mSinceBase = 0;
    long mUtcOffset = 0;
};

// The process's clock; a real clock unless a test installs another (not owned).
Clock& clock();
void setClock(Clock* clock);

}  // namespace engine
