#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/core/Events.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeLoader.h"
#include "engine/scene/ControlSlider.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"

namespace Fenwaro::Data {
class ZelvakBaseInfo;
}

namespace Fenwaro::Scenes::Reinforce {

class ReinforceScene;
using ReinforceSceneLoader =
    engine::layout::CustomNodeLoader<ReinforceScene, engine::layout::NodeKind::Layer>;

// The reinforcement played out after the server applied it: the materials gather into the base creature
// along the layout's timeline, a flash and the success or great-success stage follow, the level panel
// counts the experience up level by level, and the stat panel shows the gains. Once it has grown a tap
// returns to the menu's reinforce page of the same creature; a tap on the skip control jumps to the end.
// It replaces the menu and is replaced by a new one; the tutorial's variant overrides the way back.
class ReinforceScene : public Keltra::BaseScene,
                       public Keltra::CreateFuncWithLayoutTemplate<ReinforceScene, ReinforceSceneLoader>,
                       public engine::layout::SelectorResolver,
                       public engine::layout::AnimationManagerDelegate {
public:
    static constexpr int kMaterialHolderTag = 0;
    static constexpr int kZelvakHolderTag = 1;
    static constexpr int kEffectHolderTag = 2;
    static constexpr int kSuccessTag = 3;
    static constexpr int kGreatSuccessTag = 4;
    static constexpr int kLevelPanelTag = 5;
    static constexpr int kStatusPanelTag = 6;
    static constexpr int kZelvakSpriteTag = 1000;
    static constexpr int kFlashTag = 10;
    static constexpr float kFloorY = 340;
    static constexpr float kStepSeconds = 0.016f;
    static constexpr float kGaugeStep = 2;
    static constexpr float kGaugeMaximum = 100;
    static constexpr float kStatusGrowSeconds = 0.3f;
    // The menu's reinforce page, opened on the creature under this key.
    static constexpr int kMenuEntrance = 6;
    static constexpr const char* kReinforceValueKey = "init_value_key_reinforce";

    static std::string getLayoutClassName() { return "ReinforceScene"; }

    // Null when the layout, the base creature or its picture cannot be resolved. `expBefore` and
    // `skillLevelBefore` are the base's figures before the reinforcement; its owned record already holds
    // the figures after.
    static engine::Scene* createScene(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                      bool greatSuccess, int expBefore, int skillLevelBefore);

    virtual bool initSceneWithArgs(int baseUserZelvakId, const std::vector<int>& materialZelvakIds,
                                   bool greatSuccess, int expBefore, int skillLevelBefore);

    void onEnter() override;
    void onExit() override;

    ControlHandler onResolveControlSelector(const std::string& name) override;
    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;
    // Opens the menu on the reinforce page with `values`, through the transition guard.
    virtual void transitionToMenuScene(const engine::ValueMap& values);

    void setLevel(int level);
    void setRemainEXP(int remain);
    void setRemainEXP(const Data::ZelvakBaseInfo* zelvak, int level);
    void setRemainEXPMax();
    void runActionLevelUp();
    void runActionShowStatus();
    void initLabelSetting();
    void onTapSkip(engine::Ref* sender, engine::ControlEvent event);

    void onAnimCallback_onBeganFlash(engine::Node* sender);
    void onAnimCallback_onGatherMaterialToBase(engine::Node* sender);
    void onAnimCallback_onShowSuccessOne(engine::Node* sender);
    void onAnimCallback_onShowSuccessTwo(engine::Node* sender);
    void onAnimCallback_onShowSuccessThree(engine::Node* sender);

    bool isGreatSuccess() const { return mIsGreatSuccess; }
    bool isReadyToLeave() const { return mIsReady; }
    int getDisplayedLevel() const { return mDisplayedLevel; }
    int getBaseUserZelvakId() const { return mBaseUserZelvakId; }
    engine::ControlSlider* getGauge() const { return mGauge.get(); }
    // The layout node at a tag path below the scene ("5/5/1"), or null.
    engine::Node* nodeAt(const std::string& path) const;

private:
    void setText(const std::string& path, const std::string& text) const;
    const Data::ZelvakBaseInfo* master() const;

    bool mIsGreatSuccess = false;
    bool mIsReady = false;
    // Set once the count has started or been skipped: a later end of the timeline starts nothing.
    bool mIsCounting = false;
    // Set once the stat panel started growing: the skip has nothing left to jump over.
    bool mIsStatusShown = false;
    int mBaseZelvakId = -1;
    int mBaseUserZelvakId = -1;
    int mDisplayedLevel = 0;
    int mFinalExp = 0;
    int mFinalLevel = 0;
    int mDisplayedExp = 0;
    std::vector<int> mLevelUpQueue;
    engine::RefPtr<engine::ControlSlider> mGauge;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
};

}  // namespace Fenwaro::Scenes::Reinforce
