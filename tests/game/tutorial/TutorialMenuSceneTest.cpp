// The tutorial menu against the local server: the first page of every progress value, the rollback
// when the quest is gone, the locked tabs and the guide on the dungeon list; and the tutorial data
// sync's two ways out.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/tutorial/DataSyncScene.h"
#include "game/scenes/tutorial/SupportLayer.h"
#include "game/scenes/tutorial/TutorialBattles.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "game/scenes/tutorial/menu/TutorialQuestDungeonContents.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/tutorial/TutorialMenuTestSupport.h"

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;
using Tutorial::TutorialBattle;
using Item = Fenwaro::Scenes::Menu::MenuTabItem;
using menutest::running;

// Drives the tutorial menu, and the scene changes into and out of it, from one stored number, the
// progress flag. A test saves the flag first, because the opening page, the battle and the kind of
// menu all follow from it, then builds the scene and steps the app until the change shows. The
// menu tests open a real MenuScene through openAt, which keeps it in mMenu for the later checks.
// The data sync tests extend the same fixture with empty tagged scenes in place of battles and the
// normal menu, so the tag of the running scene tells where a transition landed.
class TutorialMenuSceneTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        loginAs(2);
        loadStatus();
    }

    Tutorial::MenuScene* openAt(int progress) {
        // The flag has to be stored before createScene, since the scene takes no argument and
        // finds its first page by the stored value.
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        engine::Scene* scene = Tutorial::MenuScene::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        run(scene);
        // Read back from the director rather than kept from createScene, so a scene that did not
        // become the running one gives null here and fails the caller's ASSERT_NE.
        mMenu = running<Tutorial::MenuScene>();
        return mMenu.get();
    }
    void run(engine::Scene* scene) {
        auto* director = engine::Director::getInstance();
        // The first scene of a test has nothing to replace and needs runWithScene; later calls, as
        // in the loops over cases, replace the one before.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        mApp.step();
    }
    int currentId() const {
        // -1 stands for a menu that shows no page at all, which is what progress 12 expects.
        return mMenu && mMenu->getCurrentContents() ? mMenu->getCurrentContents()->getContentsId() : -1;
    }
    // The dungeon master with the weekend dungeon (12) moved to the tutorial's category.
    void useTutorialDungeonMaster() { tutorial_test::useTutorialDungeonMaster(12); }
    Keltra::MessageDialog* message() const { return running<Keltra::MessageDialog>(); }

    engine::RefPtr<Tutorial::MenuScene> mMenu;
};

TEST_F(TutorialMenuSceneTest, EachProgressValueOpensItsFirstPageUnderItsTab) {
    struct Case {
        int progress;
        int pageId;
        int tab;
    };
    // 1, 4 and 7 are left out because they open on a quest result, which needs a saved quest; the
    // next test covers them. 12 still gives a scene, only one without a page.
    const Case cases[] = {
        {0, 18, Item::Quest},  {3, 18, Item::Quest}, {2, 23, Item::Zelvak}, {5, 23, Item::Zelvak},
        {6, 26, Item::Zelvak}, {8, 42, Item::Gacha}, {9, 44, Item::Gacha},  {12, -1, -1},
    };
    for (const Case& c : cases) {
        ASSERT_NE(openAt(c.progress), nullptr) << c.progress;
        EXPECT_EQ(currentId(), c.pageId) << c.progress;
        // Opening is read-only for these values: a page that moved the flag on entering would make
        // the tutorial skip a step when the app restarts.
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), c.progress) << "no page stores anything";
        ASSERT_NE(mMenu->getSupportLayer(), nullptr);
        EXPECT_EQ(mMenu->getSupportLayer()->getParent(), mMenu.get());
        if (c.pageId == 18) {
            EXPECT_FALSE(mMenu->getCurrentContents()->isSubContents()) << "a tab top";
        }
    }
}

TEST_F(TutorialMenuSceneTest, AResultWhoseQuestIsGoneRollsBackToTheDungeonList) {
    // Each result value falls back by one, to the value before its battle. The page is the dungeon
    // list even for 7: the flag becomes 6, which on a fresh opening would give page 26, but a
    // player who lost the quest has to play it again.
    const std::pair<int, int> cases[] = {{1, 0}, {4, 3}, {7, 6}};
    for (const auto& [progress, rolledBack] : cases) {
        ASSERT_NE(openAt(progress), nullptr) << progress;
        EXPECT_EQ(currentId(), 18) << progress;
        EXPECT_EQ(prefs()->getTutorialProgressFlag(), rolledBack) << progress;
    }
}

