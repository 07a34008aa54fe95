// A whole three-wave quest (the last wave a boss) played headless: the battle controller with the
// recording view, the real board model with a seeded random source and the scripted player of the
// battle tests. Reports turns (swipes and skills) per second and the time of one turn with everything
// included (set-up, progress file writes, the player's path search), and the battle's own work per
// turn: its frame updates, delayed calls, board model and view calls.
#include <benchmark/benchmark.h>

#include <string>

#include "game/data/master/SkillDataManager.h"
#include "tests/game/data/quest/QuestTestSupport.h"
#include "tests/game/quest/world/ScriptedBattle.h"

namespace {

// The battle tests' quest data (species, leader skills, the player's creatures, helpers and the
// three-wave quest), set up outside a test.
class QuestData final : public quest_test::QuestDataTest {
public:
    QuestData() {
        const std::string json = R"({"list":[{"id":1,"skill_type":11,"damage":40}]})";
        Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
            "res/dat/skill_list.dat", Fenwaro::DLResourcesPath::getDataFileBFKey(), json.data(), json.size());
        Fenwaro::Data::Local::SkillDataManager::getInstance()->loadSkillList("res/dat/skill_list.dat");
        Fenwaro::Data::Server::DataWriter::updateQuestData(questAnswer());
    }
    void TestBody() override {}
};

void BM_ThreeWaveBattle(benchmark::State& state) {
    QuestData data;
    long long turns = 0;
    double rules = 0;
    unsigned seed = 1;
    for (auto _ : state) {
        world_test::ScriptedBattle battle(seed++ % 16);
        if (!battle.play() || !battle.finished) {
            state.SkipWithError("the battle did not end");
            break;
        }
        turns += battle.turns + battle.skills;
        rules += battle.rulesSeconds();
    }
    state.counters["turns/s"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
    state.counters["s/turn"] = benchmark::Counter(static_cast<double>(turns),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The rules alone: without set-up, the player's path search and the dialogs' file writes.
    if (turns > 0) state.counters["rules_us/turn"] = rules * 1e6 / static_cast<double>(turns);
}
BENCHMARK(BM_ThreeWaveBattle)->Unit(benchmark::kMillisecond);

}  // namespace
