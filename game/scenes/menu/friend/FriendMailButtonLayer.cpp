/*
 * Builds a 960 x 96 bar with three buttons in a row and a hidden badge over each, and hands the
 * index of a tapped button to one callback. The bar stores no selection: its owner hears the tap,
 * decides, and calls setSelected to light a button. The arrays are filled during initialisation
 * and indexed by view, 0 to 2, so the setters and getters need an initialised bar.
 */
#include "game/scenes/menu/friend/FriendMailButtonLayer.h"

#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr engine::Size kSize{960, 96};
constexpr const char* kTitles[] = {"運営より", "友だち承認", "受取履歴"};
}  // namespace

FriendMailButtonLayer* FriendMailButtonLayer::create(std::function<void(int view)> onTap) {
    return engine::createWithInit<FriendMailButtonLayer>(
        [&](FriendMailButtonLayer& layer) { return layer.initWithCallback(std::move(onTap)); });
}

bool FriendMailButtonLayer::initWithCallback(std::function<void(int view)> onTap) {
    if (!Layer::init()) return false;
    mOnTap = std::move(onTap);
    setContentSize(kSize);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName("pane_frined_001.png");
    background->setPreferredSize(kSize);
    background->setPosition(kSize.width / 2, kSize.height / 2);
    addChild(background);
    for (int i = 0; i < 3; ++i) {
        engine::ControlButton* button =
            Keltra::Dialog::createButton("btn_006_normal.png", FriendPageFlow::kFont, kTitles[i], 24);
        button->setPreferredSize({200, 64});
        // The middle button sits on the bar's centre and the others 215 to either side, so the
        // centres are at x 265, 480 and 695; at 200 wide, that leaves 15 between neighbours.
        button->setPosition(kSize.width / 2 + static_cast<float>(i - 1) * 215, kSize.height / 2);
        button->setName(std::to_string(i));
        button->addHandler(engine::ControlEvent::TouchUpInside,
                           [this, i](engine::Ref*, engine::ControlEvent) {
                               // Tested at the tap, because clearCallback may have emptied it
                               // while the button is still on screen.
                               if (mOnTap) mOnTap(i);
                           });
        addChild(button, 1);
        mButtons[i] = button;

        mBadges[i] = engine::Sprite::createWithSpriteFrameName("badge_001.png");
        mBadges[i]->setPosition(button->getPositionX() + 90, kSize.height - 12);
        mBadges[i]->setVisible(false);
        addChild(mBadges[i], 2);
        mBadgeNumbers[i] = engine::Label::createWithTTF("0", FriendPageFlow::kFont, 22);
        const engine::Size badge = mBadges[i]->getContentSize();
        mBadgeNumbers[i]->setPosition(badge.width / 2, badge.height / 2);
        // As a child of its badge, the number is shown and hidden with it.
        mBadges[i]->addChild(mBadgeNumbers[i]);
    }
    return true;
}

void FriendMailButtonLayer::setBadgeValue(int mail, int friendRequests) {
    const int values[] = {mail, friendRequests};
    for (int i = 0; i < 2; ++i) {
        // The text is set even for a badge that stays hidden: with 3 and 0, the first badge shows
        // "3" and the second holds "0" unseen.
        mBadgeNumbers[i]->setString(std::to_string(values[i]));
        mBadges[i]->setVisible(values[i] >= 1);
    }
    mBadges[History]->setVisible(false);
}

void FriendMailButtonLayer::setSelected(int view) {
    for (int i = 0; i < 3; ++i)
        mButtons[i]->setColor(i == view ? engine::Color3B{255, 255, 255} : engine::Color3B{128, 128, 128});
}

bool FriendMailButtonLayer::isBadgeShown(int view) const {
    return mBadges[view]->isVisible();
}

std::string FriendMailButtonLayer::getBadgeText(int view) const {
    return mBadgeNumbers[view]->getString();
}

}  // namespace Fenwaro::Scenes::Menu
