/*
 * Plays a timed intro in two halves, built from action sequences whose delays are tuned to meet at
 * shared moments. run() stores the enemies and the background, tells the listener, and starts the
 * title half; a delayed callback starts the boss music and then the enemy half. The enemy half
 * ends in onFinishAllAnimation, which tells the listener, drops the held references and removes
 * the layer. Changing one duration usually means changing others, because the sequences run side
 * by side and don't wait for each other.
 */
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"

#include <algorithm>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "game/data/sound_names/SoundNames.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

// Positions are in the layer's own 720 by 360 space. The first piece starts left of the layer at x
// = -55 and the last beyond its right edge at x = 830, so the outer pieces slide inwards.
const std::array<engine::Vec2, BossBattleTransitionAnimation::kTitlePieceCount>
    BossBattleTransitionAnimation::kTitleStart = {engine::Vec2{-55, 180}, engine::Vec2{165, 125},
                                                  engine::Vec2{470, 170}, engine::Vec2{830, 150}};
const std::array<engine::Vec2, BossBattleTransitionAnimation::kTitlePieceCount>
    BossBattleTransitionAnimation::kTitleEnd = {engine::Vec2{110, 180}, engine::Vec2{260, 135},
                                                engine::Vec2{430, 210}, engine::Vec2{610, 130}};

namespace {
constexpr float kRingStartScale = 3;
constexpr float kRingInSeconds = 0.75f;
constexpr float kRingOutSeconds = 0.3f;
constexpr float kTitleStagger = 0.085f;
constexpr float kTitleMoveSeconds = 0.51f;
constexpr float kTitleHoldSeconds = 1;
constexpr float kTitleOutSeconds = 0.5f;
constexpr float kTitlePeriod = 0.2f;
constexpr float kEnemyStartScale = 5;
constexpr float kEnemyLandScale = 0.81f;
constexpr float kBackPeriod = 0.2f;
constexpr float kFrontPeriod = 0.3f;
constexpr float kTintSeconds = 0.25f;

engine::Action* elasticOut(engine::ActionInterval* inner, float period) {
    return engine::ActionEase::create(engine::EaseKind::ElasticOut, inner, period);
}

// Frame numbers start at 1: index 0 gives item_boss_01.png.
std::string titleFrame(int index) {
    return "item_boss_0" + std::to_string(index + 1) + ".png";
}
}  // namespace

BossBattleTransitionAnimation* BossBattleTransitionAnimation::create(
    BossBattleTransitionAnimationListener* listener) {
    return engine::createWithInit<BossBattleTransitionAnimation>(
        [&](BossBattleTransitionAnimation& a) { return a.initWithListener(listener); });
}

bool BossBattleTransitionAnimation::initWithListener(BossBattleTransitionAnimationListener* listener) {
    if (!engine::Layer::init()) return false;
    mListener = listener;
    setContentSize({kWidth, kHeight});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);

    mSoul = SoulEffect::create();
    if (!mSoul) return false;
    mSoul->setPosition(kWidth / 2, kHeight / 2);
    mSoul->setVisible(false);
    addChild(mSoul.get(), 1);

    // The pieces are added at order 2, above the ring at 1, and stay transparent until their own
    // sequence fades them in. A missing frame makes the whole creation fail.
    for (int i = 0; i < kTitlePieceCount; ++i) {
        auto* piece = engine::Sprite::createWithSpriteFrameName(titleFrame(i));
        if (!piece) return false;
        piece->setPosition(kTitleStart[static_cast<std::size_t>(i)]);
        piece->setScale(1);
        piece->setOpacity(0);
        addChild(piece, 2);
        mTitlePieces[static_cast<std::size_t>(i)] = piece;
    }
    return true;
}

void BossBattleTransitionAnimation::setGlobalZOrder(float) {}

// Shortens each enemy's drop as the number of enemies grows, making room for the staggered starts:
// 1 enemy gives 0.9, 3 give 0.7, and 10 or more stay at 0.1, so durations never reach zero or go
// negative.
float BossBattleTransitionAnimation::entryFactor(std::size_t enemyCount) {
    return std::max(1.0f - 0.1f * static_cast<float>(enemyCount), 0.1f);
}

void BossBattleTransitionAnimation::run(const std::vector<EnemyPictures>& enemies, StageBGLayer* background) {
    mEnemies = enemies;
    mBackground = background;
    if (mListener) mListener->onBossBattleTransitionAnimStarted();
    // The second half reads the members, not run()'s parameters, since it starts seconds after
    // run() has returned.
    runEntryTextAnimation([this] { runEntryEnemyAnimation(mEnemies, mBackground.get()); });
}

