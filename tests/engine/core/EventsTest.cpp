/*
 * Checks which listeners a touch or key reaches, and in what order. Listeners are tied to scene
 * nodes, so drawing order decides who is asked first. Callbacks append short strings to a log
 * shared through the fixture, and a test compares that log with the expected sequence after
 * sending input through the test app.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using namespace engine;
using engine::testing::TestApp;

namespace {

struct EventsTest : ::testing::Test {
    // Members are initialised in declaration order, so the app exists before the Director is
    // fetched below.
    TestApp app;
    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        director->runWithScene(scene);
        // The scene is not current until a frame has run, and input is meant for the current
        // scene.
        app.step();
    }

    // A node with a touch listener that claims when `claim` and swallows when `swallow`.
    Node* listen(const std::string& name, int z, bool claim, bool swallow, Node* parent = nullptr) {
        Node* node = Node::create();
        (parent ? parent : scene)->addChild(node, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The callbacks run after listen() has returned, so name and claim are captured by copy;
        // only the fixture is reached through this.
        l->onTouchBegan = [=, this](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [=, this](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + ":ended"); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return node;
    }
};

TEST_F(EventsTest, FrontMostFirstAndSwallowStopsTheRest) {
    listen("back", 0, true, true);
    listen("front", 5, true, true);
    app.tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(EventsTest, ClaimWithoutSwallowLetsTheTouchThrough) {
    listen("back", 0, true, true);
    listen("front", 5, true, false);
    // Swallowing takes effect only together with a claim. This listener is asked first, declines,
    // and so neither blocks the others nor hears the later moved and ended events.
    listen("refuser", 9, false, true);
    app.touchBegan({1, 1});
    app.touchMoved({2, 2});
    app.touchEnded({2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"refuser:began", "front:began", "back:began", "front:moved",
                                             "back:moved", "front:ended", "back:ended"}));
}

TEST_F(EventsTest, ChildWithNegativeZIsBehindItsParent) {
    Node* parent = listen("parent", 0, true, true);
    // A negative Z puts a child behind its own parent, so the order from the front is over,
    // parent, under.
    listen("under", -1, true, true, parent);
    listen("over", 1, true, true, parent);
    app.touchBegan({0, 0});
    EXPECT_EQ(log.front(), "over:began");
    log.clear();
    // Children are kept sorted by Z, which makes the last one the frontmost.
    parent->getChildren().back()->removeFromParent();  // "over"
    app.touchBegan({0, 0}, 1);
    EXPECT_EQ(log.front(), "parent:began");
}

TEST_F(EventsTest, PausedRemovedAndTransitioningGetNothing) {
    Node* node = listen("n", 0, true, true);
    // Pausing a node silences its listener without removing it.
    node->pause();
    app.tap({0, 0});
    EXPECT_TRUE(log.empty());
    node->resume();
    // The node is resumed first, so that only its removal can explain the silence that follows.
    node->removeFromParent();
    app.tap({0, 0});
    EXPECT_TRUE(log.empty());

    listen("m", 0, true, true);
    director->replaceScene(TransitionFade::create(0.5f, Scene::create()));
    // One step starts the transition. At 0.5 s it is still under way when the tap arrives.
    app.step();
    app.tap({0, 0});
    EXPECT_TRUE(log.empty()) << "touches are ignored during a transition";
}

TEST_F(EventsTest, ListenerRemovingItsNodeMidTouchIsSafe) {
    Node* node = Node::create();
    scene->addChild(node);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    l->onTouchEnded = [&, node](Touch*, Event*) {
        node->removeFromParent();
        // The node is used again after it has left the tree, so it has to stay alive until the
        // callback returns.
        log.push_back(node->getParent() ? "attached" : "detached");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    app.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"detached"}));
}

TEST_F(EventsTest, BackKeyReachesEveryKeyboardListener) {
    for (const char* name : {"a", "b"}) {
        Node* node = Node::create();
        scene->addChild(node);
        auto* k = EventListenerKeyboard::create();
        // The loop variable is gone by the time a key is released, so name is captured by value.
        k->onKeyReleased = [this, name](KeyCode code, Event*) {
            log.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(code)));
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, node);
    }
    app.back();
    // Both nodes have the same Z, and the one added later counts as in front, so b hears the key
    // before a. Neither stops the key from going on.
    EXPECT_EQ(log, (std::vector<std::string>{"b:6", "a:6"}));
}

}  // namespace
