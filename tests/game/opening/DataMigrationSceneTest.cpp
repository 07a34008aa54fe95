// The device-change screen against the local server: the input cleaning and checks, the confirm
// answers, a whole migration with the settings it leaves, the guide's web view over time and the back
// key with and without a dialog open.
#include <climits>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "game/api/URL.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/opening/DataMigrationScene.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/opening/OpeningServerTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using devserver::MsgMap;
using Fenwaro::Scenes::Opening::DataMigrationScene;
using Fenwaro::Scenes::Opening::DataSyncScene;
using Fenwaro::Scenes::Opening::TitleScene;
using Layer = DataMigrationScene::Layer;

// Written out here instead of taken from the scene, so a change of wording there makes these tests
// fail.
constexpr const char* kAskId = "ユーザーIDを入力して下さい。";
constexpr const char* kAskCode = "機種変コードを入力して下さい。";

// Runs the real scene against the local server, with the device's network state and its browser
// replaced by handlers the test controls.
class DataMigrationSceneTest : public openingtest::OpeningServerTest {
protected:
    void SetUp() override {
        OpeningServerTest::SetUp();
        // The handlers go in before the first scene is opened. This one reads mNetwork at every
        // call, so a test can go offline in the middle of a scene.
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kGetNetworkState,
            [this](const engine::HostArgs&) -> engine::HostResult { return mNetwork; });
        // Notes the address instead of opening it. A call without arguments is kept as an empty
        // string, so it still shows up in the list.
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kOpenURL, [this](const engine::HostArgs& args) -> engine::HostResult {
                mOpened.push_back(args.empty() ? "" : args[0]);
                return {};
            });
        open();
    }

    // Starts a new scene in its first layer. The tests with a table call it for every case, so
    // nothing typed or confirmed carries over.
    void open() { openingtest::startScene(mApp, DataMigrationScene::createScene()); }

    // Gives null when another screen is running, which the tests use to see whether a change of
    // scene has happened yet.
    template <class T>
    T* screen() const {
        return openingtest::screenOf<T>(mApp);
    }
    DataMigrationScene* scene() const { return screen<DataMigrationScene>(); }

    // Looks at the direct children of the running scene and returns the first dialog of type T, or
    // null if there is none or no scene is running.
    template <class T>
    T* dialog() const {
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : running->getChildren())
                if (auto* d = dynamic_cast<T*>(child)) return d;
        return nullptr;
    }
    // The text for a missing dialog differs from every message expected here, so a comparison
    // fails readably instead of reading through a null pointer.
    std::string message() const {
        auto* d = dialog<Keltra::MessageDialog>();
        return d ? d->getMessageLabel()->getString() : "(no dialog)";
    }

    // Sends a touch at the node's centre through the app instead of calling the button's handler,
    // so a button that is held back at that moment does not react.
    void tap(engine::Node* node) { mApp.tap(engine::testing::TestApp::centerOf(node)); }

    // Opens the input layer and types the two texts.
    void typeInput(const std::string& id, const std::string& code) {
        // Expects the start layer, where the input button is. The half second lets the change of
        // layer finish. The assertion below leaves only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        tap(scene()->nodes().inputButton);
        mApp.advance(0.5);
        ASSERT_EQ(scene()->currentLayer(), Layer::Input);
        scene()->userIdBox()->type(id);
        scene()->codeBox()->type(code);
    }

    // Logs in as the seeded player 2 on "the old device", issues a device-change code and reads it from
    // the operator mail; then forgets everything, as a new device would.
    std::string issueCode() {
        loginAs(2);
        // Receives the answer of the issue request. The mail with the code is on the server once
        // that answer is in, so loadStatus has to come after the wait.
        endpoint_test::Recorder issuer;
        EXPECT_TRUE(Fenwaro::API::DataMigrationIssue::getInstance()->request(&issuer, 1));
        EXPECT_TRUE(waitFor(issuer, 1));
        loadStatus();
        std::string code;
        // Goes through all mails without stopping, so if several carry a code, the last one in the
        // list is used.
        for (const auto& mail : mirror().getOperatorMailInfoList()) {
            const std::string& text = mail->getContents();
            const std::string mark = "機種変更コード：";
            if (const auto at = text.find(mark); at != std::string::npos)
                code = text.substr(at + mark.size(), 10);
        }
        EXPECT_EQ(code.size(), 10u);
        // The values of a device without an account. The migration test later relies on the -1 to
        // show that confirming has stored nothing.
        EXPECT_TRUE(prefs()->saveUserID(-1));
        EXPECT_TRUE(prefs()->saveUserUUID(""));
        EXPECT_TRUE(prefs()->saveSessionID(""));
        EXPECT_TRUE(prefs()->saveTutorialProgressFlag(0));
        return code;
    }

    // Counts the requests to one path since the last clearReceivedCalls, so a test that expects an
    // exact number clears the list first.
    std::size_t calls(const std::string& path) { return mServer->api().receivedCalls(path).size(); }

    // Packs a reply that has only a header: its status and, if given, a message. This status is
    // separate from the HTTP status passed to answerOnce, and one test below makes the two differ.
    static std::string header(int status, const char* message) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> pk(buffer);
        pk.pack_map(1);
        pk.pack(std::string("header"));
        // The map's size is written before its entries and must match them: two with a message,
        // one without. A null message leaves the key out instead of sending it empty.
        pk.pack_map(message ? 2 : 1);
        pk.pack(std::string("status"));
        pk.pack(status);
        if (message) {
            pk.pack(std::string("error_message"));
            pk.pack(std::string(message));
        }
        // Built with the explicit length, because packed data may contain zero bytes that would
        // end a C string early.
        return std::string(buffer.data(), buffer.size());
    }

    // What the network handler reports: with 0 the scene shows its offline message, with 2
    // requests go out.
    int mNetwork = 2;
    std::vector<std::string> mOpened;
};

