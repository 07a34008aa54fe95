// The reinforce pages against a seeded player: the experience and money rules, the material choice, the
// preview's figures, the checks before sending, the request and the hand-over to the result scene.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceBaseSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceMaterialSelectContents.h"
#include "tests/game/menu/zelvak/ZelvakPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Fenwaro::Scenes::ZelvakIcon;
using Material = ZelvakReinforceMaterialSelectContents;
namespace UI = ZelvakReinforceContentsUI;

// A material gives level * experience per level, times 1 without a shared element, 1.5 with one,
// and 2 if that element is also the player's. So {2, 50} gives 100, 150 or 200.
TEST(ZelvakReinforceExp, MultipliersAndTruncationAfterEachMaterial) {
    // The outer Material is the alias for the page class and the inner one its struct, filled as
    // level, experience per level and elements. Here attribute is the player's own element and
    // base holds the elements of the creature being reinforced.
    struct Case {
        const char* what;
        std::vector<int> base;
        std::vector<Material::Material> materials;
        int attribute;
        int exp;
    };
    // In the fourth case the base's order decides: its 0 is matched first and is not the player's
    // 1, so the factor is 1.5, where the material's order would give 2. In the truncation case 7 *
    // 1.5 = 10.5 becomes 10 twice, making 20, while cutting the sum once would give 21.
    const Case cases[] = {
        {"no shared element", {0, 6}, {{3, 40, {1, 6}}}, 0, 120},
        {"shared element that is the player's own", {0, 1}, {{2, 50, {1}}}, 1, 200},
        {"shared element of another kind", {0, 1}, {{2, 50, {1}}}, 0, 150},
        {"the first shared pair decides", {0, 1}, {{1, 100, {1, 0}}}, 1, 150},
        {"5 and 6 never count", {6, 5}, {{1, 100, {6, 5}}}, 6, 100},
        {"truncated after each material", {0}, {{1, 7, {0}}, {1, 7, {0}}}, 1, 20},
        {"no material", {0}, {}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Material::expOf(c.base, c.materials, c.attribute), c.exp) << c.what;
}

// Adds nothing to the fixture, but gives these tests their own suite name and the parameterised
// answer test below a class to derive from.
class ZelvakReinforceTest : public zelvaktest::ZelvakPageTest {};

// Player 2's creatures: 2 (lv 18) and 3 lead the parties with 3 and 4; 5, 6 and 11 are level-1 stones,
// 10 is at its max level 20.
TEST_F(ZelvakReinforceTest, MoneyIsLevelTimesTheSpeciesCost) {
    // Raising one stone to level 3 makes the two costs differ, 300 against 100, so a price per
    // creature instead of per level would fail.
    playerWith("UPDATE user_zelvaks SET level = 3 WHERE id = 5");
    EXPECT_EQ(Material::totalMoneyOf({}), 0);
    EXPECT_EQ(Material::totalMoneyOf({5, 6}), 3 * 100 + 1 * 100);
    EXPECT_EQ(Material::totalMoneyOf({10, 999}), 20 * 200) << "an id not owned costs nothing";
    // The stones of fire share the fire base's first element.
    const int own = mirror().getAttributeId();
    // The factor depends on the seeded player's element, so it is read from the mirror: 3 * 120 =
    // 360 becomes 720 for element 0 and 540 for any other.
    EXPECT_EQ(Material::totalExpOf(2, {5}), static_cast<int>(3 * 120 * (own == 0 ? 2.0f : 1.5f)));
    EXPECT_EQ(Material::totalExpOf(4, {5}), 3 * 120) << "earth and light share nothing with fire";
}

TEST_F(ZelvakReinforceTest, TheMaterialChoiceTogglesRenumbersAndStopsAtFive) {
    // Adds creatures 20 and 21, so that six can be chosen: 5, 6, 10, 11, 20 and 21. The seeded
    // four alone would not reach the limit of five.
    playerWith(
        "INSERT INTO user_zelvaks (id, user_id, zelvak_id, exp, level, hp_bonus, attack_bonus, "
        "recovery_bonus, "
        "skill_lv, assist_skill_lv) VALUES (20, 2, 28, 0, 1, 0, 0, 0, 1, 1), (21, 2, 28, 0, 1, 0, 0, 0, 1, "
        "1)");
    auto* page = open<ZelvakReinforceMaterialSelectContents>(2, std::vector<int>{});
    ZelvakIconListView* grid = page->getIconListView();
    for (const int id : {3, 2})
        page->onZelvakIconTapped(grid->getIcon(id));
    EXPECT_TRUE(page->getChosen().empty()) << "party members and the base are no material";
    for (const int id : {5, 6, 10, 11, 20, 21})
        page->onZelvakIconTapped(grid->getIcon(id));
    EXPECT_EQ(page->getChosen(), (std::vector<int>{5, 6, 10, 11, 20})) << "a sixth adds nothing";
    // Tapping a chosen creature takes it out again, and those behind it move up in their order: 10
    // had badge 3 and now gets 2.
    page->onZelvakIconTapped(grid->getIcon(6));
    EXPECT_EQ(page->getChosen(), (std::vector<int>{5, 10, 11, 20}));
    EXPECT_EQ(badgeOf(grid->getIcon(10)), 2) << "the third moves up to 2";
    EXPECT_EQ(badgeOf(grid->getIcon(6)), 0);
    // The label is looked up through the page's own tags, so the test reads what is drawn as well
    // as the page's sum. The text keeps the leading space the page puts before the number.
    auto* money = dynamic_cast<engine::LabelBMFont*>(
        page->getLayoutNode()->getChildByTag(Material::BottomTag)->getChildByTag(Material::MoneyTag));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getString(), " 4400");
    // Creatures 5, 10, 11 and 20 cost 100, 4000, 200 and 100. The 6 that was taken out no longer
    // counts.
    EXPECT_EQ(page->getTotalMoney(), 100 + 20 * 200 + 200 + 100);

    // OK goes back to the preview with the choice, without the page change's sound.
    page->onTapOK();
    // Opening the page records no change, so the one entry here has to come from onTapOK.
    ASSERT_EQ(mManager->changes.size(), 1u);
    EXPECT_EQ(mManager->changes[0].contentsId, 26);
    EXPECT_EQ(mManager->changes[0].direction, ContentsChangeDirection::Back);
    EXPECT_FALSE(mManager->changes[0].playSE);
    auto* preview = mManager->currentAs<ZelvakReinforceContents>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getMaterials(), (std::vector<int>{5, 10, 11, 20}));
    EXPECT_EQ(UI::textOf(preview->getLayoutNode(), UI::MoneyTag, true), std::to_string(4400) + "円");
}

