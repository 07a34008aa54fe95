// The menu page base against the local server: the factory's order, the fixed description, re-login
// after an expired session, a page that leaves with a call in flight, and the guarded scene changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "game/api/AccountEndpoints.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/menu/MenuPageTest.h"
#include "tests/game/opening/OpeningTestSupport.h"

namespace probe {
// Declared ahead so that the description below can be specialised for it before the class
// definition instantiates the factory base with this page type.
class ProbePage;
}

template <>
struct Fenwaro::Scenes::Menu::ContentsInfoOf<probe::ProbePage> {
    // The page passes nothing of this on itself: the first test reads the four values back through
    // getContentsId, getTitle, getInfoText and isSubContents.
    static constexpr ContentsInfo value{47, "一覧", "説明の一行", true};
};

namespace probe {

using Fenwaro::Scenes::Menu::ContentsArea;
using Fenwaro::Scenes::Menu::ContentsAreaCreateHelper;

// Records what it saw when the factory handed it its arguments.
class ProbePage : public ContentsAreaCreateHelper<ProbePage> {
public:
    // Takes a snapshot instead of asserting, so a test can tell what the factory had already set
    // at this moment from what it sets later. The arguments are joined into one string: 7 and "x"
    // become "7/x".
    void initContents(int a, const std::string& b) {
        seenId = getContentsId();
        seenTitle = getTitle();
        seenAnchor = getAnchorPoint();
        seenArgs = std::to_string(a) + "/" + b;
    }
    void onFinishEnterAnimation() override { ++finished; }
    void destructContents() override { ++destructed; }

    // Starts at an id no test expects, so a factory that never calls initContents fails the
    // comparison with 47.
    int seenId = -1;
    std::string seenTitle;
    engine::Vec2 seenAnchor;
    std::string seenArgs;
    int finished = 0;
    int destructed = 0;
};

}  // namespace probe

