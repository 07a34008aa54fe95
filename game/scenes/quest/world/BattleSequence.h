#pragma once

namespace Fenwaro::Scenes::Quest {

// The turn state of a battle, stepped by World's frame update. 5 is not used.
enum BattleSequence : int {
    Waiting = 0,  // a pending callback sets the next state
    StartBattle = 1,
    StartTurn = 2,
    StartPuzzle = 3,
    PlayerMove = 4,  // the only state taking the player's taps
    Swiping = 6,
    Erasing = 7,
    ComboCountUp = 8,
    AllyAttack = 9,
    EnemyDeaths = 10,
    EnemyAttack = 11,
    PlayerHPCheck = 12,
    Poison = 13,
    FinishTurn = 14,
};

}  // namespace Fenwaro::Scenes::Quest
