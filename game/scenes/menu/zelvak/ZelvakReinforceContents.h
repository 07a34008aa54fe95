#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "game/scenes/common/ZelvakIconTapListener.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"

namespace Fenwaro::Scenes::Menu {

// Reinforcing, the preview: the base now and after the chosen materials, their money and experience,
// and the request.
class ZelvakReinforceContents : public ContentsAreaCreateHelper<ZelvakReinforceContents>,
                                public ZelvakIconTapListener {
public:
    static constexpr int kMaterialSlots = 5;
    static constexpr float kStairsStep = 0.25f;
    static constexpr const char* kNoMaterialMessage = "素材元ゼルバクをセットしてください";
    static constexpr const char* kNoMoneyMessage = "お金が足りません";

    // The level the base reaches with `gain` more experience: between its own level and its max level
    // (its own level when no level row fits).
    static int levelAfter(int baseId, int gain);

    void initContents(int baseId) { initContents(baseId, {}, 0, 0); }
    virtual void initContents(int baseId, const std::vector<int>& materialIds, int money, int gain);
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    ContentsArea* getBackContents() override;
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override;
    void runExitAnimation(ContentsChangeDirection direction, float duration) override;
    void onAPIRequestSucceeded(int tag, engine::HttpResponse* response) override;
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override;

    void onIconTapped(ZelvakIcon* icon) override;
    void onIconLongTapped(ZelvakIcon* icon) override;
    virtual void onTapReinforce();
    virtual void changeContents();
    void startAPI();

    engine::Node* getLayoutNode() const { return mLayout.get(); }
    int getBaseId() const { return mBaseId; }
    const std::vector<int>& getMaterials() const { return mMaterials; }
    int getMoney() const { return mMoney; }
    const std::vector<int>& getMaterialSpecies() const { return mMaterialSpecies; }
    int getExpBefore() const { return mExpBefore; }
    int getSkillLevelBefore() const { return mSkillLevelBefore; }

private:
    void refreshAllView();

    engine::RefPtr<engine::Node> mLayout;
    int mBaseId = -1;
    std::vector<int> mMaterials;
    int mMoney = 0;
    int mGain = -1;
    int mExpBefore = -1;
    int mSkillLevelBefore = -1;
    std::vector<int> mMaterialSpecies;
};

// The preview's layout: the base panel (tag 1) and the material panel (tag 12) with their figures.
namespace ZelvakReinforceContentsUI {
enum Tag : int {
    BaseBgTag = 1,
    LevelTag = 2,
    LevelAfterTag = 3,
    HpTag = 4,
    AttackTag = 5,
    RecoverTag = 6,
    SkillLevelTag = 7,
    ExpTag = 8,
    ExpToNextTag = 10,
    ChangeButtonTag = 11,
    MaterialBgTag = 12,
    MoneyTag = 13,
    GainTag = 14,
    MaxLevelTextTag = 18,
    GaugeBaseTag = 19,
    BaseHolderTag = 20,
    NextLevelGroupTag = 21,
    HpPlusTag = 40,
    AttackPlusTag = 41,
    RecoverPlusTag = 42,
    SkillHintTag = 43,
    MaterialHolderTag = 47,
    ReinforceButtonTag = 48,
};
inline constexpr int kBackGaugeTag = 1, kFrontGaugeTag = 2;

engine::Node* createLayoutNode(ZelvakReinforceContents* owner);
void setLabelSetting(engine::Node* layout);
engine::Node* getBaseBg(engine::Node* layout);
engine::Node* getMaterialBg(engine::Node* layout);
engine::Node* getGaugeBase(engine::Node* layout);
// The text of a label on the base panel (tag) or, with `material`, on the material panel.
std::string textOf(engine::Node* layout, int tag, bool material = false);
}  // namespace ZelvakReinforceContentsUI

}  // namespace Fenwaro::Scenes::Menu
