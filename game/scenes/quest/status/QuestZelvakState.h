#pragma once

namespace Fenwaro::Constants::Zelvak {

// Kinds of timed battle states. Leader skills give the first three for the whole battle; active
// skills give poison to enemies and lower their defence for a few turns.
enum BattleState : int { AttackUp = 1, HPUp = 2, RecoveryUp = 3, Poison = 4, DefenseDown = 5 };

}  // namespace Fenwaro::Constants::Zelvak

namespace Fenwaro::Data {

// One timed state on a battle status: a plain value, copied in and out.
struct QuestZelvakState {
    static constexpr int Permanent = -1;

    Constants::Zelvak::BattleState kind = Constants::Zelvak::AttackUp;
    // Turns it was given for, or Permanent.
    int duration = Permanent;
    // A multiplier for the up and down kinds; the damage per turn for poison.
    float value = 1.0f;
    // Turns left, or Permanent (never counts down).
    int remainingTurns = Permanent;

    bool operator==(const QuestZelvakState&) const = default;
};

}  // namespace Fenwaro::Data
