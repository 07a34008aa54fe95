#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Scenes::Menu {

// The mail page's bar of three view buttons, "運営より", "友だち承認" and "受取履歴", with the unread
// counts of the first two as badges and the chosen view's button lit.
class FriendMailButtonLayer : public engine::Layer {
public:
    enum Button { Mail = 0, Friend = 1, History = 2 };

    static FriendMailButtonLayer* create(std::function<void(int view)> onTap);
    bool initWithCallback(std::function<void(int view)> onTap);

    // A badge is shown only from 1 up; the history's never.
    void setBadgeValue(int mail, int friendRequests);
    void setSelectedMailButton() { setSelected(Mail); }
    void setSelectedFriendButton() { setSelected(Friend); }
    void setSelectedHistoryButton() { setSelected(History); }
    void setSelected(int view);

    // Taps do nothing from now on.
    void clearCallback() { mOnTap = nullptr; }

    engine::ControlButton* getButton(int view) const { return mButtons[view]; }
    bool isBadgeShown(int view) const;
    std::string getBadgeText(int view) const;

    FriendMailButtonLayer() = default;

private:
    std::function<void(int)> mOnTap;
    engine::ControlButton* mButtons[3] = {};
    engine::Sprite* mBadges[3] = {};
    engine::Label* mBadgeNumbers[3] = {};
};

}  // namespace Fenwaro::Scenes::Menu
