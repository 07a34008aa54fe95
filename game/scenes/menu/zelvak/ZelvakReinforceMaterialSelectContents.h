#pragma once

#include <vector>

#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/zelvak/ZelvakGridContents.h"

namespace Fenwaro::Scenes::Menu {

// Reinforcing, the materials: up to five owned creatures outside every party besides the base, with
// what they cost and give.
class ZelvakReinforceMaterialSelectContents
    : public ContentsAreaCreateHelper<ZelvakReinforceMaterialSelectContents, ZelvakGridContents> {
public:
    static constexpr int kMaxMaterials = 5;
    enum Tag : int { BottomTag = 1, MoneyTag = 5, ExpTag = 6 };

    // Each material's level times its species' reinforce money.
    static int totalMoneyOf(const std::vector<int>& materialIds);
    struct Material {
        int level;
        int initialExp;
        std::vector<int> elements;
    };
    // Each material's level times its species' experience, doubled when the first element it shares
    // with the base (5 and 6 never count) is the player's own, half again for another; the total is
    // truncated after every material.
    static int expOf(const std::vector<int>& baseElements, const std::vector<Material>& materials,
                     int attributeId);
    // The same over owned creatures.
    static int totalExpOf(int baseId, const std::vector<int>& materialIds);

    virtual void initContents(int baseId, const std::vector<int>& chosenIds);
    void onZelvakIconTapped(ZelvakIcon* icon) override;
    void onZelvakIconLongTapped(ZelvakIcon* icon) override;
    ContentsArea* getBackContents() override;
    virtual void onTapOK();
    virtual void onTapClear();

    int getTotalMoney() const { return totalMoneyOf(mChosen); }
    int getTotalExp() const { return totalExpOf(mBaseId, mChosen); }
    const std::vector<int>& getChosen() const { return mChosen; }
    int getBaseId() const { return mBaseId; }
    engine::Node* getLayoutNode() const { return getPanel(); }

private:
    void showTotals();

    int mBaseId = -1;
    std::vector<int> mChosen;
};

}  // namespace Fenwaro::Scenes::Menu
