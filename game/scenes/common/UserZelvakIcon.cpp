/*
 * Ties an icon to one creature the player owns. The owned id is looked up in the user data, the
 * species id found there goes to the base icon for the picture, and mUserZelvakId changes only
 * once that has succeeded, so id and picture stay in step. The in-use cover and the badge are
 * children known by their tags, which also tell whether one is already there. Changing the picture
 * does not touch them; the owner of the icon switches them.
 */
#include "game/scenes/common/UserZelvakIcon.h"

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/UserDataManager.h"

namespace Fenwaro::Scenes {

namespace {

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";

const Data::UserZelvakInfo* findOwned(int userZelvakId) {
    return Data::Server::UserDataManager::getInstance()->getUserZelvakInfo(userZelvakId);
}

// The dark cover under the in-use text and under the badge.
engine::LayerColor* createCover() {
    return engine::LayerColor::create({0, 0, 0, 120}, ZelvakIcon::kSize, ZelvakIcon::kSize);
}

}  // namespace

UserZelvakIcon::~UserZelvakIcon() = default;

UserZelvakIcon* UserZelvakIcon::createWithUserZelvakID(int userZelvakId) {
    return engine::createWithInit<UserZelvakIcon>(
        [&](UserZelvakIcon& icon) { return icon.initWithUserZelvakId(userZelvakId); });
}

UserZelvakIcon* UserZelvakIcon::createWithIconType(Type type) {
    return engine::createWithInit<UserZelvakIcon>(
        [&](UserZelvakIcon& icon) { return icon.initWithIconType(type, -1); });
}

bool UserZelvakIcon::initWithUserZelvakId(int userZelvakId) {
    // The empty slot is handled before the lookup, since -1 is no owned creature; mUserZelvakId
    // keeps its default of -1.
    if (userZelvakId == -1) return initWithIconType(Type::Blank2, -1);
    const Data::UserZelvakInfo* info = findOwned(userZelvakId);
    if (!info || !initWithZelvakId(info->getId())) return false;
    mUserZelvakId = userZelvakId;
    return true;
}

const Data::UserZelvakInfo* UserZelvakIcon::getUserZelvakInfo() const {
    // Looked up afresh on each call and not stored, so the result follows the user data and can be
    // null even for an icon that shows a creature.
    return mUserZelvakId == -1 ? nullptr : findOwned(mUserZelvakId);
}

bool UserZelvakIcon::updateIcon(int userZelvakId) {
    const Data::UserZelvakInfo* info = findOwned(userZelvakId);
    if (!info || !ZelvakIcon::updateIcon(info->getId())) return false;
    mUserZelvakId = userZelvakId;
    return true;
}

bool UserZelvakIcon::updateIconType(Type type, int userZelvakId) {
    const Type now = getIconType();
    if (now == Type::Zelvak && type == Type::Zelvak) return updateIcon(userZelvakId);
    if (now == Type::Zelvak && type == Type::Blank2) {
        if (!ZelvakIcon::updateIconType(Type::Blank2, -1)) return false;
        // Cleared only after the picture has changed, so a failure above leaves both as they were.
        mUserZelvakId = -1;
        return true;
    }
    if (now == Type::Blank2 && type == Type::Zelvak) {
        const Data::UserZelvakInfo* info = findOwned(userZelvakId);
        // The base takes a species id, not the owned id, hence the lookup before the change of
        // type.
        if (!info || !ZelvakIcon::updateIconType(Type::Zelvak, info->getId())) return false;
        mUserZelvakId = userZelvakId;
        return true;
    }
    // Not a change a slot makes: say so, rather than leave an id that the picture does not show.
    return false;
}

void UserZelvakIcon::showLevel() {
    // Removed before the lookup, so the level of an earlier creature does not stay on an icon that
    // has none to show.
    removeStatusLabel();
    const Data::UserZelvakInfo* info = getUserZelvakInfo();
    if (!info) return;
    showLevel(info->getLevel(), info->getLevel() >= info->getMaxLv(), false);
}

void UserZelvakIcon::addUseLabel() {
    // The tag check makes a repeated call harmless: covers do not pile up and darken the picture.
    if (getIconType() != Type::Zelvak || getChildByTag(kUseLabelTag)) return;
    engine::LayerColor* cover = createCover();
    engine::Label* text = engine::Label::createWithTTF("使用中", kFont, 22);
    if (!cover || !text) return;
    text->setPosition(kSize / 2, kSize / 2);
    text->setTextColor({250, 90, 58, 255});
    text->enableOutline({255, 255, 255, 255}, 3);
    // The text hangs on the cover, so removing the cover by its tag takes both away.
    cover->addChild(text);
    addChild(cover, kCoverZ, kUseLabelTag);
}

void UserZelvakIcon::removeUseLabel() {
    removeChildByTag(kUseLabelTag);
}

void UserZelvakIcon::setUseLabel(bool shown) {
    if (shown) {
        addUseLabel();
    } else {
        removeUseLabel();
    }
}

void UserZelvakIcon::changeUseLabelInEachParty(const Data::UserPartyInfo* party) {
    // A null party counts as not holding the creature, so it takes the cover off, as does the
    // empty slot.
    setUseLabel(mUserZelvakId != -1 && party && party->isInParty(mUserZelvakId));
}

void UserZelvakIcon::changeUseLabelInAllParty() {
    setUseLabel(isUseInAllParty());
}

bool UserZelvakIcon::isUseInAllParty() const {
    // An empty party slot is -1 too; the empty icon is in no party.
    return mUserZelvakId != -1 && Data::Server::UserDataManager::getInstance()->isInEachParty(mUserZelvakId);
}

void UserZelvakIcon::addBadge(int number) {
    // An existing badge keeps its number: after addBadge(1), addBadge(2) changes nothing until
    // removeBadge() is called.
    if (getIconType() != Type::Zelvak || getChildByTag(kBadgeTag)) return;
    engine::LayerColor* cover = createCover();
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("badge_002.png");
    engine::Label* text = engine::Label::createWithTTF(std::to_string(number), kFont, 20);
    if (!cover || !badge || !text) return;
    badge->setPosition(86, 84);
    text->setPosition(24, 27);
    // The number is placed in the badge's own coordinates and moves with it; the whole chain hangs
    // on the tagged cover.
    badge->addChild(text);
    cover->addChild(badge);
    addChild(cover, kCoverZ, kBadgeTag);
}

void UserZelvakIcon::removeBadge() {
    removeChildByTag(kBadgeTag);
}

}  // namespace Fenwaro::Scenes
