// The evolution pages against a seeded player: the rules in their order, the material pick, the slots'
// looks, the request and the hand-over to the evolution scene.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionContents.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakIconListView.h"
#include "tests/game/menu/zelvak/ZelvakPageTest.h"

namespace {

using namespace Fenwaro::Scenes::Menu;
using Fenwaro::Scenes::ZelvakIcon;
using Page = ZelvakEvolutionContents;
namespace UI = ZelvakEvolutionContentsUI;

// A creature of player 2 added on the server.
std::string addCreature(int id, int species, int level) {
    // The statement ends with a semicolon, so several can be joined with each other and with a
    // following UPDATE into one script. Bonuses are 0 and both skills level 1; id, species and
    // level are what the tests vary.
    return "INSERT INTO user_zelvaks (id, user_id, zelvak_id, exp, level, hp_bonus, attack_bonus, "
           "recovery_bonus, "
           "skill_lv, assist_skill_lv) VALUES (" +
           std::to_string(id) + ", 2, " + std::to_string(species) + ", 0, " + std::to_string(level) +
           ", 0, 0, 0, 1, 1);";
}

class ZelvakEvolutionTest : public zelvaktest::ZelvakPageTest {};

// Player 2's creature 10 (species 1, level 20 of 20) evolves into species 2 for 2500 with one creature
// of species 26 and one of 27; it owns 5 (26) and 11 (27), outside every party, and 48000.
struct RuleCase {
    const char* what;
    // Run on top of the seeded player; an empty string leaves the player as described above.
    std::string sql;
    // The id of the player's creature, not of its species.
    int base;
    const char* message;  // null: may evolve
};

class ZelvakEvolutionRuleTest : public ZelvakEvolutionTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ZelvakEvolutionRuleTest, RulesAreCheckedInOrder) {
    const RuleCase& c = GetParam();
    playerWith(c.sql);
    const char* message = Page::checkEvolution(c.base);
    // A null on either side becomes readable text, so an unexpected permission or refusal shows
    // clearly in the failure.
    EXPECT_STREQ(message ? message : "(may evolve)", c.message ? c.message : "(may evolve)") << c.what;
}

// The price is 2500, so 2499 is refused and 2500 passes. The creature at level 19 also lacks a
// material, yet the level message comes, so level is checked before materials. With 5 in a party,
// the free 20 and 21 do not help: one owned creature of the species in a party is enough to
// refuse. Creature 22 needs two of species 26 and the player has only 5, so materials are counted
// by how often a species is asked.
INSTANTIATE_TEST_SUITE_P(
    Inventories, ZelvakEvolutionRuleTest,
    ::testing::Values(
        RuleCase{"everything there", "", 10, nullptr}, RuleCase{"no rule", "", 5, "不明のエラーです。"},
        RuleCase{"money short", "UPDATE users SET money = 2499 WHERE id = 2", 10, "お金が足りません。"},
        RuleCase{"exactly the money", "UPDATE users SET money = 2500 WHERE id = 2", 10, nullptr},
        RuleCase{"one level short, materials missing too",
                 "UPDATE user_zelvaks SET level = 19 WHERE id = 10; DELETE FROM user_zelvaks WHERE id = 11",
                 10, "レベルが最大になっていません。"},
        RuleCase{"a species missing", "DELETE FROM user_zelvaks WHERE id = 11", 10, "素材が足りません。"},
        RuleCase{"one of three in a party although two are free",
                 addCreature(20, 26, 1) + addCreature(21, 26, 1) +
                     "UPDATE parties SET m2 = 5 WHERE user_id = 2 AND party_id = 1",
                 10, "素材がパーティに属しているので外してください。"},
        RuleCase{"the base in a party", "UPDATE parties SET m2 = 10 WHERE user_id = 2 AND party_id = 2", 10,
                 "ベースゼルバクがパーティに属しているので外してください。"},
        RuleCase{"a species asked twice, one owned", addCreature(22, 16, 35), 22, "素材が足りません。"}));

