/*
 * Two sprites of the same frame lie on top of each other and are driven by one state. A fade-in
 * request leads from Idle or FadingOut through FadingIn to Shown, a fade-out request leads back to
 * Idle, and a callback at the end of each fade makes the last step. A request that is already
 * under way or done is ignored. Both requests look the sprites up by tag without a check, so init
 * must have succeeded before.
 */
#include "game/scenes/gacha/VortexLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Gacha {

namespace {
constexpr const char* kFrame = "gacha_item_02.png";
constexpr float kY = 783;
constexpr float kRestScale = 0.5f;
}  // namespace

VortexLayer* VortexLayer::create() {
    return engine::createWithInit<VortexLayer>();
}

bool VortexLayer::init() {
    if (!engine::Layer::init()) return false;
    const float x = engine::Director::getInstance()->getVisibleSize().width / 2;
    for (int tag : {0, 1}) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(kFrame);
        if (!sprite) return false;
        sprite->setPosition({x, kY});
        sprite->setScale(kRestScale);
        sprite->setOpacity(0);
        addChild(sprite, 0, tag);
    }
    return true;
}

void VortexLayer::runActionFadeIn() {
    if (mState == FadingIn || mState == Shown) return;
    engine::Node* steady = getChildByTag(0);
    engine::Node* pulse = getChildByTag(1);
    // A return from FadingOut keeps the opacity the broken-off fade had reached.
    if (mState == Idle) steady->setOpacity(0);
    // Stopping also drops the old closing callback, which would otherwise set Idle during the new
    // fade.
    steady->stopAllActions();
    mState = FadingIn;
    steady->runAction(engine::Sequence::create(
        {engine::FadeIn::create(kFadeSeconds), engine::CallFunc::create([this] { mState = Shown; })}));
    pulse->stopAllActions();
    pulse->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::CallFunc::create([pulse] {
            // Each round restarts at half size and full opacity.
            pulse->setScale(kRestScale);
            pulse->setOpacity(255);
        }),
        engine::Spawn::create(
            {engine::FadeOut::create(kFadeSeconds), engine::ScaleTo::create(kFadeSeconds, 1)}),
    })));
}

void VortexLayer::stopActionFadeOut() {
    if (mState == Idle || mState == FadingOut) return;
    engine::Node* steady = getChildByTag(0);
    engine::Node* pulse = getChildByTag(1);
    mState = FadingOut;
    steady->stopAllActions();
    steady->runAction(engine::Sequence::create(
        {engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create([this] { mState = Idle; })}));
    pulse->stopAllActions();
    // Not repeated, so the pulse ends invisible.
    pulse->runAction(engine::Spawn::create(
        {engine::FadeOut::create(kFadeSeconds), engine::ScaleTo::create(kFadeSeconds, 1)}));
}

}  // namespace Fenwaro::Scenes::Gacha
