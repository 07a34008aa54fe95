#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/quest/board/PuzzleBoard.h"
#include "game/scenes/quest/world/World.h"
#include "tests/game/quest/world/BattleFakes.h"

namespace world_test {

// The real board model behind the battle's board seam. It reports what PuzzleLayer reports, in the
// same order, but at once instead of over its animations; only the refill keeps its 0.375 s.
class ModelBoard final : public BattleBoard {
public:
    static constexpr float kFillSeconds = 0.375f;

    ModelBoard(ManualScheduler& scheduler, BoardRandom random)
        : mScheduler(scheduler), mBoard(std::move(random)) {
        mBoard.setUp();
    }

    bool isIdle() const override { return mBoard.isIdle(); }
    bool startPuzzle() override {
        const StartResult result = mBoard.startPuzzle();
        if (result == StartResult::Clogging && listener) listener->onPuzzleClogging();
        return result != StartResult::Refused;
    }
    bool stopPuzzle() override { return mBoard.stopPuzzle(); }
    void refillDrops() override {
        // The scene petrifies a stopped board at game over; only then may it reshuffle.
        if (mBoard.state() == PuzzleBoard::State::Stopped) mBoard.petrifyAll();
        if (!mBoard.refillDrops()) return;
        mBoard.completeRefillDrops();
        if (listener) listener->onPuzzleRefillFinished();
    }
    void setHeartMultiplier(float multiplier) override { mBoard.setHeartMultiplier(multiplier); }
    void setDropToCenterAfterFinishedSwipe() override {}
    void fillDrops() override {
        if (!mBoard.fillDrops()) return;
        mScheduler.delay(kFillSeconds, [this] {
            if (mBoard.finishFillDrops() && listener) listener->onPuzzleFinished();
        });
    }
    int countElemtDrop(Element element) const override { return mBoard.countElemtDrop(element); }
    void darken(bool) override {}

    // A swipe through `cells` in order, released at once. False when the board took no swipe.
    bool swipe(const std::vector<int>& cells, std::int64_t nowMs) {
        if (cells.empty() || mBoard.beginSwipe(cells.front(), nowMs) != SwipeBegin::Began) return false;
        if (listener) listener->onPuzzleSwipeBegan();
        for (size_t i = 1; i < cells.size(); ++i)
            mBoard.continueSwipe(cells[i], nowMs);
        const SwipeRelease release = mBoard.releaseSwipe();
        if (!listener) return true;
        listener->onPuzzleSwipeFinished(release.cancelled, release.chainLength);
        if (release.cancelled) {
            listener->onPuzzleFinished();
            return true;
        }
        listener->onPuzzleEvalBegan();
        const auto runs = release.runList();
        for (size_t k = 0; k < runs.size(); ++k) {
            for (int i = runs[k].first; i < runs[k].first + runs[k].length; ++i)
                if (release.drops[static_cast<size_t>(i)].heart) listener->onPuzzleEvalRecoveryDrop(nullptr);
            listener->onPuzzleEvalDropChain(runs[k].element, runs[k].length, nullptr);
        }
        listener->onPuzzleEvalFinished(static_cast<int>(runs.size()));
        return true;
    }

    // The longest path of neighbouring beads of one element (up to `limit`), the first found on ties.
    std::vector<int> longestPath(size_t limit = 8) const {
        std::vector<int> best, path;
        std::vector<bool> used(kBoardCells, false);
        for (int start = 0; start < kBoardCells; ++start) {
            path.assign(1, start);
            used[static_cast<size_t>(start)] = true;
            extend(path, used, best, limit);
            used[static_cast<size_t>(start)] = false;
        }
        return best;
    }

    PuzzleLayerListener* listener = nullptr;

private:
    void extend(std::vector<int>& path, std::vector<bool>& used, std::vector<int>& best, size_t limit) const {
        if (path.size() > best.size()) best = path;
        if (path.size() >= limit || best.size() >= limit) return;
        const Element element = mBoard.drop(path.front()).element;
        for (int next = 0; next < kBoardCells; ++next) {
            if (used[static_cast<size_t>(next)] || !isNeighbour(path.back(), next) ||
                mBoard.drop(next).element != element)
                continue;
            used[static_cast<size_t>(next)] = true;
            path.push_back(next);
            extend(path, used, best, limit);
            path.pop_back();
            used[static_cast<size_t>(next)] = false;
        }
    }

