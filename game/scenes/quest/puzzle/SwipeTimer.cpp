/*
 * Shows the last second of a drag as a shrinking, flickering bar. The owner drives it: show, then
 * update with the remaining milliseconds, then hide. The gauge's maximum equals kFullMs, so
 * milliseconds go in unscaled.
 */
#include "game/scenes/quest/puzzle/SwipeTimer.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/actions/Actions.h"
#include "game/scenes/common/Gauge.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

namespace {
// Marks the delayed Hide action, so that a later call can cancel it without touching other
// actions.
constexpr int kVisibilityTag = 1;

void setGlobalZRecursive(engine::Node* node, float z) {
    node->setGlobalZOrder(z);
    for (engine::Node* child : node->getChildren())
        setGlobalZRecursive(child, z);
}
}  // namespace

SwipeTimer* SwipeTimer::create() {
    return engine::createWithInit<SwipeTimer>();
}

bool SwipeTimer::init() {
    if (!Layer::init()) return false;
    setContentSize({100, 34});
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    mFrame = engine::Sprite::createWithSpriteFrameName("gauge_timelimit.png");
    mGauge = createGauge("gauge_puzzle_time", 70, kFullMs);
    if (!mFrame || !mGauge) return false;
    mFrame->setPosition(50, 17);
    addChild(mFrame, 0);
    mGauge->setPosition(31.5f, 10);
    mGauge->setValue(kFullMs);
    addChild(mGauge, 1);
    return true;
}

engine::Color3B SwipeTimer::tintFor(float ms) {
    // The sine has its zeros at ms = (kπ)², which lie closer together towards 0: red at about 987,
    // 888, and finally 39, 10 and 0. At 100 ms, sin²(10) · 255 is 75.5, so c is 75.
    const double s = std::sin(std::sqrt(std::max(0.0, static_cast<double>(ms))));
    const auto c = static_cast<std::uint8_t>(std::clamp(std::floor(s * s * 255 + 0.5), 0.0, 255.0));
    return {255, c, c};
}

void SwipeTimer::update(float ms) {
    if (!(ms > 0)) ms = 0;  // NaN included
    engine::Sprite* bar = mGauge->getProgressSprite();
    // Full time bypasses the tint, because the formula gives c = 11 at 1000 ms, which is nearly
    // red.
    if (ms >= kFullMs) {
        mGauge->setValue(kFullMs);
        bar->setColor(engine::Color3B::white());
        return;
    }
    mGauge->setValue(ms);
    bar->setColor(tintFor(ms));
}

void SwipeTimer::show(float seconds) {
    if (isVisible()) return;
    stopActionByTag(kVisibilityTag);
    setVisible(true);
    update(kFullMs);
    Keltra::runFadeInWithChildren(this, seconds);
}

void SwipeTimer::hide(float seconds) {
    mGauge->getProgressSprite()->setColor(engine::Color3B::white());
    // Cancelled before either branch, so an earlier pending Hide cannot fire on a bar that has
    // been shown again since.
    stopActionByTag(kVisibilityTag);
    if (seconds <= 0) {
        setVisible(false);
        return;
    }
    Keltra::runFadeOutWithChildren(this, seconds);
    // Hiding waits for the same time as the fade, otherwise the bar would vanish before it had
    // faded.
    engine::Action* hide =
        engine::Sequence::create({engine::DelayTime::create(seconds), engine::Hide::create()});
    hide->setTag(kVisibilityTag);
    runAction(hide);
}

void SwipeTimer::enableGlobalZOrder(int z) {
    mFrame->setGlobalZOrder(static_cast<float>(z));
    setGlobalZRecursive(mGauge, static_cast<float>(z + 1));
}

void SwipeTimer::disableGlobalZOrder() {
    mFrame->setGlobalZOrder(0);
    setGlobalZRecursive(mGauge, 0);
}

}  // namespace Fenwaro::Scenes::Quest
