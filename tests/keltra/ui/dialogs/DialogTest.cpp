/*
 * Drives the message, yes/no and node dialogs through a test app and checks their layout, timing,
 * input handling and callbacks. A test builds a dialog in the fixture's scene, steps frames until
 * it has appeared, then taps, presses back or calls hide, and reads the counters that the
 * callbacks bump. Frames are stepped by hand, so counts such as 13 to appear and 27 to leave can
 * be asserted exactly. The behind counter shows which touches got past a dialog. Where a dialog is
 * read after leaving the scene, a RefPtr keeps it alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transition.h"
#include "engine/render/Font.h"
#include "engine/scene/Layer.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/NodeDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/keltra/ui/UiTestSupport.h"

using engine::RefPtr;
using engine::Vec2;
using engine::testing::TestApp;
using Keltra::MessageDialog;
using Keltra::NodeDialog;
using Keltra::YesNoDialog;

namespace {

const char* const kFont = "fonts/mplus-1c-heavy.ttf";
const char* const kPane = "dialog_test_pane.png";
const char* const kButton = "dialog_test_button.png";
// Not square, so that the two margins differ: mx = (111 - 37) / 2 = 37, my = (131 - 37) / 2 = 47.
constexpr float kMx = 37, kMy = 47;
constexpr float kButtonH = 56;
const Vec2 kCentre(360, 640);

struct DialogTest : uitest::Fixture {
    int ok = 0, yes = 0, no = 0;
    // Whether the message dialog still had a parent when its OK callback ran; this pins the order
    // of callback and removal.
    bool parentDuringCallback = false;

    void SetUp() override {
        uitest::Fixture::SetUp();
        // The expected sizes are computed from these frames, so they have to be set before a
        // dialog is built.
        engine::SpriteFrameCache::getInstance().setPlaceholderSize(kPane, {111, 131});
        engine::SpriteFrameCache::getInstance().setPlaceholderSize(kButton, {160, kButtonH});
    }

    MessageDialog* message(const std::string& title, const std::string& text) {
        MessageDialog* d = MessageDialog::show(scene, kCentre, kPane, kButton, 37, kFont, title, text, "OK",
                                               48, 32, 32, "sound/se/se38_tap", nullptr);
        d->setOkCallback([this, d] {
            ++ok;
            parentDuringCallback = d->getParent() != nullptr;
        });
        return d;
    }
    // Null counters fall back to the fixture's yes and no. Counters passed in must outlive the
    // dialog, because its callbacks keep the pointers.
    YesNoDialog* question(bool yesEnabled = true, bool noEnabled = true, int* yesCount = nullptr,
                          int* noCount = nullptr) {
        int* y = yesCount ? yesCount : &yes;
        int* n = noCount ? noCount : &no;
        return YesNoDialog::show(
            scene, kCentre, kPane, kButton, kButton, 37, kFont, "確認", "よろしいですか？", "はい", "いいえ",
            48, 32, 32, "sound/se/se38_tap", "sound/se/se39_return", [y] { ++*y; }, [n] { ++*n; }, yesEnabled,
            noEnabled);
    }
    // The point is worked out at the time of the call, so a test that taps a closing dialog has to
    // take it beforehand.
    static Vec2 at(engine::Node* node) { return TestApp::centerOf(node); }
};

// Recomputes the layout from font measurements. The content is as wide as the wider of title and
// message, at most 540, and an empty message counts as 540. The height stacks two margins, a title
// row of 1.4 line heights, the wrapped message and a button row of 1.4 button heights.
TEST_F(DialogTest, MessageDialogSizeComesFromTheMeasuredTexts) {
    auto& fonts = engine::FontService::getInstance();
    const std::string longText(60, 'x');
    struct Case {
        std::string title, text;
        bool widest;  // 0.75 x 720 plus the margins
    };
    const Case cases[] = {
        {"お知らせ", "", true},
        {"お知らせ", "短い", false},
        {"長めのタイトル", "短い", false},  // the title sets the width
        {"Notice", "word " + longText + " " + longText + " " + longText, true},
    };
    for (const Case& c : cases) {
        MessageDialog* d = message(c.title, c.text);
        const float titleW = fonts.measureWidth(c.title, kFont, 48);
        const float titleH = fonts.lineHeight(kFont, 48);
        float cw = c.text.empty() ? 540 : fonts.measureWidth(c.text, kFont, 32);
        cw = std::min(std::max(cw, titleW), 540.0f);
        // Wrapped at the clamped width, since the line count and with it the height depend on it.
        const engine::TextLayout wrapped = fonts.layout(c.text, kFont, 32, cw);
        // The width takes kMy and the height kMx: the widest pane is 540 + 94 = 634, and margins
        // plus button row make 74 + 78.4 = 152.4 of the height.
        const float w = cw + 2 * kMy;
        const float h = 2 * kMx + 1.4f * titleH + wrapped.size.height + 1.4f * kButtonH;
        const engine::Size size = d->getBackground()->getContentSize();
        EXPECT_FLOAT_EQ(size.width, w) << c.text;
        // Checks that the case really hits or misses the cap, which the comparison with w alone
        // would not show.
        EXPECT_EQ(size.width == 540 + 2 * kMy, c.widest) << c.text;
        EXPECT_FLOAT_EQ(size.height, h) << c.text;
        EXPECT_EQ(d->getMessageLabel()->getLineCount(), wrapped.lines.size()) << c.text;
        EXPECT_EQ(d->getTitleLabel()->getPosition(), Vec2(w / 2, h - kMx - 0.7f * titleH)) << c.text;
        EXPECT_EQ(d->getMessageLabel()->getPosition(),
                  Vec2(w / 2, h - kMx - 1.4f * titleH - 0.5f * wrapped.size.height));
        EXPECT_EQ(d->getButton()->getPosition(), Vec2(w / 2, kMx + 0.7f * kButtonH)) << c.text;
        d->removeFromParent();
    }
    EXPECT_GT(fonts.layout(cases[3].text, kFont, 32, 540).lines.size(), 1u) << "the long message wraps";
}

TEST_F(DialogTest, YesNoSizeComesFromTheButtonsAndTexts) {
    auto& fonts = engine::FontService::getInstance();
    // The no button is taller than the yes button: the height follows the yes button.
    engine::SpriteFrameCache::getInstance().setPlaceholderSize("dialog_test_tall_no.png", {120, 90});
    const std::string wide = "このメッセージはボタンより広い";
    const std::string longText = "word " + std::string(60, 'x') + " " + std::string(60, 'x');
    struct Case {
        std::string text;
        float contentWidth;
    };
    const Case cases[] = {
        {"はい？", 1.2f * (160 + 120)},               // the buttons are wider than the texts
        {wide, fonts.measureWidth(wide, kFont, 32)},  // the message is wider
        {longText, 540},                              // capped at 0.75 x the window width
        {"", 540},                                    // an empty message takes the widest
    };
    // The second case has to lie between the button width of 336 and the cap of 540, or it would
    // repeat one of its neighbours.
    ASSERT_GT(cases[1].contentWidth, cases[0].contentWidth);
    ASSERT_LT(cases[1].contentWidth, 540);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        YesNoDialog* d =
            YesNoDialog::show(scene, kCentre, kPane, kButton, "dialog_test_tall_no.png", 37, kFont, "確認",
                              c.text, "はい", "いいえ", 48, 32, 32, "", "", nullptr, nullptr, true, true);
        // For the button width of 336 this is 430, which puts the buttons at x = 129 and 301.
        const float w = c.contentWidth + 2 * kMy;
        const float titleH = fonts.lineHeight(kFont, 48);
        // With the yes button's 56 the button row is 78.4; the no button's 90 would make it 126.
        const float h = 2 * kMx + 1.4f * titleH +
                        fonts.layout(c.text, kFont, 32, c.contentWidth).size.height + 1.4f * kButtonH;
        EXPECT_FLOAT_EQ(d->getBackground()->getContentSize().width, w);
        EXPECT_FLOAT_EQ(d->getBackground()->getContentSize().height, h);
        EXPECT_EQ(d->getYesButton()->getPosition(), Vec2(0.3f * w, kMx + 0.7f * kButtonH));
        EXPECT_EQ(d->getNoButton()->getPosition(), Vec2(0.7f * w, kMx + 0.7f * kButtonH));
        EXPECT_EQ(d->getYesButton()->getTitleLabel()->getAnchorPoint(), Vec2(0.5f, 0.41f));
        d->removeFromParent();
    }
}

// Frame 1 makes the dialog visible at scale 0, frame 12 still finds it short of full size, and
// frame 13 completes scale and opacity together.
TEST_F(DialogTest, AppearsAfterOneFrameAndIsFullyShownAtFrameThirteen) {
    MessageDialog* d = message("t", "m");
    engine::Node* title = d->getTitleLabel();
    EXPECT_FALSE(d->isVisible());
    app.step();
    EXPECT_TRUE(d->isVisible());
    EXPECT_FLOAT_EQ(d->getScale(), 0);
    app.step(11);
    EXPECT_LT(d->getScale(), 1);
    EXPECT_LT(title->getOpacity(), 255);
    app.step();
    EXPECT_FLOAT_EQ(d->getScale(), 1);
    EXPECT_EQ(title->getOpacity(), 255);
    EXPECT_EQ(d->getBackground()->getOpacity(), 255);
}

// The sound comes with the tap, but the callback waits for the closing animation: nothing after 26
// frames, then callback and removal both at frame 27.
TEST_F(DialogTest, OkRunsTheCallbackThenLeavesInTheSameFrame) {
    RefPtr<MessageDialog> d = message("t", "m");
    app.advance(0.5);
    app.tap(at(d->getButton()));
    EXPECT_EQ(effects(), 1u);
    EXPECT_NE(app.audio().callsNamed("playEffect").front().find("sound/se/se38_tap.ogg"), std::string::npos);
    app.step(26);
    EXPECT_EQ(ok, 0);
    EXPECT_NE(d->getParent(), nullptr);
    app.step();
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(parentDuringCallback) << "the callback runs before the removal";
    EXPECT_EQ(d->getParent(), nullptr);
}

// The first tap settles the outcome: later taps and the back key run no second callback and play
// no second sound. The question part taps the other button, so the first choice has to stand.
TEST_F(DialogTest, SecondTapOrKeyDoesNotRunTheCallbackAgain) {
    RefPtr<MessageDialog> d = message("t", "m");
    app.advance(0.5);
    // Taken before the first tap, because the shrinking dialog moves its button.
    const Vec2 button = at(d->getButton());
    app.tap(button);
    app.tap(button);  // the dialog is still shrinking
    app.back();
    app.advance(1);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(effects(), 1u);

    RefPtr<YesNoDialog> q = question();
    app.advance(0.5);
    const Vec2 yesAt = at(q->getYesButton()), noAt = at(q->getNoButton());
    app.tap(yesAt);
    app.tap(noAt);
    app.advance(1);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
}

// Back acts on a message dialog like a tap on OK, with sound, callback and removal. A question
// ignores it and stays in the scene, since neither answer was given.
TEST_F(DialogTest, BackKeyClosesMessageDialogsOnly) {
    RefPtr<MessageDialog> d = message("t", "m");
    app.advance(0.5);
    app.back();
    app.advance(0.5);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(effects(), 1u) << "with the OK sound";
    EXPECT_EQ(d->getParent(), nullptr);

    RefPtr<YesNoDialog> q = question();
    app.advance(0.5);
    app.back();
    app.advance(1);
    EXPECT_EQ(yes + no, 0);
    EXPECT_EQ(q->getParent(), scene);
}

TEST_F(DialogTest, AMessageDialogKeepsTheKeyItActsOnFromTheScreenBelow) {
    // The screen's own key handler, behind the dialogs in draw order.
    int screenKeys = 0;
    auto* screen = engine::Node::create();
    // At -1 the screen is drawn behind the dialogs added later, so scene-graph priority offers
    // them the key first.
    scene->addChild(screen, -1);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++screenKeys; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                  screen);

    message("t", "m");
    app.advance(0.5);
    app.back();
    EXPECT_EQ(screenKeys, 0) << "one press closes the dialog and nothing else";
    app.back();
    EXPECT_EQ(screenKeys, 1) << "a closing dialog takes no more keys";
    app.advance(0.5);
    EXPECT_EQ(ok, 1);

    question();
    app.advance(0.5);
    app.back();
    EXPECT_EQ(screenKeys, 2) << "a question takes no keys, so the screen gets them";
}

// A dead button gives no callback, no sound and no closing. The tap on yes afterwards checks that
// the dead tap has not used up the dialog's one answer.
TEST_F(DialogTest, DisabledButtonIsGreyAndDead) {
    RefPtr<YesNoDialog> q = question(true, false);
    app.advance(0.5);
    EXPECT_EQ(q->getNoButton()->getTitleLabel()->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(q->getYesButton()->getTitleLabel()->getColor(), engine::Color3B(255, 255, 255));
    app.tap(at(q->getNoButton()));
    app.advance(1);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(effects(), 0u);
    EXPECT_EQ(q->getParent(), scene);
    app.tap(at(q->getYesButton()));
    app.advance(0.5);
    EXPECT_EQ(yes, 1);
}

// The three taps that miss the button, one of them during the appearance, have to leave behind at
// 0. The one after the closing gets through and makes it 1.
TEST_F(DialogTest, SwallowsEveryTouchWhileUp) {
    RefPtr<MessageDialog> d = message("t", "m");
    app.tap({20, 20});  // still appearing
    app.advance(0.5);
    app.tap({20, 20});
    app.tap(at(d->getTitleLabel()));
    EXPECT_EQ(behind, 0);
    app.tap(at(d->getButton()));
    app.advance(0.5);
    app.tap({20, 20});
    EXPECT_EQ(behind, 1);
}

// The question on top has to close first, because while it is up it swallows the touches meant for
// the one below.
TEST_F(DialogTest, TwoQuestionsKeepTheirOwnCallbacks) {
    int yesA = 0, noA = 0, yesB = 0, noB = 0;
    RefPtr<YesNoDialog> a = question(true, true, &yesA, &noA);
    RefPtr<YesNoDialog> b = question(true, true, &yesB, &noB);
    app.advance(0.5);
    app.tap(at(b->getYesButton()));  // b is on top
    app.advance(0.5);
    app.tap(at(a->getNoButton()));
    app.advance(0.5);
    EXPECT_EQ((std::vector<int>{yesA, noA, yesB, noB}), (std::vector<int>{0, 1, 1, 0}));
}

// Calling hide runs the callback as an answer does, with the question counted as a no. Unlike a
// tap on OK, it plays no sound and leaves the dialog in the scene, invisible and back at scale 1.
TEST_F(DialogTest, HideWithoutATapRunsItsCallbackOnceAndTakesNoMoreInput) {
    RefPtr<YesNoDialog> q = question();
    RefPtr<MessageDialog> d = message("t", "m");
    app.advance(0.5);
    q->hide(0.2f);
    d->hide(0.2f);
    app.step(27);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(ok, 1);
    for (Keltra::Dialog* dialog :
         {static_cast<Keltra::Dialog*>(q.get()), static_cast<Keltra::Dialog*>(d.get())}) {
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FLOAT_EQ(dialog->getScale(), 1);
        EXPECT_EQ(dialog->getParent(), scene);
    }
    // Hidden, they neither swallow touches nor answer keys, buttons or a second hide.
    app.tap({20, 20});
    app.tap(at(d->getButton()));
    app.tap(at(q->getYesButton()));
    app.back();
    d->hide(0.2f);
    // Passing true here must not add a yes: the answer was already given by the first hide.
    q->hide(0.2f, true);
    app.advance(1);
    EXPECT_EQ(behind, 3);
    EXPECT_EQ((std::vector<int>{ok, yes, no}), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(effects(), 0u);
}

// Three frames into a 0.4 second cross-fade the old scene is still on its way out, and back must
// not close its dialog. The counter is read a second later, so a closing merely under way would
// show too.
TEST_F(DialogTest, KeysDoNotReachTheOutgoingSceneDuringATransition) {
    message("t", "m");
    app.advance(0.5);
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(0.4f, engine::Scene::create()));
    app.step(3);
    app.back();
    app.advance(1);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(effects(), 0u);
}

struct NodeDialogTest : uitest::Fixture {
    int shown = 0, hidden = 0;
};

// The dialog takes its size from the node and centres it on its own position. A null node gives
// null rather than an empty dialog. After destruct the dialog has let go of the node, so panel is
// not used again.
TEST_F(NodeDialogTest, WrapsTheNodeAtItsCentre) {
    auto* panel = engine::LayerColor::create({0, 0, 0, 255}, 200, 100);
    NodeDialog* d = NodeDialog::createWithNode(panel);
    EXPECT_EQ(d->getContentSize(), engine::Size(200, 100));
    d->setPosition(kCentre);
    scene->addChild(d);
    EXPECT_EQ(TestApp::centerOf(panel), kCentre);
    EXPECT_EQ(NodeDialog::createWithNode(nullptr), nullptr);
    d->destruct();
    EXPECT_EQ(d->getChildrenCount(), 0u);
    EXPECT_EQ(d->getNode(), nullptr);
}

// A repeated show or hide is dropped together with its callback, not queued: the counters still
// add up to 2 a second later. Showing completes at frame 13 and hiding at frame 27, and a hidden
// dialog can be shown again.
TEST_F(NodeDialogTest, ShowsAndHidesOnceEachWithTheirCallbacks) {
    auto* panel = engine::LayerColor::create({0, 0, 0, 255}, 200, 100);
    NodeDialog* d = NodeDialog::createWithNode(panel);
    d->setPosition(kCentre);
    scene->addChild(d);
    d->show(0.2f, [this] { ++shown; });
    d->show(0.2f, [this] { ++shown; });
    app.step(12);
    EXPECT_EQ(shown, 0);
    app.step();
    EXPECT_EQ(shown, 1);
    EXPECT_FLOAT_EQ(d->getScale(), 1) << "the callback comes once it is fully grown";
    app.tap({20, 20});
    EXPECT_EQ(behind, 0);

    d->hide(0.2f, [this] { ++hidden; });
    d->hide(0.2f, [this] { ++hidden; });
    app.step(26);
    EXPECT_EQ(hidden, 0);
    app.step();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(d->isVisible());
    app.tap({20, 20});
    EXPECT_EQ(behind, 1) << "a hidden node dialog lets touches through";
    app.advance(1);
    EXPECT_EQ(shown + hidden, 2);

    d->show(0.2f, [this] { ++shown; });
    app.advance(0.5);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(d->isVisible());
}

}  // namespace
