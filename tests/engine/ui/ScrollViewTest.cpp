/*
 * Checks a scroll view's offset limits, animated and dragged movement, bouncing, touch routing and
 * clipping, by feeding touches and frames to a headless app. An offset is the position of the
 * container's lower left corner inside the view, with y upward, so scrolling from the top of the
 * content to its bottom takes y from -800 to 0. The fixture places a touch-counting node beneath
 * the view, which reveals the touches the view lets through. A counting delegate shows when and
 * how often the offset changes.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"

using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using engine::testing::TestApp;

namespace {

// The offset is read inside the callback, so the list shows what a delegate would see at that
// moment.
struct Counter : engine::ScrollViewDelegate {
    int calls = 0;
    std::vector<Vec2> offsets;
    void scrollViewDidScroll(ScrollView* view) override {
        ++calls;
        offsets.push_back(view->getContentOffset());
    }
};

// A 300 x 400 view at (100, 200) over a 300 x 1200 container.
struct ScrollViewTest : ::testing::Test {
    TestApp app;
    engine::Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Counter delegate;
    // Counts touches that reached the node beneath the view.
    int behind = 0;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* under = engine::Node::create();
        scene->addChild(under);
        auto* l = engine::EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true to claim it.
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++behind, true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      under);

        view = ScrollView::create({300, 400});
        view->setContainerSize({300, 1200});
        view->setPosition(100, 200);
        view->setDirection(ScrollView::Direction::Vertical);
        // Attached after the sizing calls, so that any notice they cause is not counted.
        view->setDelegate(&delegate);
        scene->addChild(view);
        app.step();
    }
    // The counter is destroyed before the app, whose scene may still hold the view.
    void TearDown() override { view->setDelegate(nullptr); }

    float offsetY() const { return view->getContentOffset().y; }
};

TEST_F(ScrollViewTest, LimitsAndClamping) {
    // The lower limit is the view's height minus the container's: 400 - 1200 = -800.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -800));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        Size container;
        Vec2 asked, clamped;
    };
    // In the wide row the x limit is 300 - 600 = -300, so -500 is raised to it. In the small row
    // 400 - 100 = 300 lifts the container until its top meets the view's top, whatever was asked.
    const Case cases[] = {
        {{300, 1200}, {0, -900}, {0, -800}},
        {{300, 1200}, {0, 50}, {0, 0}},
        {{300, 1200}, {0, -300}, {0, -300}},
        {{600, 1200}, {-500, 0}, {-300, 0}},
        // Smaller than the view: resting at the top left.
        {{200, 100}, {40, -20}, {0, 300}},
    };
    for (const Case& c : cases) {
        view->setContainerSize(c.container);
        EXPECT_EQ(view->clampOffset(c.asked), c.clamped) << c.container.width << "x" << c.container.height;
    }
}

TEST_F(ScrollViewTest, DelegateHearsEveryChangeAndAnimationsArriveOnTime) {
    view->setContentOffset({0, -100});
    EXPECT_EQ(delegate.calls, 1);
    EXPECT_FLOAT_EQ(offsetY(), -100);

    delegate.calls = 0;
    view->setContentOffset({0, -400}, true);
    EXPECT_FLOAT_EQ(offsetY(), -100) << "animated: nothing moves before the next frame";
    // The number of 60 Hz frames the animation takes; rounding keeps a product just below a whole
    // number from losing a frame.
    const int frames = static_cast<int>(std::lround(ScrollView::kAnimationDuration * 60));
    // One frame short of the end, the offset must lie strictly between start and target.
    app.step(frames - 1);
    EXPECT_GT(offsetY(), -400);
    EXPECT_LT(offsetY(), -100);
    app.step();
    EXPECT_FLOAT_EQ(offsetY(), -400);
    // One call for each animated frame, including the one that lands on the target; the ten idle
    // frames after it add none.
    EXPECT_EQ(delegate.calls, frames);
    app.step(10);
    EXPECT_EQ(delegate.calls, frames);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, DraggedContentFollowsTheFingerThenGlidesToAStop) {
    view->setContentOffset({0, -800});
    // The finger rises 200 points, so the offset goes from -800 to about -600.
    app.drag({{250, 300}, {250, 500}}, 0.2);
    const float released = offsetY();
    EXPECT_NEAR(released, -600, 1) << "one to one while dragging";
    app.step(5);
    EXPECT_GT(offsetY(), released) << "keeps going after the finger lifts";
    // The wait is bounded, so a glide that never settles fails the test instead of hanging it.
    ASSERT_TRUE(app.runUntil([&] { return !view->isScrolling(); }, 5));
    EXPECT_GE(offsetY(), -800);
    EXPECT_LE(offsetY(), 0);
    // Taken once the view is at rest; further frames must not notify the delegate.
    const int calls = delegate.calls;
    app.step(5);
    EXPECT_EQ(delegate.calls, calls);
}

TEST_F(ScrollViewTest, PastTheEdgeHalfTheMoveThenBackOrNotAtAll) {
    for (bool bounceable : {true, false}) {
        view->setBounceable(bounceable);
        // Offset 0 is already the upper limit, so any upward drag from here goes past the edge.
        view->setContentOffset({0, 0});
        app.touchBegan({250, 300});
        // Ten moves of 10 points make 100 in all. A bouncing view follows by half, to 50, and the
        // other one stays at 0.
        for (int i = 1; i <= 10; ++i)
            app.touchMoved({250, 300.0f + 10 * i});
        EXPECT_NEAR(offsetY(), bounceable ? 50 : 0, 0.01) << bounceable;
        app.advance(0.3);  // held still: nothing to throw
        app.touchEnded({250, 400});
        // Enough time for the bouncing view to return to its limit.
        app.advance(0.3);
        EXPECT_FLOAT_EQ(offsetY(), 0) << bounceable;
    }
}

TEST_F(ScrollViewTest, TapsDoNotScrollAndTouchesOutsideAreNotTaken) {
    view->setContentOffset({0, -300});
    delegate.calls = 0;
    app.touchBegan({250, 300});
    // A shift of 2 and 3 points, about 3.6 in length, is too small to count as a drag.
    app.touchMoved({252, 303});
    EXPECT_FALSE(view->isTouchMoved());
    app.touchEnded({252, 303});
    EXPECT_FLOAT_EQ(offsetY(), -300);
    EXPECT_EQ(delegate.calls, 0);
    // The view claims the touch even though it does not scroll, so the node beneath hears nothing.
    EXPECT_EQ(behind, 0);
    // The view covers x 100 to 400 and y 200 to 600: the first tap is left of it and the second
    // above it, and both reach the node beneath.
    app.tap({50, 300});
    app.tap({250, 650});
    EXPECT_EQ(behind, 2);
}

TEST_F(ScrollViewTest, ContentIsCutAtTheViewAndCannotBePressedOutsideIt) {
    auto* straddling = engine::Sprite::create();
    straddling->setTextureRect({0, 0, 100, 100});
    straddling->setName("straddling");
    straddling->setAnchorPoint({0, 0});
    // With a height of 100 it spans 350 to 450 in a view 400 high, so only its lower half may
    // show.
    straddling->setPosition(0, 350);  // 50 points above the view's top at offset 0
    view->getContainer()->addChild(straddling);
    auto* hidden = engine::Sprite::create();
    hidden->setTextureRect({0, 0, 100, 100});
    hidden->setAnchorPoint({0, 0});
    // Spans 900 to 1000, wholly above the view, so it must produce no quad at all.
    hidden->setPosition(0, 900);
    view->getContainer()->addChild(hidden);

    int presses = 0;
    auto* button = engine::ControlButton::create("press", "", 24);
    button->setPreferredSize({100, 100});
    button->setPosition(150, 1000);  // outside the view until scrolled
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [&](engine::Ref*, engine::ControlEvent) { ++presses; });
    view->getContainer()->addChild(button);
    app.step();

    int quads = 0;
    // Looks at the quads of the last frame, since the cut is expected in each quad's own rectangle
    // and not only in a clip setting.
    for (const auto& c : app.lastFrame().commands) {
        const auto* q = std::get_if<engine::QuadCommand>(&c);
        if (!q) continue;
        ++quads;
        // The transform takes the corners to screen coordinates: the top is 200 + 400 = 600 and
        // the sprite's bottom 200 + 350 = 550.
        const Vec2 top = q->transform.apply({q->rect.maxX(), q->rect.maxY()});
        const Vec2 bottom = q->transform.apply(q->rect.origin);
        EXPECT_FLOAT_EQ(top.y, 600) << "cut at the view's top";
        EXPECT_FLOAT_EQ(bottom.y, 550);
    }
    EXPECT_EQ(quads, 1) << "only the straddling sprite shows";

    // The button sits at y 200 + 1000 on screen, far above the view: not pressable there.
    app.tap({250, 1200});
    EXPECT_EQ(presses, 0);
    // Scrolling moves the button to 200 + 1000 - 800 = 400 on screen, inside the view.
    view->setContentOffset({0, -800});  // now at y 400
    app.step();
    app.tap({250, 400});
    EXPECT_EQ(presses, 1);
}

}  // namespace
