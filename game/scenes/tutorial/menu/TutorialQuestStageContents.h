#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestStageContents.h"

namespace Fenwaro::Scenes::Tutorial {
class QuestStageContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::QuestStageContents> : ContentsInfoOf<QuestStageContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's stage list: only the first row acts, without the stamina check, and the guide lets go
// of it once the helpers have come.
class QuestStageContents
    : public Menu::ContentsAreaCreateHelper<QuestStageContents, Menu::QuestStageContents> {
public:
    void initContents(int dungeonId) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
};

}  // namespace Fenwaro::Scenes::Tutorial