namespace {

using probe::ProbePage;

using ContentsAreaTest = menutest::MenuPageTest;

TEST_F(ContentsAreaTest, TheFactoryLaysOutAndDescribesThePageBeforeItsOwnSetUp) {
    ProbePage* page = ProbePage::create(7, std::string("x"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->seenId, 47);
    EXPECT_EQ(page->seenTitle, "一覧");
    EXPECT_EQ(page->seenAnchor, engine::Vec2(0.5f, 1.0f));
    EXPECT_EQ(page->seenArgs, "7/x");
    EXPECT_EQ(page->getInfoText(), "説明の一行");
    EXPECT_TRUE(page->isSubContents());
    EXPECT_FALSE(page->isIgnoreAnchorPointForPosition());
    EXPECT_FLOAT_EQ(page->getContentSize().width, engine::Director::getInstance()->getWinSize().width);
    // The probe adds no children and sets no size, so the height stays 0 while the width is the
    // window's.
    EXPECT_FLOAT_EQ(page->getContentSize().height, 0);
    EXPECT_EQ(page->getReferenceCount(), 1u) << "autoreleased, owned by nobody yet";
}

TEST_F(ContentsAreaTest, AnExpiredSessionLogsInAgainWithTag100) {
    loginAs(2);
    ProbePage* page = ProbePage::create(0, std::string());
    mManager->show(page);
    // The fake manager starts unblocked, so the block has to be set here for the later check to
    // prove that the page lifted it.
    mManager->tapBlockOn();
    // The handler is called directly, so the test needs no real request to fail first.
    page->onAPIRequestAuthFailed(5, nullptr);
    EXPECT_FALSE(mManager->blocked) << "the menu is usable again under the dialog";
    mApp.advance(0.5);
    EXPECT_EQ(dialogText(), "認証エラー | セッション切れ\nOKで再ログイン");

    pressOK();
    // pressOK has let the first dialog close, so the one awaited here reports the result of the
    // new login.
    ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText(), "Success! | ") << "no handler name shown to the player";
    // One call comes from the login at the start of the test, the other from the OK.
    EXPECT_EQ(mServer->api().receivedCalls("user/login").size(), 2u);
    pressOK();
    EXPECT_EQ(dialog(), nullptr) << "success's OK does nothing more";
}

TEST_F(ContentsAreaTest, ARefusedOrFailedLoginAsksAgainWithoutEnd) {
    ProbePage* page = ProbePage::create(0, std::string());
    mManager->show(page);
    // Another login already in flight: the page's own request is refused and it says so at once.
    endpoint_test::Recorder other;
    // Only the stored id is set here, with no login made, so that the first login is the slow one
    // below.
    ASSERT_TRUE(prefs()->saveUserUUID(endpoint_test::fixtureUuid(2)));
    delayOnce("user/login", std::chrono::milliseconds(1500));
    // Holds the login endpoint for another delegate while the page asks for it.
    ASSERT_TRUE(Fenwaro::API::UserLogin::getInstance()->request(&other, 1));
    page->onAPIRequestAuthFailed(5, nullptr);
    pressOK();
    // Read without waiting for an answer: the refusal is known as soon as the page makes its
    // request, so the dialog is already up.
    EXPECT_EQ(dialogText(), "ログイン失敗 | ログインに失敗\nOKで再ログイン");
    // The slow login has to finish first. Otherwise the next OK would be refused for the busy
    // endpoint again and never reach the 401 prepared below.
    ASSERT_TRUE(waitFor(other, 1));

    // A login the server refuses shows the same dialog again.
    answerOnce("user/login", 401, "");
    pressOK();
    ASSERT_TRUE(mApp.runUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText(), "ログイン失敗 | ログインに失敗\nOKで再ログイン");
}

TEST_F(ContentsAreaTest, APageThatLeavesWithACallInFlightIsNotCalledBackButTheMirrorIsUpdated) {
    loginAs(2);
    delayOnce("user/status", std::chrono::milliseconds(200));
    {
        // The pointer is confined to this block because the page is removed from its parent inside
        // it and must not be used afterwards.
        ProbePage* page = ProbePage::create(0, std::string());
        mManager->show(page);
        ASSERT_TRUE(Fenwaro::API::UserStatus::getInstance()->request(page, 3));
        // The page goes away (a tab change) before the answer.
        mManager->requestChangeContents(ProbePage::create(1, std::string()),
                                        Fenwaro::Scenes::Menu::ContentsChangeDirection::Forward, true);
        // Runs frames with the old page already off the tree and the delayed answer still to come.
        mApp.step(2);
    }
    // The endpoint stops being pending once the answer has been handled, even with its page gone.
    ASSERT_TRUE(mApp.runUntil([] { return !Fenwaro::API::UserStatus::getInstance()->isPending(); }));
    EXPECT_FALSE(mirror().getUserFriendInfoList().empty()) << "the answer still reached the mirror";
    EXPECT_TRUE(Fenwaro::API::UserStatus::getInstance()->request(mManager->current(), 4))
        << "the endpoint is free again";
}

TEST_F(ContentsAreaTest, SceneChangesAreRefusedByTheManagerOrTheGuard) {
    ProbePage* page = ProbePage::create(0, std::string());
    mManager->show(page);
    // Kept to show at the end of the refusals that none of them changed the scene.
    engine::Scene* before = engine::Director::getInstance()->getRunningScene();

    // The fake returns this flag from onRequestedSceneTransition, so both calls are refused by the
    // manager while the global guard plays no part.
    mManager->allowSceneTransition = false;
    EXPECT_FALSE(page->replaceDataSyncScene());
    EXPECT_FALSE(page->pushStatusScene(1, 0, 1));
    // Counts the select sound over both refused calls. The total of one belongs to the push, since
    // the data sync change makes no such sound when refused.
    std::size_t selects = 0;
    for (const std::string& call : mApp.audio().callsNamed("playEffect"))
        selects += call.find(Fenwaro::ResourcesPath::SE::Select) != std::string::npos;
    EXPECT_EQ(selects, 1u) << "the status push sounds even when refused";

    mManager->allowSceneTransition = true;
    EXPECT_FALSE(page->pushStatusScene(999, 0, 1)) << "no creature 999: nothing to push";
    // getInstance returns a reference to the flag itself, so this assignment closes the guard for
    // every scene change. It has to be opened again below, or the last replacement would be
    // refused too.
    Keltra::TransitionSupport::getInstance() = false;
    EXPECT_FALSE(page->replaceDataSyncScene());
    Keltra::TransitionSupport::getInstance() = true;
    // Gives a wrongly queued scene change the chance to take effect before the scenes are
    // compared.
    mApp.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), before);

    ASSERT_TRUE(page->replaceDataSyncScene());
    EXPECT_FALSE(Keltra::TransitionSupport::getInstance()) << "the guard closes behind it";
    mApp.step(2);
    EXPECT_NE(openingtest::screenOf<Fenwaro::Scenes::Opening::DataSyncScene>(mApp), nullptr);
}

