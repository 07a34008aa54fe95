#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/menu/zelvak/ZelvakIconListViewListener.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// The base of the creature pages that show one icon grid (tag 0) with its scroll bar (tag 1) and a
// panel: the grid and the panel slide like stairs, the bar fades; back leads to the creature top.
class ZelvakGridContents : public ContentsArea, public ZelvakIconListViewListener {
public:
    static constexpr int kGridTag = 0;
    static constexpr int kScrollBarTag = 1;
    static constexpr float kStairsStep = 0.25f;

    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    ZelvakIconListView* getIconListView() const { return mGrid.get(); }
    engine::Node* getPanel() const { return mPanel.get(); }

protected:
    // Replaces the grid (and its bar) by a new one of `type`.
    ZelvakIconListView* setGrid(ZelvakIconListView::ListType type, float bottomMargin);
    void setPanel(engine::Node* panel, int z);
    // Number badges 1..n on the icons of the chosen creatures, in choice order; and none.
    void badgeChoice(const std::vector<int>& chosen);
    void clearBadges();
    // The status scene of the owned creature an icon shows; nothing for other icons.
    void pushOwnedStatus(ZelvakIcon* icon);

private:
    engine::RefPtr<ZelvakIconListView> mGrid;
    engine::RefPtr<Keltra::ScrollBar> mScrollBar;
    engine::RefPtr<engine::Node> mPanel;
};

}  // namespace Fenwaro::Scenes::Menu
