/*
 * Builds a bead from stacked sprites and animates its parts by tagged actions. The element's
 * pictures and the heart sit in one container that fades as a whole, while the stone, the beam and
 * the flash lie outside it and keep their own opacity. State such as the element or the petrified
 * flag changes at the start of a call, and the pictures follow over the given duration. Colours
 * and frame names come from one table indexed by element, with a neutral entry for other values.
 */
#include "game/scenes/quest/puzzle/Drop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using engine::Color3B;

constexpr float kDropWidth = 110;
constexpr float kDropHeight = 100;

// Action tags, so a new animation of a part replaces the running one.
constexpr int kTintTag = 1;
// Shared by the fade in, the fade out and disableTrackBeam, so whichever is called last decides
// the beam's opacity.
constexpr int kBeamFadeTag = 2;
constexpr int kFlashTag = 3;
constexpr int kScaleTag = 4;
constexpr int kStoneTag = 5;

// The overlay is added after the base in the container and so is drawn on top of it. The four
// colours are returned by connectedCircleColor, circleColor, comboColor and trackBeamColor.
struct ElementLook {
    const char* base;
    const char* overlay;
    Color3B ring;
    Color3B flash;
    Color3B combo;
    Color3B beam;
};

// The element's number is the index, so the rows must stay in element order and each element needs
// its row.
constexpr ElementLook kLooks[kDropElementCount] = {
    {"item_bead_fire_02.png",
     "item_bead_fire_01.png",
     {255, 80, 80},
     {255, 210, 210},
     {255, 128, 128},
     {255, 127, 127}},
    {"item_bead_water_02.png",
     "item_bead_water_01.png",
     {80, 128, 255},
     {210, 230, 255},
     {128, 196, 255},
     {127, 180, 255}},
    {"item_bead_ground_02.png",
     "item_bead_ground_01.png",
     {80, 255, 80},
     {210, 255, 210},
     {128, 255, 128},
     {127, 255, 127}},
    {"item_bead_shine_02.png",
     "item_bead_shine_01.png",
     {240, 240, 80},
     {255, 255, 210},
     {255, 255, 128},
     {230, 230, 64}},
    {"item_bead_dark_02.png",
     "item_bead_dark_01.png",
     {255, 80, 255},
     {255, 210, 255},
     {255, 128, 255},
     {255, 127, 255}},
};
// Supplies colours only. Its frame names are null, and both callers of applyElementFrames refuse
// such elements before they get that far.
constexpr ElementLook kOtherLook = {nullptr,         nullptr,         {210, 210, 210},
                                    {210, 210, 210}, {255, 255, 255}, {180, 180, 180}};

const ElementLook& lookOf(Element e) {
    return isDropElement(e) ? kLooks[e] : kOtherLook;
}

// A fade of the container reaches its pictures: opacity does not cascade.
void fadeContainer(engine::Node* container, float seconds, int opacity) {
    if (seconds <= 0) {
        // Without a positive duration the opacity is written directly, so the new look is there
        // when the call returns.
        Keltra::setOpacityRecursive(container, static_cast<unsigned>(opacity));
    } else {
        Keltra::runFadeToWithChildren(container, seconds, opacity);
    }
}

}  // namespace

Drop* Drop::createWithElement(Element element) {
    if (!isDropElement(element)) return nullptr;
    return engine::createWithInit<Drop>([&](Drop& d) { return d.initWithElement(element); });
}

engine::Size Drop::getDropSize() {
    return {kDropWidth, kDropHeight};
}

