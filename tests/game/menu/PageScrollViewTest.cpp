// The paged view's own touch rules and its navigation (arrows, dots, marker, listener chaining).

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"

namespace {

using engine::Vec2;
using engine::testing::TestApp;
using Fenwaro::Scenes::Menu::PageControlView;
using Fenwaro::Scenes::Menu::PageScrollView;
using Fenwaro::Scenes::Menu::PageScrollViewListener;

// Counts page change notices. It is attached as the control's outside listener, so a count also
// shows that the control passes the paged view's notices on. Tests compare with a count taken just
// before the action, because earlier moves may already have added to it.
struct CountingListener : PageScrollViewListener {
    int calls = 0;
    void onPageScrollViewDidChangePage() override { ++calls; }
};

// A page control of `pages` pages with the party confirmation's touch band (340 .. 780), over a node
// that claims every touch that reaches it.
class PageScrollViewTest : public ::testing::Test {
protected:
    TestApp app;
    engine::Scene* scene = nullptr;
    PageControlView* control = nullptr;
    PageScrollView* view = nullptr;
    CountingListener outside;
    int behind = 0;

    void build(int pages) {
        Fenwaro::Scenes::Menu::registerMenuWidgetStandIns();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        auto* under = engine::Node::create();
        scene->addChild(under);
        auto* l = engine::EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true to claim it. Only the began
        // event is counted, so a whole drag adds one.
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++behind, true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      under);

        std::vector<engine::Layer*> layers;
        for (int i = 0; i < pages; ++i)
            layers.push_back(engine::Layer::create());
        control = PageControlView::create(layers);
        control->setListener(&outside);
        view = control->getPageScrollView();
        // Both limits are inclusive: 340 and 780 belong to the view, 339 and 781 do not.
        view->setTouchBounds(340, 780);
        // Order 1 puts the control in front of the claiming node, which was added at the default
        // order. The control is therefore asked first, and `behind` grows only for touches it lets
        // through.
        scene->addChild(control, 1);
        app.step();
    }
    void TearDown() override {
        // The listener is a member of the fixture and is destroyed before `app`, which is declared
        // first. Detaching it here keeps the control from holding a pointer to a dead object.
        if (control) control->setListener(nullptr);
    }

    // Swipes start in mid-screen at y 500, inside the touch band. A negative dx moves to a later
    // page, a positive one to an earlier page.
    void swipe(float dx, double seconds) { app.drag({{360, 500}, {360 + dx, 500}}, seconds); }
    // Half a second outlasts the page slide, which ChangePageAndSlideClampTheIndex shows finished
    // within 0.3 s.
    void settle() { app.advance(0.5); }
    float offsetX() const { return view->getContentOffset().x; }
    bool arrowShown(int tag) const {
        return control->getChildByTag(PageControlView::kArrowMenuTag)->getChildByTag(tag)->isVisible();
    }
    Vec2 markerAt() const {
        return control->getChildByTag(PageControlView::kIndicatorTag)
            ->getChildByTag(PageControlView::kMarkerTag)
            ->getPosition();
    }
};

TEST_F(PageScrollViewTest, BuildsTheStripOfPages) {
    build(3);
    EXPECT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(view->getViewSize(), engine::Size(720, 1280));
    // Each page is 720 wide, so three give 3 * 720 = 2160 and the third page starts at 2 * 720 =
    // 1440.
    EXPECT_EQ(view->getContainerSize().width, 2160);
    EXPECT_EQ(view->getContainer()->getChildren()[2]->getPosition(), Vec2(1440, 0));
    // Only x is limited, to the range from -(2160 - 720) = -1440 up to 0. The y of 7 comes back
    // unchanged.
    EXPECT_EQ(view->getValidContainerOffset({100, 7}), Vec2(0, 7));
    EXPECT_EQ(view->getValidContainerOffset({-5000, 0}), Vec2(-1440, 0));
}

