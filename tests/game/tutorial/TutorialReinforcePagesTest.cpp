// The tutorial's reinforce pages and result scene in the tutorial menu against the local server: which
// touches act, where the guides stand on screens of two widths, the request, progress 6, the way back
// to the tutorial menu, and the way on when the money does not reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/resources/ResourceFixtures.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/evolution/ResultSceneStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/tutorial/menu/TutorialReinforceScene.h"
#include "game/scenes/tutorial/menu/TutorialZelvakGuide.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceBaseSelectContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakReinforceMaterialSelectContents.h"
#include "game/scenes/tutorial/menu/TutorialZelvakTopContents.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/NodeUtils.h"
#include "tests/game/tutorial/TutorialMenuPageTest.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
namespace Menu = Fenwaro::Scenes::Menu;
namespace UI = Menu::ZelvakReinforceContentsUI;
namespace SE = Fenwaro::ResourcesPath::SE;
using Fenwaro::Scenes::ZelvakIcon;
using Item = Menu::MenuTabItem;

// After the second battle: the starter (1) leads party 1 with 12 beside it, and the fire stone just won
// (13, level 1, 100 money to use) is the newest creature.
class TutorialReinforcePagesTest : public tutorialmenu_test::TutorialMenuPageTest {
protected:
    // Prepares files first, then the data read from them, then player 1's creatures. The pages
    // opened by the tests need all three.
    void SetUp() override {
        TutorialMenuPageTest::SetUp();
        // The result scene's layout and the creatures' pictures, as a download leaves them.
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        const auto& store = *Keltra::FileUtils::getInstance();
        // Each fixture goes to the folder that belongs to its type, where the game looks for
        // downloaded files.
        for (const auto& file : devserver::makeFixtureFiles(FENWARO_SOURCE_DIR "/devserver/data")) {
            const std::string path =
                Fenwaro::DLResourcesPath::getRootPathWithType(file.type) + "/" + file.name;
            // A failed write ends the setup here, with the path in the message, rather than as a
            // missing picture later on.
            ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
        }
        // The skill data and the icon atlases are loaded after the files are in place, since they
        // come from downloaded resources.
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Scenes::loadAllZelvakIconAtlas());
        Fenwaro::Scenes::Evolution::registerResultSceneStandIns();
        give(12, 4);
        give(13, 26);
        onServer("UPDATE parties SET m1 = 12 WHERE user_id = 1");
    }
    // Progress 5 is the point where reinforcing is due; row 1 of the creature menu leads to the
    // base choice. Null if the menu did not open or another page came, so callers assert on it.
    Tutorial::ZelvakReinforceBaseSelectContents* openBaseChoice() {
        if (!openAt(5)) return nullptr;
        touchRow(currentAs<Tutorial::ZelvakTopContents>(), 1);
        settle();
        return currentAs<Tutorial::ZelvakReinforceBaseSelectContents>();
    }
    // Passes a null page on as a null icon, so that a test can look up an icon without checking
    // the page first.
    static ZelvakIcon* gridIcon(Menu::ZelvakGridContents* page, int userZelvakId) {
        return page ? page->getIconListView()->getIcon(userZelvakId) : nullptr;
    }
    // Slots count from 0 and carry tags from 100, so slot 3 is the child tagged 103. A child of
    // another type gives null.
    static Fenwaro::Scenes::UserZelvakIcon* slotIcon(Menu::ZelvakReinforceContents* page, int slot) {
        engine::Node* slots = UI::getMaterialBg(page->getLayoutNode())->getChildByTag(UI::MaterialHolderTag);
        return dynamic_cast<Fenwaro::Scenes::UserZelvakIcon*>(slots->getChildByTag(100 + slot));
    }
    static Fenwaro::Scenes::UserZelvakIcon* baseIcon(Menu::ZelvakReinforceContents* page) {
        return dynamic_cast<Fenwaro::Scenes::UserZelvakIcon*>(
            UI::getBaseBg(page->getLayoutNode())->getChildByTag(UI::BaseHolderTag)->getChildByTag(0));
    }
    // Looks through the direct children of the running scene, not deeper. It gives null until the
    // result is up, so it can serve as the condition of a wait.
    static Tutorial::ReinforceScene* resultScene() {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* result = dynamic_cast<Tutorial::ReinforceScene*>(child)) return result;
        return nullptr;
    }
    // From the base choice to the reinforce page with the stone chosen, as the player goes.
    Tutorial::ZelvakReinforceContents* chooseTheStone() {
        auto* choice = openBaseChoice();
        if (!choice) return nullptr;
        // The tests call the page's handlers directly instead of tapping points, which lets them
        // also try icons the guide does not light.
        choice->onZelvakIconTapped(gridIcon(choice, 1));
        settle();
        auto* page = currentAs<Tutorial::ZelvakReinforceContents>();
        // Each step may fail with null, so the caller needs a single assertion for the whole way.
        if (!page) return nullptr;
        page->onIconTapped(slotIcon(page, 0));
        settle();
        auto* materials = currentAs<Tutorial::ZelvakReinforceMaterialSelectContents>();
        if (!materials) return nullptr;
        // Choosing the stone leads straight back to the reinforce page, with no OK in between.
        materials->onZelvakIconTapped(gridIcon(materials, 13));
        settle();
        // The page is looked up again: the one left for the materials is not to be used after the
        // change.
        return currentAs<Tutorial::ZelvakReinforceContents>();
    }
};

