/*
 * Builds and fills the row of a received friend request. init lays out empty labels, a blank
 * element sprite and the two buttons once; setUserMailInfo then puts a sender into them and can be
 * called again when the cell is reused. A tap reads the row from the name of the tapped button and
 * passes it to the callback with the choice. Whoever fills the cell must therefore also name both
 * buttons, which setUserMailInfo does not do.
 */
#include "game/scenes/menu/friend/TableViewFriendAcceptCell.h"

#include <charconv>
#include <string>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/UserMailInfo.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/friend/TableViewFriendCell.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using FriendPageFlow::createLabel;

// from_chars leaves row untouched when the name does not start with a number, so an unnamed button
// gives -1 and "12" gives 12.
long rowOf(const engine::Node* button) {
    long row = -1;
    const std::string& name = button->getName();
    std::from_chars(name.data(), name.data() + name.size(), row);
    return row;
}

}  // namespace

TableViewFriendAcceptCell* TableViewFriendAcceptCell::create() {
    return engine::createWithInit<TableViewFriendAcceptCell>();
}

bool TableViewFriendAcceptCell::init() {
    if (!TableViewCell::init()) return false;
    mBody = FriendPageFlow::createCellBody(this, "btn_005_normal.png");
    mIconBase = engine::Node::create();
    mIconBase->setPosition(70, 56);
    mBody->addChild(mIconBase);

    auto* levelTitle = createLabel("レベル", 18, true);
    levelTitle->setPosition(140, 86);
    mBody->addChild(levelTitle);
    mLevel = createLabel("", 22, true);
    mLevel->setPosition(210, 86);
    mBody->addChild(mLevel);
    // -1 selects the transparent frame, so the sprite exists from the start and setUserMailInfo
    // only has to swap its frame.
    mAttribute = engine::Sprite::createWithSpriteFrameName(TableViewFriendCell::attributeFrameName(-1));
    mAttribute->setPosition(270, 86);
    mBody->addChild(mAttribute);
    auto* friendMark = createLabel("ともだち", 18, true);
    friendMark->setPosition(140, 40);
    mBody->addChild(friendMark);
    mName = createLabel("", 26, true);
    mName->setPosition(230, 40);
    mBody->addChild(mName);

    mAccept = Keltra::Dialog::createButton("btn_007_normal.png", FriendPageFlow::kFont, "承認", 22);
    mAccept->setPreferredSize({110, 41});
    mAccept->setPosition(520, 82);
    mBody->addChild(mAccept, 1);
    mRefuse = Keltra::Dialog::createButton("btn_007_normal.png", FriendPageFlow::kFont, "拒否", 22);
    mRefuse->setPreferredSize({110, 41});
    mRefuse->setPosition(520, 32);
    mBody->addChild(mRefuse, 1);
    // Both buttons share this handler and differ in the flag alone. `accept = accept` makes a
    // copy, as a structured binding cannot be captured by name before C++20.
    for (auto [button, accept] : {std::pair{mAccept, true}, std::pair{mRefuse, false}})
        button->addHandler(engine::ControlEvent::TouchUpInside,
                           [this, accept = accept](engine::Ref* sender, engine::ControlEvent) {
                               // The row is read at the tap and not captured, because a reused
                               // cell may stand for another row by then.
                               const long row = rowOf(static_cast<engine::Node*>(sender));
                               if (mCallback && row >= 0) mCallback(row, accept);
                           });
    return true;
}

// mIcon is a plain pointer to a child of mIconBase, so it is reassigned right after the children
// are removed. When no icon can be made for the creature it becomes null, and the next call tries
// to create one again.
void TableViewFriendAcceptCell::setUserMailInfo(const Data::UserMailInfo& mail) {
    // A recycled cell keeps its icon and only changes the creature.
    if (!mIcon || !mIcon->updateIcon(mail.getSendUserBossZelvakId())) {
        mIconBase->removeAllChildren();
        mIcon = ZelvakIcon::createWithZelvakID(mail.getSendUserBossZelvakId());
        if (mIcon) mIconBase->addChild(mIcon);
    }
    mLevel->setString(std::to_string(mail.getSendUserLevel()));
    mName->setString(mail.getSendUserName());
    mAttribute->setSpriteFrame(TableViewFriendCell::attributeFrameName(mail.getSendUserAttributeId()));
}

std::string TableViewFriendAcceptCell::getNameText() const {
    return mName->getString();
}
std::string TableViewFriendAcceptCell::getLevelText() const {
    return mLevel->getString();
}

}  // namespace Fenwaro::Scenes::Menu
