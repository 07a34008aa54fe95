/*
 * Draws a square icon as either a creature made of five sprites or one other picture, and turns
 * touches into tap and long-tap calls on a listener. initBase() builds the background, glow and
 * touch listener; showZelvak() and showOtherPicture() then create their sprites on first use,
 * record type and id, and show their own set while hiding the other, so an icon can switch between
 * them. mTouchStartTime holds the press: zero means none is pending. Whichever of update() and
 * onTouchEnded() settles the press first clears it, so one press gives at most one tap or long
 * tap.
 */
#include "game/scenes/common/ZelvakIcon.h"

#include "engine/scene/DrawClip.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "keltra/services/TimeUtils.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes {

namespace {

namespace Element = Constants::Zelvak::Element;

constexpr const char* kStatusFont = "fonts/zelvak_font_white_64.fnt";
// Glyphs of 64 points come out at 64 x 0.35 = 22.4 points.
constexpr float kStatusScale = 0.35f;
constexpr float kStatusFontSize = 64;
constexpr engine::Color3B kMaxLevelColor{255, 255, 140};
constexpr std::uint8_t kGlowPulseOpacity = 128;
constexpr float kGlowPulseSeconds = 1.5f;
const engine::Vec2 kCentre{ZelvakIcon::kSize / 2, ZelvakIcon::kSize / 2};
// The two badges mirror each other across the diagonal: the first element at the upper left, the
// second at the lower right.
const engine::Vec2 kElementBadgePosition{15, 95};
const engine::Vec2 kSubElementBadgePosition{95, 15};

// A range test, so it relies on the named elements having consecutive values. Other values, None
// among them when it lies outside the range, get the transparent picture.
bool isNamedElement(int element) {
    return element >= Element::Fire && element <= Element::Darkness;
}

const Data::ZelvakBaseInfo* findZelvak(int zelvakId) {
    return Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(zelvakId);
}

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance().getOrPlaceholder(name);
}

engine::Sprite* spriteAt(const std::string& frameName, engine::Vec2 position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frameNamed(frameName));
    if (sprite) sprite->setPosition(position);
    return sprite;
}

}  // namespace

ZelvakIcon::~ZelvakIcon() = default;

ZelvakIcon* ZelvakIcon::createWithZelvakID(int zelvakId) {
    return engine::createWithInit<ZelvakIcon>(
        [&](ZelvakIcon& icon) { return icon.initWithZelvakId(zelvakId); });
}

ZelvakIcon* ZelvakIcon::createWithIconType(Type type) {
    return engine::createWithInit<ZelvakIcon>(
        [&](ZelvakIcon& icon) { return icon.initWithIconType(type, -1); });
}

ZelvakIcon* ZelvakIcon::createAsOfuda(int zelvakId) {
    return engine::createWithInit<ZelvakIcon>(
        [&](ZelvakIcon& icon) { return icon.initWithIconType(Type::Ofuda, zelvakId); });
}

bool ZelvakIcon::initBase() {
    if (!engine::Layer::init()) return false;
    setContentSize({kSize, kSize});
    setAnchorPoint({0.5f, 0.5f});
    // Makes the icon's position mean its centre, in line with the anchor set above.
    setIgnoreAnchorPointForPosition(false);

    mBackground = engine::LayerGradient::create({153, 153, 153, 179}, {51, 51, 51, 179});
    mGlow = createAbleExertSkillLayer();
    if (!mBackground || !mGlow) return false;
    mBackground->setContentSize({kSize, kSize});
    addChild(mBackground, kBackgroundZ);
    addChild(mGlow, kGlowZ);

    mListener = engine::EventListenerTouchOneByOne::create();
    // Leaves the touch available to nodes behind the icon, such as a list that scrolls under the
    // finger.
    mListener->setSwallowTouches(false);
    // The callbacks hold a bare pointer to the icon, not a reference, so the listener does not
    // keep its own icon alive.
    mListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
    // Moving the finger does not end the press by itself; only a long tap, the end of the touch or
    // a cancel does.
    mListener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    mListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onTouchEnded(); };
    mListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { onTouchCancelled(); };
    return true;
}

bool ZelvakIcon::initWithZelvakId(int zelvakId) {
    // An unknown species is turned down before any node is built.
    if (!findZelvak(zelvakId)) return false;
    return initBase() && showZelvak(zelvakId);
}

