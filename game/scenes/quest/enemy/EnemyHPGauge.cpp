#include "game/scenes/quest/enemy/EnemyHPGauge.h"

#include <algorithm>

#include "engine/scene/ControlSlider.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/quest/enemy/EnemyStandIns.h"

namespace Fenwaro::Scenes::Quest {

namespace {

constexpr const char* kNumberFont = "fonts/quest_font.fnt";

const char* elementPart(int element) {
    static constexpr const char* kParts[] = {"fire", "water", "ground", "shine", "dark"};
    return element >= 0 && element < 5 ? kParts[element] : "none";
}

}  // namespace

EnemyHPGauge::~EnemyHPGauge() = default;

std::string EnemyHPGauge::frontBarName(int element) {
    return std::string("gauge_puzzle_") + elementPart(element) + "_01";
}

std::string EnemyHPGauge::backBarName(int element) {
    return std::string("gauge_puzzle_") + elementPart(element) + "_02";
}

std::string EnemyHPGauge::countdownIconFrameName(int element) {
    return std::string("gauge_turn_enemy_") + elementPart(element) + ".png";
}

EnemyHPGauge* EnemyHPGauge::createWithGaugeInfo(int element, float width, float maximumHP) {
    return engine::createWithInit<EnemyHPGauge>(
        [&](EnemyHPGauge& gauge) { return gauge.initWithGaugeInfo(element, width, maximumHP); });
}

bool EnemyHPGauge::initWithGaugeInfo(int element, float width, float maximumHP) {
    if (!engine::Layer::init()) return false;
    EnemyStandIns::registerFrames();
    mElement = element;
    setContentSize({width, kLayerHeight});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);

    engine::Sprite* leftCap = engine::Sprite::createWithSpriteFrameName("gauge_puzzle_01.png");
    engine::Sprite* rightCap = engine::Sprite::createWithSpriteFrameName("gauge_puzzle_03.png");
    const float barWidth = width - kCapsWidth;
    const float barCentre = barWidth / 2 + 46;
    engine::ControlSlider* frame = createGauge("gauge_puzzle_02", barWidth, 1);
    // The back bar lies under the front one; both span the same width.
    mBackBar = createGauge(backBarName(element), barWidth, maximumHP);
    mFrontBar = createGauge(frontBarName(element), barWidth, maximumHP);
    mCountdownIcon = engine::Sprite::createWithSpriteFrameName(countdownIconFrameName(element));
    mCountdownLabel = NumericLabel::createWithBMFontName(kNumberFont, 0);
    if (!leftCap || !rightCap || !frame || !mBackBar || !mFrontBar || !mCountdownIcon || !mCountdownLabel)
        return false;

    leftCap->setPosition({23, 23});
    rightCap->setPosition({width - 11, 23});
    frame->setValue(1);
    for (engine::ControlSlider* bar : {frame, mBackBar.get(), mFrontBar.get()})
        bar->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition({barCentre, 23});
    mBackBar->setPosition({barCentre, 18});
    mFrontBar->setPosition({barCentre, 18});
    mCountdownIcon->setPosition({22, 24});
    mCountdownLabel->setPosition({20, 21});
    mCountdownLabel->setScale(0.8f);
    mCountdownLabel->getLabel()->setColor(EnemyStandIns::elementTint(element));

    addChild(leftCap, 0);
    addChild(rightCap, 0);
    addChild(frame, 1);
    addChild(mBackBar.get(), 2);
    addChild(mFrontBar.get(), 3);
    addChild(mCountdownIcon.get(), 4);
    addChild(mCountdownLabel.get(), 5);
    setHP(maximumHP);
    scheduleUpdate();
    return true;
}

void EnemyHPGauge::setHP(float hp) {
    mTarget = mFront = mBack = mFrontFrom = mBackFrom = hp;
    mElapsed = mDuration = 0;
    applyBars();
}

void EnemyHPGauge::setHPWithAnimation(float hp, float seconds) {
    if (seconds <= 0) {
        setHP(hp);
        return;
    }
    // A fall shows the new HP at once in front; the back bar trails to it.
    if (hp < mFront) mFront = hp;
    mFrontFrom = mFront;
    mBackFrom = mBack;
    mTarget = hp;
    mElapsed = 0;
    mDuration = seconds;
    applyBars();
}

float EnemyHPGauge::getFrontValue() const {
    return mFront;
}

float EnemyHPGauge::getBackValue() const {
    return mBack;
}

void EnemyHPGauge::update(float dt) {
    if (mDuration <= 0) return;
    mElapsed = std::min(mElapsed + dt, mDuration);
    const float k = mElapsed / mDuration;
    mFront = mFrontFrom + (mTarget - mFrontFrom) * k;
    mBack = mBackFrom + (mTarget - mBackFrom) * k;
    if (mElapsed >= mDuration) mDuration = 0;
    applyBars();
}

void EnemyHPGauge::applyBars() {
    mFrontBar->setValue(mFront);
    mBackBar->setValue(mBack);
}

}  // namespace Fenwaro::Scenes::Quest