TEST_F(DataMigrationSceneTest, TypedUserIdsAreDigitsOnlyWithinTheIntRange) {
    // Leading zeros are dropped, so 007 is 7, but 000 comes to zero and is no id. 2147483647 is
    // the largest int and still passes; one more is refused instead of wrapping round.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"123456", 123456},           {"007", 7},           {"2147483647", INT_MAX},
        {"2147483648", std::nullopt}, {"", std::nullopt},   {"000", std::nullopt},
        {"12a", std::nullopt},        {"-1", std::nullopt}, {"+1", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DataMigrationScene::parseUserId(text), expected) << text;
}

TEST_F(DataMigrationSceneTest, TheInputIsCleanedAndCheckedBeforeAnythingIsSent) {
    // The rows also fix the order of the checks: id, then code, then network. With both texts
    // empty and the device offline, the message asks for the id.
    const struct {
        const char* id;
        const char* code;
        int network;
        const char* expectedMessage;  // null: the request goes out
        // As the server recorded the fields: the id goes out as a number, while the code is text
        // and so stands in quotes, which keeps its leading zero.
        const char* sentId;
        const char* sentCode;
    } cases[] = {
        {"1 234,5.6", "01234 56789", 2, nullptr, "123456", "\"0123456789\""},
        {"", "0123456789", 2, kAskId, nullptr, nullptr},
        {" , . ", "0123456789", 2, kAskId, nullptr, nullptr},
        {"12345678901", "0123456789", 2, kAskId, nullptr, nullptr},
        {"-12", "0123456789", 2, kAskId, nullptr, nullptr},
        {"12", "", 2, kAskCode, nullptr, nullptr},
        {"12", "   ", 2, kAskCode, nullptr, nullptr},
        {"", "", 0, kAskId, nullptr, nullptr},
        {"12", "0123456789", 0, Fenwaro::Scenes::kNetworkDisconnectMessage, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("id '") + c.id + "' code '" + c.code + "' network " +
                     std::to_string(c.network));
        // The count must start from zero in every case, or a request from an earlier row would be
        // taken for one from this row.
        mServer->api().clearReceivedCalls();
        mNetwork = c.network;
        open();
        ASSERT_NO_FATAL_FAILURE(typeInput(c.id, c.code));
        tap(scene()->nodes().confirmButton);
        // One frame is enough for a refusal to show, as the checks need no answer from the server.
        mApp.step();
        if (c.expectedMessage) {
            EXPECT_EQ(message(), c.expectedMessage);
            EXPECT_FALSE(scene()->isBusy());
            // Gives a request that was sent by mistake the time to arrive before the count is
            // checked.
            mApp.advance(0.5);
            EXPECT_EQ(calls("data_migration/confirm"), 0u);
            continue;
        }
        EXPECT_TRUE(scene()->isBusy());
        ASSERT_TRUE(mApp.runUntil([&] { return calls("data_migration/confirm") > 0; }));
        const auto sent = mServer->api().receivedCalls("data_migration/confirm").back().dataFields;
        EXPECT_EQ(sent.at("user_id"), c.sentId);
        EXPECT_EQ(sent.at("code"), c.sentCode);
        // Lets the answer be dealt with before the next case opens a new scene, so that it does
        // not arrive there.
        ASSERT_TRUE(mApp.runUntil([&] { return !scene()->isBusy(); }));
    }
}

