/*
 * Checks how an ally's attack, HP and recovery come out of its owned record once quest states and
 * attack factors are applied, and how its skill countdown runs down and reloads. The status is
 * built from the record's address, so the record sits in a named local declared before it. States
 * go in through addState, and the getters are then read back as whole numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/data/server/UserZelvakInfo.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"

using Fenwaro::Data::QuestAllyZelvakStatus;
using Fenwaro::Data::QuestZelvakState;
using Fenwaro::Data::UserZelvakInfo;
using Fenwaro::Data::ZelvakBaseInfo;
namespace Z = Fenwaro::Constants::Zelvak;

namespace {

// Attack 101, HP 1001, recovery 33 at every level; skill turn 6 shortened by skill level 3 to 4.
UserZelvakInfo makeOwned() {
    ZelvakBaseInfo species;
    species.setMaxLv(10);
    species.setHp(1001, 1001);
    species.setAttack(101, 101);
    species.setRecovery(33, 33);
    species.setSkill(1, 6, 1, "s");
    // The odd base figures make a factor of 1.5 or 0.5 land on a half, which is what exposes the
    // rounding rule.
    return UserZelvakInfo(species, engine::ValueMap{{"user_zelvak_id", 1}, {"level", 5}, {"skill_lv", 3}});
}

}  // namespace

TEST(QuestAllyZelvakStatusTest, UpStatesMultiplyInOrderAndRoundHalfUp) {
    const UserZelvakInfo owned = makeOwned();
    const struct {
        std::vector<QuestZelvakState> states;
        int attack, hp, recovery;
    } cases[] = {
        {{}, 101, 1001, 33},
        {{{Z::AttackUp, -1, 1.5f, -1}}, 152, 1001, 33},  // 151.5 rounds up
        {{{Z::AttackUp, -1, 1.5f, -1}, {Z::AttackUp, -1, 2.0f, -1}}, 303, 1001, 33},
        {{{Z::HPUp, -1, 1.5f, -1}, {Z::RecoveryUp, -1, 0.5f, -1}}, 101, 1502, 17},  // 1501.5, 16.5
        {{{Z::Poison, 3, 40.0f, 3}, {Z::DefenseDown, 2, 0.1f, 2}}, 101, 1001, 33},  // not the ally's kinds
    };
    for (const auto& c : cases) {
        QuestAllyZelvakStatus status(&owned);
        for (const auto& s : c.states)
            status.addState(s);
        // Rounding comes once, after all factors: 101 × 1.5 × 2 = 303, while rounding after the
        // first factor would give 152 × 2 = 304.
        EXPECT_EQ(status.getAttackReflectStates(), c.attack);
        EXPECT_EQ(status.getHPReflectStates(), c.hp);
        EXPECT_EQ(status.getRecoveryReflectStates(), c.recovery);
        // Equal to the reflected attack here because no attack factor has been multiplied in.
        EXPECT_EQ(status.getCurrentAttack(), c.attack);
    }
}

TEST(QuestAllyZelvakStatusTest, AttackFactorAndSkillTurns) {
    const UserZelvakInfo owned = makeOwned();
    QuestAllyZelvakStatus status(&owned);
    EXPECT_EQ(status.getAttackFactor(), 1.0f);
    // Factors accumulate instead of replacing each other; a replaced factor would leave 121.
    status.multiplyAttackFactor(1.2f);
    status.multiplyAttackFactor(1.2f);
    EXPECT_EQ(status.getCurrentAttack(), 145);  // 101 × 1.44 = 145.44

    EXPECT_EQ(status.getRemainingSkillTurn(), 4);
    status.elapsedTurn(1);
    EXPECT_EQ(status.getRemainingSkillTurn(), 3);
    // Ten turns against three left stop at 0, not at -7.
    status.elapsedTurn(10);
    EXPECT_EQ(status.getRemainingSkillTurn(), 0);
    EXPECT_TRUE(status.isSkillReady());
    status.resetRemainingSkillTurn();
    EXPECT_EQ(status.getRemainingSkillTurn(), 4);

    const QuestAllyZelvakStatus empty(nullptr);
    EXPECT_EQ(empty.getRemainingSkillTurn(), 0);
    EXPECT_EQ(empty.getCurrentAttack(), 0);
    EXPECT_EQ(empty.getHPReflectStates(), 0);
}