TEST_F(ZelvakReinforceTest, ThePreviewShowsTheLevelAfter) {
    // Creature 3 (level 14) 10 points into its level.
    const auto* species = Fenwaro::Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(5);
    // The experience is set from the table's own row for level 14, so the test does not depend on
    // the figures in that table.
    const auto* row = Fenwaro::Data::Local::LevelDataManager::getInstance()->getZelvakLevelInfo(species, 14);
    ASSERT_NE(row, nullptr);
    playerWith("UPDATE user_zelvaks SET exp = " + std::to_string(row->getExp() + 10) + " WHERE id = 3");
    // At the max level: "最大", the next-level group hidden, the max-level text shown.
    auto* max = open<ZelvakReinforceContents>(10);
    EXPECT_EQ(UI::textOf(max->getLayoutNode(), UI::LevelAfterTag), "最大");
    EXPECT_FALSE(UI::getBaseBg(max->getLayoutNode())->getChildByTag(UI::NextLevelGroupTag)->isVisible());
    EXPECT_TRUE(UI::getBaseBg(max->getLayoutNode())->getChildByTag(UI::MaxLevelTextTag)->isVisible());

    // No material: the level as it is, and nothing gained.
    EXPECT_EQ(ZelvakReinforceContents::levelAfter(3, 0), 14);
    auto* none = ZelvakReinforceContents::create(3);
    EXPECT_EQ(UI::textOf(none->getLayoutNode(), UI::LevelAfterTag), "14");
    EXPECT_TRUE(UI::getBaseBg(none->getLayoutNode())->getChildByTag(UI::NextLevelGroupTag)->isVisible());
    EXPECT_EQ(UI::textOf(none->getLayoutNode(), UI::GainTag, true), "0");

    // Exactly what the next level needs: one level up, with the stats of that level.
    const auto* base = mirror().getUserZelvakInfo(3);
    // The points still missing from the creature's present experience. The two checks below use it
    // as a boundary: one point less stays at 14, exactly this many gives 15.
    const int need = Fenwaro::Data::Local::LevelDataManager::getInstance()->getRequiredEXPToNextLevel(
        base, base->getLevel(), base->getExp(), false);
    ASSERT_GT(need, 0);
    EXPECT_EQ(ZelvakReinforceContents::levelAfter(3, need - 1), 14);
    EXPECT_EQ(ZelvakReinforceContents::levelAfter(3, need), 15);
    // The page takes the cost and the gain as arguments. That lets the test hit the boundary
    // exactly, whatever creature 5 would really give.
    auto* up = ZelvakReinforceContents::create(3, std::vector<int>{5}, 100, need);
    EXPECT_EQ(UI::textOf(up->getLayoutNode(), UI::LevelAfterTag), "15");
    // The plus is the difference between the HP at level 15 and the HP now, worked out with the
    // creature's own formula instead of a fixed number.
    EXPECT_EQ(
        UI::textOf(up->getLayoutNode(), UI::HpPlusTag),
        "+" + std::to_string(base->getCurStatus(base->getHpMin(), base->getHpMax(), 15) - base->getCurHp()));
    // This figure still counts from the present level and experience, even though the level after
    // is already shown as 15.
    EXPECT_EQ(UI::textOf(up->getLayoutNode(), UI::ExpToNextTag), std::to_string(need));
    EXPECT_EQ(ZelvakReinforceContents::levelAfter(3, 100000000), 50) << "never past the max level";
}

