#include "keltra/services/RandomUtils.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "engine/base/Random.h"

namespace Keltra {

namespace {
std::mt19937 freshGenerator() {
    return std::mt19937(engine::randomDeviceNext());
}
}  // namespace

int getRandInt(int a, int b) {
    const std::int64_t lo = a;
    const std::int64_t hi = std::max(a, b);
    // The full 32-bit range wraps to a span of 0.
    const auto span = static_cast<std::uint32_t>(hi - lo + 1);
    std::mt19937 generator = freshGenerator();
    if (span == 0) return static_cast<int>(lo + generator());
    // Draws beyond the last whole bucket are redrawn, so every value has the same chance.
    const std::uint32_t bucket = UINT32_MAX / span;
    const std::uint64_t limit = static_cast<std::uint64_t>(span) * bucket;
    std::uint32_t v = 0;
    do {
        v = generator();
    } while (v >= limit);
    return static_cast<int>(lo + v / bucket);
}

double getRand() {
    std::mt19937 generator = freshGenerator();
    const std::uint32_t first = generator();
    return detail::unitFromDraws(first, generator());
}

double detail::unitFromDraws(std::uint32_t first, std::uint32_t second) {
    // The second draw is the high half. Only the top 53 of the 64 bits are kept: a double holds them
    // exactly, so the largest value stays below 1.
    const std::uint64_t bits = ((static_cast<std::uint64_t>(second) << 32) | first) >> 11;
    return static_cast<double>(bits) * 0x1.0p-53;
}

}  // namespace Keltra