// Adds a screen width to the fixture. It is a class of its own so that the TEST_F tests on the
// plain fixture run once, without a width.
class TutorialReinforceGuideTest : public TutorialReinforcePagesTest,
                                   public ::testing::WithParamInterface<float> {};

TEST_P(TutorialReinforceGuideTest, EachPageActsOnlyOnWhatItLightsWhereverTheCentreIs) {
    // The width has to be set before the first page opens, because the positions below are
    // measured from the centre it gives.
    useVisibleWidth(GetParam());
    const std::string width = std::to_string(static_cast<int>(GetParam()));
    auto* choice = openBaseChoice();
    ASSERT_NE(choice, nullptr);
    const float c = centre();
    EXPECT_FALSE(choice->isSubContents());

    // The base choice: the first creature, named.
    expectRect(spotlight(), box(c - 313, 734), "the first creature");
    expectInside(gridIcon(choice, 1), box(c - 313, 734), "the first creature");
    // The arrow points at the middle of the box's top edge. The box is 107 on a side: at width
    // 720, x is 360 - 313 + 53.5 = 100.5, and y is 734 + 107 = 841.
    expectArrow(c - 313 + 53.5f, 841, "the first creature");
    EXPECT_EQ(guideMessage(),
              Tutorial::ZelvakGuide::withName(Tutorial::ZelvakReinforceBaseSelectContents::kMessage,
                                              mirror().getUserZelvakInfo(1)->getName()));
    EXPECT_NEAR(guide()->getMessageBox()->getPositionX(), c, 0.01f);
    EXPECT_NEAR(guide()->getMessageBox()->getPositionY(), 400, 0.01f);
    screenshot("tutorial_reinforce_base_" + width);
    // The two creatures outside the light are tried before the right one; the page id must stay 25
    // after each.
    for (const int other : {12, 13}) {
        choice->onZelvakIconTapped(gridIcon(choice, other));
        settle();
        EXPECT_EQ(currentId(), 25) << other;
    }
    choice->onZelvakIconTapped(gridIcon(choice, 1));
    settle();
    auto* page = currentAs<Tutorial::ZelvakReinforceContents>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getBaseId(), 1);
    EXPECT_FALSE(page->isSubContents());

    // The reinforce page before a material: the first empty slot.
    expectRect(spotlight(), box(c - 293, 338), "the empty material slot");
    expectInside(slotIcon(page, 0), box(c - 293, 338), "the empty material slot");
    // The same sum for the slot: at width 720, x is 360 - 293 + 53.5 = 120.5, and y is 338 + 107 =
    // 445.
    expectArrow(c - 293 + 53.5f, 445, "the empty material slot");
    EXPECT_EQ(guideMessage(), Tutorial::ZelvakReinforceContents::kMaterialMessage);
    // The message moves up from 400 to 800 here. The lit slot covers the heights 338 to 445, so at
    // the old place the message would lie on it.
    EXPECT_NEAR(guide()->getMessageBox()->getPositionY(), 800, 0.01f);
    screenshot("tutorial_reinforce_material_slot_" + width);
    // Three actions in a row with one wait after them: whichever led away would show in the
    // comparison below. That compares the page itself, so a fresh page of the same kind would fail
    // too.
    page->onIconTapped(baseIcon(page));
    page->onIconLongTapped(slotIcon(page, 0));
    page->changeContents();
    settle();
    EXPECT_EQ(current(), page) << "the base and the change button do nothing";
    // Slot 3 lies outside the light, which is on slot 0, and still works while it is empty.
    page->onIconTapped(slotIcon(page, 3));
    settle();
    auto* materials = currentAs<Tutorial::ZelvakReinforceMaterialSelectContents>();
    ASSERT_NE(materials, nullptr) << "any empty slot leads to the materials";
    EXPECT_FALSE(materials->isSubContents());

    // The materials: only the newest creature.
    const engine::Rect newest = spotlight();
    // Where the newest creature stands is left to the page: its width is checked, and the icon of
    // 13 must lie inside the light.
    EXPECT_NEAR(newest.size.width, 107, 0.01f);
    expectInside(gridIcon(materials, 13), newest, "the newest creature");
    expectArrow(newest.midX(), newest.maxY(), "the newest creature");
    screenshot("tutorial_reinforce_materials_" + width);
    // Another creature, OK and clear must all leave the page open with nothing chosen.
    materials->onZelvakIconTapped(gridIcon(materials, 12));
    materials->onTapOK();
    materials->onTapClear();
    settle();
    EXPECT_EQ(current(), materials);
    EXPECT_TRUE(materials->getChosen().empty());
    // Earlier steps have already made sounds, so the counts are taken here and the difference is
    // compared after the choice.
    const int backs = played(SE::Back), selects = played(SE::Select);
    materials->onZelvakIconTapped(gridIcon(materials, 13));
    settle();
    page = currentAs<Tutorial::ZelvakReinforceContents>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getMaterials(), std::vector<int>{13});
    // The stone costs 100; the test with too little money sets 99, one short of this.
    EXPECT_EQ(page->getMoney(), 100);
    EXPECT_EQ(played(SE::Back), backs) << "back without the page change's sound";
    EXPECT_EQ(played(SE::Select), selects + 1) << "the choice's own sound";

    // With the stone: the reinforce button, and no slot leads anywhere.
    // The lit rectangle is the button itself, wherever the page's layout puts it.
    engine::Node* button = Menu::ZelvakReinforceContentsUI::getMaterialBg(page->getLayoutNode())
                               ->getChildByTag(Menu::ZelvakReinforceContentsUI::ReinforceButtonTag);
    ASSERT_NE(button, nullptr);
    const engine::Rect lit = spotlight();
    expectRect(lit, Keltra::getRectInWorldSpace(button), "the reinforce button");
    expectInside(button, lit, "the reinforce button");
    expectArrow(lit.midX(), lit.maxY(), "the reinforce button");
    EXPECT_EQ(guideMessage(), "(none)");
    screenshot("tutorial_reinforce_button_" + width);
    // Slot 1 is as empty as slot 3 was before, but with a material chosen it no longer opens the
    // materials.
    page->onIconTapped(slotIcon(page, 1));
    settle();
    EXPECT_EQ(current(), page);
    // Choosing base and material stores nothing; the flag moves to 6 with the reinforcement
    // itself.
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 5);
}