TEST_F(TutorialMenuSceneTest, TheDungeonListOffersOnlyTheTutorialDungeon) {
    ASSERT_NE(openAt(3), nullptr);
    auto* list = dynamic_cast<Tutorial::QuestDungeonContents*>(mMenu->getCurrentContents());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDungeonIds(), std::vector<int>{13}) << "the master's tutorial dungeon";

    // Dungeon 12 now shares the tutorial's category with 13, so the list has two candidates and
    // must still offer just one, the first.
    useTutorialDungeonMaster();
    // The menu is built again so that its list is made from the changed master data; the old list
    // pointer belongs to the previous scene and is fetched anew below.
    ASSERT_NE(openAt(3), nullptr);
    list = dynamic_cast<Tutorial::QuestDungeonContents*>(mMenu->getCurrentContents());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDungeonIds(), std::vector<int>{12}) << "the first of two";
}

TEST_F(TutorialMenuSceneTest, TheFirstVisitWelcomesThenPointsAtTheRow) {
    ASSERT_NE(openAt(0), nullptr);
    // The welcome appears some time after the page, so the test waits for it, with a limit of 2,
    // instead of expecting it at once.
    ASSERT_TRUE(mApp.runUntil([&] { return message() != nullptr; }, 2));
    EXPECT_EQ(message()->getMessageLabel()->getString(), Tutorial::QuestDungeonContents::kWelcomeMessage);
    // Time passes with the message still open, which shows that the arrow waits for the tap on the
    // button and not merely for a delay.
    mApp.advance(0.5);
    engine::Sprite* arrow = mMenu->getSupportLayer()->getArrow();
    EXPECT_FALSE(arrow->isVisible());
    mApp.tap(engine::testing::TestApp::centerOf(message()->getButton()));
    mApp.advance(0.5);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_FLOAT_EQ(arrow->getPositionX(), engine::Director::getInstance()->getVisibleSize().width / 2);
    // The arrow moves while it bounces, so a range is checked: 835 plus or minus 75 is 760 to 910,
    // and row 1 at 835 - 116 = 719 falls outside it.
    EXPECT_NEAR(arrow->getPositionY(), 835.0f, 75.0f) << "bouncing over row 0, not row 1 (719)";
}

TEST_F(TutorialMenuSceneTest, EveryTabAndTheBackKeyAreDeadUntilAPageEnablesOne) {
    ASSERT_NE(openAt(3), nullptr);
    mApp.advance(0.5);
    Fenwaro::Scenes::Menu::ContentsArea* first = mMenu->getCurrentContents();
    using Handler = void (Tutorial::MenuScene::*)(engine::Ref*, engine::ControlEvent);
    // The handlers are called directly, so it is the scene's own lock that has to refuse them,
    // whatever the tab bar does with touches.
    for (Handler tap : {&Tutorial::MenuScene::onTapHome, &Tutorial::MenuScene::onTapQuest,
                        &Tutorial::MenuScene::onTapZelvak, &Tutorial::MenuScene::onTapShop,
                        &Tutorial::MenuScene::onTapGacha, &Tutorial::MenuScene::onTapFriend})
        (mMenu.get()->*tap)(nullptr, engine::ControlEvent::TouchUpInside);
    mApp.back();
    // A page change takes time, so a wrongly accepted tap would only show after this wait;
    // checking at once would pass for the wrong reason.
    mApp.advance(1.0);
    EXPECT_EQ(mMenu->getCurrentContents(), first) << "nothing changed the page";
    EXPECT_EQ(running<Keltra::MessageDialog>(), nullptr) << "no exit question either";
}

