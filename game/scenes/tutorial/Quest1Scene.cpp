/*
 * Scripts the first tutorial battle so that each of its three waves can be won with one prescribed
 * swipe. A fixed board and a fixed run of refills put matching beads on each path; the start hooks
 * explain and show the path, onSwipeFinished holds the player to it, and the finish hooks explain
 * the result. The wave index selects the step throughout, and the shown flags keep each message
 * from repeating. If the beads do not fit a path, that turn is played freely.
 */
#include "game/scenes/tutorial/Quest1Scene.h"

#include <string>

#include "engine/base/Log.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/scene/LayoutInfo.h"
#include "game/scenes/tutorial/SupportLayer.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

// Rows 0 (bottom) to 4 (top), columns 0 to 5, for starter elements 0 to 4.
constexpr int kPreset[5][5][6] = {
    {{4, 3, 0, 0, 0, 2}, {4, 0, 2, 3, 3, 1}, {0, 4, 3, 2, 2, 0}, {4, 1, 2, 0, 3, 1}, {3, 0, 1, 0, 0, 0}},
    {{4, 3, 1, 1, 1, 2}, {4, 1, 2, 3, 3, 1}, {1, 4, 3, 3, 3, 0}, {4, 1, 3, 0, 3, 1}, {3, 0, 2, 1, 1, 1}},
    {{4, 3, 2, 2, 2, 2}, {4, 2, 2, 3, 3, 1}, {2, 4, 3, 4, 4, 0}, {4, 1, 4, 0, 3, 1}, {3, 0, 3, 2, 2, 2}},
    {{4, 3, 3, 3, 3, 2}, {4, 3, 2, 3, 3, 1}, {3, 4, 3, 0, 0, 0}, {4, 1, 0, 0, 3, 1}, {3, 0, 4, 3, 3, 3}},
    {{4, 3, 4, 4, 4, 2}, {4, 4, 2, 3, 3, 1}, {4, 4, 3, 1, 1, 0}, {4, 1, 1, 0, 3, 1}, {3, 0, 0, 4, 4, 4}},
};

// Each row lists 14 elements, as many as the three paths clear: 3 + 5 + 6. If beads fall towards
// row 0 and refills are dealt column by column, starter 0's third path reads 1, 1, 1, 2, 2, 2, the
// colour change its message teaches.
constexpr int kRefill[5][Quest1Scene::kRiggedBeads] = {
    {2, 1, 1, 1, 1, 4, 4, 1, 1, 0, 2, 2, 2, 0}, {2, 1, 1, 2, 2, 4, 4, 1, 1, 0, 2, 2, 2, 0},
    {2, 1, 1, 3, 3, 4, 4, 1, 1, 0, 2, 2, 2, 0}, {2, 1, 1, 4, 4, 4, 4, 1, 1, 0, 2, 2, 2, 0},
    {2, 1, 1, 0, 0, 4, 4, 1, 1, 0, 2, 2, 2, 0},
};

bool knownStarter(int starter) {
    return starter >= 0 && starter <= 4;
}

}  // namespace

engine::Scene* Quest1Scene::createScene() {
    return CreateFuncWithLayoutTemplate::createScene<Quest1Scene, Quest1SceneLoader>(false);
}

// Cells are {column, row} in swipe order. An index outside 0 to 2 gives an empty path, held
// statically so that the returned reference stays valid.
const std::vector<engine::Vec2>& Quest1Scene::forcedPath(int battle) {
    static const std::vector<engine::Vec2> kPaths[3] = {
        {{3, 4}, {4, 4}, {5, 4}},
        {{0, 2}, {1, 1}, {2, 0}, {3, 0}, {4, 0}},
        {{0, 4}, {1, 4}, {2, 3}, {2, 2}, {3, 1}, {4, 1}},
    };
    static const std::vector<engine::Vec2> kNone;
    return battle >= 0 && battle < 3 ? kPaths[battle] : kNone;
}

// Takes column before row, while the table is indexed row first. Nothing is range-checked here, so
// callers test the starter beforehand.
int Quest1Scene::presetElement(int starter, int column, int row) {
    return kPreset[starter][row][column];
}

int Quest1Scene::riggedElement(int starter, int index) {
    return kRefill[starter][index];
}

void Quest1Scene::setUpTutorial() {
    const int starter = starterElement();
    Quest::PuzzleLayer* board = getPuzzleLayer();
    if (!board || !knownStarter(starter)) return;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 6; ++column)
            board->changeDropElement(column, row, presetElement(starter, column, row));
}

bool Quest1Scene::onSwipeContinue(const engine::Vec2&) {
    if (SupportLayer* support = getSupportLayer()) support->finishFinger(0);
    return true;
}

bool Quest1Scene::onSwipeFinished(const std::vector<engine::Vec2>& cells) {
    const int battle = battleIndex();
    // The same test as in showGuideOrFree, so a turn that was declared free is not rejected here
    // for leaving the path.
    if (battle > 2 || !canChain(forcedPath(battle))) return true;
    // The order counts: the right cells swiped backwards do not match.
    if (cells != forcedPath(battle)) return false;
    if (SupportLayer* support = getSupportLayer()) support->resetAll(0);
    return true;
}

