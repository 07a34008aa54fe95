/*
 * Turns the top of the creature tab into a guided choice of a single row. On entry the stored
 * progress picks the row, which is kept in mTargetRow and lit after a delay. A touch is checked
 * against that same member, which also decides whether the party editor or the reinforce base
 * choice opens.
 */
#include "game/scenes/tutorial/menu/TutorialZelvakTopContents.h"

#include "engine/ui/TableViewCell.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialProgress.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialZelvakEditContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceBaseSelectContents.h"

namespace Fenwaro::Scenes::Tutorial {

// Progress 0 to 2 gives the party row, 3 to 5 the reinforce row, and the rest -1 for no target.
// The 3 stored by the party editor thus moves the target on, and the 6 stored after reinforcing
// removes it.
int ZelvakTopContents::targetRowFor(int progress) {
    if (progress < 0 || progress > 5) return -1;
    return progress >= 3 ? kReinforceRow : kPartyEditRow;
}

void ZelvakTopContents::initContents() {
    Menu::ZelvakTopContents::initContents();
    // A tab top: no back button.
    setSubContents(false);
}

// The base's count only decides between an empty list and one of kRows rows.
long ZelvakTopContents::numberOfCellsInTableView(engine::TableView* table) {
    return Menu::ZelvakTopContents::numberOfCellsInTableView(table) > 0 ? kRows : 0;
}

void ZelvakTopContents::onFinishEnterAnimation() {
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu) return;
    menu->disableMenuTab();
    mTargetRow = targetRowFor(storedProgress());
    if (mTargetRow < 0) return;
    // Copied so that the callback captures no page, only the menu and a number.
    const int row = mTargetRow;
    // On the scene, which outlives the page's change; the scene's guide is what it lights.
    menu->scheduleOnce([menu, row](float) { menu->showSpotlightAndArrowOnTableViewCell(row); },
                       kSpotlightDelay, "tutorialZelvakTopRow");
}

void ZelvakTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (!cell || mTargetRow < 0 || cell->getIdx() != mTargetRow) return;
    MenuScene* menu = ZelvakGuide::menuOf(this);
    if (!menu) return;
    // Cleared before the change, so the spotlight and arrow for this row do not linger over the
    // next page.
    if (menu->getSupportLayer()) menu->getSupportLayer()->resetAll(0);
    Menu::ContentsArea* next = nullptr;
    if (mTargetRow == kPartyEditRow)
        next = ZelvakEditContents::create();
    else
        next = ZelvakReinforceBaseSelectContents::create();
    menu->requestChangeContents(next, Menu::ContentsChangeDirection::Forward, true);
}

}  // namespace Fenwaro::Scenes::Tutorial
