#pragma once

#include <vector>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestFriendContents.h"

namespace Fenwaro::Scenes::Tutorial {
class QuestFriendContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::QuestFriendContents> : ContentsInfoOf<QuestFriendContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's helper choice: everything but the tab bar lit, every tab locked (but the quest tab when
// the server offered nobody), a word on helpers at the first visit, and "選択" leading on to the
// tutorial's party confirmation.
class QuestFriendContents
    : public Menu::ContentsAreaCreateHelper<QuestFriendContents, Menu::QuestFriendContents> {
public:
    static constexpr const char* kHelperMessage =
        "バトルには友だちのゼルバクを連れて行けるよ。タップして一緒に戦う友だちゼルバクを選ぼう！";

    void initContents(int dungeonId, int stageId, std::vector<int> candidateIds) override;
    void onFinishEnterAnimation() override;

protected:
    Menu::ContentsArea* createSelectPartyContents() override;
};

}  // namespace Fenwaro::Scenes::Tutorial
