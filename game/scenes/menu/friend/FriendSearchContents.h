#pragma once

#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/EditBox.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Menu {

// Finds a player by the user id typed in, shows who it is, and on "はい" sends that player a friend
// request.
class FriendSearchContents : public ContentsAreaCreateHelper<FriendSearchContents>,
                             public engine::EditBoxDelegate {
public:
    static constexpr int kMaxIdLength = 9;
    static constexpr float kDialogSeconds = 0.2f;

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;

    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override;
    void editBoxReturn(engine::EditBox*) override {}

    void onTapSearch();
    void onTapYes();
    void onTapNo();

    // A user id typed by the player: decimal digits only, within a positive int; nothing otherwise.
    static std::optional<int> parseUserId(const std::string& text);

    engine::EditBox* getEditBox() const { return mEditBox.get(); }
    Keltra::NodeDialog* getDialog() const { return mDialog.get(); }
    FriendRequestDialogLayer* getDialogLayer() const { return mDialogLayer.get(); }
    engine::Node* getLayoutLayer() const;
    int getFoundUserId() const { return mFoundUserId; }

private:
    void startAPIFriendSearch();
    void startAPIFriendRequest();
    void setSearchEnabled(bool enabled);

    engine::RefPtr<engine::Node> mLayout;
    engine::RefPtr<engine::EditBox> mEditBox;
    engine::RefPtr<Keltra::NodeDialog> mDialog;
    engine::RefPtr<FriendRequestDialogLayer> mDialogLayer;
    int mFoundUserId = -1;
};

}  // namespace Fenwaro::Scenes::Menu