// From page 1 of 3: a short swipe turns a page only while the quick flick lasts (0.2 s); a long one
// settles on the nearest page whatever the time.
TEST_F(PageScrollViewTest, SwipeTableGivesThePage) {
    struct Case {
        float dx;
        double seconds;
        int page;
    };
    // Slow swipes follow the offset: -300 from page 1 gives -1020, or 1.42 pages, and settles on
    // 1, while -400 gives -1120, or 1.56 pages, and settles on 2. The same -300 within 0.1 s is a
    // flick and turns the page. A move of 15 points is too short for a flick, and 1500 points
    // still end on the first or last page.
    const Case cases[] = {
        {-25, 0.1, 2}, {25, 0.1, 0},   {-25, 0.3, 1},  {25, 0.3, 1},    {-15, 0.1, 1},  {-400, 1.0, 2},
        {400, 1.0, 0}, {-300, 1.0, 1}, {-300, 0.1, 2}, {-1500, 0.5, 2}, {1500, 0.5, 0},
    };
    build(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " over " << c.seconds << " s");
        // Every case starts from page 1 again, so no row depends on where the one before it ended.
        view->changePage(1);
        swipe(c.dx, c.seconds);
        settle();
        EXPECT_EQ(view->getCurrentPageIndex(), c.page);
        EXPECT_FLOAT_EQ(offsetX(), -720.0f * static_cast<float>(c.page));
        EXPECT_EQ(view->getContentOffset().y, 0);  // the pages stay where they were built
        EXPECT_TRUE(view->isJust());
    }
    // All these swipes began inside the band, so the view claimed each of them and the node behind
    // saw none.
    EXPECT_EQ(behind, 0);
}

TEST_F(PageScrollViewTest, CancelledTouchSettlesLikeARelease) {
    build(3);
    const int before = outside.calls;
    app.touchBegan({600, 500});
    EXPECT_EQ(outside.calls, before + 1);  // a touch stops the page where it is and says so
    // Waiting 0.3 s rules out a flick, so the nearest page has to decide. The finger travels from
    // 600 to 150, and 450 points are 0.63 of a page, which rounds to page 1.
    app.advance(0.3);
    app.touchMoved({300, 500});
    app.touchMoved({150, 500});
    app.touchCancelled({150, 500});
    settle();
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_TRUE(view->isJust());
}

TEST_F(PageScrollViewTest, OnePageShowsNoArrowsAndSnapsBack) {
    build(1);
    EXPECT_FALSE(arrowShown(PageControlView::kLeftArrowTag));
    EXPECT_FALSE(arrowShown(PageControlView::kRightArrowTag));
    // With one page the strip is as wide as the view and 0 is the only valid offset, so flicks
    // either way and a long pull all return to it.
    for (float dx : {-25.0f, 25.0f, -500.0f}) {
        swipe(dx, 0.1);
        settle();
        EXPECT_EQ(offsetX(), 0);
    }
}

