#include "game/scenes/tutorial/menu/TutorialQuestResultContents.h"

#include "game/scenes/tutorial/TutorialProgress.h"

namespace Fenwaro::Scenes::Tutorial {

void QuestResultContents::onAPIRequestSucceededQuestResult(int tag, engine::HttpResponse* response) {
    advanceProgressAfterQuestResult();
    Menu::QuestResultContents::onAPIRequestSucceededQuestResult(tag, response);
}

}  // namespace Fenwaro::Scenes::Tutorial