TEST_F(ZelvakReinforceTest, ChecksBeforeSending) {
    // Sets the player's money to the edge: a cost of 4401 is refused and 4400 passes. The check
    // compares the cost handed to the page, since creature 5 alone would not cost that much.
    playerWith("UPDATE users SET money = 4400 WHERE id = 2");
    auto* empty = open<ZelvakReinforceContents>(2);
    empty->onTapReinforce();
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), ZelvakReinforceContents::kNoMaterialMessage);
    // Closes the first dialog, so that the next message read comes from the second check and is
    // not left over from this one.
    pressOK();
    mManager->show(ZelvakReinforceContents::create(2, std::vector<int>{5}, 4401, 120));
    mManager->currentAs<ZelvakReinforceContents>()->onTapReinforce();
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), ZelvakReinforceContents::kNoMoneyMessage);
    pressOK();
    EXPECT_EQ(callsTo("zelvak/reinforce"), 0u);
    // Exactly enough money passes.
    mManager->show(ZelvakReinforceContents::create(2, std::vector<int>{5}, 4400, 120));
    mManager->currentAs<ZelvakReinforceContents>()->onTapReinforce();
    EXPECT_EQ(dialog(), nullptr);
    // The request reaches the server some frames after the tap, so the test has to run the app
    // until it is counted.
    ASSERT_TRUE(mApp.runUntil([&] { return callsTo("zelvak/reinforce") == 1; }));
}

// What the result scene is handed. The -1 defaults cannot be mistaken for a real 0, and times
// tells the waiting test that the call has happened.
struct Handed {
    int base = -1;
    std::vector<int> species;
    bool great = false;
    int expBefore = -1;
    int skillBefore = -1;
    int times = 0;
};

// The parameter is a name for the failure text and the kind of answer: 0 sends the flag as true, 1
// as the number 1, and 2 leaves it out.
class ZelvakReinforceAnswerTest : public ZelvakReinforceTest,
                                  public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(ZelvakReinforceAnswerTest, TheRequestAndTheGreatSuccessFlag) {
    playerWith("");
    Handed handed;
    // Stands in for the result scene: it notes the arguments and returns an empty scene for the
    // page to go to. The old count is read before the assignment replaces it.
    ZelvakResultScenes::reinforce() = [&](int base, const std::vector<int>& species, bool great, int exp,
                                          int skill) {
        handed = {base, species, great, exp, skill, handed.times + 1};
        return engine::Scene::create();
    };
    const int kind = GetParam().second;
    answerOnce("zelvak/reinforce", 200,
               kind == 0   ? answerWithGreatSuccess(true)
               : kind == 1 ? answerWithGreatSuccess(1)
                           : answerWithoutGreatSuccess());
    // The materials are given as 6 before 5 on purpose: both the request and the list of species
    // must keep the order of choice, not the order of ids.
    auto* page = open<ZelvakReinforceContents>(2, std::vector<int>{6, 5}, 200, 100);
    page->onTapReinforce();
    // Checked before any frame has run, so the menu has to be blocked by the tap itself and not by
    // the answer.
    EXPECT_TRUE(mManager->blocked);
    ASSERT_TRUE(mApp.runUntil([&] { return handed.times > 0; }));
    const auto data = receivedData("zelvak/reinforce");
    EXPECT_EQ(data.at("base_user_zelvak_id"), "2");
    EXPECT_EQ(data.at("material_user_zelvak_ids"), "[6,5]");
    EXPECT_EQ(handed.base, 2);
    EXPECT_EQ(handed.species, (std::vector<int>{28, 26}));
    // Only a real boolean true counts as a great success. The number 1 and a missing flag both
    // lead to the ordinary result.
    EXPECT_EQ(handed.great, kind == 0) << GetParam().first;
    // The experience and skill level handed over are those from before the reinforcement, 5200 and
    // 2 for this creature.
    EXPECT_EQ(handed.expBefore, 5200);
    EXPECT_EQ(handed.skillBefore, 2);
}

INSTANTIATE_TEST_SUITE_P(Flags, ZelvakReinforceAnswerTest,
                         ::testing::Values(std::pair{"true", 0}, std::pair{"the number 1", 1},
                                           std::pair{"missing", 2}));

