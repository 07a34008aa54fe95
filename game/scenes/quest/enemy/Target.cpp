/*
 * Builds the target marker and keeps its rays circling by repeating actions. init creates the
 * sprites, hides the marker and starts the rays once; show and hide then change just opacity and
 * visibility. The rays' motion is therefore set up a single time, however often the marker is
 * shown.
 */
#include "game/scenes/quest/enemy/Target.h"

#include "engine/actions/Actions.h"
#include "engine/actions/CardinalSplineTo.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/quest/enemy/EnemyStandIns.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

Target::~Target() = default;

Target* Target::create() {
    return engine::createWithInit<Target>();
}

bool Target::init() {
    if (!engine::Layer::init()) return false;
    EnemyStandIns::registerFrames();
    setContentSize({kSide, kSide});
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(false);
    mCentre = engine::Sprite::createWithSpriteFrameName("item_target_03.png");
    mRing = engine::Sprite::createWithSpriteFrameName("item_target_01.png");
    if (!mCentre || !mRing) return false;
    const engine::Vec2 centre{kSide / 2, kSide / 2};
    mCentre->setPosition(centre);
    mRing->setPosition(centre);
    addChild(mCentre.get(), 0);
    addChild(mRing.get(), 1);
    for (int k = 0; k < kRayCount; ++k) {
        engine::Sprite* ray = engine::Sprite::createWithSpriteFrameName("item_target_02.png");
        if (!ray) return false;
        // The same point where the loop starts, so a ray still waiting out its delay sits there
        // and does not jump when its lap begins.
        ray->setPosition({kSide, kSide / 2});
        addChild(ray, 2);
        mRays.emplace_back(ray);
    }
    setVisible(false);
    runAnimation();
    return true;
}

void Target::runAnimation() {
    // One loop from the right edge over the top, left and bottom back to the right; the rays start an
    // eighth of a loop apart.
    const engine::Vec2 start{kSide, kSide / 2};
    const std::vector<engine::Vec2> loop{start, start + engine::Vec2{-73, 73}, start + engine::Vec2{-146, 0},
                                         start + engine::Vec2{-73, -73}, start};
    for (int k = 0; k < kRayCount; ++k) {
        engine::Action* lap =
            engine::Spawn::create({engine::CardinalSplineTo::create(kRayLoopSeconds, loop, -1),
                                   engine::RotateBy::create(kRayLoopSeconds, -360)});
        // The step is the lap time divided by the ray count, 5 / 8 = 0.625, so the last ray starts
        // after 4.375 seconds. If either constant changes, this number must change too or the
        // spacing becomes uneven.
        mRays[static_cast<std::size_t>(k)]->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(k) * 0.625f), engine::RepeatForever::create(lap)}));
    }
}

void Target::show(float seconds) {
    setVisible(true);
    // Starting from zero makes the fade begin from nothing, whatever opacity an earlier show or
    // hide left behind.
    Keltra::setOpacityRecursive(this, 0);
    Keltra::runFadeToWithChildren(this, seconds, kShownOpacity);
}

void Target::hide(float seconds) {
    if (seconds <= 0) {
        setVisible(false);
        return;
    }
    // The marker stays visible during the fade and is switched off by the callback at its end.
    Keltra::runFadeOutWithChildren(this, seconds, [this] { setVisible(false); });
}

}  // namespace Fenwaro::Scenes::Quest
