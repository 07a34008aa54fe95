#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// One view of the mail page: a table of the mail ids it lists, built from the mirror by each view's own
// rule, sliding in and out as the page switches views.
class FriendMailBaseLayer : public engine::Layer, public TableContentsBase {
public:
    static constexpr float kTableHeight = 652;
    static constexpr float kScrollBarY = 811;
    static constexpr float kSwitchSeconds = 0.4f;

    bool init() override;

    // Rebuilds the listed ids from the mirror.
    virtual void reloadData() = 0;
    // Rebuilds the ids and redraws the table.
    void refreshView();
    int getCellCount() const { return static_cast<int>(mMailIds.size()); }
    const std::vector<int>& getMailIds() const { return mMailIds; }
    // Showing: touch on, scroll bar shown, reloaded, slid in; hiding: touch off, bar hidden, slid out.
    void runEnterExitAnimation(ContentsChangeDirection direction, bool show);

    long numberOfCellsInTableView(engine::TableView*) override { return static_cast<long>(mMailIds.size()); }

protected:
    std::vector<int> mMailIds;
};

}  // namespace Fenwaro::Scenes::Menu