TEST_F(ZelvakReinforceTest, WithoutTheResultSceneThePageShowsTheNewFigures) {
    playerWith("");
    // No result scene hook and no prepared answer here: the server does the work itself, and the
    // page must reload everything and go back to page 26 on its own.
    auto* page = open<ZelvakReinforceContents>(2, std::vector<int>{6}, 100, 60);
    page->onTapReinforce();
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
    EXPECT_FALSE(mManager->blocked) << "the menu is not left frozen";
    EXPECT_EQ(mManager->reloads, (std::vector<std::string>{"all"}));
    EXPECT_EQ(mManager->changes.back().contentsId, 26);
    EXPECT_EQ(mirror().getUserZelvakInfo(6), nullptr) << "the server used the material";
    EXPECT_GT(mirror().getUserZelvakInfo(2)->getExp(), 5200);
}

// What the page previews is what the server gives, the great success's half more apart.
TEST_F(ZelvakReinforceTest, TheServersResultIsThePreview) {
    playerWith("");
    const std::vector<int> materials{6, 5};
    const int gain = ZelvakReinforceMaterialSelectContents::totalExpOf(2, materials);
    // Read before the request, because the answer updates the mirror and the old figure would be
    // gone.
    const int before = mirror().getUserZelvakInfo(2)->getExp();
    // The server decides on a great success, so the test accepts both outcomes and learns from the
    // hook which one it got.
    bool great = false, handed = false;
    ZelvakResultScenes::reinforce() = [&](int, const std::vector<int>&, bool g, int, int) {
        great = g;
        handed = true;
        return engine::Scene::create();
    };
    auto* page = open<ZelvakReinforceContents>(
        2, materials, ZelvakReinforceMaterialSelectContents::totalMoneyOf(materials), gain);
    page->onTapReinforce();
    ASSERT_TRUE(mApp.runUntil([&] { return handed; }));
    const int after = mirror().getUserZelvakInfo(2)->getExp();
    // The half more is worked out in whole numbers: a gain of 180 becomes 270, and an odd gain of
    // 181 becomes 271.
    EXPECT_EQ(after - before, great ? gain * 3 / 2 : gain);
}

TEST_F(ZelvakReinforceTest, AFailureShowsTheServersMessageAndStays) {
    playerWith("");
    // Creature 3 is in a party, so the choice page would not offer it. This page does not check
    // that itself, so the request goes out and the server refuses it.
    auto* page = open<ZelvakReinforceContents>(2, std::vector<int>{3}, 100, 60);
    page->onTapReinforce();
    ASSERT_TRUE(waitForDialog());
    EXPECT_FALSE(mManager->blocked);
    EXPECT_NE(dialogMessage(), "(none)");
    EXPECT_TRUE(mManager->changes.empty());
    EXPECT_NE(mirror().getUserZelvakInfo(3), nullptr);
}

// Walks the whole path by page id: 25 choose the base, 26 preview, 27 choose materials, then 26
// again. The icon handlers are called directly, so the path does not depend on where the icons lie
// on the screen.
TEST_F(ZelvakReinforceTest, NavigationAndScreenshots) {
    playerWith("");
    auto* base = open<ZelvakReinforceBaseSelectContents>();
    mApp.advance(0.5);
    screenshot("zelvak_reinforce_base");
    base->onZelvakIconTapped(base->getIconListView()->getIcon(2));
    ASSERT_EQ(mManager->changes.back().contentsId, 26);
    EXPECT_TRUE(mManager->changes.back().playSE);
    auto* preview = mManager->currentAs<ZelvakReinforceContents>();
    mApp.advance(0.5);
    screenshot("zelvak_reinforce_preview");
    // Any material slot opens the material choice.
    engine::Node* slots = UI::getMaterialBg(preview->getLayoutNode())->getChildByTag(UI::MaterialHolderTag);
    // The slots are the holder's children in order; the third one is still empty here and opens
    // the choice all the same.
    preview->onIconTapped(dynamic_cast<ZelvakIcon*>(slots->getChildren()[2]));
    EXPECT_EQ(mManager->changes.back().contentsId, 27);
    EXPECT_EQ(mManager->changes.back().direction, ContentsChangeDirection::Forward);
    auto* materials = mManager->currentAs<ZelvakReinforceMaterialSelectContents>();
    for (const int id : {5, 6})
        materials->onZelvakIconTapped(materials->getIconListView()->getIcon(id));
    mApp.advance(0.5);
    screenshot("zelvak_reinforce_materials");
    EXPECT_EQ(materials->getBackContents()->getContentsId(), 26);
    materials->onTapOK();
    mApp.advance(0.5);
    screenshot("zelvak_reinforce_preview_materials");
    // After the way through the material choice, back leads from the preview to the base choice at
    // 25, not to the materials at 27, so the two pages cannot send the player round in a circle.
    EXPECT_EQ(mManager->current()->getBackContents()->getContentsId(), 25);
}

}  // namespace
