/*
 * Draws the tutorial's aids over the battle: a dark shadow with spotlights, a message box, a
 * bouncing arrow and a finger that traces a path. All nodes are built once in init and afterwards
 * only shown, moved and hidden. Every show and hide goes through two helpers that share one action
 * tag per node, so the latest request replaces a fade still under way. The arrow's and finger's
 * movement has a second tag and runs independently of the fades. Spotlights pile up until cleared,
 * so callers reset before they draw a new scene.
 */
#include "game/scenes/tutorial/SupportLayer.h"

#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/CardinalSplineTo.h"
#include "engine/actions/Ease.h"
#include "engine/core/Director.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/SpriteFrameCache.h"

namespace Fenwaro::Scenes::Tutorial {

namespace {

constexpr const char* kTutorialAtlas = "texture/tutorial.plist";
constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr const char* kMessageBoxFrame = "pane_common_009.png";
constexpr const char* kArrowFrame = "tutorial_01.png";
constexpr const char* kFingerFrame = "tutorial_02.png";

constexpr std::uint8_t kShadowOpacity = 128;
constexpr std::uint8_t kBoxOpacity = 200;
constexpr float kBoxMargin = 45.5f;
constexpr float kRestoreDelay = 0.1f;
constexpr float kBounce = 75;
constexpr float kBounceSeconds = 1;
constexpr float kBounceEaseRate = 1.25f;
constexpr float kFingerSecondsPerPoint = 0.5f;
constexpr float kFingerTension = -1;
const engine::Color4B kSpotColour{255, 255, 255, 255};

// Hides `node`: at once, or after fading it to 0 over t and waiting `delayAfter`, when it also takes
// `restoredOpacity` and runs `alsoAfter`. The fade is tagged so that a later show can stop it.
void hideNode(engine::Node* node, float t, float delayAfter, std::uint8_t restoredOpacity,
              std::function<void()> alsoAfter = {}) {
    // Stops a running show or hide first; otherwise two fades would fight over the opacity, and an
    // old hide could make the node vanish later.
    node->stopActionByTag(SupportLayer::kHideActionTag);
    // The immediate way neither restores the opacity nor runs alsoAfter. That is enough because
    // showWithFade sets the opacity itself.
    if (t <= 0) {
        node->setVisible(false);
        return;
    }
    std::vector<engine::Action*> steps{engine::FadeTo::create(t, 0)};
    if (delayAfter > 0) steps.push_back(engine::DelayTime::create(delayAfter));
    // The opacity is put back only once the node is invisible, so it does not flash. With t 0.25
    // and delay 0.1 the fade ends at 0.25 s and this step runs at 0.35 s.
    steps.push_back(engine::CallFunc::create([node, restoredOpacity, alsoAfter = std::move(alsoAfter)] {
        node->setVisible(false);
        node->setOpacity(restoredOpacity);
        if (alsoAfter) alsoAfter();
    }));
    engine::Action* action = engine::Sequence::create(steps);
    action->setTag(SupportLayer::kHideActionTag);
    node->runAction(action);
}

// Shows `node`: at once at `opacity`, or fading in to it from 0 over t.
void showWithFade(engine::Node* node, float t, std::uint8_t opacity) {
    // Cancels a pending hide together with its final step, which would otherwise switch off the
    // node just shown.
    node->stopActionByTag(SupportLayer::kHideActionTag);
    node->setVisible(true);
    if (t > 0) {
        node->setOpacity(0);
        engine::Action* fade = engine::FadeTo::create(t, opacity);
        fade->setTag(SupportLayer::kHideActionTag);
        node->runAction(fade);
    } else {
        node->setOpacity(opacity);
    }
}

}  // namespace

SupportLayer* SupportLayer::create() {
    return engine::createWithInit<SupportLayer>();
}

bool SupportLayer::init() {
    // Without the packaged atlas the frames below draw as placeholders.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kTutorialAtlas);
    if (!engine::Layer::init()) return false;
    // A layer ignores its anchor for positioning by default; with that turned off, its position
    // means its centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    if (!initShadowAndSpotlight() || !initMessageBox() || !initIndicateView()) return false;
    // Comes last because it touches every node the three init steps create.
    setupGlobalZOrder();
    return true;
}

bool SupportLayer::initShadowAndSpotlight() {
    mShadow = engine::LayerColor::create({0, 0, 0, kShadowOpacity});
    mSpotlight = engine::DrawNode::create();
    if (!mShadow || !mSpotlight) return false;
    mShadow->setIgnoreAnchorPointForPosition(false);
    mShadow->setAnchorPoint({0.5f, 0.5f});
    mShadow->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    mShadow->setVisible(false);
    addChild(mShadow.get());
    // White over the half-black shadow, multiplied into what is below and added: the screen doubles
    // back to its own brightness inside a spotlight.
    mSpotlight->setBlendFunc({engine::BlendFunc::DST_COLOR, engine::BlendFunc::ONE});
    // As a child of the shadow, the spotlight is hidden along with it; drawing one without
    // enableShadow shows nothing.
    mShadow->addChild(mSpotlight.get());
    return true;
}

bool SupportLayer::initMessageBox() {
    // The margin is also where the stretchable middle of the frame begins, and setMessageBox pads
    // the text by the same amount, which keeps the text off the border.
    mMessageBox =
        engine::Scale9Sprite::createWithSpriteFrameName(kMessageBoxFrame, {kBoxMargin, kBoxMargin, 37, 37});
    mMessageLabel = engine::Label::createWithTTF("", kFont, 32);
    if (!mMessageBox || !mMessageLabel) return false;
    mMessageBox->setOpacity(kBoxOpacity);
    mMessageBox->setAnchorPoint({0.5f, 0.5f});
    mMessageBox->setVisible(false);
    mMessageLabel->setAlignment(engine::TextHAlign::Left, engine::TextVAlign::Top);
    mMessageBox->addChild(mMessageLabel.get());
    addChild(mMessageBox.get());
    return true;
}

bool SupportLayer::initIndicateView() {
    mArrow = engine::Sprite::createWithSpriteFrameName(kArrowFrame);
    mFinger = engine::Sprite::createWithSpriteFrameName(kFingerFrame);
    if (!mArrow || !mFinger) return false;
    // The anchors decide which part of the picture touches the given point: the middle of the
    // arrow's bottom edge and the finger's top left corner.
    mArrow->setAnchorPoint({0.5f, 0});
    mArrow->setVisible(false);
    mFinger->setAnchorPoint({0, 1});
    mFinger->setVisible(false);
    addChild(mArrow.get());
    addChild(mFinger.get());
    return true;
}

void SupportLayer::setupGlobalZOrder() {
    mShadow->setGlobalZOrder(1000);
    mSpotlight->setGlobalZOrder(1001);
    mMessageBox->setGlobalZOrder(1002);
    // The label is among these children, so it must be raised to 1003 after the loop, or it would
    // share the box's order.
    for (engine::Node* child : mMessageBox->getChildren())
        child->setGlobalZOrder(1002);
    mMessageLabel->setGlobalZOrder(1003);
    mArrow->setGlobalZOrder(1004);
    mFinger->setGlobalZOrder(1004);
}

void SupportLayer::enableShadow(float t) {
    showWithFade(mShadow.get(), t, kShadowOpacity);
}

void SupportLayer::disableShadow(float t) {
    hideNode(mShadow.get(), t, kRestoreDelay, kShadowOpacity);
}

void SupportLayer::setSpotlight(const engine::Vec2& point, float radius) {
    // Adds to what is already drawn, as the rectangle version does; several spots can be lit at
    // once, and old ones stay until clearSpotlight.
    mSpotlight->drawDot(point, radius, kSpotColour, 48);
}

void SupportLayer::setSpotlight(const engine::Rect& r) {
    mSpotlight->drawSolidPoly(
        {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}},
        kSpotColour);
}

