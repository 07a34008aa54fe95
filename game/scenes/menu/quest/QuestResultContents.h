#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "game/scenes/menu/quest/QuestResultAnimationLayerListener.h"
#include "keltra/ui/NodeDialog.h"

namespace Keltra {
class NodeDialog;
}

namespace Fenwaro::Scenes::Menu {

class QuestResultAnimationLayer;

// The first page after a battle: it reports the quest to the server and, for a cleared quest, plays
// what it earned. A helper who is not yet a friend is offered a friend request; a tap then counts the
// win and goes back to the quest top. A lost quest is reported and goes straight back.
class QuestResultContents : public ContentsAreaCreateHelper<QuestResultContents>,
                            public QuestResultAnimationLayerListener {
public:
    static constexpr int kResultTag = 0;
    static constexpr int kFriendRequestTag = 1;
    static constexpr int kStatusSceneOwn = 2;
    static constexpr int kReviewWinCount = 15;
    static constexpr float kDialogSeconds = 0.2f;
    static constexpr float kReviewLeaveSeconds = 1.3f;
    static constexpr float kStairsStep = 0.25f;

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void runEnterAnimation(ContentsChangeDirection, float) override {}
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onQuestResultAnimationTapAll() override;
    void onQuestResultAnimationChangeGaugeValue(float ratio) override;
    void onQuestResultAnimationLevelUp(int level) override;
    void onQuestResultAnimationDungeonFirstClear() override;
    void onQuestResultAnimationOfudaToZelvak(int userZelvakId, bool isNew) override;
    void onQuestResultAnimationFinishOfudaToZelvak() override;

    virtual void onAPIRequestSucceededQuestResult(int tag, engine::HttpResponse* response);
    virtual void showFailDialogQuestResult();
    virtual void finishQuestResultContents() {}

    void startQuestResultAPI();
    void startFriendRequestAPI();
    void showFriendRequestDialog();
    void showFailDialogFriendRequest(engine::HttpResponse* response, std::function<void()> callback);
    void onTapYes();
    void onTapNo();
    void cleanupQuestData();
    void changeToQuestTopContents();

    QuestResultAnimationLayer* getAnimationLayer() const { return mLayer; }
    Keltra::NodeDialog* getFriendRequestDialog() const { return mDialog.get(); }
    FriendRequestDialogLayer* getFriendRequestLayer() const { return mDialogLayer.get(); }
    int getHelperUserId() const { return mHelperUserId; }
    bool isCleared() const { return mCleared; }

protected:
    // The show in place of the one the set-up made, which goes.
    void replaceAnimationLayer(QuestResultAnimationLayer* layer);
    void setCleared(bool cleared) { mCleared = cleared; }

private:
    void closeFriendRequestDialog(std::function<void()> then);

    QuestResultAnimationLayer* mLayer = nullptr;
    engine::RefPtr<Keltra::NodeDialog> mDialog;
    engine::RefPtr<FriendRequestDialogLayer> mDialogLayer;
    int mHelperUserId = -1;
    bool mLeft = false;
    bool mShown = false;
    bool mCleared = false;
};

}  // namespace Fenwaro::Scenes::Menu
