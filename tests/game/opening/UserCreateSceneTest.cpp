// The user-creation screen against the local server: the name rules, the three steps and their back
// paths, one request for two taps on "はい", and a failed request starting the screen again.
#include <cstdlib>
#include <iostream>

#include "engine/core/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "game/scenes/opening/TitleScene.h"
#include "game/scenes/opening/UserCreateScene.h"
#include "keltra/ui/MessageDialog.h"
#include "tests/game/api/EndpointTestSupport.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace {

using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverPlaceholderScene;
using Fenwaro::Scenes::Opening::HandOverTarget;
using Fenwaro::Scenes::Opening::TitleScene;
using Fenwaro::Scenes::Opening::UserCreateScene;

// SetUp() ends with the screen open, so a test can start typing and tapping at once. The helpers
// look the screen and the dialog up again on each call.
class UserCreateSceneTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        // Sizes for missing art are loaded before open() builds the screen that uses them.
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        open();
    }

    // Replaces the running scene, so a test can call it again to get a screen with an empty name
    // box.
    void open() { openingtest::startScene(mApp, UserCreateScene::createScene()); }

    template <class T>
    T* screen() const {
        return openingtest::screenOf<T>(mApp);
    }
    // Looked up afresh each time because a failed request or a back press can replace the scene.
    // It is null once another screen has taken over.
    UserCreateScene* scene() const { return screen<UserCreateScene>(); }

    Keltra::MessageDialog* dialog() const {
        // Gives the first message dialog among the running scene's children, or null when none is
        // open.
        if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : running->getChildren())
                if (auto* d = dynamic_cast<Keltra::MessageDialog*>(child)) return d;
        return nullptr;
    }

    void tap(engine::Node* node) { mApp.tap(engine::testing::TestApp::centerOf(node)); }

    // Types a valid name, passes the name step and picks the water starter.
    void reachConfirmation() {
        // The assertions in here end only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
        scene()->nameBox()->type("たびびと");
        tap(scene()->decisionButton());
        mApp.advance(0.5);
        // The change from the name to the starters must be over before the next tap, and isBusy()
        // tells that it is.
        ASSERT_FALSE(scene()->isBusy());
        // Starter 1 has the id 4, which the request test looks for in what was sent.
        tap(scene()->starterButton(1));
        mApp.advance(0.5);
        ASSERT_TRUE(scene()->confirmLayer()->isVisible());
    }

    std::size_t createCalls() { return mServer->api().receivedCalls("user/create").size(); }

    static std::string screenshotPath(const std::string& name) {
        const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
        return (env ? std::string(env) : ::testing::TempDir()) + "/" + name;
    }
};

TEST_F(UserCreateSceneTest, BlankNamesAreRefusedAndTheNameStepStays) {
    // U+3000 is the ideographic space of Japanese input. A check that strips only ASCII spaces
    // would let the last two names through.
    for (const char* name : {"", "   ", "\u3000\u3000", " \u3000 "}) {
        SCOPED_TRACE(name);
        // A new screen for each name, so the dialog and text of the round before cannot satisfy
        // the checks.
        open();
        scene()->nameBox()->type(name);
        tap(scene()->decisionButton());
        mApp.step();
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(dialog()->getMessageLabel()->getString(), "名前を入力してください");
        // Time enough for a step change to show, should one have started behind the dialog.
        mApp.advance(0.5);
        EXPECT_TRUE(scene()->nameLayer()->isVisible());
        EXPECT_FALSE(scene()->zelvakLayer()->isVisible());
        EXPECT_FALSE(scene()->isBusy());
    }
}

TEST_F(UserCreateSceneTest, TheBoxDropsEmojiAndHoldsThirteenCharacters) {
    engine::EditBox* box = scene()->nameBox();
    // The emoji is dropped from the middle and the characters on both sides of it stay.
    box->type("あ😀い");
    EXPECT_EQ(box->getText(), "あい");
    // Typing appends: 2 characters and 11 more make exactly 13. The limit counts characters, not
    // bytes, as these 13 kana take 39 bytes in UTF-8.
    box->type("うえおかきくけこさしす");
    EXPECT_EQ(box->getText(), "あいうえおかきくけこさしす");
    box->type("せ");
    EXPECT_EQ(box->getText(), "あいうえおかきくけこさしす") << "a 14th character is refused";
}

TEST_F(UserCreateSceneTest, StarterIdsByElement) {
    // Elements 0 to 4 give 3 * element + 1, so 4 gives 13. Values outside that range, here 5 and
    // -1, fall back to the id 1.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 4}, {2, 7}, {3, 10}, {4, 13}, {5, 1}, {-1, 1}};
    for (auto [element, id] : cases)
        EXPECT_EQ(UserCreateScene::starterZelvakId(element), id) << element;
}

