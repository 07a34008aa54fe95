/*
 * Builds the parts of a mail row once in init; one of two setters then fills them, for a mail
 * still to be received or for one in the history. Each setter writes everything the other changes,
 * so one cell can be switched between the two. Both need init to have succeeded, as they use its
 * pointers without a test. A tap on the button reaches the callback with the row read from the
 * button's name.
 */
#include "game/scenes/menu/friend/TableViewOperatorCell.h"

#include <charconv>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/server/OperatorMailInfo.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "keltra/ui/Dialog.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using FriendPageFlow::createLabel;

constexpr engine::Color3B kWhite{255, 255, 255};
constexpr engine::Color3B kGrey{128, 128, 128};
constexpr const char* kSender = "運営より";
constexpr const char* kNew = "新着";

}  // namespace

TableViewOperatorCell* TableViewOperatorCell::create() {
    return engine::createWithInit<TableViewOperatorCell>();
}

bool TableViewOperatorCell::init() {
    if (!TableViewCell::init()) return false;
    mBody = FriendPageFlow::createCellBody(this, "btn_005_normal.png");
    auto* icon = engine::Sprite::createWithSpriteFrameName("icon_manager.png");
    icon->setPosition(60, 56);
    mBody->addChild(icon);
    mNewMark = engine::Sprite::createWithSpriteFrameName("icon_shin.png");
    mNewMark->setPosition(30, 92);
    mBody->addChild(mNewMark, 2);

    mSender = createLabel(kSender, 22, true);
    mSender->setPosition(120, 86);
    mBody->addChild(mSender);
    mAgeNumber = createLabel("", 22, true);
    mAgeNumber->setPosition(330, 86);
    mBody->addChild(mAgeNumber);
    mAgeUnit = createLabel("", 18, true);
    mAgeUnit->setPosition(370, 86);
    mBody->addChild(mAgeUnit);
    mMessage = createLabel("", 20, true);
    mMessage->setPosition(120, 40);
    mBody->addChild(mMessage);

    mButton = Keltra::Dialog::createButton("btn_007_normal.png", FriendPageFlow::kFont, "受け取る", 22);
    mButton->setPreferredSize({148, 41});
    mButton->setPosition(540, 80);
    mButton->addHandler(engine::ControlEvent::TouchUpInside, [this](engine::Ref*, engine::ControlEvent) {
        // The name is read at tap time, so a cell moved to another row only needs its button
        // renamed. A name that does not start with a number leaves row at -1, and the tap is
        // dropped.
        long row = -1;
        const std::string& name = mButton->getName();
        std::from_chars(name.data(), name.data() + name.size(), row);
        if (mCallback && row >= 0) mCallback(row);
    });
    mBody->addChild(mButton, 1);
    return true;
}

std::pair<std::string, std::string> TableViewOperatorCell::ageOf(std::int64_t seconds) {
    // Each limit still includes the full unit: 60 seconds is new, 3600 gives 60分前 and 3601 gives
    // 1時間前, 86400 gives 24時間前 and 86401 gives 1日前. Division drops the rest, so 119 seconds is 1分前.
    // A send time later than `now` gives a negative age, which counts as new.
    if (seconds < 61) return {"", kNew};
    if (seconds < 3601) return {std::to_string(seconds / 60), "分前"};
    if (seconds < 86401) return {std::to_string(seconds / 3600), "時間前"};
    return {std::to_string(seconds / 86400), "日前"};
}

void TableViewOperatorCell::showAge(const std::string& number, const std::string& unit) {
    mAgeNumber->setString(number);
    mAgeUnit->setString(unit);
}

void TableViewOperatorCell::setTint(bool unread) {
    const engine::Color3B color = unread ? kWhite : kGrey;
    for (engine::Node* part : mBody->getChildren())
        part->setColor(color);
    // The title hangs below the button and not directly below the body, so the loop does not visit
    // it.
    if (engine::Label* title = mButton->getTitleLabel()) title->setColor(color);
}

void TableViewOperatorCell::setOperatorMailInfoForUnread(const Data::OperatorMailInfo& mail,
                                                         std::int64_t now) {
    mButton->setVisible(true);
    mSender->setString(kSender);
    mMessage->setString(mail.getContents());
    // A mail without a date has no age to show.
    if (mail.getSendDate() < 0) {
        showAge("", "");
    } else {
        const auto [number, unit] = ageOf(now - mail.getSendDate());
        showAge(number, unit);
    }
    // Only status 0 counts as unread. With another status the row turns grey and loses the new
    // mark, but the button stays visible.
    const bool unread = mail.getStatus() == 0;
    mNewMark->setVisible(unread);
    setTint(unread);
}

void TableViewOperatorCell::setOperatorMailInfoForHistory(const Data::OperatorMailInfo& mail) {
    mButton->setVisible(false);
    mNewMark->setVisible(false);
    showAge("", "");
    mMessage->setString(mail.getContents());
    if (mail.getSendDate() < 0) {
        // No date known: the sender instead of a day in 1970.
        mSender->setString(kSender);
    } else {
        const std::tm day = engine::clock().localTime(mail.getSendDate());
        char text[64];
        // tm_year counts from 1900 and tm_mon from 0, so 124, 0 and 5 come out as 2024/01/05.
        std::snprintf(text, sizeof text, "受取日 %d/%02d/%02d", day.tm_year + 1900, day.tm_mon + 1,
                      day.tm_mday);
        mSender->setString(text);
    }
    // Here true just means full colour: it undoes the grey that an earlier mail may have left on
    // this cell.
    setTint(true);
}

std::string TableViewOperatorCell::getAgeText() const {
    return mAgeNumber->getString() + mAgeUnit->getString();
}
std::string TableViewOperatorCell::getSenderText() const {
    return mSender->getString();
}
std::string TableViewOperatorCell::getMessageText() const {
    return mMessage->getString();
}
bool TableViewOperatorCell::isNewMarkShown() const {
    return mNewMark->isVisible();
}
bool TableViewOperatorCell::isButtonShown() const {
    return mButton->isVisible();
}

}  // namespace Fenwaro::Scenes::Menu