TEST_F(DataMigrationSceneTest, ConfirmAnswers) {
    // A reply with status 200 and a user, but no id. The scene must treat it as a failure, since
    // there is no account to confirm.
    const std::string noId =
        answerBody(MsgMap(mZone).set("user", MsgMap(mZone).setText("name", "x").object()).object());
    const std::string account = answerBody(MsgMap(mZone)
                                               .set("user", MsgMap(mZone)
                                                                .setInt("id", 12345)
                                                                .setText("name", "たびびと")
                                                                .setInt("level", 7)
                                                                .setInt("zelvak_stones", 30)
                                                                .object())
                                               .object());
    // One row per kind of answer, with the state expected once everything has been shown.
    // Maintenance is the only row that stays busy, because its question still waits for the
    // player.
    const struct {
        const char* name;
        int status;
        std::string body;
        int layer;            // where the screen is once the answer has been shown
        const char* message;  // of the message dialog; null: none
        bool maintenance;     // the maintenance question is shown
        bool busy;            // still holding input back
    } cases[] = {
        {"the account", 200, account, Layer::Confirmation, nullptr, false, false},
        {"a success without the id", 200, noId, Layer::Input, Fenwaro::Scenes::kAPIFailMessage, false, false},
        {"refused with a message", 400, header(400, "ユーザーIDまたは機種変更コードが正しくありません。"),
         Layer::Input, "ユーザーIDまたは機種変更コードが正しくありません。", false, false},
        {"maintenance", 503, header(503, nullptr), Layer::Input, nullptr, true, true},
        {"not authorised", 401, header(401, "認証に失敗しました。"), Layer::Input, "認証に失敗しました。",
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        answerOnce("data_migration/confirm", c.status, c.body);
        ASSERT_NO_FATAL_FAILURE(typeInput("12345", "0123456789"));
        tap(scene()->nodes().confirmButton);
        // Waits for the request itself to end. The scene shows the result a little later, and the
        // checks that follow look at that gap.
        ASSERT_TRUE(
            mApp.runUntil([] { return !Fenwaro::API::DataMigrationConfirm::getInstance()->isPending(); }));
        mApp.advance(0.1);
        // Between the answer and 0.25 s nothing may have changed yet. The 401 case is left out, so
        // nothing is claimed about when its dialog appears.
        if (c.status != 401) {
            EXPECT_EQ(dialog<Keltra::MessageDialog>(), nullptr) << "answers show after 0.25 s";
            EXPECT_EQ(dialog<Keltra::YesNoDialog>(), nullptr) << "answers show after 0.25 s";
            EXPECT_EQ(scene()->currentLayer(), Layer::Input);
        }
        // Enough for the rest of the delay and for the change to the confirmation layer after it.
        mApp.advance(0.7);
        EXPECT_EQ(scene()->currentLayer(), c.layer);
        EXPECT_EQ(scene()->isBusy(), c.busy);
        if (c.message)
            EXPECT_EQ(message(), c.message);
        else
            EXPECT_EQ(dialog<Keltra::MessageDialog>(), nullptr);
        EXPECT_EQ(dialog<Keltra::YesNoDialog>() != nullptr, c.maintenance);
        mServer->api().clearReceivedCalls();
    }
    // The last shown account.
    open();
    answerOnce("data_migration/confirm", 200, account);
    ASSERT_NO_FATAL_FAILURE(typeInput("12345", "0123456789"));
    tap(scene()->nodes().confirmButton);
    ASSERT_TRUE(mApp.runUntil([&] { return scene()->currentLayer() == Layer::Confirmation; }));
    const auto& n = scene()->nodes();
    // The id is shown with a comma between the thousands, while confirmedUserId below keeps the
    // plain number that the migration needs.
    EXPECT_EQ(n.idValue->getString(), "12,345");
    EXPECT_EQ(n.nameValue->getString(), "たびびと");
    EXPECT_EQ(n.levelValue->getString(), "7");
    EXPECT_EQ(n.stonesValue->getString(), "30個");
    EXPECT_EQ(scene()->confirmedUserId(), 12345);
}

// The two failures come in different dialogs, a question for 503 and a plain message for 401, but
// both must end in the title screen.
TEST_F(DataMigrationSceneTest, MaintenanceAndAuthFailuresEndInTheTitle) {
    for (int status : {503, 401}) {
        SCOPED_TRACE(status);
        open();
        answerOnce("data_migration/confirm", status, header(status, nullptr));
        ASSERT_NO_FATAL_FAILURE(typeInput("12345", "0123456789"));
        tap(scene()->nodes().confirmButton);
        // Waits for either dialog; the branch below then checks that its kind fits the status.
        ASSERT_TRUE(mApp.runUntil([&] {
            return dialog<Keltra::YesNoDialog>() != nullptr || dialog<Keltra::MessageDialog>() != nullptr;
        }));
        mApp.advance(0.5);
        if (auto* question = dialog<Keltra::YesNoDialog>()) {
            EXPECT_EQ(status, 503);
            EXPECT_EQ(question->getTitleLabel()->getString(), "メンテナンス");
            tap(question->getYesButton());  // "戻る"
        } else {
            EXPECT_EQ(status, 401);
            tap(dialog<Keltra::MessageDialog>()->getButton());
        }
        mApp.advance(1.0);
        EXPECT_NE(screen<TitleScene>(), nullptr);
    }
}

TEST_F(DataMigrationSceneTest, AMigrationStoresTheAccountAndOpensDataSync) {
    const std::string code = issueCode();
    ASSERT_EQ(code.size(), 10u);
    mServer->api().clearReceivedCalls();
    // Types the real code with a space after the fifth character, so the cleaning is tested on a
    // code that the server must then accept.
    ASSERT_NO_FATAL_FAILURE(typeInput("2", code.substr(0, 5) + " " + code.substr(5)));
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_migration_input.png")));
    tap(scene()->nodes().confirmButton);
    ASSERT_TRUE(mApp.runUntil([&] { return scene()->currentLayer() == Layer::Confirmation; }));
    EXPECT_EQ(scene()->nodes().idValue->getString(), "2");
    EXPECT_EQ(scene()->nodes().nameValue->getString(), "ナカバ");
    mApp.step();
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_migration_confirm.png")));
    EXPECT_EQ(prefs()->getUserID(), -1) << "confirming stores nothing";

    // Two taps with no time between them: the second comes while the first request is still under
    // way and must be ignored.
    tap(scene()->nodes().yesButton);
    tap(scene()->nodes().yesButton);
    // The account is stored as soon as the answer has been handled, before the change of scene, so
    // this marks the start of the 0.25 s delay.
    ASSERT_TRUE(mApp.runUntil([&] { return prefs()->getUserID() == 2; }));
    // After 0.2 s the old screen must still be there; the further 0.3 s below goes safely past the
    // delay.
    mApp.advance(0.2);
    EXPECT_EQ(screen<DataSyncScene>(), nullptr) << "data sync follows 0.25 s after the answer";
    mApp.advance(0.3);
    EXPECT_NE(screen<DataSyncScene>(), nullptr);
    EXPECT_EQ(calls("data_migration/migrate"), 1u) << "two taps, one request";
    const auto sent = mServer->api().receivedCalls("data_migration/migrate").back().dataFields;
    EXPECT_EQ(sent.at("user_id"), "2");
    EXPECT_EQ(sent.at("code"), "\"" + code + "\"");
    // The stored UUID must be the one sent with the request, and a new one: the check after next
    // compares it with the one player 2 had on the old device.
    const std::string uuid = prefs()->getUserUUID();
    EXPECT_EQ("\"" + uuid + "\"", sent.at("uuid"));
    EXPECT_NE(uuid, endpoint_test::fixtureUuid(2));
    EXPECT_EQ(prefs()->getTutorialProgressFlag(), 9);
    EXPECT_TRUE(mLog.never(code)) << "the device-change code is never logged";
    EXPECT_TRUE(mLog.never(uuid)) << "the new UUID is never logged";
}

TEST_F(DataMigrationSceneTest, AFailedMigrationWaitsInTheFailureDialogAndStoresNothing) {
    const struct {
        const char* name;
        int network;
        int status;  // 0: no answer is set up
        std::string body;
        const char* message;
    } cases[] = {
        {"offline", 0, 0, "", Fenwaro::Scenes::kNetworkDisconnectMessage},
        {"refused with a message", 2, 500, header(500, "移行できませんでした。"), "移行できませんでした。"},
        {"a success without the id", 2, 200,
         answerBody(MsgMap(mZone).set("user", MsgMap(mZone).object()).object()),
         Fenwaro::Scenes::kAPIFailMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // The network has to be up again after the offline row, or the confirmation that leads to
        // the step under test would fail first.
        mNetwork = 2;
        answerOnce("data_migration/confirm", 200,
                   answerBody(MsgMap(mZone).set("user", MsgMap(mZone).setInt("id", 77).object()).object()));
        ASSERT_NO_FATAL_FAILURE(typeInput("77", "0123456789"));
        tap(scene()->nodes().confirmButton);
        ASSERT_TRUE(mApp.runUntil([&] { return scene()->currentLayer() == Layer::Confirmation; }));
        // Changed only after the account has been confirmed, so that the migration alone meets the
        // failure.
        mNetwork = c.network;
        // No answer is prepared for the offline row, since no request goes out that could use it
        // up.
        if (c.status) answerOnce("data_migration/migrate", c.status, c.body);
        tap(scene()->nodes().yesButton);
        ASSERT_TRUE(mApp.runUntil([&] { return dialog<Keltra::MessageDialog>() != nullptr; }));
        mApp.advance(0.5);
        EXPECT_EQ(message(), c.message);
        // Offline the request is not sent, so the scene is free while the dialog shows. After a
        // refused request it stays busy until the button is tapped.
        EXPECT_EQ(scene()->isBusy(), c.network != 0) << "busy until the failure dialog's OK";
        tap(dialog<Keltra::MessageDialog>()->getButton());
        mApp.advance(0.5);
        EXPECT_FALSE(scene()->isBusy());
        EXPECT_EQ(scene()->currentLayer(), Layer::Confirmation);
        // Still the values of a device without an account: a failed migration must store neither
        // the id nor the UUID sent with it.
        EXPECT_EQ(prefs()->getUserID(), -1);
        EXPECT_EQ(prefs()->getUserUUID(), "");
    }
}

TEST_F(DataMigrationSceneTest, NoGoesBackToTheInputWithTheAccountForgottenAndTheTextsKept) {
    // A user with nothing but an id is enough to reach the confirmation, as the row without an id
    // above shows from the other side.
    answerOnce("data_migration/confirm", 200,
               answerBody(MsgMap(mZone).set("user", MsgMap(mZone).setInt("id", 77).object()).object()));
    ASSERT_NO_FATAL_FAILURE(typeInput("77", "0123456789"));
    tap(scene()->nodes().confirmButton);
    ASSERT_TRUE(mApp.runUntil([&] { return scene()->currentLayer() == Layer::Confirmation; }));
    tap(scene()->nodes().noButton);
    mApp.advance(0.5);
    EXPECT_EQ(scene()->currentLayer(), Layer::Input);
    // 0 stands for no confirmed account. parseUserId refuses zero, so it cannot be mistaken for an
    // id the player typed.
    EXPECT_EQ(scene()->confirmedUserId(), 0);
    EXPECT_EQ(scene()->userIdBox()->getText(), "77");
    EXPECT_EQ(scene()->codeBox()->getText(), "0123456789");
    EXPECT_EQ(calls("data_migration/migrate"), 0u);
}

TEST_F(DataMigrationSceneTest, TheGuideShowsItsPageOnlyAfterTheFadeAndHidesItAtOnce) {
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_migration_start.png")));
    engine::WebView* web = scene()->guideWebView();
    EXPECT_EQ(web->getURL(), Fenwaro::API::URL::DataMigrationGuideURL());
    EXPECT_EQ(web->getContentSize().width, 580);
    EXPECT_EQ(web->getContentSize().height, 680);
    EXPECT_FALSE(web->isVisible());

    tap(scene()->nodes().guideButton);
    // The two waits frame the moment the page appears: at 0.4 s the layer is visible but still
    // fading in, and by 0.5 s the web view has to be there too.
    mApp.advance(0.4);
    EXPECT_TRUE(scene()->nodes().layers[Layer::Guide]->isVisible());
    EXPECT_FALSE(web->isVisible()) << "not during the fade";
    mApp.advance(0.1);
    EXPECT_TRUE(web->isVisible());
    EXPECT_EQ(scene()->currentLayer(), Layer::Guide);
    // The page loads on its own time, so the picture has to wait for it and for one more frame to
    // draw it.
    ASSERT_TRUE(mApp.runUntil([&] { return !web->isLoading(); }));
    mApp.step();
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_migration_guide.png")));

    // Leaving works the other way round: the web view goes in the same step, while its layer takes
    // until the end of the fade to disappear.
    mApp.back();
    EXPECT_FALSE(web->isVisible()) << "hidden as soon as the player leaves";
    mApp.advance(0.5);
    EXPECT_EQ(scene()->currentLayer(), Layer::Start);
    EXPECT_FALSE(scene()->nodes().layers[Layer::Guide]->isVisible());
    std::cout << "screenshots in " << screenshotPath("") << "\n";
}

TEST_F(DataMigrationSceneTest, TheBackKeyStepsBackAndLeavesAnOpenDialogToItself) {
    // From the input layer with the request for the ID open: the press closes the dialog only.
    ASSERT_NO_FATAL_FAILURE(typeInput("", ""));
    tap(scene()->nodes().confirmButton);
    mApp.step();
    ASSERT_EQ(message(), kAskId);
    mApp.back();
    mApp.advance(0.6);
    EXPECT_EQ(dialog<Keltra::MessageDialog>(), nullptr);
    EXPECT_EQ(scene()->currentLayer(), Layer::Input);

    // The maintenance question after an authentication failure takes no keys and leaves the screen
    // free, yet the press must not change the screen under it.
    answerOnce("data_migration/confirm", 503, header(401, nullptr));
    // Types straight into the boxes, because the input layer is still open and typeInput would
    // look for the button on the start layer.
    scene()->userIdBox()->type("5");
    scene()->codeBox()->type("0123456789");
    tap(scene()->nodes().confirmButton);
    ASSERT_TRUE(mApp.runUntil([&] { return dialog<Keltra::YesNoDialog>() != nullptr; }));
    mApp.advance(0.5);
    ASSERT_FALSE(scene()->isBusy());
    mApp.back();
    mApp.advance(0.5);
    EXPECT_EQ(scene()->currentLayer(), Layer::Input);
    ASSERT_NE(dialog<Keltra::YesNoDialog>(), nullptr);
    tap(dialog<Keltra::YesNoDialog>()->getNoButton());  // "確認する": the page, then the question again
    mApp.advance(1.0);
    EXPECT_EQ(mOpened, std::vector<std::string>{Fenwaro::API::URL::MaintenanceURL()});
    ASSERT_NE(dialog<Keltra::YesNoDialog>(), nullptr);
    // Taken away by hand: one button leads to the title and the other brings the question back, so
    // neither leaves this screen without a dialog.
    dialog<Keltra::YesNoDialog>()->removeFromParent();

    // Without a dialog: input → start → title.
    mApp.back();
    mApp.advance(0.5);
    EXPECT_EQ(scene()->currentLayer(), Layer::Start);
    mApp.back();
    mApp.advance(0.5);
    EXPECT_NE(screen<TitleScene>(), nullptr);
}

TEST_F(DataMigrationSceneTest, ButtonsAndTheBackKeyWaitWhileALayerChanges) {
    // The back key and the guide button come in the middle of the change to the input layer. Both
    // must be dropped, not kept for later, so the scene still ends in the input layer.
    tap(scene()->nodes().inputButton);
    mApp.back();
    tap(scene()->nodes().guideButton);
    mApp.advance(0.5);
    EXPECT_EQ(scene()->currentLayer(), Layer::Input);
    EXPECT_FALSE(scene()->nodes().layers[Layer::Start]->isVisible());
    // Asking for the layer that is already shown returns false, so no second change starts.
    EXPECT_FALSE(scene()->replaceLayer(Layer::Input)) << "already there";
}

TEST_F(DataMigrationSceneTest, TheTitleDeviceChangeButtonOpensThisScreen) {
    // Has to be registered before the button is tapped, as this is what connects the title's
    // button with the device-change screen.
    DataMigrationScene::registerHandOver();
    openingtest::startScene(mApp, TitleScene::createScene());
    auto* title = screen<TitleScene>();
    ASSERT_NE(title, nullptr);
    // Gives the title time to settle before the tap, so that the button takes it.
    mApp.advance(0.5);
    tap(title->nodes().dataMigrationButton);
    mApp.advance(0.5);
    EXPECT_NE(scene(), nullptr);
}

}  // namespace