void SupportLayer::clearSpotlight() {
    mSpotlight->clear();
}

// Fits the box to the text, wrapping at three quarters of the window width. The box is sized
// before the label is centred in it, and neither is made visible here.
void SupportLayer::setMessageBox(const engine::Vec2& point, const std::string& text) {
    // Drops the wrap width of the previous message, so that the new text is measured at its
    // natural width.
    mMessageLabel->setDimensions(0, 0);
    mMessageLabel->setString(text);
    const float limit = 0.75f * engine::Director::getInstance()->getWinSize().width;
    float w = mMessageLabel->getContentSize().width;
    // In a window 640 wide the limit is 480: a text of 300 keeps its width, one of 600 wraps at
    // 480 and gives a box of 480 + 91 = 571. Width 0, as for an empty text, also takes the limit,
    // because a dimension of 0 would mean no wrapping.
    if (w == 0 || w > limit) w = limit;
    mMessageLabel->setDimensions(w, 0);
    const float h = mMessageLabel->getContentSize().height;
    mMessageBox->setContentSize({w + 2 * kBoxMargin, h + 2 * kBoxMargin});
    mMessageBox->setPosition(point);
    mMessageLabel->setPosition((w + 2 * kBoxMargin) / 2, (h + 2 * kBoxMargin) / 2);
}

