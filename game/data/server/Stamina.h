#pragma once

#include <algorithm>
#include <cstdint>

// The player's stamina as it stands at a moment, from the stored value, the maximum and the time of full
// recovery: one point comes back every 300 seconds. The menu's stamina clock and the quest checks share it.
namespace Fenwaro::Data::Stamina {

inline constexpr std::int64_t kSecondsPerPoint = 300;

struct Now {
    int stamina;  // as it stands
    int minutes;  // to the next point, 0 once full
    int seconds;
};

// A point still missing counts from the first second of its 300 s: with 300 s to full the player is one
// point short, 05:00 from the next. The value never drops below 0 whatever the clock says.
inline Now at(int stored, int max, std::int64_t fullAt, std::int64_t now) {
    const std::int64_t d = fullAt - now;
    // Full: the stored value may stand above the maximum and stays shown.
    if (d <= 0) return {std::max(stored, max), 0, 0};
    if (stored >= max) return {stored, 0, 0};
    const std::int64_t missing = (d + kSecondsPerPoint - 1) / kSecondsPerPoint;
    const std::int64_t toNext = d - (missing - 1) * kSecondsPerPoint;
    const int shown = static_cast<int>(std::clamp<std::int64_t>(max - missing, 0, std::max(max, 0)));
    return {shown, static_cast<int>(toNext / 60), static_cast<int>(toNext % 60)};
}

}  // namespace Fenwaro::Data::Stamina