bool ZelvakIcon::initWithIconType(Type type, int zelvakId) {
    if (type == Type::Zelvak) return initWithZelvakId(zelvakId);
    return initBase() && showOtherPicture(type, zelvakId);
}

bool ZelvakIcon::updateIcon(int zelvakId) {
    if (mType != Type::Zelvak) return false;
    return showZelvak(zelvakId);
}

bool ZelvakIcon::updateIconType(Type type, int zelvakId) {
    // The id is not looked at when the type stays the same, so another creature on a creature icon
    // has to go through updateIcon().
    if (type == mType) return true;
    if (type == Type::Zelvak) return showZelvak(zelvakId);
    return showOtherPicture(type, zelvakId);
}

bool ZelvakIcon::showZelvak(int zelvakId) {
    const Data::ZelvakBaseInfo* info = findZelvak(zelvakId);
    if (!info) return false;
    // The sprites are made once and reused. The frames given here are only a start: the code below
    // sets the final ones on the first call and on later calls alike.
    if (!mZelvakSprite) {
        mZelvakSprite = spriteAt(DLResourcesPath::getZelvakIconTextureName(zelvakId), kCentre);
        mFirstFrame = spriteAt(getElementFrameName(info->getElement(0), false), kCentre);
        mSecondFrame = spriteAt(getElementFrameName(info->getElement(0), true), kCentre);
        mElementBadge = spriteAt(getElementBadgeName(info->getElement(0)), kElementBadgePosition);
        mSubElementBadge = spriteAt(getElementBadgeName(info->getElement(1)), kSubElementBadgePosition);
        if (!mZelvakSprite || !mFirstFrame || !mSecondFrame || !mElementBadge || !mSubElementBadge)
            return false;
        addChild(mZelvakSprite, kPictureZ);
        addChild(mFirstFrame, kFrameZ);
        addChild(mSecondFrame, kFrameZ);
        addChild(mElementBadge, kBadgeZ);
        addChild(mSubElementBadge, kBadgeZ);
    }
    // Reached only once the species is known and its sprites exist, so a failed lookup leaves the
    // recorded type and id alone.
    mType = Type::Zelvak;
    mZelvakId = zelvakId;
    mElement = info->getElement(0);
    mSubElement = info->getElement(1);
    mRaces = info->getRaces();

    mZelvakSprite->setSpriteFrame(frameNamed(DLResourcesPath::getZelvakIconTextureName(zelvakId)));
    mFirstFrame->setSpriteFrame(frameNamed(getElementFrameName(mElement, false)));
    mElementBadge->setSpriteFrame(frameNamed(getElementBadgeName(mElement)));
    // One element: the element's own lower-right half. Two: the second element's upper-left half turned
    // round, so the border shows both colours.
    if (mSubElement == Element::None) {
        mSecondFrame->setSpriteFrame(frameNamed(getElementFrameName(mElement, true)));
        // The sprite is reused, so it may still be turned round from an earlier creature with two
        // elements.
        mSecondFrame->setRotation(0);
    } else {
        mSecondFrame->setSpriteFrame(frameNamed(getElementFrameName(mSubElement, false)));
        mSecondFrame->setRotation(180);
    }
    mSubElementBadge->setSpriteFrame(frameNamed(getElementBadgeName(mSubElement)));
    setVisibleOfZelvakSprites(true);
    setVisibleOfNonZelvakSprites(false);
    return true;
}

bool ZelvakIcon::showOtherPicture(Type type, int zelvakId) {
    std::string frame;
    if (type == Type::Ofuda) {
        const Data::ZelvakBaseInfo* info = findZelvak(zelvakId);
        // A species that is not found counts as rarity 1 and gets the normal talisman, so the call
        // still succeeds.
        frame = getOfudaFrameName(info ? info->getRarity() : 1);
    } else {
        frame = getIconTypeFrameName(type);
    }
    // An empty name means the type has no picture here; leaving now keeps the current picture,
    // type and id.
    if (frame.empty()) return false;
    if (!mOtherSprite) {
        mOtherSprite = spriteAt(frame, kCentre);
        if (!mOtherSprite) return false;
        addChild(mOtherSprite, kPictureZ);
    } else {
        mOtherSprite->setSpriteFrame(frameNamed(frame));
    }
    mType = type;
    // A talisman stands for its creature; the other pictures for none.
    mZelvakId = type == Type::Ofuda ? zelvakId : -1;
    // The creature's sprites are hidden, not removed, so that showZelvak() can use them again.
    setVisibleOfZelvakSprites(false);
    setVisibleOfNonZelvakSprites(true);
    return true;
}

