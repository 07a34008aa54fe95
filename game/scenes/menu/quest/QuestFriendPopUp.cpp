/*
 * Builds a window-sized layer that shows one player and reports button taps to a listener. The
 * layout is a plain node tree in which tags are the link between building and use: the init step
 * finds the buttons by tag to set their visibility and handlers, and the entrance animation finds
 * them the same way. Touch and key listeners exist between onEnter and onExit. Each tap goes
 * through a small handler that does nothing once the listener has been cleared, which is how an
 * owner silences a pop-up that is fading out.
 */
#include "game/scenes/menu/quest/QuestFriendPopUp.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/data/server/UserFriendInfo.h"
#include "game/data/server/UserZelvakInfo.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/quest/QuestFriendPopUpListener.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Menu {

namespace QuestFriendPopUpUI {

namespace {

constexpr const char* kNumberFont = "fonts/zelvak_font_white_64.fnt";

// Returns the label so that callers can move its anchor to the left edge, which makes texts of
// different length start at the same x.
engine::Label* text(engine::Node* parent, const std::string& s, float size, engine::Vec2 at, int tag,
                    bool left = false) {
    engine::Label* label = FriendPageFlow::createLabel(s, size, left);
    label->setPosition(at);
    parent->addChild(label, 1, tag);
    return label;
}

// Buttons get order 2 under the root, above the panel at 0 and the dimming layer at -1.
engine::ControlButton* button(engine::Node* parent, const char* frame, const char* caption, engine::Vec2 at,
                              int tag) {
    engine::ControlButton* b = Keltra::Dialog::createButton(frame, FriendPageFlow::kFont, caption, 30);
    b->setPosition(at);
    parent->addChild(b, 2, tag);
    return b;
}

}  // namespace

// The whole window: the panel with the player and the leader's figures, and the four buttons below it.
engine::Node* createLayoutNode(const Data::UserFriendInfo& info) {
    auto* root = engine::Node::create();
    root->setContentSize({720, 1280});
    // Dims the list behind, so the pop-up reads as the one thing to answer.
    root->addChild(engine::LayerColor::create({0, 0, 0, 150}, 720, 1280), -1);

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({640, 420});
    panel->setPosition(360, 800);
    root->addChild(panel, 0, QuestFriendPopUp::kPanelTag);

    // May be null for a player without a leader; the icon is then left out and the leader's name
    // and figures stay blank, but the tagged nodes still exist.
    const Data::UserZelvakInfo* leader = info.getZelvakInfo();
    auto* iconBase = engine::Node::create();
    iconBase->setPosition(110, 300);
    panel->addChild(iconBase, 1, QuestFriendPopUp::kIconBaseTag);
    if (leader)
        if (ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(leader->getId())) iconBase->addChild(icon);

    text(panel, info.getName(), 32, {200, 330}, QuestFriendPopUp::kUserNameTag, true)
        ->setAnchorPoint({0, 0.5f});
    text(panel, leader ? leader->getName() : "", 26, {200, 270}, QuestFriendPopUp::kLeaderNameTag, true)
        ->setAnchorPoint({0, 0.5f});
    const char* captions[] = {"体力：", "妖力：", "回復："};
    // The zeros keep the null case from being dereferenced and are not shown, since the number
    // label below gets an empty text without a leader.
    const int values[] = {leader ? leader->getCurHp() : 0, leader ? leader->getCurAttack() : 0,
                          leader ? leader->getCurRecovery() : 0};
    const int tags[] = {QuestFriendPopUp::kHpTag, QuestFriendPopUp::kAttackTag,
                        QuestFriendPopUp::kRecoveryTag};
    for (int i = 0; i < 3; ++i) {
        // Gives the rows y = 180, 120 and 60 for i = 0, 1 and 2.
        const float y = 180 - 60.0f * static_cast<float>(i);
        // Captions share tag 0 because nothing looks them up; the numbers carry their own tags.
        text(panel, captions[i], 28, {120, y}, 0, true)->setAnchorPoint({0, 0.5f});
        engine::LabelBMFont* number =
            engine::LabelBMFont::create(leader ? std::to_string(values[i]) : "", kNumberFont);
        number->setScale(0.5f);
        // Anchored at the right edge, so figures with different digit counts end together at x =
        // 520.
        number->setAnchorPoint({1, 0.5f});
        number->setPosition(520, y);
        panel->addChild(number, 1, tags[i]);
    }

    // Select and delete share one position. Both are created here, and initWithListener hides the
    // one that the form does not use.
    button(root, "btn_008_normal.png", "選択", {360, 510}, QuestFriendPopUp::kSelectTag);
    button(root, "btn_013_normal.png", "削除", {360, 510}, QuestFriendPopUp::kDeleteTag);
    button(root, "btn_008_normal.png", "ゼルバク情報", {360, 400}, QuestFriendPopUp::kInfoTag);
    button(root, "btn_008_normal.png", "戻る", {360, 290}, QuestFriendPopUp::kBackTag);
    return root;
}

}  // namespace QuestFriendPopUpUI

