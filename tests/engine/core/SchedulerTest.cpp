/*
 * Drives the scheduler frame by frame and counts which callbacks run. It covers per-frame updates
 * with priorities, pausing, timers, registration during a frame, clean-up with a node and a
 * stopped Director. Updates are keyed by a target's address, which may belong to any object, so
 * several tests use plain local integers as targets. The final test lets callbacks throw and
 * checks both the log and the work that goes on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using engine::testing::TestApp;

namespace {

struct SchedulerTest : ::testing::Test {
    TestApp app;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    Scene* scene = nullptr;

    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        app.step();
    }
};

TEST_F(SchedulerTest, UpdatesRunByPriorityForAnyTarget) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0;
    scheduler->scheduleUpdate(&a, 5, [&](float) { order.push_back("a5"); });
    scheduler->scheduleUpdate(&b, -1, [&](float) { order.push_back("b-1"); });
    scheduler->scheduleUpdate(&c, 5, [&](float) { order.push_back("c5"); });
    app.step();
    // The lowest priority runs first, and equal priorities keep the order of registration: a5
    // before c5.
    EXPECT_EQ(order, (std::vector<std::string>{"b-1", "a5", "c5"}));
    // The callbacks refer to locals of this test, so they have to be dropped before those go out
    // of scope.
    for (const void* t : {(void*)&a, (void*)&b, (void*)&c})
        scheduler->unscheduleUpdate(t);
}

TEST_F(SchedulerTest, RegisteredInAFrameRunsFromTheNext) {
    int target = 0;
    int calls = 0;
    int inner = 0;
    bool registered = false;
    scheduler->scheduleUpdate(&target, 0, [&](float) {
        ++calls;
        // The flag makes the registration happen once, although this callback runs again in the
        // second frame.
        if (registered) return;
        registered = true;
        // Registering from inside a callback is safe and waits for the next frame.
        scheduler->scheduleUpdate(&inner, 0, [&](float) { ++calls; });
    });
    app.step();
    EXPECT_EQ(calls, 1);
    app.step();
    // The first frame counted one call. The second adds one from the outer callback and one from
    // the inner: 1 + 2 = 3.
    EXPECT_EQ(calls, 3);
    scheduler->unscheduleAll();
}

TEST_F(SchedulerTest, PauseAndResumeATarget) {
    int target = 0;
    int calls = 0;
    scheduler->scheduleUpdate(&target, 0, [&](float) { ++calls; });
    app.step(2);
    scheduler->pauseTarget(&target);
    // These five frames are lost to the target, not made up later: one step after resuming adds
    // one call.
    app.step(5);
    EXPECT_EQ(calls, 2);
    scheduler->resumeTarget(&target);
    app.step();
    EXPECT_EQ(calls, 3);
    scheduler->unscheduleUpdate(&target);
    app.step();
    EXPECT_EQ(calls, 3);
}

TEST_F(SchedulerTest, TimersFireOnTimeAndRepeatAsAsked) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<std::uint64_t> fired;
    const std::uint64_t start = app.frame();
    // The first firing comes after the delay, and the repeat count adds to it. At 60 frames per
    // second 0.25 s is frame 15, and two repeats 30 frames apart give 45 and 75.
    node->schedule([&](float) { fired.push_back(app.frame() - start); }, 0.5f, 2, 0.25f, "t");
    app.step(120);
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{15, 45, 75}));
    // A timer that has used up its repeats is unregistered, so its key is free again.
    EXPECT_FALSE(node->isScheduled("t"));

    int once = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    app.step(30);
    EXPECT_EQ(once, 1);
}

TEST_F(SchedulerTest, RemovedNodesTimersAndUpdatesNeverRun) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto* node = new Counter();
    node->autorelease();
    scene->addChild(node);
    int timer = 0;
    node->scheduleUpdate();
    // An interval of 0 fires once per frame, which keeps this timer in step with the updates.
    node->schedule([&](float) { ++timer; }, 0, "every");
    app.step(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(timer, 3);
    // Removal drops the tree's reference. This one keeps the node alive so that its counter can be
    // read and it can be added again.
    RefPtr<Counter> keep(node);
    node->removeFromParent();
    app.step(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(timer, 3);
    // Added again, nothing comes back: clean-up dropped them.
    scene->addChild(node);
    app.step(3);
    EXPECT_EQ(node->updates, 3);
}

TEST_F(SchedulerTest, StoppedAnimationRunsNoFrame) {
    int target = 0;
    int calls = 0;
    scheduler->scheduleUpdate(&target, 0, [&](float) { ++calls; });
    Director::getInstance()->stopAnimation();
    const auto frame = app.frame();
    app.step(10);
    EXPECT_EQ(calls, 0);
    // The frame counter stands still as well, so stepping a stopped Director runs no frame at all
    // rather than one without callbacks.
    EXPECT_EQ(app.frame(), frame);
    Director::getInstance()->startAnimation();
    app.step();
    EXPECT_EQ(calls, 1);
    scheduler->unscheduleUpdate(&target);
}

}  // namespace

namespace {

// A callback that throws is logged with where it came from; the other callbacks of that frame and the
// frames after it still run.
TEST_F(SchedulerTest, ACallbackThatThrowsIsLoggedAndTheNextFrameRuns) {
    fwtest::LogCapture log;
    Node* node = Node::create();
    node->setName("boss");
    node->setTag(7);
    scene->addChild(node);
    int updates = 0, timers = 0, queued = 0;
    // The node is passed twice: first as the key of the update, and last as the object the log
    // describes by name and tag.
    scheduler->scheduleUpdate(
        node, 0,
        [&](float) {
            // Only the first call throws, so a count of 2 later shows that the update stayed
            // registered after the exception.
            if (++updates == 1) throw std::runtime_error("update broke");
        },
        node);
    scheduler->schedule(
        node, "tick",
        [&](float) {
            // An int has no what() text, so the log can only say that the exception was
            // non-standard.
            if (++timers == 1) throw 42;
        },
        0, -1, 0, node);
    // The label given here is what the log uses to tell where the work came from, since a queued
    // function has no node.
    MainThreadQueue::getInstance().post([] { throw std::logic_error("completion broke"); },
                                        "HTTP completion of https://h/x");
    // Posted behind the throwing one, so it runs only if the queue carries on after an exception.
    MainThreadQueue::getInstance().post([&] { ++queued; });
    const auto frame = app.frame();

    app.step();
    app.step();

    EXPECT_EQ(app.frame(), frame + 2);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(timers, 2);
    EXPECT_EQ(queued, 1);
    EXPECT_TRUE(log.contains("scheduled update of node \"boss\" (tag 7) threw: update broke"));
    EXPECT_TRUE(log.contains("timer \"tick\" of node \"boss\" (tag 7) threw a non-standard exception"));
    EXPECT_TRUE(log.contains("HTTP completion of https://h/x threw: completion broke"));
}

}  // namespace
