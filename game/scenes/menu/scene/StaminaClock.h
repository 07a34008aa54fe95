#pragma once

#include <cstdint>

namespace Fenwaro::Scenes::Menu {

// The stamina shown now and the time to the next point, from the stored stamina, its maximum and the
// time left until it is full (one point every 300 s before that).
struct StaminaClock {
    int stamina = 0;
    int minutes = 0;
    int seconds = 0;
};

inline constexpr std::int64_t kStaminaPointSeconds = 300;

// A point still missing counts from the first second of its 300 s, so 300 s left is one point short
// with 05:00 to go; the shown value never drops below 0 whatever the clock says.
StaminaClock computeStaminaClock(int stored, int maximum, std::int64_t secondsToFull);

}  // namespace Fenwaro::Scenes::Menu
