/*
 * Scripts a battle by its wave index. In wave 0 the player must trace two fixed paths, one per
 * step, while the damage is overwritten so that the enemy outlives the first one. Wave 1 adds a
 * message, and wave 2 holds the board and the party icons until the strong enemy is tapped. The
 * turn step ties wave 0 together: the start hook picks path and text by it, the swipe and damage
 * hooks read it, and closing the counter-attack message moves it from 0 to 1. Where a path cannot
 * be chained or the strong enemy is gone, the hooks let the player act freely.
 */
#include "game/scenes/tutorial/Quest2Scene.h"

#include "engine/base/Log.h"
#include "game/data/quest/EnemyZelvakInfo.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/scene/LayoutInfo.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"
#include "game/scenes/tutorial/SupportLayer.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr int kHeartOption = 0;
constexpr int kLight = 3;
constexpr int kStrongEnemy = 1;

const char* const kGuideText[2] = {
    "早速敵ゼルバクが現れた！\n数珠を繋いで攻撃しよう！\n",
    "HPが減ったら\nハートのついた\n数珠を消して回復しよう！\n",
};

// The strong enemy can be aimed at only while it stands in the wave.
bool strongEnemyPresent() {
    // A missing record counts the same as a dead enemy, so the third wave is never held for a
    // target that cannot be tapped.
    const Data::QuestEnemyZelvakStatus* enemy =
        Data::Local::QuestProgressDataManager::getInstance()->getEnemyZelvakInfo(kStrongEnemy);
    return enemy && !enemy->isDead();
}

}  // namespace

engine::Scene* Quest2Scene::createScene() {
    return CreateFuncWithLayoutTemplate::createScene<Quest2Scene, Quest2SceneLoader>(false);
}

const std::vector<engine::Vec2>& Quest2Scene::forcedPath(int turnStep) {
    // The two paths share no cell: the first turn takes columns 0 to 2 of row 4, the second takes
    // columns 3 to 5.
    static const std::vector<engine::Vec2> kPaths[2] = {
        {{0, 4}, {1, 4}, {2, 4}},
        {{3, 4}, {4, 4}, {5, 4}},
    };
    return kPaths[turnStep > 0 ? 1 : 0];
}

// Fills row 4 with the starter's element so that both forced paths run over beads of one element.
// A starter outside 0 to 4 leaves the beads as dealt, and canChain then decides whether the script
// still applies. Of the second path's beads only column 3 gets option 0; columns 4 and 5 have it
// switched off.
void Quest2Scene::setUpTutorial() {
    Quest::PuzzleLayer* board = getPuzzleLayer();
    if (!board) return;
    const int starter = starterElement();
    if (starter >= 0 && starter <= 4)
        for (int column = 0; column < 6; ++column)
            board->changeDropElement(column, 4, static_cast<Quest::Element>(starter));
    for (int column = 3; column < 6; ++column)
        if (Quest::Drop* drop = board->getDrop(column, 4)) drop->setValidOption(kHeartOption, column == 3);
}

// Asked anew on each finished swipe, with the same canChain test that setupBattle1Tutorial uses.
// The two must agree, or a turn announced as free would still refuse swipes.
bool Quest2Scene::pathForced() const {
    return battleIndex() == 0 && canChain(forcedPath(mTurnStep));
}

bool Quest2Scene::onSwipeStart(const engine::Vec2&) {
    // Until the strong enemy is aimed at, the board waits; without one the wave is fought freely.
    return battleIndex() != 2 || mTargetChosen || !strongEnemyPresent();
}

// Only the finger goes away once the player starts tracing. Wrong cells are not stopped here; the
// path is judged as a whole in onSwipeFinished.
bool Quest2Scene::onSwipeContinue(const engine::Vec2&) {
    if (battleIndex() == 0)
        if (SupportLayer* support = getSupportLayer()) support->finishFinger(0);
    return true;
}

bool Quest2Scene::onSwipeFinished(const std::vector<engine::Vec2>& cells) {
    if (!pathForced()) return true;
    // The comparison is ordered and exact: in the first turn (0,4), (1,4), (2,4) passes, while the
    // same cells traced from right to left, or with a fourth one added, are refused and the guide
    // is not reset.
    if (cells != forcedPath(mTurnStep)) return false;
    if (SupportLayer* support = getSupportLayer()) support->resetAll(0);
    return true;
}

// Replaces the damage in wave 0 so that the outcome does not depend on the player's party. In step
// 0 the first strike aims to leave half of the full HP and later strikes are worth 1; from step 1
// on every strike is worth twice the full HP. Without an enemy record the value passes unchanged.
float Quest2Scene::rewriteAllyAttackValue(float value, int element, int,
                                          Data::QuestEnemyZelvakStatus* enemy) {
    if (battleIndex() != 0) return value;
    const Data::EnemyZelvakInfo* record = enemy ? enemy->getEnemyRecord() : nullptr;
    if (!record) return value;
    const int full = record->getHp();
    if (mTurnStep >= 1) {
        // hookFinishTurn waits for this flag before it shows the recovery message.
        mSecondStrikeDone = true;
        return 2.0f * static_cast<float>(full);
    }
    if (mFirstStrikeDone) return 1;
    const int half = full / 2;
    const int current = enemy->getCurrentHP();
    // With 1000 full HP and 1000 left, the strike is 1000 - 500 = 500, or 250 for element 3. With
    // 101 full HP the half rounds down to 50, giving 51. At or below half the strike is 1 before
    // the halving.
    float result = current > half ? static_cast<float>(current - half) : 1.0f;
    if (element == kLight) result /= 2;
    mFirstStrikeDone = true;
    return result;
}

