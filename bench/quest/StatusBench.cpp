// One battle turn's damage rule: every ally's attack under its states against every enemy of a full
// wave with defence-down states, as the attack phase works it out before the hits are shown.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"

namespace {

using namespace Fenwaro::Data;
namespace Z = Fenwaro::Constants::Zelvak;

void BM_TurnDamage(benchmark::State& state) {
    // Each status is given a pointer to its record, so the vector has its full size from the
    // start. Declared before allies, it is also destroyed after them.
    std::vector<UserZelvakInfo> owned(6);
    std::vector<std::unique_ptr<QuestAllyZelvakStatus>> allies;
    for (int i = 0; i < 6; ++i) {
        // Six allies over five elements: ally 5 has the same first element as ally 0.
        owned[static_cast<std::size_t>(i)].setElements({i % 5, 6});
        allies.push_back(std::make_unique<QuestAllyZelvakStatus>(&owned[static_cast<std::size_t>(i)]));
        allies.back()->addState({Z::AttackUp, -1, 1.5f, -1});
        allies.back()->addState({Z::HPUp, -1, 1.2f, -1});
    }
    // The same rule as for owned: full size first, and declared before the statuses that point
    // into it.
    std::vector<EnemyZelvakInfo> enemyRecords(5);
    std::vector<std::unique_ptr<QuestEnemyZelvakStatus>> enemies;
    for (int i = 0; i < 5; ++i) {
        EnemyZelvakInfo& record = enemyRecords[static_cast<std::size_t>(i)];
        record.setElements({i, 6});
        // Defence runs from 40 to 44, so the enemies are not all alike.
        record.setDefense(40 + i);
        record.setHp(1000000);
        enemies.push_back(std::make_unique<QuestEnemyZelvakStatus>(&record));
        enemies.back()->addState({Z::DefenseDown, 3, 0.5f, 3});
        enemies.back()->addState({Z::Poison, 3, 20.0f, 3});
    }
    for (auto _ : state) {
        long long total = 0;
        for (const auto& ally : allies) {
            // Set before the attack is read, once per ally and pass, as in a turn.
            ally->setAttackFactor(1.44f);
            const int attack = ally->getCurrentAttack() + 500;
            const int element = ally->getUserRecord()->getElement();
            // Attack and element are read once per ally and used for all five enemies.
            for (const auto& enemy : enemies)
                total += enemy->simulateDamage(element, attack, false);
        }
        benchmark::DoNotOptimize(total);
    }
    // Six allies times five enemies make 30 damage results a pass; change this number together
    // with the loops above.
    state.SetItemsProcessed(state.iterations() * 30);
}
BENCHMARK(BM_TurnDamage);

}  // namespace
