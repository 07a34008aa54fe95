#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// The home tab's top page: five rows leading to the notices, the mail and friend-approval page (with
// the count of unread mails as its badge), help, the other pages and the contact page in the browser.
class HomeTopContents : public ContentsAreaCreateHelper<HomeTopContents>, public TableContentsNormalBase {
public:
    enum Row { Notice = 0, Mail = 1, Help = 2, Other = 3, Contact = 4, RowCount = 5 };

    static constexpr float kCellFallStartY = 1500;
    static constexpr float kCellFallStepSeconds = 0.033f;
    static constexpr float kCellFallSeconds = 0.066f;

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runExitAnimation(direction, duration);
    }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // The rows drop in from above one after another, as the menu's opening shows them. The argument is
    // the menu's and has no effect.
    void runCellFallAnimation(float unused);

    // Unread friend mails plus unread operator mails in the mirror.
    static int countUnreadMails();
};

}  // namespace Fenwaro::Scenes::Menu
