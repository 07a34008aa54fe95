#pragma once

#include <functional>

namespace Fenwaro::Scenes::Quest {

// Delayed calls for the battle controller: `callback` runs on the main thread once `seconds` have
// passed on the game clock, or never when the battle scene goes first.
class BattleScheduler {
public:
    virtual ~BattleScheduler() = default;
    virtual void delay(float seconds, std::function<void()> callback) = 0;
};

// Delays through actions on the running scene (Keltra::delayExecution).
class SceneBattleScheduler final : public BattleScheduler {
public:
    void delay(float seconds, std::function<void()> callback) override;
};

}  // namespace Fenwaro::Scenes::Quest