    ManualScheduler& mScheduler;
    PuzzleBoard mBoard;
};

// One quest played to its end by a scripted player in virtual time: it uses every skill that is ready
// and usable, otherwise swipes the longest path of one element; it says yes to every continue (the
// server grants it), closes every message and takes the win. The quest data must be in place.
class ScriptedBattle {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    explicit ScriptedBattle(unsigned seed)
        : mRandom(seed),
          board(scheduler,
                BoardRandom{[this](int a, int b) {
                                return std::uniform_int_distribution<int>(a, std::max(a, b))(mRandom);
                            },
                            [this] { return std::uniform_real_distribution<double>(0, 1)(mRandom); }}) {
        board.listener = &world;
    }

    // Plays until the quest is left or `limit` seconds have passed; false when set-up failed.
    bool play(double limit = 3600) {
        if (!world.init()) return false;
        world.start();
        const auto begin = Clock::now();
        long frame = 0;
        while (!finished && static_cast<double>(frame) * kFrame < limit) {
            ++frame;
            scheduler.advanceTo(static_cast<double>(frame) * kFrame);
            world.update(static_cast<float>(kFrame));
            act();
        }
        loopSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
        return true;
    }
    // Seconds of the battle's own work while it ran: every frame but the player's choices and the
    // dialogs (which save the progress file).
    double rulesSeconds() const { return loopSeconds - playerSeconds; }

    auto& progress() const { return *Fenwaro::Data::Local::QuestProgressDataManager::getInstance(); }

    // One line per move of the player: time, wave, party HP, enemy HPs, coins and talismans.
    std::vector<std::string> trace;
    int turns = 0;
    int skills = 0;
    int continuesGranted = 0;
    bool finished = false;
    double loopSeconds = 0;
    double playerSeconds = 0;

    ManualScheduler scheduler;
    FakeBattleView view{scheduler, [this](const std::string& call) {
                            if (call == "finishQuest") finished = true;
                        }};
    FakeContinueRequester continues;

private:
    using Clock = std::chrono::steady_clock;
    struct Stopwatch {
        double& total;
        Clock::time_point begin = Clock::now();
        ~Stopwatch() { total += std::chrono::duration<double>(Clock::now() - begin).count(); }
    };

    void act() {
        if (!view.dialog.empty()) {
            const Stopwatch watch{playerSeconds};
            const bool continueAsked = view.dialog == "showContinueDialog";
            const int before = continues.requests;
            view.choose(0);
            if (continueAsked && continues.requests > before) {
                ++continuesGranted;
                world.onAPIRequestSucceeded(World::kContinueRequestTag, nullptr);
            }
            return;
        }
        if (!world.isAllowUserAction()) return;
        {
            const Stopwatch watch{playerSeconds};
            record();
        }
        for (int slot = 0; slot < Fenwaro::Data::Local::QuestProgressDataManager::kSlotCount; ++slot) {
            if (!world.ableExertSkill(slot)) continue;
            world.onPartyIconTapped(slot);
            view.choose(0);
            ++skills;
            return;
        }
        ++turns;
        std::vector<int> path;
        {
            const Stopwatch watch{playerSeconds};
            path = board.longestPath();
        }
        board.swipe(path, static_cast<std::int64_t>(scheduler.now() * 1000));
    }
    void record() {
        auto& p = progress();
        char line[96];
        std::snprintf(line, sizeof line, "%.3f w%d hp%d c%d o%d", scheduler.now(), p.mCurBattle,
                      p.mCurPlayerHP, p.mCurGetCoinCount, p.mCurGetOfudaCount);
        std::string s = line;
        for (const auto* enemy : p.getEnemyZelvakInfoList())
            s += " " + std::to_string(enemy->getCurrentHP());
        trace.push_back(std::move(s));
    }

    std::mt19937 mRandom;

public:
    ModelBoard board;
    World world{view, &board, scheduler, continues};
};

}  // namespace world_test
