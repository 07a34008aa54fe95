#pragma once

namespace Fenwaro::Scenes::Menu {

class QuestFriendPopUp;

// What the owner of a player pop-up hears from its buttons. The pop-up removes nothing itself; the owner
// decides how it leaves.
class QuestFriendPopUpListener {
public:
    virtual void onQuestFriendPopUpPushedSelect(QuestFriendPopUp* popUp) = 0;
    virtual void onQuestFriendPopUpPushedDelete(QuestFriendPopUp* popUp, int userId) = 0;
    virtual void onQuestFriendPopUpPushedInfo(int userId) = 0;
    virtual void onQuestFriendPopUpPushedBack(QuestFriendPopUp* popUp) = 0;

protected:
    virtual ~QuestFriendPopUpListener() = default;
};

}  // namespace Fenwaro::Scenes::Menu