// At the maximum the text replaces the number, so `level` is not used then.
void ZelvakIcon::showLevel(int level, bool isMax, bool anchorBottom) {
    if (isMax) {
        addStatusLabel("Lv.最大", kMaxLevelColor, anchorBottom);
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "Lv.%d", level);
    addStatusLabel(text, engine::Color3B::white(), anchorBottom);
}

void ZelvakIcon::addStatusLabel(const std::string& text, const engine::Color3B& color, bool anchorBottom) {
    // An icon carries one status text at a time; the new one replaces the old.
    removeStatusLabel();
    engine::LabelBMFont* label = engine::LabelBMFont::create(text, kStatusFont);
    if (!label) return;
    // The font's glyphs are 64 points; a stand-in face drawn at that size keeps the label's size.
    label->setFallbackFontSize(kStatusFontSize);
    label->setScale(kStatusScale);
    label->setPosition(kSize / 2, 0);
    label->setColor(color);
    // The label sits on the middle of the lower edge. This anchor puts its whole height above that
    // edge instead of letting the text straddle it.
    if (anchorBottom) label->setAnchorPoint({0.5f, 0});
    addChild(label, kStatusLabelZ);
    mStatusLabel = label;
}

void ZelvakIcon::removeStatusLabel() {
    // Clearing the member after the removal lets a repeated call do nothing.
    if (mStatusLabel) mStatusLabel->removeFromParent();
    mStatusLabel = nullptr;
}

void ZelvakIcon::setVisibleOfAbleExertSkill(bool visible) {
    mGlow->setVisible(visible);
}

void ZelvakIcon::setAbleExertSkillEffectAnimation(bool visible) {
    // The tag shows whether a pulse is already running. A second one would compete for the same
    // opacity, so later calls only switch the visibility, and a hidden glow keeps its pulse.
    if (!mGlow->getActionByTag(kGlowPulseTag)) {
        engine::Action* pulse = createAnimationOfAbleExertSkill(kGlowPulseOpacity);
        pulse->setTag(kGlowPulseTag);
        mGlow->runAction(pulse);
    }
    mGlow->setVisible(visible);
}

engine::LayerColor* ZelvakIcon::createAbleExertSkillLayer() {
    engine::LayerColor* glow = engine::LayerColor::create({255, 255, 255, 255}, kSize, kSize);
    if (!glow) return nullptr;
    glow->setIgnoreAnchorPointForPosition(false);
    glow->setAnchorPoint({0.5f, 0.5f});
    glow->setPosition(kCentre);
    // Zero is the low point of the pulse, so the first cycle rises smoothly from here.
    glow->setOpacity(0);
    glow->setVisible(false);
    return glow;
}

engine::Action* ZelvakIcon::createAnimationOfAbleExertSkill(std::uint8_t opacity) {
    // One cycle is 1.5 s up to `opacity` and 1.5 s back to 0, 3 s in all, repeated until the
    // action is stopped.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::FadeTo::create(kGlowPulseSeconds, opacity), engine::FadeTo::create(kGlowPulseSeconds, 0)}));
}

void ZelvakIcon::setVisibleOfZelvakSprites(bool visible) {
    // The pointers are null on an icon that has not shown a creature yet, so missing parts are
    // skipped.
    for (engine::Sprite* part : {mZelvakSprite.get(), mFirstFrame.get(), mSecondFrame.get(),
                                 mElementBadge.get(), mSubElementBadge.get()})
        if (part) part->setVisible(visible);
}

void ZelvakIcon::setVisibleOfNonZelvakSprites(bool visible) {
    if (mOtherSprite) mOtherSprite->setVisible(visible);
}

std::string ZelvakIcon::getElementFrameName(int element, bool rb) {
    if (!isNamedElement(element)) return "transparent1x1.png";
    char name[32];
    // Each element owns two consecutive numbers: a value of 2 gives 005 and, with `rb`, 006; a
    // value of 3 gives 007 and 008.
    std::snprintf(name, sizeof name, "pane_iconframe_%03d.png", 2 * element + (rb ? 2 : 1));
    return name;
}