TEST_F(ZelvakEvolutionTest, MaterialsAreTheLowestFreeIdsEachTakenOnce) {
    // The free creatures of species 26 are 5, 20 and 21. The first request takes 5, the second
    // must skip it and takes 20. For species 28 the lower id 6 is passed over and 23 is taken.
    playerWith(addCreature(22, 16, 35) + addCreature(20, 26, 1) + addCreature(21, 26, 1) +
               addCreature(23, 28, 1) + "UPDATE parties SET m2 = 6 WHERE user_id = 2 AND party_id = 1");
    // Species 16 asks 26, 26 and 28; 6 (28) stands in a party.
    EXPECT_EQ(Page::pickMaterials(22), (std::vector<int>{5, 20, 23}));
    // Creature 5 is picked again: what one call takes is not remembered by the next.
    EXPECT_EQ(Page::pickMaterials(10), (std::vector<int>{5, 11}));
    // The second argument is an id to leave out. Of 5, 20 and 21, leaving out 5 gives 2; -1
    // matches no creature, so all 3 count.
    EXPECT_EQ(Page::ownedCountOf(26, 5), 2) << "the base is never its own material";
    EXPECT_EQ(Page::ownedCountOf(26, -1), 3);
}

TEST_F(ZelvakEvolutionTest, SlotsShowWhatThePlayerHas) {
    // Species 4 asks 28 (owned: 6) and 29 (never met); species 16 asks 26 twice with one owned.
    playerWith(addCreature(22, 4, 20) + addCreature(24, 16, 35));
    auto* page = open<Page>(22);
    auto icons = page->getMaterialIcons();
    // There are five slots whatever the rule asks. Species 4 needs two materials, so the last
    // three stay empty.
    ASSERT_EQ(icons.size(), 5u);
    EXPECT_EQ(icons[0]->getZelvakId(), 28);
    EXPECT_EQ(icons[1]->getIconType(), ZelvakIcon::Type::Blank1) << "a species never met is a silhouette";
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(icons[static_cast<std::size_t>(i)]->getIconType(), ZelvakIcon::Type::Blank2);
    // The count is found by its z-order of 101, as it is a plain child of the icon.
    const auto countOf = [](ZelvakIcon* icon) {
        for (engine::Node* child : icon->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && child->getLocalZOrder() == 101)
                return label->getString();
        return std::string("(none)");
    };
    // The dark layer sits at 100, just below the count, so the number stays readable on a darkened
    // slot.
    const auto darkened = [](ZelvakIcon* icon) {
        for (engine::Node* child : icon->getChildren())
            if (dynamic_cast<engine::LayerColor*>(child) && child->getLocalZOrder() == 100) return true;
        return false;
    };
    EXPECT_EQ(countOf(icons[0]), "1体所持");
    EXPECT_EQ(countOf(icons[1]), "0体所持");
    EXPECT_FALSE(darkened(icons[0]));
    EXPECT_EQ(UI::textOf(page->getLayoutNode(), UI::BottomBgTag, UI::MoneyTag), "2500円");
    // Tapping the silhouette does nothing.
    mManager->allowSceneTransition = false;
    page->onIconTapped(icons[1]);
    // No sound at all means the tap was dropped before anything was asked for.
    EXPECT_TRUE(mApp.audio().callsNamed("playEffect").empty());

    auto* twice = open<Page>(24);
    // The list is read again because the old pointers belong to the first page.
    icons = twice->getMaterialIcons();
    // Creature 5 is the one owned of species 26. It covers the first slot and is used up, so the
    // second is shown as missing.
    EXPECT_FALSE(darkened(icons[0]));
    EXPECT_TRUE(darkened(icons[1])) << "the second of one owned";
    EXPECT_EQ(UI::textOf(twice->getLayoutNode(), UI::LeftTag, UI::LeftLevelTag), "最大");
}