// The whole walk runs once per width, with the centre at 360 and at 450, so the guides must shift
// by 90. The width in each screenshot's name keeps the two runs apart.
INSTANTIATE_TEST_SUITE_P(Widths, TutorialReinforceGuideTest, ::testing::Values(720.0f, 900.0f));

TEST_F(TutorialReinforcePagesTest, TheReinforcementStoresSixAndItsSceneReturnsToTheQuestTab) {
    Tutorial::ZelvakReinforceContents* page = chooseTheStone();
    ASSERT_NE(page, nullptr);
    page->onTapReinforce();
    // The scene comes after the server's answer, so the test waits for it instead of expecting it
    // at once.
    ASSERT_TRUE(mApp.runUntil([&] { return resultScene() != nullptr; }));
    // The progress is stored by the time the result shows, before the player has left it.
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 6);
    const auto sent = receivedData("zelvak/reinforce");
    EXPECT_EQ(sent.at("base_user_zelvak_id"), "1");
    EXPECT_EQ(sent.at("material_user_zelvak_ids"), "[13]");
    Tutorial::ReinforceScene* result = resultScene();
    EXPECT_EQ(result->getBaseUserZelvakId(), 1);
    EXPECT_FALSE(result->isGreatSuccess());
    mApp.advance(0.5);
    screenshot("tutorial_reinforce_result");

    result->onTapSkip(nullptr, engine::ControlEvent::TouchUpInside);
    // The tap that leaves comes after the scene reports it is ready, so the test does not depend
    // on how long the skipped show takes.
    ASSERT_TRUE(mApp.runUntil([&] { return result->isReadyToLeave(); }));
    mApp.tap({360, 640});
    mApp.advance(0.5);
    // The result scene took the place of the old menu, so `mMenu` must be set to the new one
    // before anything below uses it.
    mMenu = menutest::running<Tutorial::MenuScene>();
    ASSERT_NE(mMenu, nullptr) << "a new tutorial menu";
    auto* again = currentAs<Tutorial::ZelvakReinforceContents>();
    ASSERT_NE(again, nullptr) << currentId();
    EXPECT_TRUE(mMenu->isMenuTabEnabled(Item::Quest));
    EXPECT_EQ(guideMessage(), Tutorial::ZelvakReinforceContents::kReinforcedMessage);
    // 270 is the top of the tab bar, so a light that starts lower is on a tab and not on the page.
    EXPECT_LT(spotlight().origin.y, 270) << "the quest tab is lit";
    screenshot("tutorial_reinforce_done");

    // Reinforced: the button and the empty slots do nothing.
    again->onTapReinforce();
    again->onIconTapped(slotIcon(again, 0));
    settle();
    EXPECT_EQ(current(), again);
    // Still the one request from the first press: the second `onTapReinforce` sent none.
    EXPECT_EQ(callsTo("zelvak/reinforce"), 1u);
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(currentId(), 18) << "on to the last quest";
}

