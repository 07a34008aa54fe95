/*
 * Simulated touches are sent through the app to a real button in a running scene, and the tests
 * check which events come out and what is drawn. The fixture's handlers append a label to one
 * list, so both the kind and the order of events can be compared. A listener under the button
 * counts the touches the button lets through. Together the two records tell a touch that was
 * claimed from one that was ignored.
 */
#include "engine/scene/ControlButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "tests/engine/scene/SceneTestSupport.h"

using engine::ControlButton;
using engine::ControlEvent;
using engine::ControlState;
using engine::Scale9Sprite;
using engine::Vec2;

namespace {

struct ControlButtonTest : scenetest::SceneFixture, ::testing::Test {
    // Labels in the order the handlers ran; a test that makes several gestures clears it in
    // between.
    std::vector<std::string> events;
    // Counts the touches that got past the button to the node beneath it.
    int behind = 0;
    ControlButton* button = nullptr;
    engine::Node* holder = nullptr;

    void SetUp() override {
        engine::SpriteFrameCache::getInstance().setPlaceholderSize("btn_test.png", {200, 80});
        // Something under the button that takes every touch it is given.
        auto* under = engine::Node::create();
        scene->addChild(under);
        auto* l = engine::EventListenerTouchOneByOne::create();
        // The comma operator counts the touch and then returns true, which claims it.
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) { return ++behind, true; };
        // Scene graph priority follows the drawing order, so this node, added to the scene before
        // the button's holder, is offered a touch after the button.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                                      under);

        holder = engine::Node::create();
        scene->addChild(holder);
        button = ControlButton::create(engine::Label::createWithTTF("OK", "", 32),
                                       Scale9Sprite::createWithSpriteFrameName("btn_test.png"));
        button->setPosition(360, 640);
        for (auto [event, name] :
             {std::pair{ControlEvent::TouchDown, "down"}, std::pair{ControlEvent::TouchUpInside, "up-inside"},
              std::pair{ControlEvent::TouchUpOutside, "up-outside"},
              std::pair{ControlEvent::TouchDragExit, "exit"}}) {
            // Captured by value below, because the handler runs long after this loop's variables
            // are gone.
            std::string label = name;
            button->addHandler(event, [this, label](engine::Ref* sender, ControlEvent) {
                EXPECT_EQ(sender, button);
                events.push_back(label);
            });
        }
        holder->addChild(button);
        app.step();
    }
};

TEST_F(ControlButtonTest, SizedFromItsFrameWithTheTitleAtTheLabelAnchor) {
    EXPECT_EQ(button->getContentSize(), engine::Size(200, 80));
    button->setLabelAnchorPoint({0.5f, 0.41f});
    engine::Label* title = button->getTitleLabel();
    // The title stays at the middle of the 200 by 80 button, (100, 40); the label anchor point
    // changes the title's own anchor, not its position.
    EXPECT_EQ(title->getPosition(), Vec2(100, 40));
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0.5f, 0.41f));
    button->setPreferredSize({300, 90});
    EXPECT_EQ(button->getBackgroundSprite()->getContentSize(), engine::Size(300, 90));
}

TEST_F(ControlButtonTest, TouchUpInsideOnlyWhenTheTouchEndsInside) {
    app.tap({360, 640});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up-inside"}));
    events.clear();
    app.touchBegan({360, 640});
    // The button is 200 wide and this point is 240 to the right of its position, so the finger is
    // off it wherever the anchor lies. Leaving sends the exit event at once, and the later lift
    // counts as outside.
    app.touchMoved({600, 640});
    app.touchEnded({600, 640});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up-outside"}));
    EXPECT_EQ(behind, 0) << "the button swallows what it claims";
}

TEST_F(ControlButtonTest, HighlightedWhileHeldInside) {
    auto* pressed = Scale9Sprite::createWithSpriteFrameName("btn_test_pressed.png");
    button->setBackgroundSpriteForState(pressed, ControlState::Highlighted);
    button->setTitleColorForState({255, 0, 0}, ControlState::Highlighted);
    app.touchBegan({360, 640});
    EXPECT_TRUE(button->isHighlighted());
    // The pressed picture replaces the normal one and isn't laid over it: one quad of the first,
    // none of the second.
    EXPECT_EQ(app.quadsNamed("btn_test_pressed.png").size(), 1u);
    EXPECT_TRUE(app.quadsNamed("btn_test.png").empty());
    EXPECT_EQ(button->getTitleLabel()->getColor(), engine::Color3B(255, 0, 0));
    // Sliding off ends the highlight although the finger is still down.
    app.touchMoved({700, 640});
    EXPECT_FALSE(button->isHighlighted());
    app.touchEnded({700, 640});
    EXPECT_EQ(app.quadsNamed("btn_test.png").size(), 1u);
}

TEST_F(ControlButtonTest, DisabledOrHiddenButtonsLetTheTouchThrough) {
    // Each case puts the button into a state and takes it out again, so that a later case can't
    // pass because of an earlier one.
    struct Case {
        const char* what;
        std::function<void()> apply, undo;
    };
    // The last case hides only the holder. The button's own visible flag stays true, so it has to
    // take its ancestors into account.
    const Case cases[] = {
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
        {"hidden", [&] { button->setVisible(false); }, [&] { button->setVisible(true); }},
        {"hidden parent", [&] { holder->setVisible(false); }, [&] { holder->setVisible(true); }},
    };
    for (const Case& c : cases) {
        events.clear();
        behind = 0;
        c.apply();
        app.tap({360, 640});
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_EQ(behind, 1) << c.what;
        c.undo();
    }
    // After the last undo the button must answer again, which shows that the cases left nothing
    // behind.
    app.tap({360, 640});
    EXPECT_EQ(events.back(), "up-inside");
}

TEST_F(ControlButtonTest, DisabledWhileHeldSendsNothingOnRelease) {
    app.touchBegan({360, 640});
    // Disabling in the middle of a touch drops the rest of it: neither of the two release events
    // follows.
    button->setEnabled(false);
    app.touchEnded({360, 640});
    EXPECT_EQ(events, (std::vector<std::string>{"down"}));
}

TEST_F(ControlButtonTest, HandlerMayRemoveTheButton) {
    // Runs in the middle of the button's own event dispatch, after the fixture's handler for the
    // same event was added. Removal drops the holder's reference, so the test doesn't use the
    // button pointer after the tap.
    button->addHandler(ControlEvent::TouchUpInside,
                       [this](engine::Ref*, ControlEvent) { button->removeFromParent(); });
    app.tap({360, 640});
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    // One more frame, to show that the scene still runs without the button.
    app.step();
}

}  // namespace
