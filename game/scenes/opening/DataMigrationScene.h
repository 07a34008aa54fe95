#pragma once

#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/WebView.h"
#include "game/api/ZelvakAPIRequestListener.h"
#include "game/scenes/opening/DataMigrationSceneUI.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Fenwaro::Scenes::Opening {

// Moves an existing account to this device: a guide page, then the user ID and the device-change code
// the old device issued, the account the server finds for them, and on "はい" the hand-over of the
// account and the normal data sync. Four layers cross-fade into each other; while one change or a
// request runs every button and the back key are held back.
class DataMigrationScene : public Keltra::BaseScene,
                           public Keltra::CreateFuncTemplate<DataMigrationScene>,
                           public API::ZelvakAPIRequestListener,
                           public engine::EditBoxDelegate {
public:
    enum Layer : int { Start = 0, Guide = 1, Input = 2, Confirmation = 3 };
    static constexpr int kTagConfirm = 0;
    static constexpr int kTagMigrate = 1;

    ~DataMigrationScene() override;
    virtual bool initSceneWithArgs();

    void onTapGotoGuideLayer();
    void onTapGotoInputCodeLayer();
    void onTapInputConfirm();
    void onTapConfirmYes();
    void onTapConfirmNo();
    void onTapBack();
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    bool replaceLayer(int layer);
    void resetConfirmData();
    void onSuccessConfirmAPI();

    void editBoxTextWillChange(engine::EditBox* box, const std::string& incoming,
                               std::string& textToUse) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;

    // Makes the title's device-change button open this scene.
    static void registerHandOver();
    // A typed user ID without its " ", "," and "." as a number: decimal digits only, within a positive
    // int; nothing otherwise.
    static std::optional<int> parseUserId(const std::string& text);

    bool isBusy() const { return mBusy; }
    int currentLayer() const { return mCurrentLayer; }
    int confirmedUserId() const { return mUserId; }
    const DataMigrationSceneUI::Nodes& nodes() const { return mUI; }
    engine::EditBox* userIdBox() const { return mUserIdBox.get(); }
    engine::EditBox* codeBox() const { return mCodeBox.get(); }
    engine::WebView* guideWebView() const { return mWebView.get(); }

private:
    engine::EditBox* createBox(engine::Node* placeholder);
    void showAccountRows(int userId, const std::string& name, int level, int stones);
    void showConfirmFailure(const std::string& message);
    void showMaintenance();
    void backToTitle();

    DataMigrationSceneUI::Nodes mUI;
    engine::RefPtr<engine::Node> mRootNode;
    engine::RefPtr<engine::EditBox> mUserIdBox, mCodeBox;
    engine::RefPtr<engine::WebView> mWebView;
    // The code the confirmation went out with; the migration sends it again.
    std::string mCode;
    int mUserId = -1;
    std::string mName;
    int mLevel = -1;
    int mStones = -1;
    int mCurrentLayer = Start;
    bool mBusy = false;
};

}  // namespace Fenwaro::Scenes::Opening