TEST_F(ZelvakEvolutionTest, ASpeciesWithoutARuleShowsNoEvolvedFormAndSaysWhy) {
    playerWith("");
    // Creature 5 is of species 26, which has no evolution rule. The page still opens, with price,
    // materials and evolved form left empty.
    auto* page = open<Page>(5);
    EXPECT_EQ(UI::textOf(page->getLayoutNode(), UI::BottomBgTag, UI::MoneyTag), "");
    for (ZelvakIcon* icon : page->getMaterialIcons())
        EXPECT_EQ(icon->getIconType(), ZelvakIcon::Type::Blank2);
    EXPECT_EQ(UI::textOf(page->getLayoutNode(), UI::RightTag, UI::RightCostTag), "");
    // The button still answers without a rule and gives the same message as the rule check.
    page->onTapEvolution();
    mApp.advance(0.3);
    EXPECT_EQ(dialogMessage(), "不明のエラーです。");
}

TEST_F(ZelvakEvolutionTest, ARefusalShowsItsMessageAndSendsNothing) {
    // 100 is below the price of 2500, so the check ends before any request.
    playerWith("UPDATE users SET money = 100 WHERE id = 2");
    auto* page = open<Page>(10);
    page->onTapEvolution();
    mApp.advance(0.3);
    EXPECT_EQ(dialogText(), " | お金が足りません。");
    pressOK();
    EXPECT_EQ(callsTo("zelvak/evolve"), 0u);
}

TEST_F(ZelvakEvolutionTest, TheRequestAndTheHandOverToTheEvolutionScene) {
    playerWith("");
    int oldSpecies = -1, newId = -1;
    // Puts a factory in place of the evolution scene. It keeps its two arguments and returns an
    // empty scene the app can run.
    ZelvakResultScenes::evolution() = [&](int species, int id) {
        oldSpecies = species;
        newId = id;
        return engine::Scene::create();
    };
    auto* page = open<Page>(10);
    mApp.advance(0.5);
    screenshot("zelvak_evolution");
    page->onTapEvolution();
    EXPECT_TRUE(mManager->blocked);
    // The ids start at -1, so this turns true once the page has called the factory after the
    // answer.
    ASSERT_TRUE(mApp.runUntil([&] { return newId >= 0; }));
    const auto data = receivedData("zelvak/evolve");
    EXPECT_EQ(data.at("base_user_zelvak_id"), "10");
    // One creature each of species 26 and 27, the same pick pickMaterials makes for this creature.
    EXPECT_EQ(data.at("material_user_zelvak_ids"), "[5,11]");
    // The old species is handed over separately because the mirror already holds the new one.
    EXPECT_EQ(oldSpecies, 1);
    EXPECT_EQ(newId, 10);
    // The creature keeps its own id 10 and only its species changes from 1 to 2. The materials are
    // deleted.
    EXPECT_EQ(mirror().getUserZelvakInfo(10)->getId(), 2);
    EXPECT_EQ(mirror().getUserZelvakInfo(5), nullptr);
}

TEST_F(ZelvakEvolutionTest, WithoutTheEvolutionSceneTheBaseChoiceShowsTheNewCreature) {
    playerWith("");
    auto* page = open<Page>(10);
    page->onTapEvolution();
    // No factory is set in this test, so the page changes back to the base choice instead of
    // starting a scene.
    ASSERT_TRUE(mApp.runUntil([&] { return !mManager->changes.empty(); }));
    EXPECT_FALSE(mManager->blocked);
    EXPECT_EQ(mManager->changes.back().contentsId, 28);
    // The lists have to be reloaded, as they would otherwise still show the old species and the
    // used materials.
    EXPECT_EQ(mManager->reloads, (std::vector<std::string>{"all"}));
}

TEST_F(ZelvakEvolutionTest, TheBaseChoiceListsEvolvableCreatures) {
    playerWith("");
    auto* choice = open<ZelvakEvolutionSelectContents>();
    mApp.advance(0.5);
    screenshot("zelvak_evolution_base");
    // getIcon gives null for a creature the list leaves out.
    EXPECT_EQ(choice->getIconListView()->getIcon(5), nullptr) << "species 26 does not evolve";
    choice->onZelvakIconTapped(choice->getIconListView()->getIcon(10));
    EXPECT_EQ(mManager->changes.back().contentsId, 29);
    // The way back from the evolution page leads to this choice again.
    EXPECT_EQ(mManager->current()->getBackContents()->getContentsId(), 28);
}

}  // namespace
