/*
 * Checks the scene factories and the guard that lets one guarded scene change through at a time. A
 * guarded call is refused while the guard is closed; an accepted one closes it, and it opens again
 * once the incoming scene has finished entering. Calls made straight on the director bypass the
 * guard, which the tests use to mix both kinds. Scenes are told apart by the number passed to
 * GoodScene, and timing is counted in frames of 1/60 s. The guard is shared state, so each step
 * depends on the changes before it having finished.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/testing/TestApp.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"

using engine::testing::TestApp;
using Keltra::TransitionSupport;

namespace {

// Counts set-ups so that a test can show a refused call never got as far as building a scene.
int gInitCalls = 0;

class GoodScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<GoodScene> {
public:
    // A default argument: createScene() and createScene(n) must both work.
    virtual bool initSceneWithArgs(int value = 7) {
        ++gInitCalls;
        mValue = value;
        return true;
    }
    int mValue = 0;
};

// Passes init() but fails in its own set-up, the later of the two points where a factory can give
// up.
class RefusingScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<RefusingScene> {
public:
    virtual bool initSceneWithArgs() { return false; }
};

// Fails in init(), so create() already gives nullptr, although initSceneWithArgs() would have
// succeeded.
class BrokenInitScene : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<BrokenInitScene> {
public:
    bool init() override { return false; }
    virtual bool initSceneWithArgs() { return true; }
};

GoodScene* layerOf(engine::Scene* scene) {
    return scene && !scene->getChildren().empty() ? dynamic_cast<GoodScene*>(scene->getChildren()[0])
                                                  : nullptr;
}

struct TransitionSupportTest : ::testing::Test {
    TestApp app;
    // Declared after app because members are initialised in order, so the app exists before the
    // director is fetched.
    engine::Director* director = engine::Director::getInstance();

    void SetUp() override {
        // Reset before the first scene is made, so each test starts with a count of 1 from that
        // scene.
        gInitCalls = 0;
        director->runWithScene(GoodScene::createScene());
        app.step();
    }
    engine::Scene* shown() const { return app.scene(); }
};

TEST_F(TransitionSupportTest, FactoriesForwardArgumentsAndFailCleanly) {
    EXPECT_EQ(layerOf(GoodScene::createScene())->mValue, 7);
    EXPECT_EQ(layerOf(GoodScene::createScene(3))->mValue, 3);
    EXPECT_EQ(RefusingScene::createScene(), nullptr);
    EXPECT_EQ(Keltra::CreateFuncTemplate<BrokenInitScene>::create(), nullptr);
    EXPECT_EQ(BrokenInitScene::createScene(), nullptr);
    app.step();  // the pool frees what failed
}

TEST_F(TransitionSupportTest, TwoReplacementsInOneFrameOnlyTheFirstRuns) {
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument in two.
    EXPECT_TRUE((TransitionSupport::replaceScene<GoodScene, engine::TransitionCrossFade>(0.2f, 1)));
    EXPECT_FALSE((TransitionSupport::replaceScene<GoodScene, engine::TransitionCrossFade>(0.2f, 2)));
    EXPECT_FALSE(TransitionSupport::replaceScene<GoodScene>(3));
    // One set-up comes from SetUp() and one from the accepted call.
    EXPECT_EQ(gInitCalls, 2) << "the refused ones build nothing";
    app.step();
    EXPECT_EQ(layerOf(shown())->mValue, 1);
}

TEST_F(TransitionSupportTest, GuardReopensWhenTheCrossFadeEnds) {
    ASSERT_TRUE((TransitionSupport::replaceScene<GoodScene, engine::TransitionCrossFade>(0.2f, 1)));
    // A fade of 0.2 s takes 12 frames. The guard must stay closed after frames 1 to 11 and open on
    // the twelfth, and the refused calls in between must not prolong it.
    for (int frame = 1; frame < 12; ++frame) {
        app.step();
        EXPECT_FALSE(TransitionSupport::getInstance()) << "frame " << frame;
        EXPECT_FALSE(TransitionSupport::replaceScene<GoodScene>(9));
    }
    app.step();
    EXPECT_TRUE(TransitionSupport::getInstance());
    EXPECT_FALSE(director->isInTransition());
    EXPECT_TRUE(TransitionSupport::replaceScene<GoodScene>(4));
    app.step();
    EXPECT_EQ(layerOf(shown())->mValue, 4);
    EXPECT_TRUE(TransitionSupport::getInstance()) << "a bare replacement finishes entering at once";
}

TEST_F(TransitionSupportTest, GuardStaysClosedForAReplacementQueuedBehindARunningTransition) {
    // Goes straight to the director, so the guard stays open although a transition is running.
    director->replaceScene(engine::TransitionCrossFade::create(0.2f, GoodScene::createScene(1)));
    app.step(3);
    // Accepted 3 frames into the first fade, so 9 frames of that remain before the 12 of this one.
    // Those 21 frames outlast the loop, whose last check comes after 19 steps.
    ASSERT_TRUE((TransitionSupport::replaceScene<GoodScene, engine::TransitionCrossFade>(0.2f, 2)));
    // The unguarded fade ends, then the accepted one runs; a further guarded one is refused meanwhile.
    for (int frame = 0; frame < 20; ++frame) {
        EXPECT_FALSE((TransitionSupport::replaceScene<GoodScene, engine::TransitionCrossFade>(0.2f, 3)))
            << "frame " << frame;
        app.step();
    }
    app.step(10);
    EXPECT_EQ(layerOf(shown())->mValue, 2);
    EXPECT_TRUE(TransitionSupport::getInstance());
}

TEST_F(TransitionSupportTest, AcceptedReplacementSurvivesLaterChangesInTheSameFrame) {
    // A bare replacement and a direct one are queued in the same frame; the second must not cancel
    // the first.
    ASSERT_TRUE(TransitionSupport::replaceScene<GoodScene>(1));
    director->replaceScene(GoodScene::createScene(2));
    app.step();
    // Both ran, in the order asked: the accepted scene entered before the later change replaced it.
    EXPECT_EQ(layerOf(shown())->mValue, 2);
    ASSERT_TRUE((TransitionSupport::replaceScene<GoodScene, engine::TransitionCrossFade>(0.2f, 3)));
    director->pushScene(GoodScene::createScene(4));
    // 14 frames outlast the 12 of the fade, so the pushed scene is on top and the accepted one has
    // settled below it.
    app.step(14);
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(layerOf(shown())->mValue, 4);
    director->popScene();
    app.step();
    EXPECT_EQ(layerOf(shown())->mValue, 3) << "the accepted scene is under the pushed one";
}

TEST_F(TransitionSupportTest, PushedSceneStillEnteringKeepsTheGuardClosed) {
    // getInstance() gives a reference to the flag itself, so assigning to it closes the guard.
    TransitionSupport::getInstance() = false;  // as a guarded push does
    director->pushScene(engine::TransitionFade::create(0.3f, GoodScene::createScene(5)));
    // The fade lasts 0.3 s, or 18 frames: after 10 it is still entering, and 8 more finish it.
    app.step(10);
    EXPECT_FALSE(TransitionSupport::replaceScene<GoodScene>(1));
    app.step(8);
    EXPECT_TRUE(TransitionSupport::getInstance());
    EXPECT_EQ(layerOf(shown())->mValue, 5);
}

TEST_F(TransitionSupportTest, FailedSetUpLeavesGuardSceneAndMemoryAsTheyWere) {
    engine::Scene* before = shown();
    const long live = engine::Ref::liveObjectCount();
    EXPECT_FALSE(TransitionSupport::replaceScene<RefusingScene>());
    EXPECT_FALSE((TransitionSupport::replaceScene<RefusingScene, engine::TransitionFade>(0.4f)));
    EXPECT_FALSE(TransitionSupport::replaceScene<BrokenInitScene>());
    // A call refused by a closed guard would also return false, so the three results above do not
    // by themselves show that set-up failed and left the guard open.
    EXPECT_TRUE(TransitionSupport::getInstance());
    // Gives the autorelease pool time to free the failed scenes before the objects are counted.
    app.step(3);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(engine::Ref::liveObjectCount(), live);
}

TEST_F(TransitionSupportTest, APushKeepsTheSceneBelowAndAPopReturnsToItOnceTheGuardAllows) {
    engine::Scene* below = director->getRunningScene();
    ASSERT_TRUE((TransitionSupport::pushScene<GoodScene, engine::TransitionFade>(0.3f, 5)));
    EXPECT_FALSE((TransitionSupport::pushScene<GoodScene, engine::TransitionFade>(0.3f, 6)));
    EXPECT_FALSE(TransitionSupport::popScene()) << "refused while the push fades in";
    // Runs past the 0.3 s fade, so the guard is open again for the pop.
    app.advance(0.4);
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(layerOf(shown())->mValue, 5);
    ASSERT_TRUE(TransitionSupport::getInstance());

    EXPECT_TRUE(TransitionSupport::popScene());
    EXPECT_FALSE(TransitionSupport::popScene()) << "one pop at a time";
    app.step();
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    // Comparing pointers shows that the scene below was kept through the push and not rebuilt.
    EXPECT_EQ(director->getRunningScene(), below);
    EXPECT_TRUE(TransitionSupport::getInstance()) << "the revealed scene opens the guard again";
}

}  // namespace
