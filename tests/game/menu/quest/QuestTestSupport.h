/*
 * Puts a headless app in the state the quest result page starts from. The fixture pins the clock
 * and writes the creature pictures and data files to local storage, then finishedQuest plays a
 * quest against the local server as player 2 and saves the outcome flag in the client's quest
 * progress. Call finishedQuest before reading mBefore, which holds the player's row from after the
 * quest's start, so later differences belong to the result.
 */
#pragma once

#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <filesystem>
#include <string>

#include "devserver/resources/ResourceFixtures.h"
#include "engine/scene/Scene.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/services/FileUtils.h"
#include "tests/game/menu/MenuPageTest.h"

namespace questtest {

// The species, skills, level tables and creature pictures a download leaves, stored and loaded.
inline void storeDownloadedFiles() {
    namespace DL = Fenwaro::DLResourcesPath;
    const auto& store = *Keltra::FileUtils::getInstance();
    // The fixture list holds other resource types too; creature pictures and data files are all
    // that get written here.
    for (const auto& file :
         devserver::makeFixtureFiles(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data")) {
        if (file.type != DL::Zelvak && file.type != DL::Data) continue;
        const std::string path = DL::getRootPathWithType(file.type) + "/" + file.name;
        // A failed ASSERT returns from this helper alone. SetUp calls it last, and GoogleTest
        // skips the test body after a fatal failure in SetUp.
        ASSERT_TRUE(store.saveDataToFile(path, file.bytes.data(), file.bytes.size())) << path;
    }
    // The species are in already; the level tables and skills are not.
    ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
    ASSERT_TRUE(Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData());
    ASSERT_TRUE(Fenwaro::Scenes::loadAllZelvakIconAtlas());
}

// The quest result page against the local server: a player who has just finished a quest there, with
// the files a download leaves.
class QuestResultTest : public menutest::MenuPageTest {
protected:
    void SetUp() override {
        MenuPageTest::SetUp();
        // The clock takes milliseconds, hence the seconds times 1000; LL keeps the product in 64
        // bits.
        mApp.clock().setEpochMilliseconds(1798372800LL * 1000);
        storeDownloadedFiles();
    }

    // Player 2 starts stage 202 of dungeon 2 with `helper` and ends it as `flag`; the server's row
    // before the result is kept.
    void finishedQuest(int helper, int flag, const std::string& assignments = "") {
        loginAs(2);
        // The text goes into the SQL as it stands, for example "money = 5, stones = 0". It has to
        // run before loadStatus, or the client would load the old values.
        if (!assignments.empty()) onServer("UPDATE users SET " + assignments + " WHERE id = 2;");
        loadStatus();
        // One recorder serves both requests, so the waits count up: 1 after the friends call, 2
        // after the stage call, whose outcome is calls[1].
        endpoint_test::Recorder r;
        ASSERT_TRUE(Fenwaro::API::FriendsAvailable::getInstance()->request(&r, 1, 2, 202));
        ASSERT_TRUE(waitFor(r, 1));
        ASSERT_TRUE(Fenwaro::API::QuestStage::getInstance()->request(&r, 2, 2, 202, 1, helper));
        ASSERT_TRUE(waitFor(r, 2));
        ASSERT_EQ(r.calls[1].outcome, endpoint_test::Outcome::Succeeded);
        Fenwaro::Data::Local::QuestProgressDataManager::getInstance()->mProgressFlag = flag;
        ASSERT_TRUE(Fenwaro::Data::Local::QuestProgressDataManager::getInstance()->serialize());
        mBefore = serverRow();
    }
    struct Row {
        int level, exp, money, stones;
    };
    Row serverRow() {
        Row row{};
        mServer->game().database().transact([&](SQLite::Database& db) {
            SQLite::Statement q(db, "SELECT level, exp, money, stones FROM users WHERE id = 2");
            q.executeStep();
            row = {q.getColumn(0).getInt(), q.getColumn(1).getInt(), q.getColumn(2).getInt(),
                   q.getColumn(3).getInt()};
        });
        return row;
    }
    // Null while no scene runs or when the status page is not a direct child of the running scene.
    Fenwaro::Scenes::Status::StatusScene* statusScene() const {
        engine::Scene* scene = mApp.scene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* status = dynamic_cast<Fenwaro::Scenes::Status::StatusScene*>(child)) return status;
        return nullptr;
    }
    bool statusShown() const { return statusScene() != nullptr; }
    static bool stored(const char* path) { return Keltra::FileUtils::getInstance()->isExistFileInWD(path); }
    bool hasReload(const std::string& what) const {
        for (const std::string& r : mManager->reloads)
            if (r == what) return true;
        return false;
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        mApp.tap(engine::testing::TestApp::centerOf(node));
        mApp.step();
    }

    Row mBefore{};
};

}  // namespace questtest