Quest2Scene::BattleSequence Quest2Scene::hookStartTurn(BattleSequence next) {
    switch (battleIndex()) {
        case 0:
            setupBattle1Tutorial(mTurnStep);
            return next;
        case 1:
            if (mMaterialShown) return next;
            // Lifts any swipe restriction left over from the first wave. It sits behind the flag
            // check, so it is not repeated on turns after the message was shown.
            if (Quest::PuzzleLayer* board = getPuzzleLayer()) board->setSwipeDropsRestriction({});
            return pauseWithMessage(
                mMaterialShown, next,
                "そざいゼルバクだ！\n強化や進化に役立つよ。\nそざいゼルバクを倒してゲットしよう！");
        case 2:
            return pauseWithMessage(
                mStrongEnemyShown, next,
                "強敵 赤鬼 だ！\n\n先に攻撃されると危険だぞ。照準を合わせて先に赤鬼を倒そう！\n",
                [this] { setupBattle3Tutorial(); });
        default:
            return next;
    }
}

Quest2Scene::BattleSequence Quest2Scene::hookFinishTurn(BattleSequence next) {
    if (battleIndex() != 0) return next;
    if (mTurnStep == 0) {
        showArrowOfIndicateBoss();
        return pauseWithMessage(
            mCounterShown, next,
            "敵に攻撃されてしまった！\nここの数字が１のときに攻撃すると\n敵が反撃してくるから"
            "気をつけてね。\n",
            [this] {
                // The step moves when the message is closed, not when the turn ends, so the next
                // start hook sees 1 and guides the second path. The arrow fades out at the same
                // moment.
                mTurnStep = 1;
                if (SupportLayer* support = getSupportLayer()) support->finishArrow(0.25f);
            });
    }
    if (!mSecondStrikeDone) return next;
    return pauseWithMessage(
        mRecoveryShown, next,
        "HPが回復したね！HPが０になると\nゲームオーバーになっちゃうから気をつけてね。\nこのまま敵"
        "を倒しちゃおう！\n",
        nullptr, true);
}

bool Quest2Scene::hookPartyIconTapped(int) {
    switch (battleIndex()) {
        case 0:
            return false;
        case 2:
            // The same condition as in onSwipeStart: board and icons are released together, by the
            // tap on the enemy or by its absence. Change them as a pair.
            return mTargetChosen || !strongEnemyPresent();
        default:
            return true;
    }
}

bool Quest2Scene::hookEnemyTapped(int enemyIndex) {
    if (battleIndex() != 2) return false;
    // The order matters: the free case comes first and accepts any enemy. While the strong enemy
    // stands, only index 1 is accepted, and once it was chosen every further tap is refused, so
    // the aim stays where it was put.
    if (!mTargetChosen && !strongEnemyPresent()) return true;
    if (enemyIndex != kStrongEnemy || mTargetChosen) return false;
    mTargetChosen = true;
    if (SupportLayer* support = getSupportLayer()) support->resetAll(0.25f);
    return true;
}

void Quest2Scene::setupBattle1Tutorial(int turnStep) {
    const int step = turnStep > 0 ? 1 : 0;
    if (!canChain(forcedPath(step))) {
        // Server data that do not fit the script must not lock the board: this turn is free.
        engine::log(engine::LogLevel::Warning,
                    "tutorial battle 2: the guided path cannot be chained; left free");
        if (SupportLayer* support = getSupportLayer()) support->resetAll(0);
        if (Quest::PuzzleLayer* board = getPuzzleLayer()) board->setSwipeDropsRestriction({});
        return;
    }
    showSwipeGuide(forcedPath(step), kGuideText[step], 0.25f);
}

// Runs as the callback of the strong enemy message. The reset comes first because spotlights add
// up in the support layer until cleared; it also means that the free case returns with nothing
// left on screen.
void Quest2Scene::setupBattle3Tutorial() {
    SupportLayer* support = getSupportLayer();
    if (!support) return;
    support->resetAll(0);
    if (!strongEnemyPresent()) {
        engine::log(engine::LogLevel::Warning,
                    "tutorial battle 2: no strong enemy to aim at; the wave is free");
        return;
    }
    const engine::Rect area = worldBox(Quest::LayoutInfo::Enemy::getLayer(this));
    support->setSpotlight(support->convertToNodeSpace({area.midX(), area.midY()}), 150);
    support->enableShadow(0.25f);
    // The arrow sits above the spotlight's centre: for an area from y 400 with height 200, the
    // light is centred at 500 and the arrow placed at 550.
    support->startArrow(support->convertToNodeSpace({area.midX(), area.minY() + 0.75f * area.size.height}),
                        0.25f);
}

void Quest2Scene::showArrowOfIndicateBoss() {
    SupportLayer* support = getSupportLayer();
    if (!support) return;
    support->finishArrow(0);
    const engine::Rect area = worldBox(Quest::LayoutInfo::Enemy::getLayer(this));
    // The spot is a fraction of the enemy area, 43.5% across and 5% up, so it moves with the
    // layout: an area 640 wide and 200 high gives an offset of (278.4, 10).
    support->startArrow(support->convertToNodeSpace(
                            {area.minX() + 0.435f * area.size.width, area.minY() + 0.05f * area.size.height}),
                        0.25f);
}

}  // namespace Fenwaro::Scenes::Tutorial
