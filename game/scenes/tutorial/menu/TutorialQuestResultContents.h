#pragma once

#include <string>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestResultContents.h"
#include "game/scenes/menu/widgets/MenuTabItem.h"

namespace Fenwaro::Scenes::Tutorial {
class QuestResultContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::QuestResultContents> : ContentsInfoOf<QuestResultContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's quest result: every tutorial quest is reported as cleared, the show plays without the
// tap that would end it, a failed report can only be sent again, and once the progress has moved on the
// guide points at the tab of the next step.
class QuestResultContents
    : public Menu::ContentsAreaCreateHelper<QuestResultContents, Menu::QuestResultContents> {
public:
    static constexpr const char* kRetryMessage =
        "通信に失敗しました。\n電波の良いところで、再度お試しください。";
    static constexpr float kGuideFadeSeconds = 0.2f;

    // What the guide says after the result, and the tab it lights.
    struct Guide {
        std::string text;
        Menu::MenuTabItem::ItemType tab;
    };
    // The guide at the (advanced) progress value, `newest` being the name of the newest owned creature.
    static Guide guideAfterResult(int progress, const std::string& newest);
    // The name of the last creature of the player's list, empty when there is none.
    static std::string newestZelvakName();

    void initContents() override;
    void onAPIRequestSucceededQuestResult(int tag, engine::HttpResponse* response) override;
    void showFailDialogQuestResult() override;
    void onQuestResultAnimationTapAll() override {}
    void finishQuestResultContents() override;
};

}  // namespace Fenwaro::Scenes::Tutorial