std::string ZelvakIcon::getElementBadgeName(int element) {
    if (!isNamedElement(element)) return "transparent1x1.png";
    char name[32];
    // The badge files are numbered three above the element: a value of 2 gives icon_small_005.png.
    std::snprintf(name, sizeof name, "icon_small_%03d.png", element + 3);
    return name;
}

std::string ZelvakIcon::getOfudaFrameName(int rarity) {
    switch (rarity) {
        case 1:
        case 2:
            return "icon_ohuda_normal.png";
        case 3:
            return "icon_ohuda_bronze.png";
        case 4:
            return "icon_ohuda_silver.png";
        // Takes in every value outside 1 to 4, zero and negative ones included.
        default:
            return "icon_ohuda_gold.png";
    }
}

std::string ZelvakIcon::getIconTypeFrameName(Type type) {
    switch (type) {
        case Type::Manager:
            return "icon_manager.png";
        case Type::Blank1:
            return "icon_blank_001.png";
        case Type::Blank2:
            return "icon_blank_002.png";
        case Type::Remove:
            return "icon_remove.png";
        case Type::Shop:
            return "icon_shop.png";
        case Type::Zelvak:
        case Type::Ofuda:
            break;
    }
    // The empty name tells showOtherPicture() to refuse the type.
    return {};
}

// --- touch ---

void ZelvakIcon::onEnter() {
    engine::Layer::onEnter();
    // Clean-up on removal drops the registration; an icon added again listens again.
    if (!mListener->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            mListener.get(), this);
    // A press still pending when the icon comes back needs its clock again, because clean-up drops
    // the frame update as well.
    if (mTouchStartTime != 0) scheduleUpdate();
}

// Meaningful only while a press is pending, since a start time of zero would make the whole clock
// reading the elapsed time. The limit itself counts as long: with a threshold of 500, 499 ms is a
// tap and 500 ms a long tap.
bool ZelvakIcon::isLongTap() const {
    return Keltra::getMilliTime() - mTouchStartTime >= mLongTapThreshold;
}

void ZelvakIcon::arm() {
    mTouchStartTime = Keltra::getMilliTime();
    // The clock is watched only while a finger is down, so a grid of idle icons costs no frame time.
    scheduleUpdate();
}

void ZelvakIcon::disarm() {
    mTouchStartTime = 0;
    unscheduleUpdate();
}

bool ZelvakIcon::onTouchBegan(engine::Touch* touch) {
    // The box at the icon's place, unscaled, as the layout puts it.
    if (!Keltra::getRectInWorldSpace(this).containsPoint(touch->getLocation())) return false;
    // An icon scrolled out of its list's window cannot be pressed.
    if (!engine::TouchClipArea::reachable(this, touch->getLocation())) return false;
    arm();
    if (mTapListener) mTapListener->onIconTouchBegan(this);
    // Claiming the touch is what brings its end or cancel to this icon; the refusals above leave
    // it unarmed.
    return true;
}

void ZelvakIcon::update(float) {
    if (mTouchStartTime != 0 && isLongTap()) {
        // Disarmed before the listener is told, so lifting the finger afterwards does not report a
        // second tap. Nothing here uses the icon after the call, which may remove it.
        disarm();
        onLongTap();
    }
}

void ZelvakIcon::onTouchEnded() {
    engine::RefPtr<ZelvakIcon> keep(this);  // a listener may remove the icon
    if (mTapListener) mTapListener->onIconTouchEnded(this);
    // Zero here means update() has already reported the long tap; the listener has still heard
    // that the touch ended.
    if (mTouchStartTime == 0) return;
    // Has to be read before disarm() clears the start time. The limit can also pass between the
    // last frame and the lift, so a long tap may be reported from here.
    const bool longTap = isLongTap();
    disarm();
    if (longTap) {
        onLongTap();
    } else {
        onTap();
    }
}

void ZelvakIcon::onTouchCancelled() {
    // The system took the touch away (a call, a gesture of a view above): it was neither a tap nor a
    // long tap. The owner still hears that the touch is over.
    engine::RefPtr<ZelvakIcon> keep(this);
    disarm();
    if (mTapListener) mTapListener->onIconTouchEnded(this);
}

void ZelvakIcon::onTap() {
    if (mTapListener) mTapListener->onIconTapped(this);
}

void ZelvakIcon::onLongTap() {
    if (mTapListener) mTapListener->onIconLongTapped(this);
}

}  // namespace Fenwaro::Scenes
