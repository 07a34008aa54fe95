/*
 * Checks a scroll bar tied to a vertical scroll view: knob size and position, the touch area,
 * dragging with its throttled sound, removal in either order and the stored tap switch. Scrolling
 * the view calls Follow, which tells the bar to move its knob; dragging the bar moves the view's
 * offset in turn. make() builds both and points the fixture at them, so a test that replaces or
 * removes them has to keep those pointers in step.
 */
#include "keltra/ui/ScrollBar.h"

#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "tests/keltra/ui/UiTestSupport.h"

using engine::RefPtr;
using engine::Scale9Sprite;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;
using Keltra::ScrollBar;

namespace {

// Keeps the knob in step, as the list pages do.
struct Follow : engine::ScrollViewDelegate {
    ScrollBar* bar = nullptr;
    void scrollViewDidScroll(ScrollView*) override {
        if (bar) bar->reflectPosition();
    }
};

// A 600 x 400 view at (0, 200) over `content` height, and a bar of 11 x `track` hanging from (697, 600)
// with the game's margins and sound.
struct ScrollBarTest : uitest::Fixture {
    ScrollView* view = nullptr;
    Follow follow;

    void SetUp() override {
        uitest::Fixture::SetUp();
        // The switch is static, so a value left by another test would carry over without this.
        ScrollBar::setTappableSetting(true);
    }
    void TearDown() override {
        // The delegate is a member of the fixture, so the view must let go of it before the
        // fixture is destroyed.
        if (view) view->setDelegate(nullptr);
        uitest::Fixture::TearDown();
    }

    ScrollBar* make(float content, float track = 400) {
        view = ScrollView::create({600, 400});
        view->setContainerSize({600, content});
        view->setPosition(0, 200);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setDelegate(&follow);
        scene->addChild(view);
        ScrollBar* bar = ScrollBar::createWithScale9Sprite(
            Scale9Sprite::createWithSpriteFrameName("bar_track.png"), {11, track},
            Scale9Sprite::createWithSpriteFrameName("bar_knob.png"), view);
        bar->setAnchorPoint({0.5f, 1});
        bar->setPosition(697, 600);
        bar->mTouchMarginRight = 40;
        bar->mTouchMarginLeft = 40;
        bar->mScrollSE = "sound/se/se41_scroll";
        follow.bar = bar;
        scene->addChild(bar);
        app.step();
        return bar;
    }
};

// A third of the content is visible, so the knob is a third of the track, 133.3. Its centre runs
// from 66.7 at offset 0, the bottom of the content, to 333.3 at 400 - 1200 = -800, the top.
TEST_F(ScrollBarTest, KnobShowsTheVisiblePart) {
    ScrollBar* bar = make(1200);
    engine::Node* track = bar->getChildByTag(ScrollBar::kTrackTag);
    ASSERT_NE(track, nullptr);
    engine::Node* knob = track->getChildByTag(ScrollBar::kKnobTag);
    ASSERT_NE(knob, nullptr);
    const float kh = 400.0f / 1200 * 400;
    EXPECT_FLOAT_EQ(knob->getContentSize().height, kh);
    EXPECT_FLOAT_EQ(knob->getPositionX(), 5.5f);
    struct Case {
        float offset, knobY;
    };
    for (const Case c : {Case{0, kh / 2}, Case{-400, 200}, Case{-800, 400 - kh / 2}}) {
        view->setContentOffset({0, c.offset});
        EXPECT_NEAR(knob->getPositionY(), c.knobY, 1e-3) << c.offset;
    }
}

TEST_F(ScrollBarTest, NothingToScrollGivesAnInvisibleBarThatTakesNoTouch) {
    struct Case {
        const char* what;
        float content, track;
    };
    for (const Case c :
         {Case{"content fits", 300, 400}, Case{"no content", 0, 400}, Case{"no track", 1200, 0}}) {
        ScrollBar* bar = make(c.content, c.track);
        EXPECT_FALSE(bar->isVisible()) << c.what;
        EXPECT_EQ(bar->getChildrenCount(), 0u) << c.what;
        bar->reflectPosition();
        // The count carries on from case to case, so the tap is measured against its value just
        // before.
        const int before = behind;
        app.tap({697, 500});
        EXPECT_EQ(behind, before + 1) << c.what;
        bar->removeFromParent();
        view->setDelegate(nullptr);
        view->removeFromParent();
        view = nullptr;
    }
}

// With the margins the bar can be grabbed from x = 651.5 to 742.5: taps at 641.5 and 752.5 miss, a
// touch at 661.5 holds it. While held it grows to double width, and it shrinks back on release.
TEST_F(ScrollBarTest, GrabbedWithinTheMarginsUnlessTapsAreOff) {
    ScrollBar* bar = make(1200);
    // The bar spans x 691.5 to 702.5; 40 points of margin either side.
    app.tap({691.5f - 50, 500});
    app.tap({702.5f + 50, 500});
    EXPECT_EQ(behind, 2);
    app.touchBegan({691.5f - 30, 500});
    EXPECT_EQ(behind, 2) << "30 points left of the bar is still the bar";
    app.step(12);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 2);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 1);
    app.touchEnded({691.5f - 30, 500});
    app.step(12);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 1);

    bar->removeFromParent();
    view->removeFromParent();
    // Has to be stored before make(), because the bar reads it when it is built.
    engine::SettingsStore::getInstance().setBool(ScrollBar::kTappableKey, false);
    make(1200);
    EXPECT_FALSE(ScrollBar::mIsTappable) << "read from the settings when a bar is made";
    app.tap({697, 500});
    EXPECT_EQ(behind, 3);
}

