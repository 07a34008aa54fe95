#pragma once

#include "game/scenes/quest/world/BattleSequence.h"

namespace Fenwaro::Data {
class QuestEnemyZelvakStatus;
}

namespace Fenwaro::Scenes::Quest {

// Hooks through which a scripted (tutorial) battle steers World without changing it. World holds a
// non-owning pointer, null in a normal battle; every default keeps the normal battle.
class WorldController {
public:
    virtual ~WorldController() = default;

    // At the hit of every ally attack, per target; the result, truncated, is dealt instead.
    virtual float rewriteAllyAttackValue(float value, int element, int enemyIndex,
                                         Data::QuestEnemyZelvakStatus* enemy) {
        static_cast<void>(element);
        static_cast<void>(enemyIndex);
        static_cast<void>(enemy);
        return value;
    }
    // Another state than the one given is taken, and the step of that state skipped for the frame.
    virtual BattleSequence hookStartBattle(BattleSequence next) { return next; }
    virtual BattleSequence hookStartTurn(BattleSequence next) { return next; }
    virtual BattleSequence hookFinishTurn(BattleSequence next) { return next; }
    // False ignores the tap.
    virtual bool hookPartyIconTapped(int slot) {
        static_cast<void>(slot);
        return true;
    }
    virtual bool hookEnemyTapped(int enemyIndex) {
        static_cast<void>(enemyIndex);
        return true;
    }
    virtual void hookCancelExertSkill(int slot) { static_cast<void>(slot); }
};

}  // namespace Fenwaro::Scenes::Quest
