// A device change end to end against the local server: the code issued on the other pages of one
// settings directory, read from the operator mail, moves the account to a second, fresh directory
// through the opening's migration screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <SQLiteCpp/Statement.h>

#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateCodeContents.h"
#include "game/scenes/opening/DataMigrationScene.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

using Fenwaro::Scenes::Menu::HomeOtherDataMigrateCodeContents;
using Fenwaro::Scenes::Opening::DataMigrationScene;
using Fenwaro::Scenes::Opening::DataSyncScene;

class DeviceChangeTest : public menutest::MenuPageTest {
protected:
    // The settings and files of a device: everything the client stores lives there.
    void useDevice(const fwtest::TempDir& dir) {
        engine::Files::getInstance().setWritablePath(dir.path());
        engine::SettingsStore::getInstance().setFilePath(dir / "settings.json");
        // The migration screen's guide page comes from the local server.
        engine::SettingsStore::getInstance().setString("web_url", mServer->baseUrl() + "/");
    }
    // The code in the operator mail the client now holds, and the user id the mail names.
    std::pair<std::string, std::string> codeFromMail() const {
        std::string code, user;
        for (const auto& mail : mirror().getOperatorMailInfoList()) {
            const std::string& text = mail->getContents();
            const auto read = [&](const std::string& mark, std::string& out) {
                if (const auto at = text.find(mark); at != std::string::npos)
                    out = text.substr(at + mark.size(), text.find('\n', at) - at - mark.size());
            };
            read("機種変更コード：", code);
            read("ユーザーID：", user);
        }
        return {code, user};
    }
    std::string uuidOnServer(int userId) {
        std::string uuid;
        mServer->game().database().transact([&](SQLite::Database& db) {
            SQLite::Statement q(db, "SELECT uuid FROM users WHERE id = ?");
            q.bind(1, userId);
            if (q.executeStep()) uuid = q.getColumn(0).getString();
        });
        return uuid;
    }
    static engine::Node* findTag(engine::Node* node, int tag) {
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == tag) return child;
            if (engine::Node* found = findTag(child, tag)) return found;
        }
        return nullptr;
    }
    void tap(engine::Node* node) { mApp.tap(engine::testing::TestApp::centerOf(node)); }

    // Outlives the data sync the migration ends in.
    fwtest::TempDir mSecondDevice{"fw-second-device"};
};

TEST_F(DeviceChangeTest, ACodeIssuedOnTheOtherPagesMovesTheAccountToAFreshSettingsDirectory) {
    // The old device: player 2, the tutorial long finished.
    loginAs(2);
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    loadStatus();
    auto* page = open<HomeOtherDataMigrateCodeContents>();
    ASSERT_NE(page, nullptr);
    engine::Node* issue = findTag(page, HomeOtherDataMigrateCodeContents::kButtonTag);
    ASSERT_NE(issue, nullptr);
    tap(issue);
    ASSERT_TRUE(waitForDialog());
    EXPECT_NE(dialogMessage().find("「機種変更コード」の発行が完了しました。"), std::string::npos);
    pressOK();
    // Restarted as the message asks: the code is in the operator mail the status brings.
    loadStatus();
    const auto [code, mailedUser] = codeFromMail();
    ASSERT_EQ(code.size(), 10u) << "a mail with the code";
    EXPECT_EQ(mailedUser, "2");
    const std::string oldUuid = prefs()->getUserUUID();
    ASSERT_EQ(uuidOnServer(2), oldUuid);

    // The new device: nothing stored yet.
    useDevice(mSecondDevice);
    ASSERT_EQ(prefs()->getUserUUID(), "");
    ASSERT_EQ(prefs()->getTutorialProgressFlag(), 0);
    openingtest::startScene(mApp, DataMigrationScene::createScene());
    auto* migration = openingtest::screenOf<DataMigrationScene>(mApp);
    ASSERT_NE(migration, nullptr);
    tap(migration->nodes().inputButton);
    mApp.advance(0.5);
    ASSERT_EQ(migration->currentLayer(), DataMigrationScene::Layer::Input);
    migration->userIdBox()->type(mailedUser);
    migration->codeBox()->type(code);
    tap(migration->nodes().confirmButton);
    ASSERT_TRUE(
        mApp.runUntil([&] { return migration->currentLayer() == DataMigrationScene::Layer::Confirmation; }));
    tap(migration->nodes().yesButton);
    ASSERT_TRUE(mApp.runUntil([&] { return openingtest::screenOf<DataSyncScene>(mApp) != nullptr; }));

    const std::string newUuid = prefs()->getUserUUID();
    EXPECT_EQ(prefs()->getUserID(), 2);
    EXPECT_FALSE(newUuid.empty());
    EXPECT_NE(newUuid, oldUuid);
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9) << "the moved account skips the tutorial";
    EXPECT_EQ(uuidOnServer(2), newUuid) << "the server's record answers to the new device";
    EXPECT_TRUE(engine::SettingsStore::getInstance().getFilePath().starts_with(mSecondDevice.path()));

    EXPECT_TRUE(mLog.never(code)) << "the device-change code is never logged";
    EXPECT_TRUE(mLog.never(newUuid)) << "the new UUID is never logged";
}

}  // namespace
