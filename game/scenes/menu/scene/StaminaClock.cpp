#include "game/scenes/menu/scene/StaminaClock.h"

#include <algorithm>

namespace Fenwaro::Scenes::Menu {

StaminaClock computeStaminaClock(int stored, int maximum, std::int64_t secondsToFull) {
    StaminaClock clock;
    if (secondsToFull <= 0) {
        clock.stamina = std::max(stored, maximum);
        return clock;
    }
    if (stored >= maximum) {
        clock.stamina = stored;
        return clock;
    }
    const std::int64_t missing = (secondsToFull + kStaminaPointSeconds - 1) / kStaminaPointSeconds;
    clock.stamina = static_cast<int>(std::clamp<std::int64_t>(maximum - missing, 0, std::max(maximum, 0)));
    const std::int64_t toNext = secondsToFull - (missing - 1) * kStaminaPointSeconds;
    clock.minutes = static_cast<int>(toNext / 60);
    clock.seconds = static_cast<int>(toNext % 60);
    return clock;
}

}  // namespace Fenwaro::Scenes::Menu
