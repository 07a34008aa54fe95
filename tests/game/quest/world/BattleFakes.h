/*
 * Replaces the surroundings of the battle's World with fakes driven by virtual time, so a fight
 * can run without drawing, sound or waiting. The view and the board write calls as text lines to a
 * log function supplied by the test, while the continue requester keeps its last call in fields.
 * Timed view callbacks go into the shared ManualScheduler and run when its clock is moved. Dialogs
 * instead hold their buttons until choose() is called, and the board calls its listener at once.
 */
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/scenes/quest/puzzle/BattleBoard.h"
#include "game/scenes/quest/world/BattleScheduler.h"
#include "game/scenes/quest/world/BattleView.h"
#include "game/scenes/quest/world/QuestContinueRequester.h"

namespace world_test {

using namespace Fenwaro::Scenes::Quest;

// Virtual time for the battle: delayed calls fall due in the frame their time is reached (within the
// rounding of float delays), in the order
// of their due time and then of their scheduling, as the engine's actions do.
class ManualScheduler final : public BattleScheduler {
public:
    // The key pairs the due time with a running number, so equal times stay distinct and run in
    // the order they were scheduled. Time counts from mNow: a 0.5 s delay asked for at 2.0 falls
    // due at 2.5.
    void delay(float seconds, std::function<void()> callback) override {
        mPending.emplace(std::make_pair(mNow + seconds, mNext++), std::move(callback));
    }
    double now() const { return mNow; }
    // Moves the clock to `time`, running what falls due on the way.
    void advanceTo(double time) {
        // The first entry is looked up again on each pass, so work scheduled by a callback also
        // runs in this call if it falls due by `time`. The margin absorbs float rounding: 0.1f
        // widens to about 0.1000000015, which would miss a frame at exactly 0.1 without it.
        while (!mPending.empty() && mPending.begin()->first.first <= time + 1e-6) {
            // The entry leaves the map before it runs, because the callback may call delay() and
            // change the map. The node keeps the callback alive until it returns.
            auto node = mPending.extract(mPending.begin());
            // During the callback the clock shows its due time, not the target: in advanceTo(3), a
            // callback due at 1.0 that asks for 0.5 s more gets 1.5. The max keeps an entry due
            // before now, such as one with a negative delay, from turning the clock back.
            mNow = std::max(mNow, node.key().first);
            node.mapped()();
        }
        mNow = time;
    }
    bool idle() const { return mPending.empty(); }

private:
    double mNow = 0;
    long mNext = 0;
    std::map<std::pair<double, long>, std::function<void()>> mPending;
};

// The bead board reduced to its idle flag; every call is written to the shared log.
class FakeBoard final : public BattleBoard {
public:
    explicit FakeBoard(std::function<void(const std::string&)> log) : mLog(std::move(log)) {}
    bool isIdle() const override { return idle; }
    // With a clog left, the board is idle again before the listener is told, so a listener that
    // asks isIdle() from inside the callback sees a board at rest. With clogs = 2 the first two
    // calls report clogging and the third leaves the board busy until stopPuzzle(), refillDrops()
    // or the test sets the flag.
    bool startPuzzle() override {
        mLog("board.startPuzzle");
        idle = false;
        if (clogs > 0) {
            --clogs;
            idle = true;
            if (listener) listener->onPuzzleClogging();
        }
        return true;
    }
    bool stopPuzzle() override {
        mLog("board.stopPuzzle");
        idle = true;
        return true;
    }
    // Finishes inside the call: the listener hears of the refill before refillDrops() returns,
    // with idle already set. `beads` keeps its counts.
    void refillDrops() override {
        mLog("board.refillDrops");
        idle = true;
        if (listener) listener->onPuzzleRefillFinished();
    }
    void setHeartMultiplier(float multiplier) override { heart = multiplier; }
    // The range check guards the array index, so an element without beads counts 0.
    int countElemtDrop(Element element) const override {
        return isDropElement(element) ? beads[static_cast<size_t>(element)] : 0;
    }
    void setDropToCenterAfterFinishedSwipe() override {}
    // No finish is reported and idle stays as it was; a test that needs onPuzzleFinished() has to
    // call the listener itself.
    void fillDrops() override { mLog("board.fillDrops"); }
    void darken(bool dark) override { mLog(dark ? "board.darken" : "board.brighten"); }

