#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/stage/BossBattleTransitionAnimation.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"
#include "game/scenes/quest/world/World.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/game/quest/puzzle/PuzzleTestSupport.h"

namespace questscene_test {

using Fenwaro::Data::Local::QuestProgressDataManager;
using Fenwaro::Scenes::Quest::BossBattleTransitionAnimation;
using Fenwaro::Scenes::Quest::Element;
using Fenwaro::Scenes::Quest::QuestScene;
using Fenwaro::Scenes::Quest::World;

// The seeded mid-game player logged in on the local server over loopback, with a helper chosen and the
// first stage of the first dungeon started (three waves: three enemies, one, and the boss), as the
// menu leaves things before it opens the battle. The battle scene itself is opened by each test.
class QuestSceneTest : public endpoint_test::EndpointTest {
protected:
    static constexpr int kPlayer = 2;
    static constexpr int kDungeon = 1;
    static constexpr int kStage = 101;

    void SetUp() override {
        endpoint_test::EndpointTest::SetUp();
        if (HasFatalFailure()) return;
        engine::Files::getInstance().setResourceRoots({FENWARO_SOURCE_DIR "/res/"});
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        ASSERT_NO_FATAL_FAILURE(writeDownloads());
        ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData());
        ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
        ASSERT_NO_FATAL_FAILURE(startQuest());
    }

