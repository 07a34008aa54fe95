/*
 * Writes JSON layout files, builds screens from them through createScene() and checks the scene
 * that comes back. The factory reads a file through the screen's loader, takes the root node as
 * the screen and calls initSceneWithArgs(); the finished scene holds the screen as a child. The
 * files must be written before a factory call, which SetUp() does. A sequence started during
 * set-up advances as frames are stepped, and the screen appends what it hears to events, so the
 * tests can check order as well as content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/testing/TestApp.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncWithLayoutTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ResourceDir.h"

using engine::testing::TestApp;

namespace {

// Declared ahead because the loader alias names this class while the class's own base list names
// the alias.
class ResultScene;
using ResultSceneLoader = engine::layout::CustomNodeLoader<ResultScene, engine::layout::NodeKind::Layer>;

// A screen made from its layout file that plays a sequence when it is set up.
class ResultScene : public Keltra::BaseScene,
                    public Keltra::CreateFuncWithLayoutTemplate<ResultScene, ResultSceneLoader>,
                    public engine::layout::SelectorResolver,
                    public engine::layout::AnimationManagerDelegate {
public:
    static std::string getLayoutClassName() { return "ResultScene"; }

    // Relies on the animation manager that loading the file leaves behind, so it can run only
    // after the file has been read. The delegate is set before the sequence starts so that its end
    // is reported here.
    virtual bool initSceneWithArgs(bool succeed = true) {
        getAnimationManager()->setDelegate(this);
        getAnimationManager()->runAnimationsForSequenceNamed("Show");
        // The sequence is already started when false is returned, so the failure test also covers
        // discarding a screen with a live timeline.
        return succeed;
    }
    // A selector name other than the one in the layout gets nullptr instead of a handler.
    CallFuncHandler onResolveCallFuncSelector(const std::string& name) override {
        if (name != "onShown") return nullptr;
        return [this](engine::Node*) { events.push_back("onShown"); };
    }
    // The prefix keeps ends apart from callbacks, since both go into the same list.
    void completedAnimationSequenceNamed(const std::string& name) override {
        events.push_back("done:" + name);
    }

    std::vector<std::string> events;
};

// A scripted variant of the screen: read from the same file under the same class name by its own loader.
class GuidedResultScene;
using GuidedResultSceneLoader = engine::layout::CustomNodeLoader<GuidedResultScene>;
class GuidedResultScene : public ResultScene {
public:
    // Sets the flag before handing over to the base, so a test can tell that this override ran and
    // not just ResultScene's version.
    bool initSceneWithArgs(bool succeed) override {
        guided = true;
        return ResultScene::initSceneWithArgs(succeed);
    }
    bool guided = false;
};

// Registered under another screen's class name and read from a file of its own, as a screen with two
// layouts, or a subclass reading its base's file, does.
class FriendResultScene;
using FriendResultSceneLoader = engine::layout::CustomNodeLoader<FriendResultScene>;
class FriendResultScene
    : public Keltra::BaseScene,
      public Keltra::CreateFuncWithLayoutTemplate<FriendResultScene, FriendResultSceneLoader> {
public:
    static std::string getLayoutClassName() { return "ResultScene"; }
    // Without this function the file name follows the class name, as with ResultScene, which is
    // read from layout/ResultScene.json.
    static std::string getLayoutFileName() { return "FriendResult"; }
    virtual bool initSceneWithArgs() { return true; }
};

const char* const kResultLayout =
    R"({"root": {"class": "ResultScene", "tag": 5, "children": [{"class": "Node", "tag": 1}]},
  "sequences": [{"name": "Show", "duration": 0.5, "callbacks": [{"time": 0.25, "selector": "onShown"}]}]})";

struct LayoutSceneTest : ::testing::Test {
    TestApp app;
    fwtest::ResourceDir res;
    void SetUp() override {
        ASSERT_TRUE(res.write("layout/ResultScene.json", kResultLayout));
        ASSERT_TRUE(res.write("layout/FriendResult.json", R"({"root": {"class": "ResultScene", "tag": 8}})"));
        ASSERT_TRUE(res.write("layout/Plain.json", R"({"root": {"class": "Layer"}})"));
    }
    // Gives nullptr for a null scene, for a child count other than one and for a child of another
    // type, so one null check covers them all.
    static ResultScene* layerOf(engine::Scene* scene) {
        return scene && scene->getChildrenCount() == 1 ? dynamic_cast<ResultScene*>(scene->getChildren()[0])
                                                       : nullptr;
    }
};

TEST_F(LayoutSceneTest, TheSceneIsTheFilesRootAndKeepsItsTimelines) {
    engine::Scene* scene = ResultScene::createScene();
    ResultScene* layer = layerOf(scene);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTag(), 5);
    ASSERT_NE(layer->getChildByTag(1), nullptr);
    ASSERT_NE(layer->getAnimationManager(), nullptr);
    EXPECT_EQ(layer->getAnimationManager()->getRootNode(), layer);

    engine::Director::getInstance()->runWithScene(scene);
    app.step(15);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onShown"});
    app.step(15);
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onShown", "done:Show"}));
}

TEST_F(LayoutSceneTest, AFailedSetUpOrABadFileGivesNoSceneAndLeavesNothing) {
    // Lets pending releases happen first; otherwise they would lower the count later and could
    // hide a leak.
    app.step();
    const long before = engine::Ref::liveObjectCount();
    EXPECT_EQ(ResultScene::createScene(false), nullptr);

    fwtest::LogCapture log;
    ASSERT_TRUE(
        res.write("layout/ResultScene.json", R"({"root": {"class": "ResultScene", "opacity": "x"}})"));
    EXPECT_EQ(ResultScene::createScene(), nullptr);
    EXPECT_TRUE(log.contains("layout 'layout/ResultScene.json' refused"));

    // This file is well formed, but its root is a plain Layer, so the refusal comes from the type
    // check and not from reading a property.
    ASSERT_TRUE(res.write("layout/ResultScene.json", R"({"root": {"class": "Layer"}})"));
    EXPECT_EQ(ResultScene::createScene(), nullptr);
    EXPECT_TRUE(log.contains("its root is not a ResultScene"));
    app.step();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST_F(LayoutSceneTest, AVariantIsMadeByItsOwnLoaderFromItsBasesFile) {
    // The explicit template arguments replace both the class and the loader, while the class name
    // and file still come from ResultScene.
    engine::Scene* scene = ResultScene::createScene<GuidedResultScene, GuidedResultSceneLoader>(true);
    auto* layer = scene ? dynamic_cast<GuidedResultScene*>(scene->getChildren()[0]) : nullptr;
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->guided);
    EXPECT_EQ(layer->getTag(), 5);
    ASSERT_NE(layer->getAnimationManager(), nullptr) << "kept where the base screen looks for it";
    EXPECT_EQ(layer->getAnimationManager()->getRootNode(), layer);
}

TEST_F(LayoutSceneTest, AScreenMayNameItsOwnFileUnderTheSharedClassName) {
    engine::Scene* scene = FriendResultScene::createScene();
    auto* layer = scene ? dynamic_cast<FriendResultScene*>(scene->getChildren()[0]) : nullptr;
    ASSERT_NE(layer, nullptr);
    // Tag 8 is in FriendResult.json; tag 5 would mean that the file named after the class had been
    // read.
    EXPECT_EQ(layer->getTag(), 8);
}

}  // namespace
