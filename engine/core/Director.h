#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/render/Renderer.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace engine {

class Scene;
class TransitionScene;

// Runs the game one frame at a time: scene switch asked for in the previous frame, input, main-thread
// work, scheduled updates, actions, transition, draw, autorelease pool. A scene change asked for in
// frame N takes effect at the start of frame N+1; during a transition the running scene is the
// transition itself. Changes asked for together run in the order asked, each after the transition of
// the one before has ended, so no accepted change is lost to a later one.
class Director {
public:
    static Director* getInstance();

    View* getView() const { return mView.get(); }
    void setView(View* view) { mView = view; }

    void setDisplayStats(bool show) { mDisplayStats = show; }
    bool isDisplayStats() const { return mDisplayStats; }
    void setAnimationInterval(double seconds) { mAnimationInterval = seconds; }
    double getAnimationInterval() const { return mAnimationInterval; }
    void setContentScaleFactor(float scale) { mContentScale = scale; }
    float getContentScaleFactor() const { return mContentScale; }

    // Design-space size of the screen after the resolution policy (720 x 1280 without a view).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return {}; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const;
    bool isInTransition() const;
    std::size_t getSceneStackSize() const { return mStack.size(); }
    bool hasPendingScene() const { return !mPending.empty(); }
    // True while `scene` (as handed to replaceScene or pushScene) waits to be applied.
    bool isScenePending(const Scene* scene) const;

    // While stopped no frame runs: no updates, actions, timers or drawing.
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    // Asks the main loop to end.
    void end() { mEnded = true; }
    bool isEnded() const { return mEnded; }

    void drawFrame(double dt);

    // Drawn above the running scene in every frame, outside any scene: the host's own overlays, such as
    // its busy indicator. It takes no touches and runs no actions; reset() removes it.
    void setNotificationNode(Node* node) { mNotificationNode = node; }
    Node* getNotificationNode() const { return mNotificationNode.get(); }
    std::uint64_t getTotalFrames() const { return mFrame; }
    double getDeltaTime() const { return mDeltaTime; }

    Scheduler* getScheduler() { return &mScheduler; }
    ActionManager* getActionManager() { return &mActionManager; }
    EventDispatcher* getEventDispatcher() { return &mEventDispatcher; }
    void setRenderer(Renderer* renderer) { mRenderer = renderer; }
    Renderer* getRenderer() const { return mRenderer; }
    FrameInfo getFrameInfo() const;

    // Ends every scene (exit hooks and clean-up), drops pending input and scene changes and drains the
    // pool; the engine is then as after start. Scheduled callbacks of non-node targets stay.
    void reset();

    // Called by a transition when it has run its course.
    void finishTransition(TransitionScene* transition);

private:
    Director() = default;
    void applyPendingScene();

    enum class SceneOp { Run, Replace, Push, Pop };
    struct Pending {
        SceneOp op;
        RefPtr<Scene> scene;
    };
    void applyScene(Pending& pending);

    RefPtr<View> mView;
    bool mDisplayStats = true;
    double mAnimationInterval = 1.0 / 60;
    float mContentScale = 1;
    bool mAnimating = true;
    bool mEnded = false;
    std::uint64_t mFrame = 0;
    double mDeltaTime = 0;

    std::vector<RefPtr<Scene>> mStack;  // running scene last
    std::deque<Pending> mPending;       // applied front first

    Scheduler mScheduler;
    ActionManager mActionManager;
    EventDispatcher mEventDispatcher;
    Renderer* mRenderer = nullptr;
    DrawContext mDrawContext;
    DrawList mDrawList;
    RefPtr<Node> mNotificationNode;
    DrawList mNotificationList;
};

}  // namespace engine