// A move of 10 points shifts the offset by -30. Move 26 reaches -780, and move 27 would reach -810
// but is held at -800.
TEST_F(ScrollBarTest, DraggingScrollsThreeTimesAsFarWithAThrottledSoundSilentPastTheEnd) {
    make(1200);
    app.touchBegan({697, 300});
    std::vector<std::size_t> soundAt;
    for (int move = 1; move <= 40; ++move) {
        const std::size_t before = effects();
        app.touchMoved({697, 300.0f + 10 * move});
        if (effects() > before) soundAt.push_back(static_cast<std::size_t>(move));
        if (move == 1) {
            EXPECT_FLOAT_EQ(view->getContentOffset().y, -30);
        }
    }
    app.touchEnded({697, 700});
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -800) << "stops at the top";
    // Every 13th move once 0.2 s have passed; move 27 would be due but pushes past the top.
    EXPECT_EQ(soundAt, (std::vector<std::size_t>{1, 14}));
    EXPECT_NE(app.audio().callsNamed("playEffect").front().find("sound/se/se41_scroll.ogg"),
              std::string::npos);
}

// First the bar leaves while its sound throttle is running, then the view leaves in the middle of
// a drag. In the second part the later move, reflectPosition and release have to cope without a
// view.
TEST_F(ScrollBarTest, BarOrViewGoingFirstIsSafe) {
    RefPtr<ScrollBar> bar = make(1200);
    app.touchBegan({697, 300});
    app.touchMoved({697, 310});
    ASSERT_TRUE(bar->mIsPlayingScrollSE);
    bar->removeFromParent();  // the page switches while the throttle runs
    follow.bar = nullptr;
    app.advance(0.5);
    EXPECT_TRUE(bar->mIsPlayingScrollSE) << "the reset went with the bar";
    bar.reset();
    app.step();

    ScrollBar* second = make(1200);
    app.touchBegan({697, 300});
    follow.bar = nullptr;
    view->setDelegate(nullptr);
    view->removeFromParent();
    app.touchMoved({697, 320});
    second->reflectPosition();
    app.touchEnded({697, 320});
    app.step();
    // The view was removed above, so TearDown must not reach it through this pointer.
    view = nullptr;
}

TEST_F(ScrollBarTest, SaveConfigStoresTheSwitch) {
    make(1200);
    ScrollBar* bar = follow.bar;
    ScrollBar::setTappableSetting(false);
    bar->saveConfig();
    auto& store = engine::SettingsStore::getInstance();
    // Setting the same path again reloads the file. The default of true below means that a key
    // missing from it would fail the test.
    store.setFilePath(store.getFilePath());  // read it back
    EXPECT_FALSE(engine::SettingsStore::getInstance().getBool(ScrollBar::kTappableKey, true));
}

}  // namespace
