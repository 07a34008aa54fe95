#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeLoader.h"
#include "game/scenes/gacha/GachaPluralZelvakLayer.h"
#include "game/scenes/gacha/GetZelvakLayer.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"

namespace engine {
class Sprite;
}

namespace Fenwaro::Scenes::Gacha {

class GachaScene;
class VortexLayer;
using GachaSceneLoader = engine::layout::CustomNodeLoader<GachaScene, engine::layout::NodeKind::Layer>;

// The draw itself, opened over the menu after a successful draw: the player pulls the fire ball down and
// lets go, thunder strikes the shrine, talismans fly out and become the drawn creatures (one reveal card,
// or a grid for several), and the scene fades to black and opens the menu on the gacha page it came from.
// The shrine and its timelines come from the layout file of the kind of gacha; the code adds the fire
// ball, its arrow and vortex, and follows the ends of the timelines.
class GachaScene : public Keltra::BaseScene,
                   public Keltra::CreateFuncWithLayoutTemplate<GachaScene, GachaSceneLoader>,
                   public engine::layout::SelectorResolver,
                   public engine::layout::AnimationManagerDelegate,
                   public GachaPluralZelvakLayerListener,
                   public GetZelvakLayerListener {
public:
    enum State { Idle = 0, Pulled = 1, Released = 2 };

    static constexpr int kArrowTag = 1000;
    static constexpr int kDragLayerTag = 1001;
    static constexpr int kVortexTag = 1002;
    static constexpr int kSpringBackActionTag = 0;
    static constexpr int kSceneryTag = 0;
    static constexpr int kShrineTag = 2;
    static constexpr int kCloudsTag = 4;
    static constexpr int kStreamersTag = 5;
    static constexpr float kDragLayerY = 600;
    static constexpr float kDragHeight = 900;
    static constexpr float kReleaseScale = 1.2f;
    static constexpr float kSpringBackSeconds = 0.3f;
    static constexpr float kFlySeconds = 1.0f;
    static constexpr float kOfudaDelay = 0.1f;
    static constexpr float kCoverSeconds = 0.8f;
    static constexpr float kIndicatorDelay = 0.4f;
    static constexpr int kMenuEntranceStoneGacha = 2;
    static constexpr int kMenuEntranceFriendGacha = 3;

    static std::string getLayoutClassName() { return "GachaScene"; }
    static std::string getLayoutFileName() { return mIsFriendGacha ? "FriendGachaScene" : "RareGachaScene"; }
    static void setIsFriendGacha(bool isFriendGacha) { mIsFriendGacha = isFriendGacha; }
    static bool isFriendGacha() { return mIsFriendGacha; }

    // `results` are the owned ids of the drawn creatures, `discoveries` the species new to the player.
    // Null when the layout cannot be read.
    static engine::Scene* createScene(const std::vector<int>& results, const std::vector<int>& discoveries);

    virtual bool initSceneWithArgs(const std::vector<int>& results, const std::vector<int>& discoveries);

    void onEnter() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    void onGachaPluralZelvakAnimationFinished() override;
    void onGetZelvakAnimationFinished() override;

    // Back to the menu on the page of the gacha drawn from; the tutorial goes its own way.
    virtual void transitionToMenuScene();

    int getState() const { return mState; }
    const std::vector<int>& getResults() const { return mResults; }
    engine::Sprite* getArrow() const { return mArrow.get(); }
    engine::Node* getDragLayer() const { return mDragLayer.get(); }
    // The ball in the drag layer: the one pulled, then the one thrown.
    engine::Node* getFireBall() const { return mFireBall.get(); }
    VortexLayer* getVortex() const { return mVortex.get(); }

private:
    void runActionArrowInit();
    void runActionArrowScale();
    void throwFireBall();
    void springBack();
    void showOfuda();
    void showResult();
    void onShrineScaleBig();
    void onShrineHit(engine::Node* sender);
    void replaceWithMenu();
    std::vector<int> resultZelvakIds() const;

    static bool mIsFriendGacha;

    std::vector<int> mResults;
    std::vector<int> mDiscoveries;
    engine::Vec2 mTouchStart;
    bool mIsPullSoundPlaying = false;
    int mPullSoundId = -1;
    int mState = Idle;
    bool mIsLeaving = false;
    engine::RefPtr<engine::Sprite> mArrow;
    engine::RefPtr<engine::Node> mDragLayer;
    engine::RefPtr<engine::Node> mFireBall;
    engine::RefPtr<VortexLayer> mVortex;
    engine::RefPtr<engine::EventListenerTouchOneByOne> mTouchListener;
};

}  // namespace Fenwaro::Scenes::Gacha
