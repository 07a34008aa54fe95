/*
 * Builds one enemy's gauge from child sprites and passes HP values through to the HPGauge inside
 * it. The static name functions turn an element number into picture names, and initWithGaugeInfo
 * uses those names to build the bars and the countdown icon. HP changes and reads go straight to
 * mHPBar, so this class keeps no HP value of its own. The setters and getters need a successful
 * init, because they use mHPBar without a check.
 */
#include "game/scenes/quest/enemy/EnemyHPGauge.h"

#include "engine/scene/ControlSlider.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/Gauge.h"
#include "game/scenes/quest/enemy/EnemyStandIns.h"
#include "game/scenes/quest/widgets/HPGauge.h"
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

namespace Fenwaro::Scenes::Quest {

namespace {

// Numbers outside 0 to 4, negative ones included, get the neutral set: element 6 gives
// "gauge_puzzle_none_01" as its front bar.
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
    // Must come before the sprites below, which look their pictures up by frame name.
    EnemyStandIns::registerFrames();
    mElement = element;
    setContentSize({width, kLayerHeight});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);

    engine::Sprite* leftCap = engine::Sprite::createWithSpriteFrameName("gauge_puzzle_01.png");
    engine::Sprite* rightCap = engine::Sprite::createWithSpriteFrameName("gauge_puzzle_03.png");
    // With width 230 the bars are 162 wide and centred at 127, so they span 46 to 208. That is
    // exactly the space between a 46 wide left cap centred at 23 and a 22 wide right cap centred
    // at 219.
    const float barWidth = width - kCapsWidth;
    const float barCentre = barWidth / 2 + 46;
    engine::ControlSlider* frame = createGauge("gauge_puzzle_02", barWidth, 1);
    mHPBar =
        HPGauge::createWithGaugeInfo(frontBarName(element), backBarName(element), barWidth, maximumHP, 0);
    mCountdownIcon = engine::Sprite::createWithSpriteFrameName(countdownIconFrameName(element));
    mCountdownLabel = QuestNumericLabel::create(0);
    if (!leftCap || !rightCap || !frame || !mHPBar || !mCountdownIcon || !mCountdownLabel) return false;

    leftCap->setPosition({23, 23});
    rightCap->setPosition({width - 11, 23});
    frame->setValue(1);
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition({barCentre, 23});
    mHPBar->setAnchorPoint({0.5f, 0.5f});
    mHPBar->setPosition({barCentre, 18});
    mCountdownIcon->setPosition({22, 24});
    mCountdownLabel->setPosition({20, 21});
    mCountdownLabel->setScale(0.8f);
    mCountdownLabel->setColorWithElement(element);

    // The HP bars lie over the frame bar, and the countdown icon and its number come last, on top
    // of the left cap.
    addChild(leftCap, 0);
    addChild(rightCap, 0);
    addChild(frame, 1);
    addChild(mHPBar.get(), 2);
    addChild(mCountdownIcon.get(), 4);
    addChild(mCountdownLabel.get(), 5);
    return true;
}

void EnemyHPGauge::setHP(float hp) {
    mHPBar->setValue(hp);
}

void EnemyHPGauge::setHPWithAnimation(float hp, float seconds) {
    // Zero or negative time takes the direct path, so the bar is not asked to animate over no
    // time.
    if (seconds <= 0) {
        setHP(hp);
        return;
    }
    mHPBar->setValueWithAnimation(hp, seconds);
}

float EnemyHPGauge::getFrontValue() const {
    return mHPBar->getFrontBar()->getValue();
}

float EnemyHPGauge::getBackValue() const {
    return mHPBar->getBackBar()->getValue();
}

}  // namespace Fenwaro::Scenes::Quest
