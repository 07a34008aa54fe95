#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/TitleSceneUI.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// The title: the player's ID and the app version, a pulsing start button that leads, from what is stored
// on the device, to user creation, data sync or the tutorial's data sync, and on a device without a user
// the device-change button. The back key asks whether to end the app. Follows the splash or the terms.
class TitleScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<TitleScene> {
public:
    static constexpr int kPulseActionTag = 32;

    virtual bool initSceneWithArgs();
    void onEnterTransitionDidFinish() override;

    void setupInfoLayer();
    void startButtonEffect();
    void stopButtonEffect();
    void onTapStart();
    void onTapDataMigration();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // Where the start button leads from the stored user UUID and tutorial progress.
    static HandOverTarget startTarget();

    const TitleSceneUI::Nodes& nodes() const { return mUI; }

private:
    void handOver(HandOverTarget target);

    TitleSceneUI::Nodes mUI;
    engine::RefPtr<engine::Node> mRootNode;
    // Set while the exit question is open.
    bool mIsExit = false;
};

}  // namespace Fenwaro::Scenes::Opening
