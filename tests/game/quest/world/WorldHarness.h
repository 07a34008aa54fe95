#pragma once

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/quest/world/World.h"
#include "tests/game/data/quest/QuestTestSupport.h"
#include "tests/game/quest/world/BattleFakes.h"

namespace world_test {

using Fenwaro::Data::Local::QuestProgressDataManager;

// A World over the recording view, the fake board and virtual time, on the three-wave quest of the
// quest-data fixture (wave 0: enemies of 100 and 200 HP striking for 30 every 2 and every 1 turns;
// wave 1: 300 HP; wave 2, the boss: 900 HP). Every view and board call is logged as
// "time outer/state call".
class WorldTest : public quest_test::QuestDataTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    WorldTest() { board.listener = &world; }

    QuestProgressDataManager& progress() { return *QuestProgressDataManager::getInstance(); }

    // The quest set up and started; runs until the player may move.
    void startQuest() { startQuest(questAnswer()); }
    void startQuest(const engine::ValueMap& answer) {
        Fenwaro::Data::Server::DataWriter::updateQuestData(answer);
        ASSERT_TRUE(world.init());
        world.start();
        runUntilPlayerMove();
    }

    // Frames of 1/60 s: what falls due runs first, then World's update.
    void run(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            ++mFrame;
            scheduler.advanceTo(static_cast<double>(mFrame) * kFrame);
            world.update(static_cast<float>(kFrame));
        }
    }
    void runUntilPlayerMove(double limit = 30) {
        for (double t = 0; t < limit && !world.isAllowUserAction(); t += kFrame)
            run(kFrame);
        ASSERT_TRUE(world.isAllowUserAction());
    }
    // A swipe of three beads; the board then reports its end.
    void playTurn() {
        world.onPuzzleSwipeBegan();
        world.onPuzzleSwipeFinished(false, 3);
        world.onPuzzleEvalBegan();
        world.onPuzzleFinished();
        board.idle = true;
    }
    void killWave() {
        for (auto* enemy : progress().getEnemyZelvakInfoList())
            enemy->setCurrentHP(0);
    }
    // The log from entry `from` on, lines holding `filter` only.
    std::vector<std::string> logFrom(size_t from, const std::string& filter = "") const {
        std::vector<std::string> out;
        for (size_t i = from; i < mLog.size(); ++i)
            if (filter.empty() || mLog[i].find(filter) != std::string::npos) out.push_back(mLog[i]);
        return out;
    }
    size_t mark() const { return mLog.size(); }
    // The last call, without its time and states.
    std::string lastCall() const {
        if (mLog.empty()) return {};
        const std::string& line = mLog.back();
        return line.substr(line.find(' ', line.find(' ') + 1) + 1);
    }

    std::vector<std::string> mLog;
    ManualScheduler scheduler;
    // Calls left out of the log; a test about attack values clears it.
    std::vector<std::string> unlogged{"setAllyAttack"};
    std::function<void(const std::string&)> logger = [this](const std::string& call) {
        for (const auto& prefix : unlogged)
            if (call.rfind(prefix, 0) == 0) return;
        char t[32];
        std::snprintf(t, sizeof t, "%.4f %d/%d ", scheduler.now(), world.getSequence(),
                      world.getBattleState());
        mLog.push_back(t + call);
    };
    FakeBattleView view{scheduler, logger};
    FakeBoard board{logger};
    FakeContinueRequester continues;
    World world{view, &board, scheduler, continues};
    long mFrame = 0;
};

}  // namespace world_test
