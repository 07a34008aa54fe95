#pragma once

#include <string>

#include "engine/base/Value.h"
#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
}  // namespace engine

namespace Fenwaro::Data {
class UserFriendInfo;
}

namespace Fenwaro::Scenes::Menu {

// The panel that asks whether to send a friend request to a player: the player's id, leader creature,
// level, element, name and introduction, with "はい" and "いいえ". It claims every touch on it, and
// swallows them only when made to.
class FriendRequestDialogLayer : public engine::Layer {
public:
    static constexpr int kPanelTag = 1;
    static constexpr int kUserIdTag = 5;
    static constexpr int kInnerPanelTag = 6;
    static constexpr int kIconBaseTag = 7;
    static constexpr int kLevelTag = 9;
    static constexpr int kAttributeTag = 10;
    static constexpr int kNameTag = 11;
    static constexpr int kIntroduceTag = 12;
    static constexpr int kFriendCountTag = 14;

    static FriendRequestDialogLayer* create(bool swallow);
    bool initWithSwallow(bool swallow);

    void setUserFriendInfo(int userId, int lv, const std::string& name, const std::string& introduce,
                           int zelvakId, int attributeId);
    void setUserFriendInfo(const Data::UserFriendInfo& info);
    // From a friend-search answer's body: `data.user_friends`.
    void setUserFriendInfo(const engine::ValueMap& response);

    engine::ControlButton* getYesButton() const { return mYes; }
    engine::ControlButton* getNoButton() const { return mNo; }
    void setButtonEnabled(bool enabled);

    // What the panel shows, for tests and the search page.
    std::string getUserIdText() const;
    std::string getLevelText() const;
    std::string getNameText() const;
    std::string getIntroduceText() const;
    int getShownZelvakId() const { return mZelvakId; }

    FriendRequestDialogLayer() = default;
    ~FriendRequestDialogLayer() override;

private:
    engine::Label* label(int tag) const;

    engine::Node* mInner = nullptr;
    engine::ControlButton* mYes = nullptr;
    engine::ControlButton* mNo = nullptr;
    int mZelvakId = -1;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mListener;
};

}  // namespace Fenwaro::Scenes::Menu