void BossBattleTransitionAnimation::runEntryTextAnimation(std::function<void()> callback) {
    Fenwaro::playSE(ResourcesPath::SE::Puzzle_AlertBoss);
    Keltra::SoundManager::getInstance()->stopBGMWithFade(kEnemyEntrySeconds);

    mSoul->setVisible(true);
    mSoul->setScale(kRingStartScale);
    mSoul->startWisps();
    Keltra::setOpacityRecursive(mSoul.get(), 0);
    mSoul->runAction(engine::ScaleTo::create(kRingInSeconds, 1));
    Keltra::runFadeInWithChildren(mSoul.get(), kRingInSeconds);

    for (int i = 0; i < kTitlePieceCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const float fi = static_cast<float>(i);
        // The stagger before the move is paid back in the hold, so all pieces leave together.
        // Piece 0 waits 0.75, moves 0.51 and holds 1.34; piece 3 waits 1.005, moves 0.51 and holds
        // 1.085. Both begin to fade at 2.6 s and are gone at 3.1 s, which is kEnemyEntrySeconds.
        mTitlePieces[index]->runAction(engine::Sequence::create({
            engine::DelayTime::create(kRingInSeconds + kTitleStagger * fi),
            engine::Spawn::create(
                {engine::FadeIn::create(kTitleMoveSeconds), engine::ScaleTo::create(kTitleMoveSeconds, 1),
                 elasticOut(engine::MoveTo::create(kTitleMoveSeconds, kTitleEnd[index]), kTitlePeriod)}),
            engine::DelayTime::create((kTitlePieceCount - fi) * kTitleStagger + kTitleHoldSeconds),
            engine::FadeOut::create(kTitleOutSeconds),
        }));
    }

    // The old music has faded out by now: the boss music takes over as the enemies come in.
    runAction(engine::Sequence::create({engine::DelayTime::create(kEnemyEntrySeconds),
                                        engine::CallFunc::create([callback = std::move(callback)] {
                                            Keltra::SoundManager::getInstance()->playBGM(
                                                ResourcesPath::BGM::QuestBoss, true);
                                            if (callback) callback();
                                        })}));
}

void BossBattleTransitionAnimation::runEntryEnemyAnimation(const std::vector<EnemyPictures>& enemies,
                                                           StageBGLayer* background) {
    // When called from run(), `enemies` is mEnemies itself and this assignment changes nothing. On
    // a direct call it keeps the pictures alive for the actions below.
    mEnemies = enemies;
    mBackground = background;
    Keltra::runFadeOutWithChildren(mSoul.get(), kRingOutSeconds);

    const std::size_t n = mEnemies.size();
    const float e = entryFactor(n);
    const float drop = 0.8f * e;
    for (std::size_t i = 0; i < n; ++i) {
        const EnemyPictures& enemy = mEnemies[i];
        const float fi = static_cast<float>(i);
        // The hold cancels both the stagger and the shortened drop, so every enemy takes its
        // colours at the same moment. For n = 3 and i = 1, e is 0.7 and the back picture runs 0.1
        // + 0.56 + 0.14 + 1.2 = 2.0 s before its tint. The sum is 2.0 for up to nine enemies;
        // beyond that the floor in entryFactor makes it longer.
        const float hold = 0.1f * static_cast<float>(n - i) + 1.0f;
        for (engine::Node* picture : {enemy.back.get(), enemy.front.get()}) {
            if (!picture) continue;
            // Actions already running on a picture would compete with the entry for its scale,
            // opacity or colour, so they are stopped before the starting values are set.
            picture->stopAllActions();
            picture->setScale(kEnemyStartScale);
            picture->setOpacity(0);
            picture->setColor(engine::Color3B::black());
        }
        if (enemy.back) {
            enemy.back->runAction(engine::Sequence::create({
                engine::DelayTime::create(0.1f * fi),
                engine::Spawn::create(
                    {elasticOut(engine::ScaleTo::create(drop, kEnemyLandScale), kBackPeriod),
                     engine::FadeIn::create(drop)}),
                engine::DelayTime::create(0.2f * e),
                engine::DelayTime::create(hold),
                engine::TintTo::create(kTintSeconds, 255, 255, 255),
                engine::CallFunc::create([show = enemy.show] {
                    if (show) show();
                }),
            }));
        } else if (enemy.show) {
            // Without a back picture the enemy is still shown when the others are.
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(2.0f + kTintSeconds), engine::CallFunc::create(enemy.show)}));
        }
        // The front picture starts 0.2 e after the back one but leaves out the back's extra 0.2 e
        // wait, so both reach their tint together. It doesn't call show, because the back sequence
        // or the fallback above already does.
        if (enemy.front) {
            enemy.front->runAction(engine::Sequence::create({
                engine::DelayTime::create(0.1f * fi + 0.2f * e),
                engine::Spawn::create(
                    {elasticOut(engine::ScaleTo::create(drop, kEnemyLandScale), kFrontPeriod),
                     engine::FadeIn::create(drop)}),
                engine::DelayTime::create(hold),
                engine::TintTo::create(kTintSeconds, 255, 255, 255),
            }));
        }
    }

    // These delays add up from the start of the entry. Darkening runs from 1.5 to 2.0 s, the boss
    // look is switched on at 2.25 s while the background is still black, which hides the change,
    // and brightening ends at 2.45 s, just as the finish is reported.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kDarkenAfter),
        engine::CallFunc::create([this] {
            if (mBackground) mBackground->runDarkenAnimation(kDarkenSeconds);
        }),
        engine::DelayTime::create(kBossLookAfter),
        engine::CallFunc::create([this] {
            if (!mBackground) return;
            mBackground->enableBossStageEffect();
            mBackground->runBrightenAnimation(kBrightenSeconds);
        }),
        engine::DelayTime::create(kFinishAfter),
        engine::CallFunc::create([this] { onFinishAllAnimation(); }),
    }));
}

void BossBattleTransitionAnimation::onFinishAllAnimation() {
    // The guard lets the listener hear of the finish only once and keeps a second removal from
    // being queued.
    if (mFinished) return;
    mFinished = true;
    if (mListener) mListener->onBossBattleTransitionAnimFinished();
    runAction(engine::Sequence::create({engine::DelayTime::create(kRemoveAfterFinish),
                                        engine::CallFunc::create([this] {
                                            // The references are dropped before RemoveSelf, after
                                            // the last callback that uses them has run.
                                            mEnemies.clear();
                                            mBackground = nullptr;
                                        }),
                                        engine::RemoveSelf::create(true)}));
}

}  // namespace Fenwaro::Scenes::Quest
