/*
 * Hands the whole calculation to Data::Stamina::at, with 0 as its last argument, and repacks the
 * result as a StaminaClock.
 */
#include "game/scenes/menu/scene/StaminaClock.h"

#include "game/data/server/Stamina.h"

namespace Fenwaro::Scenes::Menu {

StaminaClock computeStaminaClock(int stored, int maximum, std::int64_t secondsToFull) {
    const Data::Stamina::Now now = Data::Stamina::at(stored, maximum, secondsToFull, 0);
    return {now.stamina, now.minutes, now.seconds};
}

}  // namespace Fenwaro::Scenes::Menu