TEST_F(UserCreateSceneTest, TwoTapsOnYesSendOneRequestAndTheAccountIsStored) {
    ASSERT_NO_FATAL_FAILURE(reachConfirmation());
    // The label holds the name トータ, not the player name たびびと typed in the first step.
    EXPECT_EQ(scene()->confirmName()->getString(), "トータ");
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_user_create_confirm.png")));

    // No time is advanced between the taps by the test, so the second comes while the first
    // request is still unanswered or just being sent.
    tap(scene()->yesButton());
    tap(scene()->yesButton());
    // The id reads -1 while none is stored, so a positive one means that the server's answer has
    // been saved.
    ASSERT_TRUE(mApp.runUntil([&] { return prefs()->getUserID() > 0; }));
    // Lets the scene change end, and gives a second request time to reach the server before the
    // calls are counted.
    mApp.advance(0.5);
    EXPECT_EQ(createCalls(), 1u);
    // The field is one string of JSON, so the checks look for fragments of it. The id 4 belongs to
    // starter 1 picked on the way here.
    const auto sent = mServer->api().receivedCalls("user/create").back().dataFields.at("initial_user_data");
    EXPECT_NE(sent.find("\"name\":\"たびびと\""), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"introduce\":\"よろしくお願いします。\""), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"zelvak_id\":4"), std::string::npos) << sent;
    EXPECT_GT(prefs()->getUserID(), 4);
    EXPECT_FALSE(prefs()->getUserUUID().empty());
    auto* next = screen<HandOverPlaceholderScene>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTarget(), HandOverTarget::TutorialDataSync);
}

TEST_F(UserCreateSceneTest, AServerFailureShowsItsMessageThenAFreshScreen) {
    // A MessagePack answer with one entry, "header", that holds the status and the message. The
    // number given to pack_map must match the pairs packed after it, or the reader takes the wrong
    // values for the map's contents.
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    pk.pack_map(1);
    pk.pack(std::string("header"));
    pk.pack_map(2);
    pk.pack(std::string("status"));
    pk.pack(500);
    pk.pack(std::string("error_message"));
    pk.pack(std::string("ただいま混み合っています"));
    // Queued before the walk to the confirmation, so it is waiting when the tap on yes sends the
    // request.
    answerOnce("user/create", 500, std::string(buffer.data(), buffer.size()));

    ASSERT_NO_FATAL_FAILURE(reachConfirmation());
    // Kept just to compare addresses with the later screen; it is not read through after the scene
    // has been replaced.
    UserCreateScene* first = scene();
    tap(scene()->yesButton());
    ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->getMessageLabel()->getString(), "ただいま混み合っています");
    // The failed request must leave no user behind.
    EXPECT_EQ(prefs()->getUserID(), -1);
    mApp.advance(0.5);
    tap(dialog()->getButton());
    mApp.advance(1.0);
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene(), first);
    EXPECT_EQ(scene()->nameBox()->getText(), "");
    EXPECT_TRUE(scene()->nameLayer()->isVisible());
}

TEST_F(UserCreateSceneTest, BackGoesOneStepBackAndFromTheNameToTheTitle) {
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_user_create_name.png")));
    ASSERT_NO_FATAL_FAILURE(reachConfirmation());
    // The way back uses both means: the back key from the confirmation, the screen's own button
    // from the starters, and the key again from the name to the title. The name typed at the start
    // is still in the box on return.
    mApp.back();
    mApp.advance(0.5);
    EXPECT_TRUE(scene()->zelvakLayer()->isVisible());
    EXPECT_FALSE(scene()->confirmLayer()->isVisible());
    ASSERT_TRUE(mApp.screenshot(screenshotPath("opening_user_create_starters.png")));

    tap(scene()->backButton());
    mApp.advance(0.5);
    EXPECT_TRUE(scene()->nameLayer()->isVisible());
    EXPECT_FALSE(scene()->zelvakLayer()->isVisible());
    EXPECT_EQ(scene()->nameBox()->getText(), "たびびと");

    mApp.back();
    mApp.advance(0.5);
    EXPECT_NE(screen<TitleScene>(), nullptr);
    std::cout << "screenshots in " << screenshotPath("") << "\n";
}

TEST_F(UserCreateSceneTest, BackWithADialogOpenLeavesTheScreen) {
    // The name box is untouched, so the tap opens the dialog about the missing name.
    tap(scene()->decisionButton());
    mApp.step();
    ASSERT_NE(dialog(), nullptr);
    mApp.back();
    mApp.advance(0.5);
    ASSERT_NE(scene(), nullptr) << "the dialog takes the press, the screen stays";
    EXPECT_EQ(screen<TitleScene>(), nullptr);
}

TEST_F(UserCreateSceneTest, TheTitleStartOpensThisScreenOnceRegistered) {
    // Registering ties this screen to the UserCreate target. The scene made from it is not run, so
    // its children are searched directly rather than through screen(), which looks at the app's
    // scene.
    UserCreateScene::registerHandOver();
    engine::Scene* made = HandOver::createScene(HandOverTarget::UserCreate);
    ASSERT_NE(made, nullptr);
    bool found = false;
    for (engine::Node* child : made->getChildren())
        found = found || dynamic_cast<UserCreateScene*>(child);
    EXPECT_TRUE(found);
}

}  // namespace
