#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/ControlSlider.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "game/api/LoginAPIListener.h"
#include "game/api/ZelvakAPIRequestListener.h"
#include "game/data/resources/ZelvakResourceFileUpdateListener.h"
#include "game/data/resources/ZelvakResourceListUpdateListener.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// The loading screen every start passes through before the menu: logs in, brings the resource list and
// files up to date, loads the master data, fetches the user status, then resumes an interrupted battle
// or opens the menu. Each step starts from the previous one's success; every failure waits in a dialog
// that retries it, or leads back to the title on maintenance and version-up answers.
class DataSyncScene : public Keltra::BaseScene,
                      public Keltra::CreateFuncTemplate<DataSyncScene>,
                      public Data::Resources::ZelvakResourceListUpdateListener,
                      public Data::Resources::ZelvakResourceFileUpdateListener,
                      public API::ZelvakAPIRequestListener,
                      public API::LoginAPIListener {
public:
    enum StepBit : int { LoginDone = 1, ResourcesDone = 2, MasterDataDone = 4, UserStatusDone = 8 };
    static constexpr int kAllSteps = LoginDone | ResourcesDone | MasterDataDone | UserStatusDone;
    // Menu entrances this screen opens.
    static constexpr int kMenuEntranceHome = 0;
    static constexpr int kMenuEntranceQuestResult = 1;
    static constexpr int kTagLogin = 0;
    static constexpr int kTagUserStatus = 1;

    // Screen tags.
    static constexpr int kTagPanel = 1;
    static constexpr int kTagGaugeLayer = 5;
    static constexpr int kTagPercentLabel = 1;
    static constexpr int kTagGaugeHolder = 3;
    static constexpr int kTagProgressSprite = 4;

    virtual bool initSceneWithArgs();
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

    void startSequence();
    void startLogin();
    void startDLResourceList();
    void startDLResourceFiles();
    void startLoadLocalData();
    void startUserStatus();

    void resetProgress();
    void increaseProgress(float percent);
    void updateProgressState(int bit);
    void updateProgressView();

    void transitionNextScene();

    void onResourceListUpdateCompleted() override;
    void onResourceListUpdateFailed() override;
    void onStartResourceDownload(int count) override;
    void onResourceDownloaded(int done, int total, bool succeeded) override;
    void onFinishResourceDownload() override;
    void onAllResourceUpdated() override;
    void onResourceUpdateFailed() override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;
    void onLoginSucceeded(int tag, engine::HttpResponse* response) override;
    void onLoginFailed(int tag, engine::HttpResponse* response) override;

    // The tutorial's data sync replaces these two.
    virtual void transitionQuestScene();
    virtual void transitionMenuScene(int entrance);

    int getStepMask() const { return mStepMask; }
    float getProgress() const { return mProgress; }
    engine::Node* getRootNode() const { return mRootNode.get(); }
    engine::LabelBMFont* getPercentLabel() const { return mPercentLabel.get(); }
    engine::ControlSlider* getGauge() const { return mGauge.get(); }
    engine::Sprite* getProgressSprite() const { return mProgressSprite.get(); }
    engine::Node* getGaugeHolder() const { return mGaugeHolder.get(); }

private:
    void buildScreen();
    // The retry dialog and the network-lost dialog; OK runs `step` again.
    void showRetryDialog(void (DataSyncScene::*step)());
    void showOfflineDialog(void (DataSyncScene::*step)());
    // False, with the network-lost dialog shown, while offline.
    bool checkNetwork(void (DataSyncScene::*step)());
    // The maintenance or version-up dialog when the answer is one; false otherwise.
    bool handleServerState(engine::HttpResponse* response);
    void showMaintenanceDialog();
    void backToTitle();
    // After a final replacement was refused: while the guard is closed it is tried again next frame;
    // when the scene could not be built the indicator goes and the failure dialog retries it.
    void retryTransition(const std::function<void()>& transition);

    engine::RefPtr<engine::Node> mRootNode;
    engine::RefPtr<engine::Node> mPanel;
    engine::RefPtr<engine::LabelBMFont> mPercentLabel;
    engine::RefPtr<engine::ControlSlider> mGauge;
    engine::RefPtr<engine::Node> mGaugeHolder;
    engine::RefPtr<engine::Sprite> mProgressSprite;
    int mStepMask = 0;
    float mProgress = 0.0f;
    int mAnnouncedCount = -1;
    int mFinishedCount = 0;
    // A download of the running file pass failed.
    bool mPassFailed = false;
};

}  // namespace Fenwaro::Scenes::Opening
