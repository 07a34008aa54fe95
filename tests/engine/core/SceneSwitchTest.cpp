/*
 * Follows scenes through being run, replaced, pushed, popped and faded, and checks which lifecycle
 * hooks fire, in what order and on which frame. A scene subclass writes its hooks to a global
 * list, which tests clear between phases so that a comparison covers one phase only. Requests to
 * the Director are queued and carried out while frames are stepped, so expectations differ before
 * and after a step. The last two tests look at drawn quads and live object counts instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using namespace engine;
using engine::testing::TestApp;

namespace {

// Global, since scenes write to it without knowing the fixture; SetUp() empties it so that entries
// from an earlier test cannot leak in.
std::vector<std::string> gHooks;

// A scene that writes its lifecycle hooks to gHooks as "name:hook".
class HookScene : public Scene {
public:
    static HookScene* make(const std::string& name) {
        auto* s = createWithInit<HookScene>();
        s->setName(name);
        return s;
    }
    void onEnter() override {
        // The base hook runs first here and in the overrides below, so an entry means that the
        // engine's part of that step is already done.
        Scene::onEnter();
        gHooks.push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        gHooks.push_back(getName() + ":finish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        gHooks.push_back(getName() + ":exitStart");
    }
    void onExit() override {
        Scene::onExit();
        gHooks.push_back(getName() + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        gHooks.push_back(getName() + ":cleanup");
    }
};

struct SceneSwitchTest : ::testing::Test {
    TestApp app;
    Director* director = Director::getInstance();
    void SetUp() override { gHooks.clear(); }
};

TEST_F(SceneSwitchTest, ReplacementTakesEffectAtTheStartOfTheNextFrame) {
    auto* a = HookScene::make("a");
    director->runWithScene(a);
    // The request alone changes nothing; the scene is entered in the next frame.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    app.step();
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"a:enter", "a:finish"}));

    gHooks.clear();
    auto* b = HookScene::make("b");
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    app.step();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(gHooks,
              (std::vector<std::string>{"a:exitStart", "a:exit", "a:cleanup", "b:enter", "b:finish"}));
}

TEST_F(SceneSwitchTest, PushKeepsTheCoveredSceneAndPopEntersItAgain) {
    auto* a = HookScene::make("a");
    int ticks = 0;
    a->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; })})));
    director->runWithScene(a);
    // Eight frames of 1/60 s are about 0.13 s: past the first 0.1 s delay and short of the second
    // at 0.2 s.
    app.step(8);
    EXPECT_EQ(ticks, 1);

    gHooks.clear();
    director->pushScene(HookScene::make("b"));
    app.step(30);
    EXPECT_EQ(ticks, 1) << "the covered scene's actions are suspended";
    // There is no a:cleanup here, unlike in a replacement. That is what lets the covered scene
    // keep its actions for the pop.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"a:exitStart", "a:exit", "b:enter", "b:finish"}));

    gHooks.clear();
    director->popScene();
    app.step();
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(gHooks,
              (std::vector<std::string>{"b:exitStart", "b:exit", "b:cleanup", "a:enter", "a:finish"}));
    // With the frame of the pop this makes 15 uncovered frames, or 0.25 s, so the second tick has
    // come and the third, at 0.3 s, has not.
    app.step(6);
    EXPECT_EQ(ticks, 2) << "and resume after the pop";
}

TEST_F(SceneSwitchTest, TransitionRunsItsCourseThenHandsOver) {
    auto* a = HookScene::make("a");
    director->runWithScene(a);
    app.step();
    gHooks.clear();
    auto* b = HookScene::make("b");
    director->replaceScene(TransitionCrossFade::create(0.2f, b));
    app.step();
    EXPECT_TRUE(director->isInTransition());
    // While the fade runs both scenes are entered. The old one's exit and the new one's finish
    // wait for its end.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"a:exitStart", "b:enter"}));
    // A fade of 0.2 s takes 12 frames. This reaches the 11th, and the single step below completes
    // it.
    app.step(10);
    EXPECT_TRUE(director->isInTransition());
    app.step();
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(gHooks,
              (std::vector<std::string>{"a:exitStart", "b:enter", "a:exit", "a:cleanup", "b:finish"}));
}

TEST_F(SceneSwitchTest, ChangesAskedForTogetherRunInOrder) {
    auto* a = HookScene::make("a");
    director->runWithScene(a);
    app.step();
    gHooks.clear();
    director->replaceScene(TransitionCrossFade::create(0.2f, HookScene::make("b")));
    director->pushScene(HookScene::make("c"));
    director->popScene();
    // Twelve frames are just the length of the fade, so the queued push and pop have not been
    // touched yet.
    app.step(12);
    EXPECT_EQ(gHooks, (std::vector<std::string>{"a:exitStart", "b:enter", "a:exit", "a:cleanup", "b:finish"}))
        << "the push waits for the fade";
    gHooks.clear();
    app.step();
    // Both waiting changes are applied in one frame, and the pushed scene still goes through its
    // full set of hooks, clean-up included.
    EXPECT_EQ(gHooks, (std::vector<std::string>{"b:exitStart", "b:exit", "c:enter", "c:finish", "c:exitStart",
                                                "c:exit", "c:cleanup", "b:enter", "b:finish"}));
    // The pop took away c and not b. Had it run before the push, it would have met a stack holding
    // a single scene.
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    EXPECT_FALSE(director->isEnded());
}

TEST_F(SceneSwitchTest, FadeThroughBlackCoversTheMiddle) {
    auto* a = Scene::create();
    a->addChild(LayerColor::create({255, 0, 0, 255}));
    director->runWithScene(a);
    app.step();
    auto* b = Scene::create();
    b->addChild(LayerColor::create({0, 0, 255, 255}));
    director->replaceScene(TransitionFade::create(0.4f, b));
    app.step(12);  // halfway
    auto covers = app.quadsNamed("transition.fade");
    ASSERT_EQ(covers.size(), 1u);
    // The cover is nearly opaque at 12 of 24 frames; the margin allows for the sampled frame not
    // falling exactly on the peak.
    EXPECT_GE(covers[0]->color.a, 250);
    EXPECT_EQ(covers[0]->color.rgb(), Color3B::black());
}

TEST_F(SceneSwitchTest, SceneReplacedAndDrainedLeavesNoObjectBehind) {
    // Counted before any scene is made, so the difference at the end belongs to this test alone.
    const long start = Ref::liveObjectCount();
    auto* a = Scene::create();
    for (int i = 0; i < 20; ++i) {
        auto* n = LayerColor::create({1, 2, 3, 255});
        // A repeating action never ends by itself, so only the scene's clean-up can release it.
        n->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
        a->addChild(n);
    }
    director->runWithScene(a);
    app.step(5);
    director->replaceScene(TransitionFade::create(0.1f, Scene::create()));
    // Ten frames outlast the six of the 0.1 s fade, so the transition is over before the next
    // replacement.
    app.step(10);
    director->replaceScene(Scene::create());
    app.step(2);
    EXPECT_EQ(Ref::liveObjectCount(), start + 1) << "only the running scene is left";
    // Resetting the Director lets go of the running scene too, which brings the count back to the
    // start.
    director->reset();
    EXPECT_EQ(Ref::liveObjectCount(), start);
}

}  // namespace