    bool idle = true;
    int clogs = 0;  // startPuzzle calls that find no group
    float heart = 0;
    std::array<int, kDropElementCount> beads{6, 6, 6, 6, 6};  // beads of each element
    PuzzleLayerListener* listener = nullptr;

private:
    std::function<void(const std::string&)> mLog;
};

// Keeps the last continue request but never answers it: the reply has to come from whoever drives
// the battle, as ScriptedBattle does with onAPIRequestSucceeded(). A request is counted even when
// `sendable` is false and the call returns false.
class FakeContinueRequester final : public QuestContinueRequester {
public:
    bool requestQuestContinue(Fenwaro::API::ZelvakAPIRequestListener* listener, int tag) override {
        ++requests;
        lastListener = listener;
        lastTag = tag;
        return sendable;
    }
    int requests = 0;
    int lastTag = 0;
    bool sendable = true;
    Fenwaro::API::ZelvakAPIRequestListener* lastListener = nullptr;
};

// Records the view calls World makes, returning the battle widgets' durations. Animations end through
// the scheduler after their length; dialogs wait for the test to choose.
class FakeBattleView final : public BattleView {
public:
    static constexpr float kStageStart = 1.0f;
    static constexpr float kBattleTransition = 1.0f;
    static constexpr float kBossTransition = 2.0f;
    static constexpr float kStageClear = 1.5f;
    static constexpr float kGameOver = 1.0f;
    static constexpr float kHideGameOver = 0.5f;

    // The scheduler is held by reference and must outlive the view.
    FakeBattleView(ManualScheduler& scheduler, std::function<void(const std::string&)> log)
        : mScheduler(scheduler), mLog(std::move(log)) {}

