/*
 * Checks the list of timed states that a quest status carries. addState appends a state,
 * elapsedTurn takes turns off each timed one and drops those that reach 0, and
 * onFinishStateEffective is called for the ones that ran out. A remaining count of -1 marks a
 * permanent state, which elapsing turns leave alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/master/ZelvakBaseInfo.h"
#include "game/scenes/quest/status/QuestZelvakStatus.h"

using Fenwaro::Data::QuestZelvakState;
using Fenwaro::Data::QuestZelvakStatus;
namespace Z = Fenwaro::Constants::Zelvak;

namespace {

// Records what runs out, and when.
class RecordingStatus : public QuestZelvakStatus {
public:
    using QuestZelvakStatus::QuestZelvakStatus;
    // Stores a copy, so the finished state can be compared after the status has dropped its own
    // entry.
    void onFinishStateEffective(const QuestZelvakState& state) override { finished.push_back(state); }
    std::vector<QuestZelvakState> finished;
};

}  // namespace

TEST(QuestZelvakStatusTest, TimedStatesRunOutPermanentOnesStay) {
    const Fenwaro::Data::ZelvakBaseInfo record;
    RecordingStatus status(&record);
    status.addState({Z::Poison, 3, 12.0f, 3});
    status.addState({Z::AttackUp, -1, 1.5f, -1});
    status.addState({Z::DefenseDown, 1, 0.5f, 1});

    status.elapsedTurn(1);
    ASSERT_EQ(status.finished.size(), 1u);
    // The hook sees the state with its remaining turns already at 0, while the original length of
    // 1 is unchanged.
    EXPECT_EQ(status.finished[0], (QuestZelvakState{Z::DefenseDown, 1, 0.5f, 0}));
    EXPECT_FALSE(status.isStateEffective(Z::DefenseDown));

    status.elapsedTurn(1);
    ASSERT_EQ(status.getStateList(Z::Poison).size(), 1u);
    EXPECT_EQ(status.getStateList(Z::Poison)[0]->remainingTurns, 1);
    EXPECT_EQ(status.finished.size(), 1u);

    status.elapsedTurn(1);
    ASSERT_EQ(status.finished.size(), 2u);
    EXPECT_EQ(status.finished[1], (QuestZelvakState{Z::Poison, 3, 12.0f, 0}));

    for (int i = 0; i < 50; ++i)
        status.elapsedTurn(1);
    ASSERT_EQ(status.getStateList().size(), 1u);
    // After 53 turns in all, the -1 has not been counted down.
    EXPECT_EQ(*status.getStateList()[0], (QuestZelvakState{Z::AttackUp, -1, 1.5f, -1}));
    EXPECT_EQ(status.getElapsedTurns(), 53);
}

TEST(QuestZelvakStatusTest, SeveralTurnsAtOnceAndListsByKind) {
    QuestZelvakStatus status(nullptr);
    status.addState({Z::Poison, 2, 1.0f, 2});
    status.addState({Z::DefenseDown, 5, 0.5f, 5});
    status.addState({Z::Poison, 4, 2.0f, 4});

    // The filtered list keeps the order in which the states were added.
    const auto poisons = status.getStateList(Z::Poison);
    ASSERT_EQ(poisons.size(), 2u);
    EXPECT_EQ(poisons[0]->value, 1.0f);
    EXPECT_EQ(poisons[1]->value, 2.0f);

    status.elapsedTurn(3);  // the 2-turn poison goes, 1 and 2 turns are left on the others
    // The list is fetched again because elapsing turns removed an entry.
    const auto all = status.getStateList();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->kind, Z::DefenseDown);
    EXPECT_EQ(all[0]->remainingTurns, 2);
    EXPECT_EQ(all[1]->remainingTurns, 1);

    EXPECT_EQ(status.eraseState(Z::HPUp), 0);
    // The return value is the number of states removed: one poison is left, and a kind not in the
    // list gives 0.
    EXPECT_EQ(status.eraseState(Z::Poison), 1);
    EXPECT_TRUE(status.isStateEffective(Z::DefenseDown));
    EXPECT_FALSE(status.isStateEffective(Z::Poison));
}