bool Drop::initWithElement(Element element) {
    // Checked here as well as in createWithElement, since this method is public and can be called
    // directly.
    if (!isDropElement(element) || !Layer::init()) return false;
    const engine::Size size = getDropSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    setContentSize(size);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    mContainer = engine::Layer::create();
    // Created empty; setElement at the end of init gives both pictures their frames.
    mBase = engine::Sprite::create();
    mOverlay = engine::Sprite::create();
    mHeart = engine::Sprite::createWithSpriteFrameName("item_lifeheart.png");
    mStone = engine::Sprite::createWithSpriteFrameName("item_bead_stone.png");
    mBeam = engine::Sprite::createWithSpriteFrameName("eff_quest_trackbeam.png");
    mFlash = engine::Sprite::createWithSpriteFrameName("pgadd_item_bead_white_circle.png");
    if (!mContainer || !mBase || !mOverlay || !mHeart || !mStone || !mBeam || !mFlash) return false;

    // Only what belongs to the normal look goes into the container. The stone must stay outside,
    // or petrify would fade it out along with the pictures it replaces.
    mContainer->setContentSize(size);
    mContainer->setPosition(0, 0);
    addChild(mContainer, 0);
    mBase->setPosition(centre);
    mContainer->addChild(mBase, 0);
    mOverlay->setPosition(centre);
    mContainer->addChild(mOverlay, 0);
    const engine::Size heart = mHeart->getContentSize();
    // Puts the badge flush in the lower right corner: a heart of 30 x 28 would be centred at (95,
    // 14).
    mHeart->setPosition(size.width - heart.width / 2, heart.height / 2);
    mHeart->setVisible(false);
    mContainer->addChild(mHeart, 0);

    mStone->setPosition(centre);
    mStone->setOpacity(0);
    addChild(mStone, 1);

    // Anchored at the middle of its lower edge, the beam turns around its starting point and grows
    // away from it when scaled in height.
    mBeam->setAnchorPoint({0.5f, 0});
    mBeam->setPosition(centre);
    addChild(mBeam, -1);
    disableTrackBeam();

    mFlash->setPosition(centre);
    mFlash->setOpacity(0);
    addChild(mFlash, 2);

    return setElement(element);
}

void Drop::applyElementFrames(Element element) {
    const ElementLook& look = lookOf(element);
    mBase->setSpriteFrame(look.base);
    mOverlay->setSpriteFrame(look.overlay);
}

bool Drop::setElement(Element element) {
    if (!isDropElement(element)) return false;
    applyElementFrames(element);
    mElement = element;
    return true;
}

// The bead changes under cover of the flash. With duration 0.4 the flash is full and the pictures
// swap at 0.2; the bounce starts then and takes 0.08 + 0.04 + 0.06 + 0.02, so both end at 0.4.
void Drop::changeElement(float duration, Element element) {
    if (!isDropElement(element)) return;
    mElement = element;
    const float half = duration / 2;
    // Also cancels the swap of an earlier change that has not reached its midpoint, so its older
    // pictures cannot appear after the newer ones.
    mFlash->stopActionByTag(kFlashTag);
    engine::Action* flash = engine::Sequence::create({
        engine::FadeTo::create(half, 255),
        engine::CallFunc::create([this, element] { applyElementFrames(element); }),
        engine::FadeTo::create(half, 0),
    });
    flash->setTag(kFlashTag);
    mFlash->runAction(flash);

    stopActionByTag(kScaleTag);
    engine::Action* bounce = engine::Sequence::create({
        engine::DelayTime::create(half),
        engine::ScaleTo::create(0.2f * duration, 1.15f),
        engine::ScaleTo::create(0.1f * duration, 1.0f),
        engine::ScaleTo::create(0.15f * duration, 1.1f),
        engine::ScaleTo::create(0.05f * duration, 1.0f),
    });
    bounce->setTag(kScaleTag);
    runAction(bounce);
}

