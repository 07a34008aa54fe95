/*
 * Builds the home tab's five-row table and turns a touch into a page change or a call to the
 * browser. The row index is the only link between a title and its action, so the titles in
 * initContents must follow the Row enum. Page changes go through the manager, while the
 * falling-rows animation works directly on the table's cells.
 */
#include "game/scenes/menu/home/HomeTopContents.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "game/api/URL.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/home/HomeOtherWebContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/PlatformUtils.h"

namespace Fenwaro::Scenes::Menu {

namespace {
constexpr const char* kContactPath = "zelvak_tirmel/contact.html";
}  // namespace

void HomeTopContents::initContents() {
    const std::vector<std::string> titles = {
        HomeOtherWebContents::getContentsTitle(HomeOtherWebContents::ContentsType::Notice),
        "運営メール/友だち承認", "ヘルプ", "その他", "お問い合わせ"};
    TouchClearTableView* table = createTableView(titles, CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
    // Counted when the page is built; nothing else in this class renews the badge.
    setBadgeValue(Mail, countUnreadMails());
}

int HomeTopContents::countUnreadMails() {
    const auto* mirror = Data::Server::UserDataManager::getInstance();
    int unread = 0;
    // Each comparison adds 1 for status 0 and 0 otherwise: friend mails with 0, 1, 0 and one
    // operator mail with 0 give 3.
    for (const auto& mail : mirror->getUserMailInfoList())
        unread += mail->getStatus() == 0;
    for (const auto& mail : mirror->getOperatorMailInfoList())
        unread += mail->getStatus() == 0;
    return unread;
}

void HomeTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ContentsArea* next = nullptr;
    switch (cell->getIdx()) {
        case Notice:
            next = HomeOtherWebContents::create(HomeOtherWebContents::ContentsType::Notice);
            break;
        case Mail:
            next = createContents<FriendMailContents, int>(0);
            // The mail page comes with a switch of the selected tab to Friend. Without a menu
            // frame the page still opens and only the tab stays as it was.
            if (MenuFrameInterface* frame = getMenuFrame())
                frame->setTabItemSelected(MenuTabItem::Friend, true);
            break;
        case Help:
            next = createContents<HomeHelpTopContents>();
            break;
        case Other:
            next = createContents<HomeOtherTopContents>();
            break;
        case Contact:
            Keltra::PlatformUtils::openURL(API::URL::WebServerDomain() + kContactPath);
            // Returns instead of breaking, as the browser takes over and no page is to be changed.
            return;
        default:
            return;
    }
    if (next && getManager())
        getManager()->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

void HomeTopContents::runCellFallAnimation(float) {
    TouchClearTableView* table = getTableView();
    if (!table) return;
    for (long i = 0; i < RowCount; ++i) {
        engine::TableViewCell* cell = table->cellAtIndex(i);
        // The table may have no cell for a row, for instance one outside the view; such a row is
        // skipped.
        if (!cell) continue;
        // Read before the cell is lifted to the start height, because this is where MoveTo has to
        // bring it back.
        const engine::Vec2 home = cell->getPosition();
        cell->stopAllActions();
        cell->setPositionY(kCellFallStartY);
        // Each row waits 0.033 s longer than the one above it: row 0 starts at once, row 4 after
        // 0.132 s and lands at about 0.198 s.
        cell->runAction(engine::Sequence::create(
            {engine::DelayTime::create(static_cast<float>(i) * kCellFallStepSeconds),
             engine::ActionEase::create(engine::EaseKind::BounceOut,
                                        engine::MoveTo::create(kCellFallSeconds, home))}));
    }
}

}  // namespace Fenwaro::Scenes::Menu