TEST_F(PageScrollViewTest, TouchOutsideTheBandReachesTheNodesBehind) {
    build(3);
    // The first two values lie one point outside the band at either end, the other two well
    // outside it.
    for (float y : {339.0f, 781.0f, 1000.0f, 100.0f}) {
        app.drag({{360, y}, {100, y}}, 0.1);
        settle();
    }
    // One count for each of the four drags.
    EXPECT_EQ(behind, 4);
    EXPECT_EQ(offsetX(), 0);
    app.drag({{360, 780}, {100, 780}}, 0.1);  // the bounds themselves belong to the view
    settle();
    EXPECT_EQ(behind, 4);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

TEST_F(PageScrollViewTest, NearestPageAndIsJust) {
    build(3);
    // The offset is divided by the page width: 360 / 720 is exactly 0.5 and stays on page 0, and
    // one point more tips it to page 1.
    view->setContentOffset({-360, 0});  // exactly halfway: the lower page
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_FALSE(view->isJust());
    view->setContentOffset({-361, 0});
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    // isJust allows a small distance from a page's resting place: 9.9 points from -720 still count
    // as resting, 10 points do not.
    view->setContentOffset({-729.9f, 0});
    EXPECT_TRUE(view->isJust());
    view->setContentOffset({-710, 0});
    EXPECT_FALSE(view->isJust());
}

TEST_F(PageScrollViewTest, DraggedFlagAfterTwentyPoints) {
    build(3);
    app.touchBegan({360, 500});
    app.touchMoved({375, 500});
    EXPECT_FALSE(view->isDragged());
    // With x back at 360 the finger is 21 points straight above its start, just past the limit of
    // 20.
    app.touchMoved({360, 521});  // vertical travel counts too
    EXPECT_TRUE(view->isDragged());
    app.touchEnded({360, 521});
    app.touchBegan({360, 500});  // a new touch clears it
    EXPECT_FALSE(view->isDragged());
    app.touchEnded({360, 500});
}

TEST_F(PageScrollViewTest, ChangePageAndSlideClampTheIndex) {
    build(3);
    // Indexes outside 0 .. 2 are limited to the ends: 7 becomes 2, at -1440, and -2 becomes 0.
    // changePage jumps at once, so no time has to pass before the check.
    view->changePage(7);
    EXPECT_EQ(view->getContentOffset(), Vec2(-1440, 0));
    view->changePage(-2);
    EXPECT_EQ(offsetX(), 0);
    const int before = outside.calls;
    view->runActionChangeIndex(5);
    app.advance(0.1);
    EXPECT_EQ(outside.calls, before);  // told only when the slide ends
    // After 0.1 s the slide is still on its way, so the missing notice above was read in
    // mid-slide.
    EXPECT_GT(offsetX(), -1440);
    app.advance(0.2);
    EXPECT_EQ(offsetX(), -1440);
    EXPECT_EQ(outside.calls, before + 1);
}

TEST_F(PageScrollViewTest, TouchStopsASlideWhereItIs) {
    build(3);
    view->runActionChangeIndex(2);
    app.advance(0.1);
    const float midway = offsetX();
    app.touchBegan({360, 500});
    // Another 0.3 s would have been enough to finish the slide, so an unchanged offset shows that
    // the touch stopped it.
    app.advance(0.3);
    EXPECT_EQ(offsetX(), midway);
    app.touchEnded({360, 500});
    settle();
    // Which page it settles on depends on how far the slide had come, so only resting on some page
    // is checked.
    EXPECT_TRUE(view->isJust());
}

TEST_F(PageScrollViewTest, NavigationFollowsThePage) {
    build(3);
    EXPECT_FALSE(arrowShown(PageControlView::kLeftArrowTag));
    EXPECT_TRUE(arrowShown(PageControlView::kRightArrowTag));
    // The marker moves 28 points per page: x 304, 332 and 360 for pages 0, 1 and 2.
    EXPECT_EQ(markerAt(), Vec2(304, 780));

    // The right arrow bobs around x 698 at y 560.
    app.tap({698, 560});
    settle();
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_TRUE(arrowShown(PageControlView::kLeftArrowTag));
    EXPECT_TRUE(arrowShown(PageControlView::kRightArrowTag));
    EXPECT_EQ(markerAt(), Vec2(332, 780));

    // The flick goes on from page 1 to page 2, the last one, where the right arrow has to
    // disappear.
    swipe(-25, 0.1);
    settle();
    EXPECT_FALSE(arrowShown(PageControlView::kRightArrowTag));
    EXPECT_EQ(markerAt(), Vec2(360, 780));
    EXPECT_GT(outside.calls, 0);

    control->setIndicatorHeight(866);
    EXPECT_EQ(markerAt(), Vec2(360, 866));
    control->setButtonHeight(682);
    // The left arrow mirrors the right one, 720 - 698 = 22, and is tapped at its new height. From
    // page 2 it leads back to page 1.
    app.tap({22, 682});
    settle();
    EXPECT_EQ(view->getCurrentPageIndex(), 1);

    control->setButtonMenuEnable(false);
    // A working arrow would go on to page 0 from here.
    app.tap({22, 682});
    settle();
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

}  // namespace
