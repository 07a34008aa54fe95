#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/ui/WebView.h"
#include "game/scenes/opening/UserPolicySceneUI.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// The terms of use, shown until the player agrees: "利用規約" opens the terms page in a web view over the
// screen, "同意しない" asks the player to agree, "同意する" stores the agreement and goes to the title.
// Comes after the splash on a device where the terms were never agreed.
class UserPolicyScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<UserPolicyScene> {
public:
    virtual bool initSceneWithArgs();
    void onEnterTransitionDidFinish() override;

    void onTapPolicy();
    void onTapClose();
    void onTapNo();
    void onTapYes();
    void tapBlockOn();
    void tapBlockOff();
    // The terms web view, or null when it is not open.
    engine::WebView* getWebView() const;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    const UserPolicySceneUI::Nodes& nodes() const { return mUI; }

private:
    UserPolicySceneUI::Nodes mUI;
    engine::RefPtr<engine::Node> mRootNode;
    // Set once the terms web view has been created, and never cleared.
    bool mIsWebViewCreated = false;
};

}  // namespace Fenwaro::Scenes::Opening