    // Logs the player in and starts their quest.
    virtual void startQuest() {
        ASSERT_NO_FATAL_FAILURE(loginAs(kPlayer));
        ASSERT_NO_FATAL_FAILURE(loadStatus());
        endpoint_test::Recorder r;
        ASSERT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&r, 1, kDungeon, kStage));
        ASSERT_TRUE(waitFor(r, 1));
        ASSERT_FALSE(mirror().getUserFriendInfoList().empty());
        const int helper = mirror().getUserFriendInfoList()[0]->getUserId();
        ASSERT_TRUE(Fenwaro::API::QuestStage::getInstance()->request(&r, 2, kDungeon, kStage,
                                                                     mirror().getPartyId(), helper));
        ASSERT_TRUE(waitFor(r, 2));
        ASSERT_EQ(r.calls[1].outcome, endpoint_test::Outcome::Succeeded);
    }

    // The pictures and master files as data sync leaves them: stored as the local server serves them.
    static void writeDownloads() {
        namespace Paths = Fenwaro::DLResourcesPath;
        static const std::vector<devserver::ResourceSite::File> files =
            devserver::makeFixtureFiles(endpoint_test::sourceDir() / "devserver" / "data");
        const auto& store = *Keltra::FileUtils::getInstance();
        for (const auto& file : files) {
            if (file.type != Paths::Zelvak && file.type != Paths::Data && file.type != Paths::Dungeon)
                continue;
            const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
            ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
        }
    }

    // Opens the battle as the first scene and lets it finish entering.
    QuestScene* open() {
        engine::Scene* scene = QuestScene::createScene(false);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        openingtest::startScene(mApp, scene);
        mScene = openingtest::screenOf<QuestScene>(mApp);
        return mScene.get();
    }

    static QuestProgressDataManager& progress() { return *QuestProgressDataManager::getInstance(); }
    World& world() const { return *mScene->getWorld(); }
    double now() const { return static_cast<double>(mApp.frame()) / 60.0; }

    // Runs frames until `condition`, at most `seconds` of game time; false when it never held.
    bool runFor(double seconds, const std::function<bool()>& condition) {
        for (double t = 0; t < seconds; t += engine::testing::TestApp::kFrame) {
            if (condition()) return true;
            mApp.step();
        }
        return condition();
    }
    bool untilPlayerMove(double seconds = 30) {
        return runFor(seconds, [this] { return world().isAllowUserAction(); });
    }

    Element leaderElement() const {
        const auto* leader = progress().getAllyZelvakInfo(QuestProgressDataManager::kLeaderSlot);
        return leader && leader->getRecord() ? leader->getRecord()->getElement() : 0;
    }
    // A board whose bottom row starts with five beads of the leader's element; nothing else connects.
    void dealFiveOfLeader() {
        const Element l = leaderElement();
        const Element a = static_cast<Element>((l + 1) % 5), b = static_cast<Element>((l + 2) % 5);
        const char letters[] = "RBGYP";
        const char L = letters[l], A = letters[a], B = letters[b];
        const std::string ab{A, B, A, B, A, B}, ba{B, A, B, A, B, A};
        auto* board = mScene->getPuzzleLayer();
        board->stopPuzzle();
        ASSERT_TRUE(board->resetDrops(
            Fenwaro::Scenes::Quest::testing::boardFromRows({ab, ba, ab, ba, std::string(5, L) + A})));
        ASSERT_TRUE(board->startPuzzle());
    }
    engine::Vec2 cell(int x, int y) const {
        auto* board = mScene->getPuzzleLayer();
        return board->convertToWorldSpace(board->convertPointToPosition(x, y));
    }
    // Drags along the bottom row's five leader beads and releases.
    void dragFive() {
        std::vector<engine::Vec2> path;
        for (int x = 0; x < 5; ++x)
            path.push_back(cell(x, 0));
        mApp.drag(path, 0.4);
    }
    // Leaves every enemy of the wave with 1 HP and drags five beads: an all-enemy attack clears it.
    void clearWave() {
        for (auto* enemy : progress().getEnemyZelvakInfoList())
            if (enemy && !enemy->isDead()) enemy->setCurrentHP(1);
        ASSERT_NO_FATAL_FAILURE(dealFiveOfLeader());
        dragFive();
    }

    BossBattleTransitionAnimation* bossIntro() const {
        for (engine::Node* child : mScene->getChildren())
            if (auto* intro = dynamic_cast<BossBattleTransitionAnimation*>(child)) return intro;
        return nullptr;
    }
    // Plays the first two waves, each with one drag, and stops when the boss intro begins.
    void playToBossIntro() {
        ASSERT_NE(open(), nullptr);
        ASSERT_TRUE(untilPlayerMove());
        for (int wave = 0; wave < 2; ++wave) {
            ASSERT_NO_FATAL_FAILURE(clearWave());
            ASSERT_TRUE(runFor(20, [&] { return progress().mCurBattle == wave + 1; })) << "wave " << wave;
            if (wave == 0) {
                ASSERT_TRUE(untilPlayerMove());
            }
        }
        ASSERT_TRUE(runFor(5, [&] { return bossIntro() != nullptr; }));
    }
    // Loses the current turn: the party at 1 HP, every enemy striking now.
    void loseTurn() {
        progress().mCurPlayerHP = 1;
        for (auto* enemy : progress().getEnemyZelvakInfoList()) {
            enemy->setCurrentHP(999999);
            enemy->setAttackCountdown(1);
        }
        ASSERT_NO_FATAL_FAILURE(dealFiveOfLeader());
        dragFive();
    }
    Keltra::YesNoDialog* waitForQuestion(double seconds = 20) {
        runFor(seconds, [&] { return dialog<Keltra::YesNoDialog>() != nullptr; });
        return dialog<Keltra::YesNoDialog>();
    }
    template <class T>
    T* dialog() const {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // The yes/no dialog on the running scene with that title, or null.
    Keltra::YesNoDialog* question(const std::string& title) const {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* q = dynamic_cast<Keltra::YesNoDialog*>(child);
                    q && q->getTitleLabel() && q->getTitleLabel()->getString() == title)
                    return q;
        return nullptr;
    }
    // Lets a dialog finish appearing, then taps the button.
    void press(engine::ControlButton* button) {
        ASSERT_NE(button, nullptr);
        engine::RefPtr<engine::ControlButton> held(button);
        mApp.advance(0.5);
        mApp.tap(engine::testing::TestApp::centerOf(held.get()));
    }
    std::size_t effects(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            n += call.find(name) != std::string::npos;
        return n;
    }
    engine::RefPtr<QuestScene> mScene;
};

}  // namespace questscene_test
