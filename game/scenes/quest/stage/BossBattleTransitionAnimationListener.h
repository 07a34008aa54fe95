#pragma once

namespace Fenwaro::Scenes::Quest {

// What the boss intro tells its owner (the battle scene): that it started and that it finished.
class BossBattleTransitionAnimationListener {
public:
    virtual ~BossBattleTransitionAnimationListener() = default;
    virtual void onBossBattleTransitionAnimStarted() {}
    virtual void onBossBattleTransitionAnimFinished() {}
};

}  // namespace Fenwaro::Scenes::Quest
