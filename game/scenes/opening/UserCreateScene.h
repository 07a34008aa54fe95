#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/EditBox.h"
#include "game/api/ZelvakAPIRequestListener.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// Registers a new player: a name, then one of five starters, then a confirmation that sends the
// user-creation request and hands over to the tutorial's data sync. Each step is a layer; changes
// between them cross-fade and hold every input back until they have finished.
class UserCreateScene : public Keltra::BaseScene,
                        public Keltra::CreateFuncTemplate<UserCreateScene>,
                        public API::ZelvakAPIRequestListener,
                        public engine::EditBoxDelegate {
public:
    ~UserCreateScene() override;
    virtual bool initSceneWithArgs();

    void onTapDecision();
    void onSelectZelvakFire() { changeToConfirmLayer(0); }
    void onSelectZelvakWater() { changeToConfirmLayer(1); }
    void onSelectZelvakEarth() { changeToConfirmLayer(2); }
    void onSelectZelvakLight() { changeToConfirmLayer(3); }
    void onSelectZelvakDarkness() { changeToConfirmLayer(4); }
    void onTapYes();
    void onTapNo();
    void onTapBack();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    void changeToConfirmLayer(int element);
    void backToNameEditLayer();
    void runUserCreateAPI();

    void editBoxTextWillChange(engine::EditBox* box, const std::string& incoming,
                               std::string& textToUse) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

    // Makes the title's start on a device without a user open this scene.
    static void registerHandOver();
    // The master creature id of a starter's element code: 1 for fire and any unknown code.
    static int starterZelvakId(int element);

    bool isBusy() const { return mBusy; }
    int chosenElement() const { return mElement; }
    engine::EditBox* nameBox() const { return mNameBox.get(); }
    engine::Node* nameLayer() const { return mNameLayer.get(); }
    engine::Node* zelvakLayer() const { return mZelvakLayer.get(); }
    engine::Node* confirmLayer() const { return mConfirmLayer.get(); }
    engine::ControlButton* decisionButton() const { return mDecision.get(); }
    engine::ControlButton* starterButton(int element) const { return mStarters.at(element).get(); }
    engine::ControlButton* yesButton() const { return mYes.get(); }
    engine::ControlButton* noButton() const { return mNo.get(); }
    engine::ControlButton* backButton() const { return mBack.get(); }
    engine::Label* confirmName() const { return mConfirmName.get(); }

private:
    void buildScreen();
    void showFailure(engine::HttpResponse* response);

    engine::RefPtr<engine::Node> mRootNode;
    engine::RefPtr<engine::Node> mNameLayer, mZelvakLayer, mConfirmLayer, mConfirmPanel;
    engine::RefPtr<engine::Label> mNameHeader, mZelvakHeader, mConfirmName;
    engine::RefPtr<engine::Sprite> mConfirmIcon, mConfirmPicture;
    engine::RefPtr<engine::EditBox> mNameBox;
    engine::RefPtr<engine::ControlButton> mDecision, mYes, mNo, mBack;
    std::array<engine::RefPtr<engine::ControlButton>, 5> mStarters;
    bool mBusy = false;
    bool mRequested = false;
    int mElement = 0;
};

}  // namespace Fenwaro::Scenes::Opening
