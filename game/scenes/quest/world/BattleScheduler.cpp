/*
 * Passes delayed calls on to Keltra, moving the callback so its captures aren't copied again.
 */
#include "game/scenes/quest/world/BattleScheduler.h"

#include <utility>

#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

void SceneBattleScheduler::delay(float seconds, std::function<void()> callback) {
    Keltra::delayExecution(seconds, std::move(callback));
}

}  // namespace Fenwaro::Scenes::Quest
