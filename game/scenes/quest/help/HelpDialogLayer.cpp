/*
 * Shows a menu over the battle and passes its taps to two child dialogs or to the listener. Init
 * builds everything hidden: a dim sheet, a column of texts and buttons, and the dialogs above
 * both. Showing sets the active flag that lets buttons act, takes the touches and fades in. Hiding
 * clears the flag first; then one timed step hides the layer and releases touches, while the end
 * of the column's fade tells the listener.
 */
#include "game/scenes/quest/help/HelpDialogLayer.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/scenes/quest/help/HelpMenuStyle.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

namespace {
constexpr float kWidth = 720;
constexpr float kHeight = 1280;
constexpr int kDialogZ = 10;
}  // namespace

HelpDialogLayer* HelpDialogLayer::create(HelpDialogLayerListener* listener,
                                         HelpAcquiredDialog::TalismanIconFactory factory) {
    return engine::createWithInit<HelpDialogLayer>(
        [&](HelpDialogLayer& l) { return l.initWithListener(listener, std::move(factory)); });
}

bool HelpDialogLayer::initWithListener(HelpDialogLayerListener* listener,
                                       HelpAcquiredDialog::TalismanIconFactory factory) {
    if (!engine::Layer::init()) return false;
    mListener = listener;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize({kWidth, kHeight});
    // Makes the position refer to the anchor, here the bottom centre, so the 720-wide layer stays
    // centred in a window of another width.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0});
    setPosition(win.width / 2, 0);
    setVisible(false);

    // Wider than the layer on purpose of coverage: centred on 720, it reaches 280 past each side.
    mDim = engine::LayerColor::create({0, 0, 0, 255}, 1280, 1280);
    mDim->setIgnoreAnchorPointForPosition(false);
    mDim->setAnchorPoint({0.5f, 0.5f});
    mDim->setPosition(kWidth / 2, kHeight / 2);
    mDim->setOpacity(0);
    addChild(mDim.get(), 0, Dim);

    mColumn = engine::Layer::create();
    mColumn->setContentSize({kWidth, kHeight});
    mColumn->setIgnoreAnchorPointForPosition(false);
    mColumn->setAnchorPoint({0.5f, 0});
    mColumn->setPosition(kWidth / 2, 0);
    addChild(mColumn.get(), 1, Column);
    // These labels are kept only as children of the column; the text setters find them again by
    // tag and cast them without a test, so the tags must stay on labels.
    const auto text = [this](ColumnTag tag, float size, float y, engine::Color3B colour) {
        auto* label = engine::Label::createWithTTF("", HelpMenuStyle::kFont, size);
        label->setPosition(kWidth / 2, y);
        label->setColor(colour);
        mColumn->addChild(label, 0, tag);
    };
    text(DungeonName, 64, 1088, {254, 255, 255});
    text(StageName, 40, 992, {254, 255, 255});
    text(BattleText, 40, 896, {255, 38, 0});
    // The dialogs do not exist yet at this point. The actions capture this and read mOption and
    // mAcquired only when tapped, so the order is harmless.
    addButton(OptionButton, "オプション", 768, [this] { mOption->open(); });
    addButton(AcquiredButton, "ゲットした物", 640, [this] { mAcquired->open(); });
    // Does not close the menu itself; what happens next is up to the listener.
    addButton(GiveUpButton, "あきらめる", 512, [this] {
        if (mListener) mListener->onHelpGiveUp();
    });
    addButton(BackButton, "戻る", 384, [this] { hide(); });
    Keltra::setOpacityRecursive(mColumn.get(), 0);

    mOption = HelpOptionDialog::create();
    mAcquired = HelpAcquiredDialog::create(std::move(factory));
    if (!mOption || !mAcquired) return false;
    // The wrapping dialogs are added, not the pages, because each dialog already holds its page as
    // a child.
    for (Keltra::NodeDialog* dialog : {mOption->getDialog(), mAcquired->getDialog()}) {
        dialog->setPosition(win.width / 2, win.height / 2);
        addChild(dialog, kDialogZ);
    }
    setSuppressTap(false);
    return true;
}

void HelpDialogLayer::addButton(ColumnTag tag, const char* title, float y, std::function<void()> action) {
    engine::ControlButton* button = HelpMenuStyle::createButton(HelpMenuStyle::kMenuButtonFrame, title);
    button->setPosition(kWidth / 2, y);
    // The flag is read at the time of the tap, so a button still visible during the fade-out does
    // nothing.
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [this, action = std::move(action)](engine::Ref*, engine::ControlEvent) {
                           if (mActive) action();
                       });
    mColumn->addChild(button, 0, tag);
}

// Gives null for the tag of a text label, since the cast fails there.
engine::ControlButton* HelpDialogLayer::getButton(ColumnTag tag) const {
    return dynamic_cast<engine::ControlButton*>(mColumn->getChildByTag(tag));
}

void HelpDialogLayer::setSuppressTap(bool swallow) {
    // mSwallow starts as false, so without the test on mTouch the first call from init would
    // return before registering a listener.
    if (mTouch && swallow == mSwallow) return;
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    if (mTouch) events->removeEventListener(mTouch);
    mTouch = engine::EventListenerTouchOneByOne::create();
    mTouch->setSwallowTouches(swallow);
    // Claims each touch it is offered; whether the touch also reaches what lies below is decided
    // by the swallow flag.
    mTouch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    events->addEventListenerWithSceneGraphPriority(mTouch, this);
    mSwallow = swallow;
}

void HelpDialogLayer::show() {
    mActive = true;
    // Drops the delayed step of a hide still in progress. Left running, it would make the reopened
    // menu invisible and release its touches.
    stopAllActions();
    Keltra::stopAllActionsRecursively(mColumn.get());
    mDim->stopAllActions();
    setVisible(true);
    setSuppressTap(true);
    mDim->setOpacity(0);
    mDim->runAction(engine::FadeTo::create(kFadeSeconds, kDimOpacity));
    Keltra::runFadeInWithChildren(mColumn.get(), kFadeSeconds);
}

void HelpDialogLayer::hide() {
    // A second call during the fade-out, or one before the menu was shown, ends here and so starts
    // no further listener call.
    if (!mActive) return;
    mActive = false;
    mDim->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    runAction(
        engine::Sequence::create({engine::DelayTime::create(kFadeSeconds), engine::CallFunc::create([this] {
                                      setVisible(false);
                                      setSuppressTap(false);
                                  })}));
    Keltra::runFadeOutWithChildren(mColumn.get(), kFadeSeconds, [this] {
        if (mListener) mListener->onHelpDialogHidden();
    });
}

void HelpDialogLayer::setDungeonStageName(const std::string& dungeon, const std::string& stage) {
    static_cast<engine::Label*>(mColumn->getChildByTag(DungeonName))->setString(dungeon);
    static_cast<engine::Label*>(mColumn->getChildByTag(StageName))->setString(stage);
    mAcquired->setDungeonStageName(dungeon, stage);
}

// Pads both numbers to two columns: 3 of 10 has an extra space before the 3. In UTF-8 the longest
// text for 32-bit ints is 35 bytes, within the 48.
void HelpDialogLayer::setupHelpMapInfo(int current, int count) {
    char text[48];
    std::snprintf(text, sizeof text, "バトル %2d / %2d", current, count);
    static_cast<engine::Label*>(mColumn->getChildByTag(BattleText))->setString(text);
    mAcquired->setBattleText(text);
}

}  // namespace Fenwaro::Scenes::Quest