    void setDungeonStageName(const std::string& d, const std::string& s) override {
        mLog("setDungeonStageName " + d + " " + s);
    }
    void setBattleMapCount(int count) override { mLog("setBattleMapCount " + std::to_string(count)); }
    void setCurrentBattleMap(int battle, float) override {
        mLog("setCurrentBattleMap " + std::to_string(battle));
    }
    void setCoinCount(int coins, float) override { coinsShown = coins; }
    void setOfudaCount(int, float) override {}
    void setupHelpMapInfo(int b, int n) override {
        mLog("setupHelpMapInfo " + std::to_string(b) + "/" + std::to_string(n));
    }
    void setupHelpAcquiredInfo(int, int, const std::vector<int>&) override {}
    void setPartyZelvakIcons(const std::vector<int>& ids) override {
        std::string s = "setPartyZelvakIcons";
        for (int id : ids)
            s += " " + std::to_string(id);
        mLog(s);
    }
    void setPlayerHP(int hp, int max) override {
        mLog("setPlayerHP " + std::to_string(hp) + "/" + std::to_string(max));
    }
    // The returned length is all the caller gets: nothing is scheduled, so it has to time what
    // follows itself.
    float setPlayerHPWithAnimation(int hp) override {
        mLog("setPlayerHPWithAnimation " + std::to_string(hp));
        return 0.5f;
    }
    void updateCombo(int combo) override { mLog("updateCombo " + std::to_string(combo)); }
    void finishCombo() override { mLog("finishCombo"); }
    // Takes its length from the caller and leaves no log line; the arrival callback is the only
    // effect.
    void runDropPower(float seconds, const Drop*, int slot, Element, Callback arrived) override {
        mScheduler.delay(seconds, std::move(arrived));
        static_cast<void>(slot);
    }
    void setAllyAttack(int slot, int value, bool reset) override {
        mLog("setAllyAttack " + std::to_string(slot) + " " + std::to_string(value) + (reset ? " reset" : ""));
    }
    float setAllySkillTurn(int slot, int turns) override {
        mLog("setAllySkillTurn " + std::to_string(slot) + " " + std::to_string(turns));
        return 0.3f;
    }
    float resetAllySkillTurn(int slot) override {
        mLog("resetAllySkillTurn " + std::to_string(slot));
        return 0.3f;
    }
    void runAllyIconScaleAnimation(int, float) override {}
    float runAllyBlinkAnimation(int slot) override {
        mLog("runAllyBlinkAnimation " + std::to_string(slot));
        return 0.15f;
    }
    // Impact lengths: all enemies 1.3 fire, 2.0 water, 1.5 earth, light and darkness; one enemy 1.2
    // water, else 1.0.
    float runAllyAttackAnimation(int slot, int target, Element element, Callback hit, float delay) override {
        char d[16];
        std::snprintf(d, sizeof d, "%.2f", delay);
        mLog("runAllyAttackAnimation " + std::to_string(slot) + " " + std::to_string(target) + " " +
             std::to_string(element) + " " + d);
        // A negative target means all enemies: target -1 with element 0 gives 1.3, while target 2
        // with element 0 gives 1.0.
        const float impact = target < 0 ? (element == 0   ? 1.3f
                                           : element == 1 ? 2.0f
                                                          : 1.5f)
                                        : (element == 1 ? 1.2f : 1.0f);
        const float length = delay + 0.2f + impact;
        // The hit lands at three quarters of the whole length, delay included. One enemy struck by
        // element 1 after a delay of 0.5 gives 0.5 + 0.2 + 1.2 = 1.9 s, with the hit at 1.425 s.
        mScheduler.delay(length * 0.75f, std::move(hit));
        return length;
    }
    float runDropRecoveryAnimation(const Drop*, Callback arrived) override {
        mLog("runDropRecoveryAnimation");
        mScheduler.delay(0.25f, std::move(arrived));
        return 0.25f;
    }
    float setRecoveryValueWithAnimation(int value) override {
        mLog("setRecoveryValueWithAnimation " + std::to_string(value));
        return 0.3f;
    }
    float hideRecoveryValueWithAnimation() override { return 0.5f; }
    float runRecoveryEffect() override {
        mLog("runRecoveryEffect");
        return 0.5f;
    }
    float runDamageEffect(int damage) override {
        mLog("runDamageEffect " + std::to_string(damage));
        return 0.5f;
    }
    float runWithstandEffect() override {
        mLog("runWithstandEffect");
        return 0.5f;
    }
    void resetEnemies(const EnemyList& enemies) override {
        mLog("resetEnemies " + std::to_string(enemies.size()));
    }
    // Returns no length, so the callback after 0.75 s is the caller's only sign that the enemies
    // are shown.
    void showEnemies(Callback shown) override {
        mLog("showEnemies");
        mScheduler.delay(0.75f, std::move(shown));
    }
    void setEnemyHP(int i, int hp) override {
        mLog("setEnemyHP " + std::to_string(i) + " " + std::to_string(hp));
    }
    float setEnemyAttackInterval(int i, int turns, float) override {
        mLog("setEnemyAttackInterval " + std::to_string(i) + " " + std::to_string(turns));
        return 0.3f;
    }
    void setEnemyStateTurn(int, int, int) override {}
    float runEnemyDamageAnimation(int i, int damage, int hp) override {
        mLog("runEnemyDamageAnimation " + std::to_string(i) + " " + std::to_string(damage) + " " +
             std::to_string(hp));
        return 0.25f;
    }
    float killEnemy(int i, Callback rewarded) override {
        mLog("killEnemy " + std::to_string(i));
        // The reward comes 0.1 s after the reported length, so a caller that waits only the
        // returned 1.0 s moves on before it.
        mScheduler.delay(1.1f, std::move(rewarded));
        return 1.0f;
    }
    float runEnemyAttackAnimation(int i, int damage) override {
        mLog("runEnemyAttackAnimation " + std::to_string(i) + " " + std::to_string(damage));
        return 0.45f;
    }
    void runTargetEnemyAnimation(int i) override { mLog("runTargetEnemyAnimation " + std::to_string(i)); }
    void hideTargetEnemyAnimation() override { mLog("hideTargetEnemyAnimation"); }
    float runPoisonAttackSkillEffect(const std::vector<int>& enemies) override {
        mLog("runPoisonAttackSkillEffect" + list(enemies));
        return 1.5f;
    }
    float runEnemyGuardBreakSkillEffect(const std::vector<int>& enemies) override {
        mLog("runEnemyGuardBreakSkillEffect" + list(enemies));
        return 0.75f;
    }
    // Each pair is written as turns@enemy: {3, 0} and {1, 2} add " 3@0 1@2" to the line.
    float runSlowdownSkillEffect(const std::vector<std::pair<int, int>>& turnsAndEnemies) override {
        std::string s = "runSlowdownSkillEffect";
        for (auto [turns, enemy] : turnsAndEnemies)
            s += " " + std::to_string(turns) + "@" + std::to_string(enemy);
        mLog(s);
        return 0.775f;
    }
    // Drops always call back, at their reported length.
    float runAcquireDropMoneyAnimation(int i, Callback arrived) override {
        mLog("runAcquireDropMoneyAnimation " + std::to_string(i));
        mScheduler.delay(2.0f, std::move(arrived));
        return 2.0f;
    }
    float runAcquireDropOfudaAnimation(int i, int rarity, Callback arrived) override {
        mLog("runAcquireDropOfudaAnimation " + std::to_string(i) + " rarity " + std::to_string(rarity));
        mScheduler.delay(2.0f, std::move(arrived));
        return 2.0f;
    }
    float changePuzzleDropElement(Element from, Element to) override {
        mLog("changePuzzleDropElement " + std::to_string(from) + " " + std::to_string(to));
        return convertSeconds;
    }

