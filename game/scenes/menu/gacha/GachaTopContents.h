/*
 * Joins a menu page with a two-row table and keeps the rest of its view in one layout tree.
 * initContents has to run first, since the animations and the message look up their nodes under
 * mLayout. A tap on a row then asks the manager for the matching draw page.
 */
#pragma once

#include "engine/base/Ref.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"

namespace Fenwaro::Scenes::Menu {

// The gacha tab's top page: the friend-point and stone gachas, and the message of what is on offer.
class GachaTopContents : public ContentsAreaCreateHelper<GachaTopContents>, public TableContentsNormalBase {
public:
    static constexpr int kBackgroundTag = 8, kPanelTag = 5, kMessageFrameTag = 6;
    // Used for the badge only; the friend page has its own constant for the price, and the two
    // must agree.
    static constexpr int kFriendPointsPerDraw = 200;

    void initContents() override;
    void onFinishEnterAnimation() override;
    void destructContents() override {}
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    engine::Node* getLayoutNode() const { return mLayout.get(); }

private:
    void runStairs(ContentsChangeDirection direction, float duration, bool entering);

    engine::RefPtr<engine::Node> mLayout;
};

namespace GachaTopContentsUI {
engine::Node* createLayoutNode();
}

}  // namespace Fenwaro::Scenes::Menu
