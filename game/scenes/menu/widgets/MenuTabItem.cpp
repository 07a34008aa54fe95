/*
 * Builds one tab icon as a small node tree and animates it between its two looks. Init hangs a
 * flattened base and an upright body under the item, with the frame, two rotating streak layers,
 * the icon and the ring inside the body. The animation methods find these nodes again by tag, so
 * they need a successful init first. Selecting raises the base, pops the body, bursts the ring and
 * starts the looping streaks; unselecting ends the streaks and flattens the base.
 */
#include "game/scenes/menu/widgets/MenuTabItem.h"

#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

namespace Fenwaro::Scenes::Menu {

namespace {

constexpr engine::Size kItemSize{114, 110};
constexpr float kFlattenedScaleY = 0.2f;
constexpr float kPopTime = 0.066f;
constexpr float kSettleTime = 0.3f;
constexpr float kFlashStartDelay = 0.766f;
constexpr float kFlashTurnTime = 0.35f;
constexpr float kFlashGap = 0.2f;
constexpr float kFlashRestDelay = 0.9f;
constexpr float kFlashRotation = -45;

// One period of a flash: a pause, two passes, a rest.
engine::Action* flashCycle(engine::Action* pass) {
    // Both users pass an action of 0.55 s, so one period is 0.766 + 2 x 0.55 + 0.9 = 2.766 s, the
    // value of kFlashPeriod. The turn and the light loop separately, so a pass of another length
    // would drift out of step with its partner.
    return engine::RepeatForever::create(engine::Sequence::create(
        {engine::DelayTime::create(kFlashStartDelay), engine::Repeat::create(pass, 2),
         engine::DelayTime::create(kFlashRestDelay)}));
}

}  // namespace

MenuTabItem* MenuTabItem::createWithItemType(ItemType type) {
    return engine::createWithInit<MenuTabItem>(
        [&](MenuTabItem& item) { return item.initWithItemType(type); });
}

bool MenuTabItem::initWithItemType(ItemType type) {
    if (!Layer::init()) return false;
    mType = type;
    setContentSize(kItemSize);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    const engine::Vec2 bottom(kItemSize.width / 2, 0);
    const engine::Vec2 centre(kItemSize.width / 2, kItemSize.height / 2);

    auto* baseSprite = engine::Sprite::createWithSpriteFrameName("icon_menu_001.png");
    baseSprite->setAnchorPoint({0.5f, 0});
    baseSprite->setPosition(bottom);
    // A new item starts in the unselected look without running an animation. The bottom anchor
    // keeps the lower edge in place while the height is scaled.
    baseSprite->setScaleY(kFlattenedScaleY);
    addChild(baseSprite, 0, kBaseTag);

    auto* holder = engine::Layer::create();
    holder->setContentSize(kItemSize);
    holder->setIgnoreAnchorPointForPosition(false);
    // Anchored at its foot like the base, so the pop grows upwards from the bottom of the tab.
    holder->setAnchorPoint({0.5f, 0});
    holder->setPosition(bottom);
    addChild(holder, 1, kBodyTag);

    auto* frame = engine::Sprite::createWithSpriteFrameName("icon_menu_002.png");
    frame->setPosition(centre);
    holder->addChild(frame, 0, kFrameTag);
    // Each streak sits 52 points above the centre of its own full-size layer (107 - 55), so
    // turning the layer about its centre carries the streak round the icon on a circle.
    for (int tag : {kFirstFlashTag, kSecondFlashTag}) {
        auto* flashLayer = engine::Layer::create();
        flashLayer->setContentSize(kItemSize);
        flashLayer->setIgnoreAnchorPointForPosition(false);
        flashLayer->setAnchorPoint({0.5f, 0.5f});
        flashLayer->setPosition(centre);
        flashLayer->setRotation(kFlashRotation);
        auto* flash = engine::Sprite::createWithSpriteFrameName("pgadd_icon_menu_flash.png");
        flash->setPosition(kItemSize.width / 2, 107);
        flash->setScale(0.8f);
        flash->setOpacity(0);
        flashLayer->addChild(flash, 0, kFlashSpriteTag);
        holder->addChild(flashLayer, 1, tag);
    }
    auto* icon = engine::Sprite::createWithSpriteFrameName(getMenuTabItemImageSpriteFrameName(type));
    icon->setPosition(centre);
    holder->addChild(icon, 2, kIconTag);
    auto* ring = engine::Sprite::createWithSpriteFrameName("navi_003.png");
    ring->setPosition(centre);
    ring->setScale(0);
    holder->addChild(ring, 3, kRingTag);
    return true;
}

std::string MenuTabItem::getMenuTabItemImageSpriteFrameName(ItemType type) {
    switch (type) {
        case Home:
            return "icon_menu_home.png";
        case Quest:
            return "icon_menu_quest.png";
        case Zelvak:
            return "icon_menu_zelvak.png";
        case Shop:
            return "icon_menu_shop.png";
        case Gacha:
            return "icon_menu_gacha.png";
        case Friend:
            return "icon_menu_friend.png";
    }
    // Reached for a value outside the enum, such as one cast from an int; it falls back to the
    // home icon.
    return "icon_menu_home.png";
}

// Each animation first stops the one it replaces on the same node: a tab tapped again while it is still
// flattening would otherwise end flattened though selected.
void MenuTabItem::runUnselectedAnimation() {
    stopFlashAnimation();
    // The body is left alone: a pop still running ends at scale 1 by itself.
    base()->stopAllActions();
    base()->runAction(engine::ScaleTo::create(kSettleTime, 1, kFlattenedScaleY));
}

void MenuTabItem::runSelectedAnimation() {
    stopFlashAnimation();
    base()->stopAllActions();
    base()->runAction(engine::ScaleTo::create(kPopTime, 1));
    body()->stopAllActions();
    body()->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(kPopTime, 1.2f), engine::ScaleTo::create(kSettleTime, 1)}));
    engine::Node* ring = body()->getChildByTag(kRingTag);
    ring->stopAllActions();
    // An earlier burst leaves the ring at scale 7 and opacity 0, so both are put back before it
    // runs again. Growth ends after 0.066 s and the fade after 0.15 s, so the ring spends the last
    // 0.084 s fading at full size.
    ring->setScale(0);
    ring->setOpacity(150);
    ring->runAction(
        engine::Spawn::create({engine::ScaleTo::create(kPopTime, 7), engine::FadeOut::create(0.15f)}));
    runFlashAnimation();
}