TEST_F(TutorialMenuSceneTest, AnEnabledTabActsOnlyWhileTapsAreNotBlocked) {
    ASSERT_NE(openAt(3), nullptr);
    mApp.advance(0.5);
    Fenwaro::Scenes::Menu::ContentsArea* first = mMenu->getCurrentContents();
    mMenu->enableMenuTab(Item::Quest);
    // An index beyond the tabs must be harmless: the Quest tab enabled just before still has to
    // work further down.
    mMenu->enableMenuTab(17);
    // Two conditions guard a tab, being enabled and taps not being blocked. Quest is enabled
    // already, so the block alone must stop this first tap.
    mMenu->tapBlockOn();
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    mApp.advance(1.0);
    EXPECT_EQ(mMenu->getCurrentContents(), first) << "a blocked tap starts no page change";

    mMenu->tapBlockOff();
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    mApp.advance(1.0);
    // The id is 18 before and after, so only the changed pointer proves that a page change took
    // place.
    EXPECT_NE(mMenu->getCurrentContents(), first);
    EXPECT_EQ(currentId(), 18) << "a new dungeon list";
    // Enabling lasts for one page only. A page that wants a tab to work must enable it itself
    // after it has entered.
    EXPECT_FALSE(mMenu->isMenuTabEnabled(Item::Quest)) << "the new page locked the tabs again";
}

TEST_F(TutorialMenuSceneTest, BeforeThePartyIsEditedTheQuestTabOutsideTheEditorStillReachesTheDungeonList) {
    ASSERT_NE(openAt(2), nullptr);
    mApp.advance(0.5);
    ASSERT_EQ(currentId(), 23) << "the creature top, not the party editor";
    // At progress 2 no page has enabled Quest yet, so the test does it by hand to reach the
    // handler.
    mMenu->enableMenuTab(Item::Quest);
    mMenu->onTapQuest(nullptr, engine::ControlEvent::TouchUpInside);
    mApp.advance(1.0);
    EXPECT_EQ(currentId(), 18);
    // Reaching the dungeon list by tab leaves the flag at 2, so a restart would open the creature
    // top again.
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 2) << "no party was sent, so nothing is stored";
}

TEST_F(TutorialMenuSceneTest, TheRowArrowFollowsItsRow) {
    ASSERT_NE(openAt(3), nullptr);
    engine::Sprite* arrow = mMenu->getSupportLayer()->getArrow();
    const float centre = engine::Director::getInstance()->getVisibleSize().width / 2;
    for (int row : {0, 1, 2}) {
        mMenu->showSpotlightAndArrowOnTableViewCell(row);
        EXPECT_FLOAT_EQ(arrow->getPositionX(), centre) << row;
        // Rows lie 116 apart going down: 835, 719 and 603 for rows 0, 1 and 2. The exact
        // comparison works because no frame runs between the call and the check, so the bounce has
        // not moved the arrow.
        EXPECT_FLOAT_EQ(arrow->getPositionY(), 835.0f - 116.0f * static_cast<float>(row)) << row;
    }
}

// --- the tutorial data sync ---

class TutorialDataSyncTest : public TutorialMenuSceneTest {
protected:
    void SetUp() override {
        TutorialMenuSceneTest::SetUp();
        for (TutorialBattle battle :
             {TutorialBattle::Quest1, TutorialBattle::Quest2, TutorialBattle::Quest3, TutorialBattle::Normal})
            Tutorial::TutorialBattles::setFactory(battle, [battle] {
                engine::Scene* scene = engine::Scene::create();
                // The tag encodes the battle: 100 for Quest1, 101 for Quest2, 102 for Quest3 and
                // 103 for Normal. The tables below rely on this order of the enum.
                scene->setTag(100 + static_cast<int>(battle));
                return scene;
            });
        Fenwaro::Scenes::Opening::HandOver::setMenuFactory([this](int entrance) {
            // Noting the entrance shows both that the normal menu was asked for and which value it
            // was handed; it stays empty when the tutorial menu is built instead.
            mNormalMenuEntrance = entrance;
            engine::Scene* scene = engine::Scene::create();
            scene->setTag(200);
            return scene;
        });
    }
    // The scene running once `leave` was asked of a tutorial data sync at `progress`.
    int landedTag(int progress, void (Tutorial::DataSyncScene::*leave)(int), int entrance) {
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        engine::Scene* start = engine::Scene::create();
        // Tag 1 marks the scene that was there before, so a refused transition can be told from
        // one that landed elsewhere.
        start->setTag(1);
        run(start);
        mApp.advance(0.1);
        // Opens the transition guard. A started transition closes it and a closed one refuses the
        // next, so it has to be set for every run.
        Keltra::TransitionSupport::getInstance() = true;
        // The sync is never run as a scene itself; the reference keeps it alive while its exit is
        // called and the transition plays.
        engine::RefPtr<Tutorial::DataSyncScene> sync = Tutorial::DataSyncScene::create();
        (sync.get()->*leave)(entrance);
        mApp.advance(0.6);
        engine::Scene* now = engine::Director::getInstance()->getRunningScene();
        // The real tutorial menu is known by its type, not by a tag, so it is looked for first and
        // given the made-up value 300.
        if (now && running<Tutorial::MenuScene>()) return 300;
        return now ? now->getTag() : -1;
    }
    std::optional<int> mNormalMenuEntrance;
};

