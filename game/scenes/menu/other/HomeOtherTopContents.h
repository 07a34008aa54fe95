#pragma once

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// The home tab's "その他" page: options, user info, the profile and device-change pages, the fixed web
// pages and the way back to the title.
class HomeOtherTopContents : public ContentsAreaCreateHelper<HomeOtherTopContents>,
                             public TableContentsNormalBase {
public:
    static constexpr int kRowCount = 12;
    static constexpr float kTitleFadeSeconds = 0.4f;
    // The titles of the fixed web pages by type (0 terms ... 6 device-change guide).
    static const char* webPageTitle(int type);

    void initContents() override;
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runEnterAnimation(direction, duration);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        TableContentsNormalBase::runExitAnimation(direction, duration);
    }
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // Opens the fixed web page of `type` when the device is online.
    static void requestChangeWebContents(ContentsArea* from, int type);
};

}  // namespace Fenwaro::Scenes::Menu
