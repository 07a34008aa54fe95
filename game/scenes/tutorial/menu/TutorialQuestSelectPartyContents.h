#pragma once

#include <vector>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestSelectPartyContents.h"

namespace Fenwaro::Scenes::Tutorial {
class QuestSelectPartyContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::QuestSelectPartyContents> : ContentsInfoOf<QuestSelectPartyContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's party confirmation: the party in use, locked on screen (no arrows, no swipe), and
// "挑戦する" leading into the tutorial battle of the stored progress.
class QuestSelectPartyContents
    : public Menu::ContentsAreaCreateHelper<QuestSelectPartyContents, Menu::QuestSelectPartyContents> {
public:
    void initContents(int dungeonId, int stageId, int helperUserId, std::vector<int> candidateIds) override;
    void onFinishEnterAnimation() override;

protected:
    bool replaceSceneWithBattle() override;
};

}  // namespace Fenwaro::Scenes::Tutorial
