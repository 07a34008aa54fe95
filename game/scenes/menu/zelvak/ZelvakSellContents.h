/*
 * Keeps a list of creature ids picked on the grid and shows it as numbered badges, a total and a
 * count. The sell button opens a dialog built once after the enter animation and refilled at each
 * opening; its yes button requests the sale of the list. Success empties the list and rebuilds the
 * grid, while a failure leaves the list as it was.
 */
#pragma once

#include <vector>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakGridContents.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Menu {

class ZelvakSellDialogLayer;

// Selling: up to ten owned creatures outside every party, their price, a confirmation and the request.
class ZelvakSellContents : public ContentsAreaCreateHelper<ZelvakSellContents, ZelvakGridContents> {
public:
    static constexpr int kMaxChoice = 10;
    static constexpr int kLayoutZ = 2;
    static constexpr float kDialogSeconds = 0.2f;
    enum Tag : int { BottomTag = 1, TotalTag = 5, CountTag = 6 };

    // What the chosen creatures sell for: each one's base sell value times its level.
    static int priceOf(const std::vector<int>& userZelvakIds);

    void initContents() override;
    void onFinishEnterAnimation() override;
    void destructContents() override;
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void refreshZelvakIconListView();
    void showBadges();
    void removeAllBadges();
    void showTotalMoney();
    void startAPI();
    void onTapSell();
    void onTapClear();
    void onTapYes();
    void onTapNo();

    const std::vector<int>& getChoice() const { return mChoice; }
    Keltra::NodeDialog* getDialog() const { return mDialog.get(); }
    ZelvakSellDialogLayer* getDialogLayer() const { return mDialogLayer; }
    engine::Node* getLayoutNode() const { return mLayout.get(); }

private:
    engine::RefPtr<engine::Node> mLayout;
    engine::RefPtr<Keltra::NodeDialog> mDialog;
    // Not owned here: it is the content of mDialog, so both are cleared together.
    ZelvakSellDialogLayer* mDialogLayer = nullptr;
    // Ids in tap order, without duplicates and at most kMaxChoice long; the position plus one is
    // the badge number.
    std::vector<int> mChoice;
};

}  // namespace Fenwaro::Scenes::Menu
