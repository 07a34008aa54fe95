#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/quest/QuestResultContents.h"

namespace Fenwaro::Scenes::Tutorial {
class QuestResultContents;
}

namespace Fenwaro::Scenes::Menu {
template <>
struct ContentsInfoOf<Tutorial::QuestResultContents> : ContentsInfoOf<QuestResultContents> {};
}  // namespace Fenwaro::Scenes::Menu

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's quest result: the normal result, with the tutorial's progress moved on once the server
// has taken the report.
class QuestResultContents
    : public Menu::ContentsAreaCreateHelper<QuestResultContents, Menu::QuestResultContents> {
public:
    void onAPIRequestSucceededQuestResult(int tag, engine::HttpResponse* response) override;
};

}  // namespace Fenwaro::Scenes::Tutorial
