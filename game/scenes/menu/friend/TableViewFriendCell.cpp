/*
 * Builds and fills a row of the friend list. initWithColor creates the labels, marks and sprites
 * once under tags, and setFriendInfo looks them up by tag to show one player, so a cell can be
 * refilled. Only the leader icon is made anew on each fill. Its updates are started either by the
 * fill or by onEnter, depending on which comes last.
 */
#include "game/scenes/menu/friend/TableViewFriendCell.h"

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/UserFriendInfo.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using FriendPageFlow::createLabel;

// Returns the node it has placed, so that a base node can be created, added and given its own
// child in two lines.
engine::Node* child(engine::Node* parent, engine::Node* node, int tag, engine::Vec2 position) {
    node->setPosition(position);
    parent->addChild(node, 1, tag);
    return node;
}

}  // namespace

TableViewFriendCell* TableViewFriendCell::create(TableContentsBase::CellColor color,
                                                 ZelvakIconTapListener* listener) {
    return engine::createWithInit<TableViewFriendCell>(
        [&](TableViewFriendCell& cell) { return cell.initWithColor(color, listener); });
}

// Ids 0 to 4 index the table, so 2 gives "icon_small_005.png". Other values, such as the -1 used
// while a cell is being built, give a transparent frame. The friend request row uses this mapping
// too.
const char* TableViewFriendCell::attributeFrameName(int attributeId) {
    static constexpr const char* kFrames[] = {"icon_small_003.png", "icon_small_004.png",
                                              "icon_small_005.png", "icon_small_006.png",
                                              "icon_small_007.png"};
    return attributeId >= 0 && attributeId < 5 ? kFrames[attributeId] : "transparent1x1.png";
}

bool TableViewFriendCell::initWithColor(TableContentsBase::CellColor color, ZelvakIconTapListener* listener) {
    if (!TableViewCell::init()) return false;
    mListener = listener;
    mBody =
        FriendPageFlow::createCellBody(this, TableContentsBase::getCellBgFrameName(color), kBackgroundTag);

    mIconBase = engine::Node::create();
    child(mBody, mIconBase, 0, {70, 56});

    child(mBody, createLabel("レベル", 18, true), 0, {140, 86});
    child(mBody, createLabel("", 22, true), kLevelTag, {210, 86});
    child(mBody, engine::Sprite::createWithSpriteFrameName(attributeFrameName(-1)), kAttributeTag, {270, 86});
    child(mBody, engine::Sprite::createWithSpriteFrameName("icon_small_message.png"), 0, {150, 30});

    // The name and introduction labels sit under plain base nodes, which getNameBase and
    // getMessageBase hand out. setFriendInfo skips a label that it does not find there.
    engine::Node* nameBase = child(mBody, engine::Node::create(), kNameBaseTag, {300, 86});
    nameBase->addChild(createLabel("", 26, true), 0, kNameTag);
    engine::Node* messageBase = child(mBody, engine::Node::create(), kMessageBaseTag, {170, 30});
    messageBase->addChild(createLabel("", 18, true), 0, kIntroduceTag);

    // The two marks share one position, and setFriendInfo leaves at most one visible. It also
    // loops over the tags from kFriendMarkTag to kPointUnitTag, so these must stay consecutive.
    child(mBody, createLabel("友だち", 18, false), kFriendMarkTag, {560, 86});
    child(mBody, createLabel("さんぽ中", 18, false), kWalkingMarkTag, {560, 86});
    child(mBody, createLabel("友だち", 18, false), kPointTitleTag, {540, 56});
    child(mBody, createLabel("", 22, false), kPointValueTag, {590, 56});
    child(mBody, createLabel("pt", 18, false), kPointUnitTag, {615, 56});
    return true;
}

engine::Node* TableViewFriendCell::getNameBase() const {
    return mBody->getChildByTag(kNameBaseTag);
}

engine::Node* TableViewFriendCell::getMessageBase() const {
    return mBody->getChildByTag(kMessageBaseTag);
}

// A null info leaves the cell as it was, including what an earlier fill put there. With setTexts
// false the name and introduction are kept while the rest is refreshed.
void TableViewFriendCell::setFriendInfo(const Data::UserFriendInfo* info, bool showPoints, bool setTexts) {
    if (!info) return;
    if (setTexts) {
        if (auto* name = dynamic_cast<engine::Label*>(getNameBase()->getChildByTag(kNameTag)))
            name->setString(info->getName());
        if (auto* intro = dynamic_cast<engine::Label*>(getMessageBase()->getChildByTag(kIntroduceTag)))
            intro->setString(info->getIntroduce());
    }
    if (auto* attribute = dynamic_cast<engine::Sprite*>(mBody->getChildByTag(kAttributeTag)))
        attribute->setSpriteFrame(attributeFrameName(info->getAttributeId()));

    mIconBase->removeAllChildren();
    // Removing the children may free the old icon, so the pointer is cleared at once; it stays
    // null if there is no leader or no icon can be made.
    mIcon = nullptr;
    if (const auto* leader = info->getZelvakInfo()) {
        // A leader unknown to this device's master data shows no icon rather than failing the row.
        if (ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(leader->getId())) {
            // The tag of the icon carries the player's user id and is not one of the layout tags.
            icon->setTag(info->getUserId());
            icon->setTapListener(mListener);
            icon->showLevel(leader->getLevel(), leader->getLevel() >= leader->getMaxLv(), false);
            mIconBase->addChild(icon);
            // A cell that is already running has had its onEnter, so the icon's updates must be
            // started here. For a cell filled earlier, onEnter starts them.
            if (isRunning()) icon->scheduleUpdate();
            mIcon = icon;
        }
    }
    static_cast<engine::Label*>(mBody->getChildByTag(kLevelTag))->setString(std::to_string(info->getLv()));

    for (int tag = kFriendMarkTag; tag <= kPointUnitTag; ++tag)
        mBody->getChildByTag(tag)->setVisible(showPoints);
    // The loop has just shown both marks, so one is hidden again. A friend keeps "友だち" and gets
    // "10"; another player keeps "さんぽ中" and gets "5".
    if (showPoints) {
        mBody->getChildByTag(info->isFriend() ? kWalkingMarkTag : kFriendMarkTag)->setVisible(false);
        static_cast<engine::Label*>(mBody->getChildByTag(kPointValueTag))
            ->setString(info->isFriend() ? "10" : "5");
    }
}

void TableViewFriendCell::onEnter() {
    TableViewCell::onEnter();
    if (mIcon) mIcon->scheduleUpdate();
}

}  // namespace Fenwaro::Scenes::Menu