    void runStageStartAnimation(Callback finished) override {
        animate("runStageStartAnimation", kStageStart, finished);
    }
    void runBattleTransitionAnimation(int b, int n, Callback finished) override {
        animate("runBattleTransitionAnimation " + std::to_string(b) + "/" + std::to_string(n),
                kBattleTransition, finished);
    }
    void runBossBattleTransitionAnimation(Callback finished) override {
        animate("runBossBattleTransitionAnimation", kBossTransition, finished);
    }
    void runStageClearAnimation(Callback finished) override {
        animate("runStageClearAnimation", kStageClear, finished);
    }
    void runGameOverAnimation(Callback finished) override {
        animate("runGameOverAnimation", kGameOver, finished);
    }
    void runHideGameOverAnimation(Callback finished) override {
        animate("runHideGameOverAnimation", kHideGameOver, finished);
    }
    void resumeBackgroundMusic() override { mLog("resumeBackgroundMusic"); }
    void playSoundEffect(const char* path) override { mLog(std::string("sound ") + path); }
    void finishQuest() override { mLog("finishQuest"); }

    // Logged only, without open(), so choose() gets no button for it.
    void showHelpDialog() override { mLog("showHelpDialog"); }
    void showPuzzleRefleshDialog(Callback closed) override {
        open("showPuzzleRefleshDialog", {std::move(closed)});
    }
    void showContinueDialog(Callback yes, Callback no) override {
        open("showContinueDialog", {std::move(yes), std::move(no)});
    }
    // Button 0 gives up and button 1 cancels. The flag is part of the recorded text, so `dialog`
    // reads "showGiveupDialog 1" after a game over.
    void showGiveupDialog(bool afterGameOver, Callback giveUp, Callback cancel) override {
        open(std::string("showGiveupDialog ") + (afterGameOver ? "1" : "0"),
             {std::move(giveUp), std::move(cancel)});
    }
    void showRequestFailedDialog(Callback closed) override {
        open("showRequestFailedDialog", {std::move(closed)});
    }
    void showAdviceDialogAndFinishQuest(Callback closed) override {
        open("showAdviceDialogAndFinishQuest", {std::move(closed)});
    }
    // A ready, usable skill A with description B is recorded as "showSkillDialog ready usable A /
    // B"; the word "usable" is left out when it is not.
    void showSkillDialog(bool ready, bool usable, const std::string& name, const std::string& description,
                         Callback yes, Callback no) override {
        open(std::string("showSkillDialog ") + (ready ? "ready" : "waiting") + (usable ? " usable " : " ") +
                 name + " / " + description,
             {std::move(yes), std::move(no)});
    }
    bool showAllySkillInfo(int slot, bool leader) override {
        mLog("showAllySkillInfo " + std::to_string(slot) + (leader ? " leader" : ""));
        return true;
    }
    void hideAllySkillInfo() override { mLog("hideAllySkillInfo"); }
    void pauseGameView() override {}
    void resumeGameView() override {}

    // The open dialog's button `index` (0 the first); the dialog closes. False when none is open.
    bool choose(int index) {
        if (dialogButtons.empty()) return false;
        // The buttons are moved out and the dialog cleared before the call, because the callback
        // may open the next dialog; clearing afterwards would wipe that one.
        auto buttons = std::move(dialogButtons);
        dialogButtons.clear();
        dialog.clear();
        // An index the dialog does not have makes at() throw, and by then the dialog is already
        // closed.
        buttons.at(index)();
        return true;
    }

    std::string dialog;  // the open dialog, empty when none
    std::vector<Callback> dialogButtons;
    int coinsShown = 0;
    float convertSeconds = 0.25f;  // 0: the board is swiping and cannot convert

private:
    void animate(const std::string& call, float seconds, Callback finished) {
        mLog(call);
        mScheduler.delay(seconds, std::move(finished));
    }
    // Puts a space before each number, so {1, 4} gives " 1 4" and an empty list leaves the call
    // name bare.
    static std::string list(const std::vector<int>& values) {
        std::string s;
        for (int v : values)
            s += " " + std::to_string(v);
        return s;
    }
    // Replaces a dialog that is still open; its buttons are dropped without being called.
    void open(const std::string& call, std::vector<Callback> buttons) {
        mLog(call);
        dialog = call;
        dialogButtons = std::move(buttons);
    }

    ManualScheduler& mScheduler;
    std::function<void(const std::string&)> mLog;
};

}  // namespace world_test
