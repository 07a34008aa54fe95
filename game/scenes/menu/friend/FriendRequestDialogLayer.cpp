/*
 * Builds a 680 x 400 panel asking whether to send a friend request to the player shown on it.
 * Initialisation lays out empty labels under fixed tags, and setUserFriendInfo fills them later;
 * the overloads for a friend record and a server response unpack their values and pass them to the
 * one taking plain values. The text getters read the labels back, so no separate copy of the texts
 * is kept. A touch listener tied to the layer claims touches until the destructor removes it.
 */
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/UserFriendInfo.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/friend/TableViewFriendCell.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using FriendPageFlow::createLabel;

constexpr engine::Size kSize{680, 400};

// A missing key or a value that isn't a number gives the fallback, so a response without "lv"
// shows level 0.
int intOf(const engine::ValueMap& map, const char* key, int fallback) {
    const auto it = map.find(key);
    return it != map.end() && it->second.isNumber() ? it->second.asInt() : fallback;
}

// Only a value of string type is returned; a missing key or another type gives an empty text, not
// a converted value.
std::string textOf(const engine::ValueMap& map, const char* key) {
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() == engine::Value::Type::String ? it->second.asString()
                                                                                  : std::string();
}

// Returns a reference, so the empty map is static and outlives the call. This lets lookups be
// nested: without "data", the outer call searches the empty map and returns it again.
const engine::ValueMap& mapOf(const engine::ValueMap& map, const char* key) {
    static const engine::ValueMap kEmpty;
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() == engine::Value::Type::Map ? it->second.asValueMap()
                                                                               : kEmpty;
}

}  // namespace

FriendRequestDialogLayer* FriendRequestDialogLayer::create(bool swallow) {
    return engine::createWithInit<FriendRequestDialogLayer>(
        [&](FriendRequestDialogLayer& layer) { return layer.initWithSwallow(swallow); });
}