// Swells to 1.1, returns, swells to 1.05 and settles; the four shares add up to the whole
// duration. It uses the same tag as the bounce of changeElement, so each replaces the other, and
// both finish at scale 1.
void Drop::runSelectAnim(float duration) {
    stopActionByTag(kScaleTag);
    engine::Action* anim = engine::Sequence::create({
        engine::EaseIn(engine::ScaleTo::create(0.15f * duration, 1.1f), 0.3f),
        engine::EaseElasticIn(engine::ScaleTo::create(0.3f * duration, 1.0f)),
        engine::ScaleTo::create(0.275f * duration, 1.05f),
        engine::EaseOut(engine::ScaleTo::create(0.275f * duration, 1.0f), 0.3f),
    });
    anim->setTag(kScaleTag);
    runAction(anim);
}

void Drop::darken(bool dark) {
    const float seconds = dark ? 0.25f : 0.49f;
    const std::uint8_t grey = dark ? 95 : 255;
    // Stone, beam and flash keep their colour. Each part gets its own action, because an action
    // instance runs on one node only.
    for (engine::Sprite* part : {mBase, mOverlay, mHeart}) {
        part->stopActionByTag(kTintTag);
        engine::Action* tint = engine::TintTo::create(seconds, grey, grey, grey);
        tint->setTag(kTintTag);
        part->runAction(tint);
    }
}

engine::Color3B Drop::connectedCircleColor(Element element) {
    return lookOf(element).ring;
}

engine::Color3B Drop::circleColor(Element element) {
    return lookOf(element).flash;
}

engine::Color3B Drop::comboColor(Element element) {
    return lookOf(element).combo;
}

engine::Color3B Drop::trackBeamColor(Element element) {
    return lookOf(element).beam;
}

void Drop::enableGlobalZOrder(int z) {
    mGlobalZ = z;
    // Kept apart from mGlobalZ because 0 is a valid layer: after enabling with 0 the top is 3,
    // while with the layering off it is 0.
    mGlobalZEnabled = true;
    const auto at = [z](int offset) { return static_cast<float>(z + offset); };
    // With z = 10 the base is at 10, the beam at 11, the overlay at 12 and the rest at 13, so a
    // beam passes between the two pictures of a bead.
    mBase->setGlobalZOrder(at(0));
    mBeam->setGlobalZOrder(at(1));
    mOverlay->setGlobalZOrder(at(2));
    mHeart->setGlobalZOrder(at(3));
    mStone->setGlobalZOrder(at(3));
    // Not in the original layering, but a flash left at 0 would vanish under every raised bead.
    mFlash->setGlobalZOrder(at(3));
}

void Drop::disableGlobalZOrder() {
    mGlobalZ = 0;
    mGlobalZEnabled = false;
    for (engine::Sprite* part : {mBase, mBeam, mOverlay, mHeart, mStone, mFlash})
        part->setGlobalZOrder(0);
}

bool Drop::isValidOption(int option) const {
    // The range test comes first and keeps a bad index away from the array.
    return option >= 0 && option < kOptionCount && mOptions[option];
}

void Drop::setValidOption(int option, bool valid) {
    if (option < 0 || option >= kOptionCount) return;
    mOptions[option] = valid;
    // The badge is shown or hidden here and nowhere else after init, so the flag and the picture
    // stay in step.
    if (option == kOptionHeart) mHeart->setVisible(valid);
}

engine::Sprite* Drop::getOptionSprite(int option) const {
    return (option == kOptionHeart && mOptions[kOptionHeart]) ? mHeart : nullptr;
}

void Drop::petrify(float duration) {
    if (mPetrified) return;
    mPetrified = true;
    // A stone fade left over from unpetrify would go on pulling the opacity back to 0.
    mStone->stopActionByTag(kStoneTag);
    mBeam->stopActionByTag(kBeamFadeTag);
    if (duration <= 0) {
        disableTrackBeam();
        fadeContainer(mContainer, 0, 0);
        mStone->setOpacity(255);
        return;
    }
    mStone->setOpacity(0);
    engine::Action* stone = engine::FadeTo::create(duration, 255);
    stone->setTag(kStoneTag);
    mStone->runAction(stone);
    fadeContainer(mContainer, duration, 0);
    // The beam fades with the pictures; disableTrackBeam then also sets its height to 0, the same
    // end state as in the immediate case.
    engine::Action* beam = engine::Sequence::create({
        engine::FadeTo::create(duration, 0),
        engine::CallFunc::create([this] { disableTrackBeam(); }),
    });
    beam->setTag(kBeamFadeTag);
    mBeam->runAction(beam);
}