TEST_F(TutorialDataSyncTest, AnInterruptedBattleResumesInTheBattleOfTheValue) {
    // The result values 1, 4 and 7 still resume the battle just fought, 8 and 9 an ordinary one.
    // 12 and -1 have no battle, so the start scene with tag 1 stays.
    const std::pair<int, int> cases[] = {
        {0, 100}, {1, 100}, {2, 101}, {4, 101}, {5, 102}, {7, 102}, {8, 103}, {9, 103}, {12, 1}, {-1, 1},
    };
    for (const auto& [progress, tag] : cases) {
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        engine::Scene* start = engine::Scene::create();
        start->setTag(1);
        run(start);
        mApp.advance(0.1);
        Keltra::TransitionSupport::getInstance() = true;
        engine::RefPtr<Tutorial::DataSyncScene> sync = Tutorial::DataSyncScene::create();
        sync->transitionQuestScene();
        mApp.advance(0.6);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), tag) << progress;
    }
}

TEST_F(TutorialDataSyncTest, TheMenuIsTheTutorialsUntilTheTutorialIsFinished) {
    struct Case {
        int progress;
        int entrance;
        bool normal;
    };
    // Only 9 leads to the normal menu, and there the entrance is passed on unchanged. 12 is larger
    // but still gives the tutorial menu, so the test is for the exact value and not for 9 or more.
    for (const Case& c : {Case{0, 0, false}, Case{3, 1, false}, Case{8, 1, false}, Case{12, 0, false},
                          Case{9, 0, true}, Case{9, 1, true}}) {
        // The member outlives a case, so without the reset an entrance from an earlier case could
        // pass for this one's.
        mNormalMenuEntrance.reset();
        EXPECT_EQ(landedTag(c.progress, &Tutorial::DataSyncScene::transitionMenuScene, c.entrance),
                  c.normal ? 200 : 300)
            << c.progress;
        EXPECT_EQ(mNormalMenuEntrance, c.normal ? std::optional<int>(c.entrance) : std::nullopt)
            << c.progress;
    }
}

TEST_F(TutorialDataSyncTest, ThePartyPageStartsTheBattleOfTheValue) {
    // Starting differs from resuming at the result values: 1 starts the second battle and 4 the
    // third, because the battle before is over. Later values stay with the third.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 101}, {3, 101}, {4, 102}, {6, 102}, {8, 102}};
    for (const auto& [progress, tag] : cases) {
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(progress));
        engine::Scene* start = engine::Scene::create();
        start->setTag(1);
        run(start);
        mApp.advance(0.1);
        Keltra::TransitionSupport::getInstance() = true;
        EXPECT_TRUE(Tutorial::TutorialBattles::startQuest()) << progress;
        EXPECT_FALSE(Keltra::TransitionSupport::getInstance()) << "the guard is closed";
        mApp.advance(0.6);
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), tag) << progress;
    }
}

TEST_F(TutorialDataSyncTest, AClosedGuardOrAMissingBattleChangesNothing) {
    // Progress 2 starts Quest2, which is why that battle's factory is the one emptied below.
    EXPECT_TRUE(prefs()->saveTutorialProgressFlag(2));
    engine::Scene* start = engine::Scene::create();
    start->setTag(1);
    run(start);
    mApp.advance(0.1);
    Keltra::TransitionSupport::getInstance() = false;
    EXPECT_FALSE(Tutorial::TutorialBattles::startQuest());
    // The guard is opened again so that the second refusal can only come from the factory that
    // returns null.
    Keltra::TransitionSupport::getInstance() = true;
    Tutorial::TutorialBattles::setFactory(TutorialBattle::Quest2, [] { return nullptr; });
    EXPECT_FALSE(Tutorial::TutorialBattles::startQuest());
    mApp.advance(0.6);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getTag(), 1);
}

}  // namespace