// Adds its loops without stopping earlier ones: call stopFlashAnimation first, as
// runSelectedAnimation does, or two sets will drive the same layers.
void MenuTabItem::runFlashAnimation() {
    for (auto [tag, turn] : {std::pair{kFirstFlashTag, 180.0f}, std::pair{kSecondFlashTag, -180.0f}}) {
        engine::Node* flashLayer = body()->getChildByTag(tag);
        // RotateBy is relative, so each pass first puts the layer back at -45 degrees. One layer
        // then turns to 135 and the other to -225, the same heading reached round opposite sides.
        flashLayer->runAction(flashCycle(engine::Sequence::create(
            {engine::CallFunc::create([flashLayer] { flashLayer->setRotation(kFlashRotation); }),
             engine::RotateBy::create(kFlashTurnTime, turn), engine::DelayTime::create(kFlashGap)})));
        engine::Node* flash = flashLayer->getChildByTag(kFlashSpriteTag);
        // Lit for the middle of each turn: 0.05 in, 0.25 lit, 0.05 out, then the same gap.
        flash->runAction(flashCycle(engine::Sequence::create(
            {engine::CallFunc::create([flash] { flash->setOpacity(0); }), engine::FadeIn::create(0.05f),
             engine::DelayTime::create(0.25f), engine::FadeOut::create(0.05f),
             engine::DelayTime::create(kFlashGap)})));
    }
}

void MenuTabItem::stopFlashAnimation() {
    for (int tag : {kFirstFlashTag, kSecondFlashTag}) {
        engine::Node* flashLayer = body()->getChildByTag(tag);
        flashLayer->stopAllActions();
        engine::Node* flash = flashLayer->getChildByTag(kFlashSpriteTag);
        flash->stopAllActions();
        // A stop can catch a streak in mid-flash, which would leave it lit. The layer's angle
        // needs no such care because every pass resets it.
        flash->setOpacity(0);
    }
}

}  // namespace Fenwaro::Scenes::Menu
