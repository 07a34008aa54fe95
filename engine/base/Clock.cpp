/*
 * Gives the process one replaceable source of time. clock() hands out whatever gClock points at,
 * which is the real clock until setClock() installs another. Whole seconds and monotonic
 * milliseconds are derived in the base class from the virtual reads.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

#include "engine/base/ProcessState.h"

namespace engine {

namespace {
RealClock gRealClock;
Clock* gClock = &gRealClock;
}  // namespace

std::tm Clock::localTime(std::int64_t epochSeconds) const {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(epochSeconds);
    localtime_r(&t, &out);
    return out;
}

std::int64_t Clock::epochSeconds() const {
    const std::int64_t ms = epochMilliseconds();
    // Rounds down on both sides of the epoch, where plain division would turn -1 ms into 0: -1
    // gives -(1000 / 1000) = -1, and -1001 gives -2.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

std::int64_t Clock::monotonicMilliseconds() const {
    // The small addend absorbs binary rounding: ten steps of 0.1 s sum to 0.9999999999999999,
    // which would otherwise floor to 999.
    return static_cast<std::int64_t>(std::floor(monotonicSeconds() * 1000.0 + 1e-6));
}

double RealClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t RealClock::epochMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t VirtualClock::epochMilliseconds() const {
    return static_cast<std::int64_t>(std::floor((mEpochBase + mSinceBase) * 1000.0 + 1e-6));
}

std::tm VirtualClock::localTime(std::int64_t epochSeconds) const {
    std::tm out{};
    const std::time_t t = static_cast<std::time_t>(epochSeconds + mUtcOffset);
    // The offset is already added, so the machine's own time zone plays no part: with 3600, epoch
    // 0 reads 01:00.
    gmtime_r(&t, &out);
    out.tm_gmtoff = mUtcOffset;
    return out;
}

void VirtualClock::advance(double seconds) {
    mMonotonic += seconds;
    mSinceBase += seconds;
}

void VirtualClock::setEpochMilliseconds(std::int64_t ms) {
    // Monotonic time is left alone, so changing the date does not disturb measured intervals.
    mEpochBase = static_cast<double>(ms) / 1000.0;
    mSinceBase = 0;
}

Clock& clock() {
    return *gClock;
}

void setClock(Clock* c) {
    gClock = c ? c : &gRealClock;
}

namespace {
void resetClock() {
    setClock(nullptr);
}
ResetOnTestStart gReset{"Clock", &resetClock};
}  // namespace

}  // namespace engine
