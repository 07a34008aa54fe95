#pragma once

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/friend/FriendMailAcceptLayer.h"
#include "game/scenes/menu/friend/FriendMailButtonLayer.h"
#include "game/scenes/menu/friend/FriendMailHistoryLayer.h"
#include "game/scenes/menu/friend/FriendMailLayerListeners.h"
#include "game/scenes/menu/friend/FriendMailOperatorLayer.h"

namespace Fenwaro::Scenes::Menu {

// The mail page: operator mail to receive or delete, friend requests to approve or refuse, and the
// history of received mail, in three views switched by a bar of buttons kept above the page area.
class FriendMailContents : public ContentsAreaCreateHelper<FriendMailContents>,
                           public FriendMailAcceptLayerListener,
                           public FriendMailOperatorLayerListener {
public:
    enum LayerType { OperatorMail = 0, FriendApproval = 1, History = 2 };

    static constexpr float kSwitchSeconds = 0.4f;
    static constexpr float kButtonLayerY = 875;

    ~FriendMailContents() override;

    void initContents(int view);
    void onFinishEnterAnimation() override {}
    void destructContents() override;
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    engine::Node* getContentsInfoNode() override;

    void onFriendMailAcceptButtonPushed(int mailId, bool accept) override;
    void onFriendMailOperatorReceiveButtonPushed(int mailId) override;
    void onFriendMailOperatorDeleteButtonPushed(int mailId) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

    void onTapMail() { onTapView(OperatorMail); }
    void onTapFriend() { onTapView(FriendApproval); }
    void onTapHistory() { onTapView(History); }

    // Reloads the three views and the button badges from the mirror.
    void refreshView();

    int getCurrentView() const { return mCurrentView; }
    bool isSwitching() const { return mSwitching; }
    FriendMailBaseLayer* getViewLayer(int view) const;
    FriendMailButtonLayer* getButtonLayer() const { return mButtonLayer.get(); }

private:
    void onTapView(int view);
    void runActionTapBlockOn(int view, bool withSound);
    void startAPIMailRead(int mailId);
    void startAPIFriendAccept(int mailId, bool accept);
    void startAPIMailDelete(int mailId);

    engine::RefPtr<FriendMailButtonLayer> mButtonLayer;
    int mCurrentView = History;
    bool mOpenedOnOperatorMail = false;
    bool mSwitching = true;
    // Whether this page holds the menu's tap block of a view switch.
    bool mHoldsTapBlock = false;
    // The answer of the approval in flight, which its message follows.
    bool mAccepting = false;
};

}  // namespace Fenwaro::Scenes::Menu