void SupportLayer::showMessageBox(float t) {
    showWithFade(mMessageBox.get(), t, kBoxOpacity);
    showWithFade(mMessageLabel.get(), t, 255);
}

void SupportLayer::hideMessageBox(float t) {
    // The label fades by its own action beside the box's. It is never made invisible itself but
    // relies on its parent, and the box's last step brings its opacity back to 255.
    engine::Label* label = mMessageLabel.get();
    label->stopActionByTag(kHideActionTag);
    if (t > 0) {
        engine::Action* fade = engine::FadeTo::create(t, 0);
        fade->setTag(kHideActionTag);
        label->runAction(fade);
    }
    hideNode(mMessageBox.get(), t, kRestoreDelay, kBoxOpacity, [label] { label->setOpacity(255); });
}

void SupportLayer::startArrow(const engine::Vec2& point, float t) {
    mArrow->stopActionByTag(kRepeatingActionTag);
    // The bounce moves relative to where the arrow stands, so a restart must set the position
    // again, or it would begin from wherever the last bounce was stopped.
    mArrow->setPosition(point);
    // Near the top the arrow is flipped and bounces downwards to stay on screen. In a layer 1000
    // high, a point at 850 or more gives scale -1 and a first move of -75; below that it rises by
    // 75. Each cycle takes two seconds and ends at the point.
    const bool high = point.y >= 0.85f * getContentSize().height;
    mArrow->setScaleY(high ? -1.0f : 1.0f);
    const float first = high ? -kBounce : kBounce;
    engine::Action* bounce = engine::RepeatForever::create(engine::Sequence::create(
        {engine::EaseInOut(engine::MoveBy::create(kBounceSeconds, {0, first}), kBounceEaseRate),
         engine::EaseInOut(engine::MoveBy::create(kBounceSeconds, {0, -first}), kBounceEaseRate)}));
    bounce->setTag(kRepeatingActionTag);
    mArrow->runAction(bounce);
    showWithFade(mArrow.get(), t, 255);
}

void SupportLayer::finishArrow(float t) {
    mArrow->stopActionByTag(kRepeatingActionTag);
    // Restoring to opacity 0 does no harm, since startArrow shows the arrow through showWithFade,
    // which sets the target opacity anew. The finger works the same way.
    hideNode(mArrow.get(), t, 0, 0);
}

void SupportLayer::startFinger(const std::vector<engine::Vec2>& points, float t) {
    // A path needs two points; with fewer, nothing changes, and a finger already moving carries
    // on.
    if (points.size() < 2) return;
    mFinger->stopActionByTag(kRepeatingActionTag);
    mFinger->setPosition(points.front());
    // The loop time grows with the path: three points take 1.5 s, six take 3 s.
    engine::Action* path = engine::RepeatForever::create(engine::CardinalSplineTo::create(
        kFingerSecondsPerPoint * static_cast<float>(points.size()), points, kFingerTension));
    path->setTag(kRepeatingActionTag);
    mFinger->runAction(path);
    showWithFade(mFinger.get(), t, 255);
}

void SupportLayer::finishFinger(float t) {
    mFinger->stopActionByTag(kRepeatingActionTag);
    hideNode(mFinger.get(), t, 0, 0);
}

// Clears every aid. The spotlights go at once even when t fades the rest. With t 0 no hide action
// is left pending, so a caller can show new aids straight afterwards; after a fading reset, a new
// show cancels the hide of its own node only.
void SupportLayer::resetAll(float t) {
    disableShadow(t);
    clearSpotlight();
    hideMessageBox(t);
    finishFinger(t);
    finishArrow(t);
}

}  // namespace Fenwaro::Scenes::Tutorial
