#pragma once

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"

namespace engine {
class ControlButton;
}

namespace Fenwaro::Data {
class UserFriendInfo;
}

namespace Fenwaro::Scenes::Menu {

class QuestFriendPopUpListener;

// A player shown over the page: the leader creature with its figures, and the buttons to pick the player
// (or, in the delete form, to delete the friend), to see the creature, or to go back. It swallows the
// touches around it, and a key release acts as "戻る".
class QuestFriendPopUp : public engine::Layer {
public:
    static constexpr int kPanelTag = 2;
    static constexpr int kUserNameTag = 3;
    static constexpr int kLeaderNameTag = 4;
    static constexpr int kIconBaseTag = 7;
    static constexpr int kSelectTag = 8;
    static constexpr int kInfoTag = 9;
    static constexpr int kBackTag = 10;
    static constexpr int kHpTag = 12;
    static constexpr int kAttackTag = 13;
    static constexpr int kRecoveryTag = 14;
    static constexpr int kDeleteTag = 16;
    static constexpr float kStairsStep = 0.25f;

    // Null without a record.
    static QuestFriendPopUp* createWithListener(QuestFriendPopUpListener* listener,
                                                const Data::UserFriendInfo* info, bool deleteForm);
    bool initWithListener(QuestFriendPopUpListener* listener, const Data::UserFriendInfo* info,
                          bool deleteForm);

    void runEnterAnimation(float duration);
    void onTapSelect();
    void onTapDelete();
    void onTapInfo();
    void onTapBack();
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // The owner lets go of the pop-up as it leaves, so a late tap tells no one.
    void setListener(QuestFriendPopUpListener* listener) { mListener = listener; }
    int getUserId() const { return mUserId; }
    bool isDeleteForm() const { return mDeleteForm; }
    engine::Node* getLayoutNode() const { return mLayout.get(); }
    engine::ControlButton* getButton(int tag) const;

    void onEnter() override;
    void onExit() override;

    QuestFriendPopUp() = default;

private:
    engine::RefPtr<engine::Node> mLayout;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
    engine::RefPtr<engine::EventListenerKeyboard> mKeyListener;
    QuestFriendPopUpListener* mListener = nullptr;
    int mUserId = -1;
    bool mDeleteForm = false;
};

}  // namespace Fenwaro::Scenes::Menu