// Brings back the pictures and removes the stone, but not the beam: that stays off until
// enableTrackBeam is called. A heart whose option is unset stays hidden, as visibility is separate
// from opacity.
void Drop::unpetrify(float duration) {
    if (!mPetrified) return;
    mPetrified = false;
    mStone->stopActionByTag(kStoneTag);
    fadeContainer(mContainer, duration, 255);
    if (duration <= 0) {
        mStone->setOpacity(0);
        return;
    }
    engine::Action* stone = engine::FadeTo::create(duration, 0);
    stone->setTag(kStoneTag);
    mStone->runAction(stone);
}

void Drop::enableTrackBeam(const Drop* next, float duration) {
    mBeam->stopActionByTag(kBeamFadeTag);
    // Without a next bead setTrackBeamPos has already switched the beam off, so there is nothing
    // to fade in.
    if (!setTrackBeamPos(next)) return;
    if (duration <= 0) {
        mBeam->setOpacity(255);
        return;
    }
    engine::Action* fade = engine::FadeTo::create(duration, 255);
    fade->setTag(kBeamFadeTag);
    mBeam->runAction(fade);
}

void Drop::disableTrackBeam() {
    mBeam->stopActionByTag(kBeamFadeTag);
    mBeam->setOpacity(0);
    mBeam->setScaleY(0);
}

// Compares the two positions directly, so both beads must have the same parent. The beam is placed
// from where they stand now and does not follow them; after either moves, this has to be called
// again.
bool Drop::setTrackBeamPos(const Drop* next) {
    if (!next) {
        disableTrackBeam();
        return false;
    }
    // Points from the next bead back to this one. With the next bead 100 straight above, delta is
    // (0, -100), the angle 90 degrees and the rotation 0: the beam stands upright. With it 100 to
    // the left the rotation is -90.
    const engine::Vec2 delta = getPosition() - next->getPosition();
    const float length = delta.length();
    const float angle = std::atan2(-delta.y, delta.x);
    mBeam->setRotation(angle * 180.0f / std::numbers::pi_v<float> - 90.0f);
    const float lengthScale = length * 0.0075f;
    // Longer beams get thinner. A length of 100 gives width 1.05 and height 0.75; at 240 the width
    // would reach 0 and is held at 0.1.
    mBeam->setScale(std::max(1.8f - lengthScale, 0.1f), lengthScale);
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    // Two beads on one spot have no direction; the beam then starts at the centre.
    mBeam->setPosition(length > 0 ? centre + delta * (12.0f / length) : centre);
    return true;
}

// For a fire bead next to a water bead the average is (191, 153, 191), and phase 0.5 lifts it
// halfway to white, (223, 204, 223). The clamp keeps a phase outside 0 to 1 within the byte range.
void Drop::setTrackBeamColor(float phase, const Drop* next) {
    const Color3B own = trackBeamColor(mElement);
    Color3B start = own;
    if (next && next->getElement() != mElement) {
        const Color3B other = trackBeamColor(next->getElement());
        start = {static_cast<std::uint8_t>((own.r + other.r) / 2),
                 static_cast<std::uint8_t>((own.g + other.g) / 2),
                 static_cast<std::uint8_t>((own.b + other.b) / 2)};
    }
    const auto mix = [phase](int from) {
        const float v = static_cast<float>(from) + static_cast<float>(255 - from) * phase;
        return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
    };
    mBeam->setColor({mix(start.r), mix(start.g), mix(start.b)});
}

}  // namespace Fenwaro::Scenes::Quest