Quest::Element Quest1Scene::rewriteCreateDropElement(int, int, Quest::Element element) {
    const int starter = starterElement();
    // The counter runs on across waves and advances only when a rigged bead is handed out. After
    // the last one, or with an unknown starter, the game's own element is kept.
    if (mRefillCount >= kRiggedBeads || !knownStarter(starter)) return element;
    return riggedElement(starter, mRefillCount++);
}

Quest1Scene::BattleSequence Quest1Scene::hookStartBattle(BattleSequence next) {
    return pauseWithMessage(mOpeningShown, next,
                            "ゼルバクティルメルは数珠をつないで悪いゼルバク？を倒していくゲームだよ！");
}

Quest1Scene::BattleSequence Quest1Scene::hookStartTurn(BattleSequence next) {
    switch (battleIndex()) {
        case 0:
            setupBattle1Tutorial();
            return next;
        case 1:
            setupBattle2Tutorial();
            return next;
        case 2:
            if (mBossShown) {
                setupBattle3Tutorial();
                return next;
            }
            // The guide is passed along as a follow-up to the boss message; when the message has
            // already been shown, the branch above sets the guide up directly.
            return pauseWithMessage(mBossShown, next,
                                    "ボスゼルバクが現れた！\n\nこのゼルバクを倒せばクリアだ！\n",
                                    [this] { setupBattle3Tutorial(); });
        default:
            return next;
    }
}

Quest1Scene::BattleSequence Quest1Scene::hookFinishTurn(BattleSequence next) {
    SupportLayer* support = getSupportLayer();
    // Takes the arrow away as the message's follow-up. The layer pointer is copied, and may be
    // null.
    const auto arrowAway = [support] {
        if (support) support->finishArrow(0.25f);
    };
    switch (battleIndex()) {
        case 0:
            // One message per call: the result comes first, and once its flag is set a later call
            // goes on to the coin with its arrow. The second wave follows the same pattern with
            // the ofuda.
            if (!mFirstResultShown)
                return pauseWithMessage(
                    mFirstResultShown, next,
                    "お見事！敵を倒したね。\n\n繋げた数珠の色と同じ属性のゼルバクが攻撃するよ！\n");
            if (!mCoinShown) showArrowOfIndicateCoin();
            return pauseWithMessage(
                mCoinShown, next,
                "敵がお金を落としていったみたいだね！\n\nダンジョンで獲得したお金はここで確認できるよ。\n",
                arrowAway);
        case 1:
            if (!mSecondResultShown)
                return pauseWithMessage(mSecondResultShown, next,
                                        "敵を全員倒したね。\nたくさんの数珠を繋げば繋ぐほど\n大きなダメージを"
                                        "与えることができるよ！");
            if (!mOfudaShown) showArrowOfIndicateOfuda();
            return pauseWithMessage(mOfudaShown, next,
                                    "おふだをゲットしたね。\n倒したゼルバクが仲間になったよ！\nバトルで獲得し"
                                    "たおふだはここで確認できるよ！\n",
                                    arrowAway);
        default:
            return next;
    }
}

void Quest1Scene::setupBattle1Tutorial() {
    showGuideOrFree(0, "早速敵ゼルバクが現れた！\n数珠を繋いで攻撃しよう！\n");
}

void Quest1Scene::setupBattle2Tutorial() {
    showGuideOrFree(1, "敵がたくさんいるときは全体攻撃だ！\n\n５コ以上の数珠を繋いで攻撃しよう！\n");
}

void Quest1Scene::setupBattle3Tutorial() {
    showGuideOrFree(2, "同じ色の数珠を3個以上\nつなげるとつぎの色に\n行けるよ！\nコンボが組めて大ダメージ！");
}

void Quest1Scene::showGuideOrFree(int battle, const char* text) {
    if (canChain(forcedPath(battle))) {
        showSwipeGuide(forcedPath(battle), text);
        return;
    }
    // Beads the script did not expect (a wave that outlived its swipe, a quest that does not fit) must
    // not lock the board: the turn is played by the normal rules.
    engine::log(engine::LogLevel::Warning, "tutorial battle 1: wave " + std::to_string(battle + 1) +
                                               "'s guided path cannot be chained; the turn is free");
    if (SupportLayer* support = getSupportLayer()) support->resetAll(0);
    if (Quest::PuzzleLayer* board = getPuzzleLayer()) board->setSwipeDropsRestriction({});
}

void Quest1Scene::showArrowOfIndicateCoin() {
    showArrowAt(Quest::LayoutInfo::Info::getBGCoinPointNode(this), 65);
}

void Quest1Scene::showArrowOfIndicateOfuda() {
    showArrowAt(Quest::LayoutInfo::Info::getBGOfudaPointNode(this), 30);
}

}  // namespace Fenwaro::Scenes::Tutorial