TEST_F(ContentsAreaTest, StairsSlideTheNodesAndFadeTheExtras) {
    ProbePage* page = ProbePage::create(0, std::string());
    mManager->show(page);
    engine::Node* row = engine::Node::create();
    engine::Node* bar = engine::Node::create();
    page->addChild(row);
    page->addChild(bar);
    // Starts the extra invisible, so that a rising opacity can only come from the animation.
    bar->setOpacity(0);
    page->runStairsAnimation({row}, Fenwaro::Scenes::Menu::ContentsChangeDirection::Forward, 0.4f, 0.25f,
                             true, {bar});
    EXPECT_FLOAT_EQ(row->getPositionX(), 1200) << "a forward entry starts off to the right";
    // Just past the 0.25 s step, so the row has arrived while the bar is still allowed to be
    // partly faded.
    mApp.advance(0.26);
    EXPECT_NEAR(row->getPositionX(), 0, 0.01) << "a lone node moves at once, over the step";
    EXPECT_GT(bar->getOpacity(), 0);
    // 0.26 + 0.2 = 0.46 s have passed by now, beyond the 0.4 s given for the whole animation, so
    // the fade must be complete.
    mApp.advance(0.2);
    EXPECT_EQ(bar->getOpacity(), 255);
}

TEST_F(ContentsAreaTest, APageOfAnotherFolderIsItsMakersOrAPlaceholderWithItsDescription) {
    using namespace Fenwaro::Scenes::Menu;
    // No maker is set for this page yet, so the placeholder is built from the page's description
    // alone.
    ContentsArea* missing = createContents<FriendTopContents>();
    ASSERT_NE(dynamic_cast<PlaceholderContents*>(missing), nullptr);
    EXPECT_EQ(missing->getContentsId(), 46);
    EXPECT_EQ(missing->getTitle(), "友だち");
    EXPECT_FALSE(missing->isSubContents());

    // The maker is an assignable slot shared by all callers, and it keeps its value until it is
    // assigned again.
    contentsMakerOf<FriendTopContents>() = [] { return ProbePage::create(1, std::string()); };
    EXPECT_NE(dynamic_cast<ProbePage*>(createContents<FriendTopContents>()), nullptr);
    // A maker that returns null counts as failed. This is also the last value left in the slot, so
    // later callers get the placeholder again.
    contentsMakerOf<FriendTopContents>() = [] { return nullptr; };
    EXPECT_NE(dynamic_cast<PlaceholderContents*>(createContents<FriendTopContents>()), nullptr)
        << "a maker that fails falls back to the placeholder";

    // Makers are kept by page and argument types together. The call with 12 deduces int and so
    // finds this slot, and the probe records "12/r".
    contentsMakerOf<ZelvakReinforceContents, int>() = [](int base) {
        return ProbePage::create(base, std::string("r"));
    };
    auto* reinforce = dynamic_cast<ProbePage*>(createContents<ZelvakReinforceContents>(12));
    ASSERT_NE(reinforce, nullptr);
    EXPECT_EQ(reinforce->seenArgs, "12/r") << "a maker with arguments gets them";
}

}  // namespace
