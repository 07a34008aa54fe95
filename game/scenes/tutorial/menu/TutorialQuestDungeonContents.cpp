/*
 * Cuts the normal dungeon list down to the one tutorial dungeon and guides the player to its row.
 * Set-up replaces the ids the table shows, entry locks the tabs and lights the row according to
 * the stored progress, and a touch on the row requests the stage page for that id.
 */
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"

#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/dungeon/DungeonInfo.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestStageContents.h"

namespace Fenwaro::Scenes::Tutorial {

// The first match in list order wins. The result 0 stands for no such dungeon, and initContents
// then leaves the list empty.
int QuestDungeonContents::tutorialDungeonId() {
    for (const auto& dungeon : Data::Local::DungeonDataManager::getInstance()->getDungeonInfoList().records())
        if (dungeon && dungeon->getCategory() == kTutorialCategory) return dungeon->getId();
    return 0;
}

void QuestDungeonContents::initContents(int type) {
    Menu::QuestDungeonContents::initContents(type);
    // The base set-up runs first, so its ids are dropped here and the table is reloaded to show
    // the new list.
    mDungeonIds.clear();
    if (const int id = tutorialDungeonId()) mDungeonIds.push_back(id);
    if (Menu::TouchClearTableView* table = getTableView()) table->reloadData();
    // A tab top: no back button.
    setSubContents(false);
}

void QuestDungeonContents::onFinishEnterAnimation() {
    auto* menu = dynamic_cast<MenuScene*>(getManager());
    if (!menu) return;
    menu->disableMenuTab();
    const int progress = storedProgress();
    // At 0 the row is lit from the message's callback; from 1 to 8 it is lit at once. Other values
    // light nothing.
    if (progress == 0) {
        // Scheduled on the scene and shown over it, so neither outlives it.
        menu->scheduleOnce(
            [menu](float) {
                showMessageDialog("", kWelcomeMessage,
                                  [menu] { menu->showSpotlightAndArrowOnTableViewCell(0); });
            },
            kWelcomeDelay, "tutorialWelcome");
    } else if (progress >= 1 && progress <= 8) {
        menu->showSpotlightAndArrowOnTableViewCell(0);
    }
}

void QuestDungeonContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // With a single id, index 0 alone passes; an empty list lets no cell through.
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= static_cast<long>(mDungeonIds.size())) return;
    Menu::ContentsAreaManagerInterface* manager = getManager();
    Menu::ContentsArea* next =
        QuestStageContents::create(mDungeonIds[static_cast<std::size_t>(cell->getIdx())]);
    if (manager && next) manager->requestChangeContents(next, Menu::ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Tutorial
