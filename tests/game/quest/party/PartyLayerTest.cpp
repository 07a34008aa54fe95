/*
 * These tests run the party panel on a headless app over loaded quest data. Each one builds a
 * panel from six member ids and then reads its slots, rebuilds it, or drives touches through the
 * app. Touches travel from an icon to the panel, which is the tap listener of its icons, and on to
 * the panel's own listener with a slot number. The quest has to be started before the panel is
 * built if the helper slot is to hold a creature.
 */
#include "game/scenes/quest/party/PartyLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/game/quest/party/PartyTestSupport.h"

namespace Fenwaro::Scenes::Quest {
namespace {

class PartyLayerTest : public partytest::Fixture {};

// Every touch the panel reports, as "kind slot".
struct Recorder : PartyLayerListener {
    // Kept in order of arrival, so a test compares the sequence of reports as well as their
    // content.
    std::vector<std::string> events;
    virtual ~Recorder() = default;
    void onPartyIconTapped(int slot) override { events.push_back("tap " + std::to_string(slot)); }
    void onPartyIconLongTapped(int slot) override { events.push_back("long " + std::to_string(slot)); }
    void onPartyIconTouchBegan(int slot) override { events.push_back("began " + std::to_string(slot)); }
    void onPartyIconTouchEnded(int slot) override { events.push_back("ended " + std::to_string(slot)); }
};

TEST_F(PartyLayerTest, SixBlankIdsBuildFiveBlankSlotsAndTheQuestsHelper) {
    startQuest();
    PartyLayer* layer = makeLayer({-1, -1, -1, -1, -1, -1});
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize().width, 720);
    EXPECT_EQ(layer->getContentSize().height, 150);
    for (int i = 0; i < PartyLayer::kSlotCount; ++i) {
        PartyZelvakIcon* slot = layer->getIcon(i);
        ASSERT_NE(slot, nullptr) << i;
        // Six slots share the width of 720, so each is 120 wide: slot 0 is centred at 60 and slot
        // 5 at 120 * 5 + 60 = 660, at half the height of 150.
        EXPECT_EQ(slot->getPosition(), engine::Vec2(120.0f * i + 60, 75)) << i;
        EXPECT_EQ(slot->getIcon()->getTapListener(), layer) << i;
        // This slot was given -1 like the others but is not blank, so it gets its own checks
        // below.
        if (i == PartyLayer::kHelperSlot) continue;
        EXPECT_TRUE(slot->isBlank()) << i;
        EXPECT_EQ(slot->getIcon()->getIconType(), ZelvakIcon::Type::Blank2) << i;
        EXPECT_FALSE(slot->getTurnPane()->isVisible()) << i;
        EXPECT_FALSE(slot->getAttackLabel()->isVisible()) << i;
        EXPECT_EQ(slot->getElementMark()->getDisplayName(), "transparent1x1.png") << i;
    }
    // The helper slot ignores its id: the quest's helper leads a light creature of species 4.
    PartyZelvakIcon* helper = layer->getIcon(5);
    EXPECT_FALSE(helper->isBlank());
    EXPECT_EQ(helper->getIcon()->getZelvakId(), 4);
    EXPECT_EQ(helper->getAttack(), 120);
    EXPECT_EQ(helper->getElement(), 3);
    EXPECT_TRUE(helper->getTurnPane()->isVisible());
    EXPECT_TRUE(helper->getAttackLabel()->isVisible());
    EXPECT_EQ(helper->getElementMark()->getDisplayName(), "icon_small_006.png");
}

TEST_F(PartyLayerTest, ResetMembersRebuildsTheSlotsFromTheParty) {
    PartyLayer* layer = makeLayer({-1, -1, -1, -1, -1, -1});
    ASSERT_NE(layer, nullptr);
    // The reference keeps the old slot alive once the panel has dropped it, so its parent and
    // listener can still be read after the rebuild.
    engine::RefPtr<PartyZelvakIcon> old(layer->getIcon(0));
    // No quest: the helper slot has no creature, yet is never blank.
    EXPECT_FALSE(layer->getIcon(5)->isBlank());
    EXPECT_EQ(layer->getIcon(5)->getZelvakId(), -1);

    // 999 belongs to no owned creature, and the last id falls on the helper slot.
    ASSERT_TRUE(layer->resetMembers({101, 102, -1, 107, 999, 0}));
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getIcon()->getTapListener(), nullptr);
    struct Case {
        int slot, id, attack, element;
        bool blank;
    };
    for (const Case& c : {Case{0, 101, 100, 0, false}, Case{1, 102, 80, 1, false}, Case{2, -1, 0, 6, true},
                          Case{3, 107, 50, 1, false}, Case{4, -1, 0, 6, true}}) {
        PartyZelvakIcon* slot = layer->getIcon(c.slot);
        ASSERT_NE(slot, nullptr) << c.slot;
        // The panel remembers the id as it was passed, while the slot answers -1 when there is no
        // creature behind it: slot 4 gives 999 here and -1 on the next line.
        EXPECT_EQ(layer->getMemberId(c.slot), c.slot == 4 ? 999 : c.id) << c.slot;
        EXPECT_EQ(slot->getZelvakId(), c.id) << c.slot;
        EXPECT_EQ(slot->getAttack(), c.attack) << c.slot;
        EXPECT_EQ(slot->getElement(), c.element) << c.slot;
        EXPECT_EQ(slot->isBlank(), c.blank) << c.slot;
        EXPECT_EQ(slot->getAttackLabel()->getValue(), static_cast<float>(c.attack)) << c.slot;
        EXPECT_EQ(slot->getTurnPane()->isVisible(), !c.blank) << c.slot;
        EXPECT_EQ(slot->getTurnLabel()->getValue(), c.blank ? 0.0f : 5.0f) << c.slot;
    }
    // Counting the children catches old slots left in the panel by the rebuild. Children of other
    // types are passed over.
    int slots = 0;
    for (engine::Node* child : layer->getChildren())
        if (dynamic_cast<PartyZelvakIcon*>(child)) ++slots;
    EXPECT_EQ(slots, 6);
}

