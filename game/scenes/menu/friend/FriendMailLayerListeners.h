#pragma once

namespace Fenwaro::Scenes::Menu {

// What the mail page hears from its friend-approval view.
class FriendMailAcceptLayerListener {
public:
    virtual void onFriendMailAcceptButtonPushed(int mailId, bool accept) = 0;

protected:
    virtual ~FriendMailAcceptLayerListener() = default;
};

// What the mail page hears from its operator-mail view.
class FriendMailOperatorLayerListener {
public:
    virtual void onFriendMailOperatorReceiveButtonPushed(int mailId) = 0;
    virtual void onFriendMailOperatorDeleteButtonPushed(int mailId) = 0;

protected:
    virtual ~FriendMailOperatorLayerListener() = default;
};

}  // namespace Fenwaro::Scenes::Menu