FriendRequestDialogLayer::~FriendRequestDialogLayer() {
    // Still null if initialisation stopped at Layer::init, since the listener is created near the
    // end.
    if (mListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(mListener.get());
}

bool FriendRequestDialogLayer::initWithSwallow(bool swallow) {
    if (!Layer::init()) return false;
    setContentSize(kSize);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize(kSize);
    panel->setPosition(kSize.width / 2, kSize.height / 2);
    addChild(panel, 0, kPanelTag);

    auto* plate = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_010.png");
    plate->setPreferredSize({300, 56});
    plate->setPosition(340, 370);
    panel->addChild(plate);
    plate->addChild(createLabel("友だち登録", 28, false));
    // back() is the child added just before, so here and below the position must be set directly
    // after the addChild it belongs to.
    plate->getChildren().back()->setPosition(150, 28);

    panel->addChild(createLabel("ユーザーID", 22, true));
    panel->getChildren().back()->setPosition(60, 320);
    auto* userId = createLabel("", 26, true);
    userId->setPosition(200, 320);
    panel->addChild(userId, 0, kUserIdTag);

    // Groups the player's details in a 600 x 150 area of their own, so the positions below are
    // relative to this node, not to the panel.
    mInner = engine::Node::create();
    mInner->setContentSize({600, 150});
    mInner->setAnchorPoint({0.5f, 0.5f});
    mInner->setPosition(340, 220);
    panel->addChild(mInner, 0, kInnerPanelTag);
    auto* innerPanel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    innerPanel->setPreferredSize({600, 150});
    innerPanel->setPosition(300, 75);
    mInner->addChild(innerPanel, -1);
    // An empty holder that stays in place while setUserFriendInfo swaps the icon inside it.
    auto* iconBase = engine::Node::create();
    iconBase->setPosition(75, 75);
    mInner->addChild(iconBase, 0, kIconBaseTag);
    mInner->addChild(createLabel("レベル", 18, true));
    mInner->getChildren().back()->setPosition(150, 115);
    auto* level = createLabel("", 22, true);
    level->setPosition(220, 115);
    mInner->addChild(level, 0, kLevelTag);
    auto* attribute = engine::Sprite::createWithSpriteFrameName(TableViewFriendCell::attributeFrameName(-1));
    attribute->setPosition(290, 115);
    mInner->addChild(attribute, 0, kAttributeTag);
    auto* name = createLabel("", 26, true);
    name->setPosition(320, 115);
    mInner->addChild(name, 0, kNameTag);
    auto* intro = createLabel("", 18, true);
    intro->setPosition(150, 50);
    mInner->addChild(intro, 0, kIntroduceTag);
    auto* count = createLabel("友だち数", 18, true);
    count->setPosition(420, 20);
    count->setVisible(false);
    mInner->addChild(count, 0, kFriendCountTag);

    panel->addChild(createLabel("友だち申請メールを送信しますか？", 24, false));
    panel->getChildren().back()->setPosition(340, 110);
    mYes = Keltra::Dialog::createButton("btn_008_normal.png", FriendPageFlow::kFont, "はい", 26);
    mYes->setPosition(220, 50);
    panel->addChild(mYes);
    mNo = Keltra::Dialog::createButton("btn_008_normal.png", FriendPageFlow::kFont, "いいえ", 26);
    mNo->setPosition(460, 50);
    panel->addChild(mNo);

    mListener = engine::EventListenerTouchOneByOne::create();
    mListener->setSwallowTouches(swallow);
    // Claims each touch that reaches the listener; whether listeners behind it still see that
    // touch depends on the swallow flag.
    mListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Scene-graph priority follows the drawing order, so nodes drawn in front of this layer, such
    // as its buttons, come before it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        mListener.get(), this);
    return true;
}

engine::Label* FriendRequestDialogLayer::label(int tag) const {
    // The user id label sits on the outer panel, the other tagged labels in mInner. The casts are
    // unchecked, so only tags given to labels may be passed.
    if (tag == kUserIdTag) return static_cast<engine::Label*>(getChildByTag(kPanelTag)->getChildByTag(tag));
    return static_cast<engine::Label*>(mInner->getChildByTag(tag));
}

void FriendRequestDialogLayer::setUserFriendInfo(int userId, int lv, const std::string& name,
                                                 const std::string& introduce, int zelvakId,
                                                 int attributeId) {
    engine::Node* iconBase = mInner->getChildByTag(kIconBaseTag);
    // Cleared first, so that a second call replaces the icon instead of stacking another on it.
    iconBase->removeAllChildren();
    mZelvakId = zelvakId;
    // An unknown creature shows no icon; the rest of the panel still tells who it is.
    if (ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(zelvakId)) iconBase->addChild(icon);
    label(kUserIdTag)->setString(std::to_string(userId));
    label(kLevelTag)->setString(std::to_string(lv));
    label(kNameTag)->setString(name);
    label(kIntroduceTag)->setString(introduce);
    static_cast<engine::Sprite*>(mInner->getChildByTag(kAttributeTag))
        ->setSpriteFrame(TableViewFriendCell::attributeFrameName(attributeId));
}

void FriendRequestDialogLayer::setUserFriendInfo(const Data::UserFriendInfo& info) {
    const auto* leader = info.getZelvakInfo();
    // A record without leader data passes -1 as the id, the same value the response overload uses
    // for a missing one.
    setUserFriendInfo(info.getUserId(), info.getLv(), info.getName(), info.getIntroduce(),
                      leader ? leader->getId() : -1, info.getAttributeId());
}

void FriendRequestDialogLayer::setUserFriendInfo(const engine::ValueMap& response) {
    // The player is read from "user_friends" inside "data", and the icon's id one level deeper,
    // from "zelvak". If that whole branch is missing, the panel shows user id 0, level 0 and empty
    // texts.
    const engine::ValueMap& found = mapOf(mapOf(response, "data"), "user_friends");
    setUserFriendInfo(intOf(found, "id", 0), intOf(found, "lv", 0), textOf(found, "name"),
                      textOf(found, "introduce"), intOf(mapOf(found, "zelvak"), "zelvak_id", -1),
                      intOf(found, "attribute_id", 0));
}

void FriendRequestDialogLayer::setButtonEnabled(bool enabled) {
    mYes->setEnabled(enabled);
    mNo->setEnabled(enabled);
}

// Reads the label itself, as the getters below do, so the text is empty until setUserFriendInfo
// has run.
std::string FriendRequestDialogLayer::getUserIdText() const {
    return label(kUserIdTag)->getString();
}
std::string FriendRequestDialogLayer::getLevelText() const {
    return label(kLevelTag)->getString();
}
std::string FriendRequestDialogLayer::getNameText() const {
    return label(kNameTag)->getString();
}
std::string FriendRequestDialogLayer::getIntroduceText() const {
    return label(kIntroduceTag)->getString();
}

}  // namespace Fenwaro::Scenes::Menu