QuestFriendPopUp* QuestFriendPopUp::createWithListener(QuestFriendPopUpListener* listener,
                                                       const Data::UserFriendInfo* info, bool deleteForm) {
    return engine::createWithInit<QuestFriendPopUp>(
        [&](QuestFriendPopUp& p) { return p.initWithListener(listener, info, deleteForm); });
}

bool QuestFriendPopUp::initWithListener(QuestFriendPopUpListener* listener, const Data::UserFriendInfo* info,
                                        bool deleteForm) {
    // Checked before anything is built, because the layout takes the record by reference.
    if (!info || !Layer::init()) return false;
    mListener = listener;
    // The id is copied and the layout is filled once from the record, so the record is not needed
    // after init and later changes to it do not show.
    mUserId = info->getUserId();
    mDeleteForm = deleteForm;
    mLayout = QuestFriendPopUpUI::createLayoutNode(*info);
    addChild(mLayout.get());
    getButton(kSelectTag)->setVisible(!deleteForm);
    getButton(kDeleteTag)->setVisible(deleteForm);
    // All four handlers are attached whatever the form; the hidden button simply keeps one that
    // goes unused.
    FriendPageFlow::onTap(getButton(kSelectTag), [this] { onTapSelect(); });
    FriendPageFlow::onTap(getButton(kDeleteTag), [this] { onTapDelete(); });
    FriendPageFlow::onTap(getButton(kInfoTag), [this] { onTapInfo(); });
    FriendPageFlow::onTap(getButton(kBackTag), [this] { onTapBack(); });
    return true;
}

engine::ControlButton* QuestFriendPopUp::getButton(int tag) const {
    // The cast is unchecked, so pass one of the four button tags. The panel hangs under the same
    // root with its own tag and is not a button.
    return static_cast<engine::ControlButton*>(mLayout->getChildByTag(tag));
}

void QuestFriendPopUp::onEnter() {
    Layer::onEnter();
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // The rows below must not hear a touch meant for the pop-up.
    mTouchListener = engine::EventListenerTouchOneByOne::create();
    // Works together with the handler below, which claims a touch wherever it lands, so the dimmed
    // area around the panel blocks the list too.
    mTouchListener->setSwallowTouches(true);
    mTouchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // Tied to this node, so the listener's priority follows the pop-up's place in the scene.
    events->addEventListenerWithSceneGraphPriority(mTouchListener.get(), this);
    mKeyListener = engine::EventListenerKeyboard::create();
    mKeyListener->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) {
        onKeyReleased(key, event);
    };
    events->addEventListenerWithSceneGraphPriority(mKeyListener.get(), this);
}

void QuestFriendPopUp::onExit() {
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    // The checks cover an exit with no listeners set. Clearing both members afterwards lets a
    // later onEnter register a fresh pair without leaving the old ones behind.
    if (mTouchListener) events->removeEventListener(mTouchListener.get());
    if (mKeyListener) events->removeEventListener(mKeyListener.get());
    mTouchListener = nullptr;
    mKeyListener = nullptr;
    Layer::onExit();
}

void QuestFriendPopUp::runEnterAnimation(float duration) {
    // Picks the button that this form shows, so the hidden one takes no slot in the staggered
    // entrance.
    engine::Node* choice = getButton(mDeleteForm ? kDeleteTag : kSelectTag);
    runStairsAnimation({mLayout->getChildByTag(kPanelTag), choice, getButton(kInfoTag), getButton(kBackTag)},
                       true, duration, kStairsStep, true);
}

void QuestFriendPopUp::onTapSelect() {
    // The owner may clear mListener from inside this call, so nothing here uses it afterwards.
    if (mListener) mListener->onQuestFriendPopUpPushedSelect(this);
}

void QuestFriendPopUp::onTapDelete() {
    if (mListener) mListener->onQuestFriendPopUpPushedDelete(this, mUserId);
}

void QuestFriendPopUp::onTapInfo() {
    // Sends just the id, unlike the other three, because the owner gets no pop-up to close from
    // this button.
    if (mListener) mListener->onQuestFriendPopUpPushedInfo(mUserId);
}

void QuestFriendPopUp::onTapBack() {
    if (mListener) mListener->onQuestFriendPopUpPushedBack(this);
}

void QuestFriendPopUp::onKeyReleased(engine::KeyCode, engine::Event*) {
    // The key is not looked at, so releasing any key goes back. Once the owner has cleared the
    // listener, further releases have no effect.
    onTapBack();
}

}  // namespace Fenwaro::Scenes::Menu
