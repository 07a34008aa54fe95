#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"

namespace Fenwaro::Scenes::Menu {

// Evolving one creature: the base beside its evolved form at level 1, the material species with how
// many the player has, the money, the rules checked in order and the request.
class ZelvakEvolutionContents : public ContentsAreaCreateHelper<ZelvakEvolutionContents>,
                                public ZelvakIconTapListener {
public:
    static constexpr int kMaterialSlots = 5;
    static constexpr int kBaseIconTag = 3;
    static constexpr float kStairsStep = 0.25f;

    // The first rule the base breaks, as its message, or null when it may evolve. The base never counts
    // as its own material.
    static const char* checkEvolution(int baseUserZelvakId);
    // For each material the rule asks, the lowest owned id of that species outside every party and not
    // the base, each taken once; an entry without one takes nothing.
    static std::vector<int> pickMaterials(int baseUserZelvakId);
    // How many owned creatures of that species could be material for the base.
    static int ownedCountOf(int zelvakId, int baseUserZelvakId);

    virtual void initContents(int baseUserZelvakId);
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onIconTapped(ZelvakIcon* icon) override;
    void onIconLongTapped(ZelvakIcon* icon) override { onIconTapped(icon); }
    void refreshAllView();
    void startAPI();
    void onTapEvolution();

    engine::Node* getLayoutNode() const { return mLayout.get(); }
    // The material slot icons, in order.
    std::vector<ZelvakIcon*> getMaterialIcons() const;

private:
    engine::RefPtr<engine::Node> mLayout;
    int mBaseId = -1;
    int mBaseZelvakId = -1;
};

// The evolution page's layout: the top panel (tag 1) with the base's block (3) and the evolved one's
// (4), and the bottom panel (2) with the money, the button and the first material slot's marker.
namespace ZelvakEvolutionContentsUI {
enum Tag : int {
    TopBgTag = 1,
    BottomBgTag = 2,
    LeftTag = 3,
    RightTag = 4,
    MoneyTag = 5,
    FirstSlotTag = 7,
    ButtonTag = 8,
    LeftHolderTag = 11,
    LeftLevelTag = 14,
    LeftCostTag = 17,
    LeftHpTag = 20,
    LeftAttackTag = 23,
    LeftRecoverTag = 26,
    RightHolderTag = 31,
    RightLevelTag = 34,
    RightCostTag = 37,
    RightHpTag = 40,
    RightAttackTag = 43,
    RightRecoverTag = 46,
    CoverTag = 47,
    MoneyCaptionTag = 50,
};
inline constexpr int kSlotHolderTag = 60;

engine::Node* createLayoutNode(ZelvakEvolutionContents* owner);
void setLabelSetting(engine::Node* layout);
void setEvolutionButtonEnabled(engine::Node* layout, bool enabled);
engine::Node* getTopBg(engine::Node* layout);
engine::Node* getBottomBg(engine::Node* layout);
// The text of a value label of a block (LeftTag or RightTag), or of the bottom panel.
std::string textOf(engine::Node* layout, int block, int tag);
}  // namespace ZelvakEvolutionContentsUI

}  // namespace Fenwaro::Scenes::Menu