TEST_F(PartyLayerTest, TouchesReachTheListenerBySlotAndACancelEndsTheTouch) {
    PartyLayer* layer = makeLayer({101, 102, 103, -1, -1, -1});
    ASSERT_NE(layer, nullptr);
    Recorder recorder;
    layer->setListener(&recorder);
    app.step();
    const engine::Vec2 at2 = engine::testing::TestApp::centerOf(layer->getIcon(2)->getIcon());

    // A short touch makes three reports, and the tap comes after the end of the touch.
    app.tap(at2);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began 2", "ended 2", "tap 2"}));

    recorder.events.clear();
    app.touchBegan(engine::testing::TestApp::centerOf(layer->getIcon(0)->getIcon()));
    // Holding for 0.6 s is enough for a long tap, and the release then brings no ordinary tap.
    app.advance(0.6);
    app.touchEnded(engine::testing::TestApp::centerOf(layer->getIcon(0)->getIcon()));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began 0", "long 0", "ended 0"}));

    // A touch the system takes away ends the touch and is no tap, so the battle is not left waiting.
    recorder.events.clear();
    app.touchBegan(at2);
    app.touchCancelled(at2);
    // The same wait that produced a long tap above shows that the cancelled touch left no pending
    // long tap behind.
    app.advance(0.6);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"began 2", "ended 2"}));

    // Icons that are not the panel's, and no listener at all.
    ZelvakIcon* stranger = ZelvakIcon::createWithIconType(ZelvakIcon::Type::Blank2);
    EXPECT_EQ(layer->getIndexWithZelvak(stranger), -1);
    EXPECT_EQ(layer->getIndexWithZelvak(nullptr), -1);
    recorder.events.clear();
    // The icon is in no scene, so no touch could reach it; the callback is called directly
    // instead.
    layer->onIconTapped(stranger);
    EXPECT_TRUE(recorder.events.empty());
    layer->setListener(nullptr);
    app.tap(at2);
    EXPECT_TRUE(recorder.events.empty());
}

// The panel in its states, for a person to check by eye: leader with skill ready, a member counting,
// a member blinking, two blank slots and the helper with a raised attack.
TEST_F(PartyLayerTest, ScreenshotOfThePanelInItsStates) {
    startQuest();
    PartyLayer* layer = makeLayer({101, 102, 103, -1, -1, -1});
    ASSERT_NE(layer, nullptr);
    layer->getIcon(0)->setSkillTurnWithAnimation(0, 0.3f);
    layer->getIcon(1)->setSkillTurnWithAnimation(2, 0.3f);
    // Three times the helper's own attack of 120. The negative duration selects the default one.
    layer->getIcon(5)->setAttackWithAnimation(360, -1, false);
    // Becoming ready is the longest of these changes, and one second lets it finish before the
    // pane is checked.
    app.advance(1.0);
    // Started last and made a second long, so that the screenshot half a second later still
    // catches the blink.
    layer->getIcon(2)->runBlinkAnimation(1.0f);
    app.advance(0.5);
    EXPECT_TRUE(layer->getIcon(0)->getReadyPane()->isVisible());
    EXPECT_FALSE(app.quadsNamed("pane_turn_go.png").empty());
    EXPECT_FALSE(app.quadsNamed("pane_attack.png").empty());

    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = dir ? dir : ::testing::TempDir();
    ASSERT_TRUE(app.screenshot(folder + "/party_panel.png"));
    std::cout << "screenshot in " << folder << "/party_panel.png\n";
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