TEST_F(TutorialReinforcePagesTest, TooLittleMoneyOpensTheLastQuestWithoutTheReinforcement) {
    // One less than the 100 the stone costs, and set before the menu opens.
    onServer("UPDATE users SET money = 99 WHERE id = 1");
    Tutorial::ZelvakReinforceContents* page = chooseTheStone();
    ASSERT_NE(page, nullptr);
    // Checked closed beforehand, so that finding the tab open after the OK shows that the missing
    // money opened it.
    EXPECT_FALSE(mMenu->isMenuTabEnabled(Item::Quest));
    page->onTapReinforce();
    mApp.advance(0.3);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getMessageLabel()->getString(), Tutorial::ZelvakReinforceContents::kNoMoneyMessage);
    pressOK();
    // The money is checked before anything is sent, so the server sees no request and the progress
    // stays at 5.
    EXPECT_EQ(callsTo("zelvak/reinforce"), 0u);
    EXPECT_TRUE(mMenu->isMenuTabEnabled(Item::Quest));
    EXPECT_LT(spotlight().origin.y, 270) << "the quest tab is lit";
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 5);
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(currentId(), 18);
}

TEST_F(TutorialReinforcePagesTest, WithoutTheResultSceneThePageComesBackReinforced) {
    Tutorial::ZelvakReinforceContents* page = chooseTheStone();
    ASSERT_NE(page, nullptr);
    // The picture cannot be read: the scene is not built.
    engine::Files::getInstance().setResourceRoots({});
    page->onTapReinforce();
    // The page that comes back is a new one of the same kind. The id alone could hold for the old
    // page already, so the pointers are compared as well.
    ASSERT_TRUE(mApp.runUntil([&] { return current() != page && currentId() == 26; }));
    settle();
    EXPECT_EQ(resultScene(), nullptr);
    // The failed scene must not leave the menu locked: taps work again and the quest tab is open.
    EXPECT_FALSE(mMenu->isTapBlocked());
    // The server did reinforce, so the progress is 6 even though no result was shown.
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 6);
    EXPECT_EQ(guideMessage(), Tutorial::ZelvakReinforceContents::kReinforcedMessage);
    EXPECT_TRUE(mMenu->isMenuTabEnabled(Item::Quest));
}

TEST_F(TutorialReinforcePagesTest, WithNoCreatureTheNameIsEmptyAndNothingActs) {
    // The party's places are emptied before the creatures are deleted, so that it never names one
    // that is gone.
    onServer("UPDATE parties SET boss = -1, m1 = -1 WHERE user_id = 1");
    onServer("DELETE FROM user_zelvaks WHERE user_id = 1");
    auto* choice = openBaseChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(guideMessage(),
              Tutorial::ZelvakGuide::withName(Tutorial::ZelvakReinforceBaseSelectContents::kMessage, ""));
    // With no creature there is no icon to pass, so the handler gets null and must stay on the
    // page.
    choice->onZelvakIconTapped(nullptr);
    settle();
    EXPECT_EQ(currentId(), 25);
    // An empty list gives -1 as the id and an empty name.
    EXPECT_EQ(Tutorial::ZelvakGuide::firstZelvakId(), -1);
    EXPECT_EQ(Tutorial::ZelvakGuide::newestZelvakName(), "");
}

}  // namespace
