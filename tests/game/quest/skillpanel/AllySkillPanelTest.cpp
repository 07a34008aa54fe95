/*
 * Drives AllySkillPanel over a hand-built node tree and checks which texts, icons and parts it
 * fills, shows and hides, and how its fades run. The fixture gives each test a running scene and a
 * hidden panel node. A test wraps that node in an AllySkillPanel, calls show or hide, advances
 * time through the TestApp and reads the nodes back by tag path. Opacity and visibility depend on
 * the time advanced so far, so the order of the steps in a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/skillpanel/AllySkillPanel.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

// The battle layout's panel node as the layout builds it: text area 1-1 with the creature part
// (1-6), the skill part (2 with 2..5) and the leader part (3 with 2, 3).
class AllySkillPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        panel = engine::Node::create();
        // Hidden at first, so a panel seen visible later must have been shown by a call, and a
        // refused show can be told by it staying hidden.
        panel->setVisible(false);
        scene->addChild(panel, 8);
        auto* frame = engine::Node::create();
        panel->addChild(frame, 0, 1);
        text = engine::Node::create();
        frame->addChild(text, 0, 1);
        for (int tag : {1, 2, 3})
            text->addChild(label(), 0, tag);
        for (int tag : {4, 5, 6})
            text->addChild(engine::Sprite::create(), 0, tag);
        // Labels 2 and 3 from the first loop double as parents of their parts, so that loop has to
        // run before these two.
        for (int tag : {2, 3, 4, 5})
            text->getChildByTag(2)->addChild(label(), 0, tag);
        for (int tag : {2, 3})
            text->getChildByTag(3)->addChild(label(), 0, tag);
        app.step();
    }
    static engine::Label* label() { return engine::Label::createWithTTF("", "fonts/mplus-1c-heavy.ttf", 24); }
    std::string textAt(std::initializer_list<int> path) const {
        engine::Node* n = text;
        for (int tag : path)
            n = n->getChildByTag(tag);
        // The cast is unchecked: the path has to end at a label, and each tag on the way has to
        // exist.
        return static_cast<engine::Label*>(n)->getString();
    }
    engine::Node* at(std::initializer_list<int> path) const {
        engine::Node* n = text;
        for (int tag : path)
            n = n->getChildByTag(tag);
        return n;
    }
    std::string frameAt(int tag) const {
        return static_cast<engine::Sprite*>(text->getChildByTag(tag))->getDisplayName();
    }

    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* text = nullptr;
};

TEST_F(AllySkillPanelTest, ALongPressShowsTheCreatureItsSkillAndForTheLeaderItsLeaderSkill) {
    int markerHidden = 0;
    AllySkillPanel skill(panel, [&] { ++markerHidden; });
    EXPECT_FALSE(skill.showAllySkillInfo(nullptr, false)) << "an empty slot shows nothing";
    EXPECT_FALSE(panel->isVisible());

    // The name carries printf conversions on purpose: if it were used as a format string, %s and
    // %n would be consumed instead of shown.
    AllySkillPanelInfo ally{"%s%n火の鳥", 12, {0, 1}, {2, 1}, 9999, "紅蓮", 4, 0, ""};
    ASSERT_TRUE(skill.showAllySkillInfo(&ally, true));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(markerHidden, 1);
    EXPECT_EQ(textAt({1}), "%s%n火の鳥 (レベル 12)") << "the name is text, not a format";
    EXPECT_EQ(frameAt(4), "icon_small_003.png");
    EXPECT_EQ(frameAt(5), "icon_small_009.png") << "race 2 is mononoke";
    EXPECT_EQ(frameAt(6), "icon_small_010.png") << "race 1 is animal";
    EXPECT_EQ(textAt({2, 2}), "紅蓮");
    EXPECT_EQ(textAt({2, 5}), "") << "a skill id missing from the master data has no description";
    EXPECT_EQ(textAt({2, 4}), "4");
    EXPECT_TRUE(at({2, 4})->isVisible());
    EXPECT_TRUE(at({3})->isVisible());
    EXPECT_EQ(textAt({3, 2}), "なし");
    // No frame has run since the show call, so the fade-in is still at its start; 0.25 s later it
    // is complete.
    EXPECT_EQ(panel->getOpacity(), 0);
    app.advance(0.25);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_EQ(at({2, 2})->getOpacity(), 255) << "children fade in too";
    // A second show while the panel is up is refused by its return value, even with the same ally.
    EXPECT_FALSE(skill.showAllySkillInfo(&ally, true)) << "already up";

    skill.hideAllySkillInfo();
    app.advance(0.25);
    EXPECT_EQ(panel->getOpacity(), 0);
    // Visibility is checked a further 0.25 s on, so the test leaves open on which frame after the
    // fade the node is hidden.
    app.advance(0.25);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(AllySkillPanelTest, WithoutASkillOrRacesTheirPartsAreHiddenAndTheLeaderPartOutsideTheLeaderSlot) {
    AllySkillPanel skill(panel);
    AllySkillPanelInfo ally{"石像", 1, {6}, {4}, 0, "", 0, 0, ""};
    ASSERT_TRUE(skill.showAllySkillInfo(&ally, false));
    EXPECT_EQ(frameAt(4), "transparent1x1.png");
    EXPECT_FALSE(at({5})->isVisible()) << "race 4 hides the icon";
    EXPECT_FALSE(at({6})->isVisible()) << "no second race";
    EXPECT_EQ(textAt({2, 2}), "なし");
    EXPECT_FALSE(at({2, 3})->isVisible());
    EXPECT_FALSE(at({2, 4})->isVisible());
    EXPECT_FALSE(at({3})->isVisible());

    // Shown again straight after a hide: the old fade's hide does not catch the new panel.
    skill.hideAllySkillInfo();
    // 0.1 s is less than the 0.25 s the fade-out is given above, so the next show arrives while
    // the hide is still running. It must be accepted, and the full second after it gives any
    // leftover hide step time to do its damage.
    app.advance(0.1);
    ASSERT_TRUE(skill.showAllySkillInfo(&ally, false));
    app.advance(1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getOpacity(), 255);
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
