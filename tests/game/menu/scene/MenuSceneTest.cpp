// The menu scene headless, with the local server on loopback: entrances, the opening, the page change,
// the start-up dialogs, the stamina clock, tabs and back.
#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "devserver/game/GameMasterData.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Scene.h"
#include "engine/ui/WebView.h"
#include "game/data/server/DataWriter.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/ContentsAreaCreateHelper.h"
#include "game/scenes/menu/PartyDefineContents.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/scene/MenuFriendPointDialogLayer.h"
#include "game/scenes/menu/scene/MenuNotificationDialogLayer.h"
#include "game/scenes/menu/scene/MenuPages.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/menu/scene/MenuSceneUI.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/NodeDialog.h"
#include "keltra/ui/YesNoDialog.h"
#include "tests/game/api/EndpointTestSupport.h"

namespace menuprobe {
// Declared ahead of their bodies because the ContentsInfoOf specialisations below must exist
// before the helper template is used with these types.
class ProbePage;
class PartyPage;
}  // namespace menuprobe

// The id 99 is not what tests see: initContents sets id and texts from the info passed to it, so a
// probe made for the quest top reports 17.
template <>
struct Fenwaro::Scenes::Menu::ContentsInfoOf<menuprobe::ProbePage> {
    static constexpr ContentsInfo value{99, "probe", "", true};
};
// PartyPage sets no id in its own code, so the 1000 that the party test expects comes from here.
template <>
struct Fenwaro::Scenes::Menu::ContentsInfoOf<menuprobe::PartyPage> {
    static constexpr ContentsInfo value{1000, "パーティ編成", "", true};
};

namespace menuprobe {

using namespace Fenwaro::Scenes::Menu;

// One log for all probe pages, in the order the menu calls them. It lets a test check that the old
// page is destructed before the new one finishes entering. It is global, so SetUp has to clear it
// between tests.
std::vector<std::string> gEvents;

// Stands for a page of the table: its id and texts, `rows` nodes that slide in and out as stairs, and
// the page back (none unless set).
class ProbePage : public ContentsAreaCreateHelper<ProbePage> {
public:
    // Rows are stacked downwards 116 units apart, so three rows sit at y 0, -116 and -232. They
    // start at x 0, which is also where the slide tests expect them to come to rest.
    void initContents(const ContentsInfo& info, int rowCount) {
        setContentsId(info.id);
        setTitle(info.title);
        setInfoText(info.info);
        setSubContents(info.subPage);
        for (int i = 0; i < rowCount; ++i) {
            auto* row = engine::Node::create();
            row->setPosition(0, -116.0f * static_cast<float>(i));
            addChild(row);
            rows.push_back(row);
        }
    }
    void onFinishEnterAnimation() override {
        // The event is logged before taps are blocked, so the log shows the arrival whether or not
        // the page then holds taps, as a page does that sends a request when it comes in.
        gEvents.push_back("finish " + std::to_string(getContentsId()));
        if (blockOnFinish) getMenuFrame()->tapBlockOn();
    }
    void destructContents() override { gEvents.push_back("destruct " + std::to_string(getContentsId())); }
    // An empty function means no back page, and the menu then decides by itself: a tab's top page
    // goes home, while the home page asks whether to exit.
    ContentsArea* getBackContents() override { return back ? back() : nullptr; }
    // Entering and leaving share one stairs animation over the same rows; the last argument tells
    // them apart. The 0.25 is the time one row moves, which the stairs test relies on when it
    // works out where a row should be.
    void runEnterAnimation(ContentsChangeDirection direction, float duration) override {
        runStairsAnimation(rows, direction, duration, 0.25f, true);
    }
    void runExitAnimation(ContentsChangeDirection direction, float duration) override {
        runStairsAnimation(rows, direction, duration, 0.25f, false);
    }

    std::vector<engine::Node*> rows;
    // A factory and not a page, so the back page is built at the moment the menu asks for it.
    std::function<ContentsArea*()> back;
    // Sends a call as it comes in, holding taps meanwhile.
    bool blockOnFinish = false;
};

// The party editor as the menu sees it: records the continuation instead of sending.
class PartyPage : public ContentsAreaCreateHelper<PartyPage>, public PartyDefineContents {
public:
    void onFinishEnterAnimation() override {}
    void destructContents() override {}
    // Read when the player leaves the page: with true the menu hands over a continuation and
    // waits, with false nothing is sent. Tests flip `edited` to get either path.
    bool canPartyDefineAPI() const override { return edited; }
    // The continuation is the page change the menu has put off. Keeping it lets a test check that
    // nothing moves yet, and then call it to play the part of the server's answer.
    void startPartyDefineAPI(std::function<void()> continuation) override {
        continuations.push_back(std::move(continuation));
    }

    bool edited = true;
    std::vector<std::function<void()>> continuations;
};

// Replaces the maker registered for page T, so the menu builds a probe wherever it would have
// built T. The info is looked up with T and not with ProbePage, which gives the probe the real
// page's id, title and info text. `rows` is captured by value since the maker runs long after this
// call returns.
template <class T>
void probeFor(int rows = 0) {
    contentsMakerOf<T>() = [rows] { return ProbePage::create(ContentsInfoOf<T>::value, rows); };
}

}  // namespace menuprobe

namespace {

using Fenwaro::Scenes::Menu::MenuScene;
using Fenwaro::Scenes::Menu::MenuTabItem;
using menuprobe::ProbePage;
namespace Menu = Fenwaro::Scenes::Menu;
namespace UI = Fenwaro::Scenes::Menu::MenuSceneUI;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Fenwaro::Data::Server::DataWriter;

// Builds a map with one key. Nested calls give the envelope of a server answer: wrap("data",
// wrap("user", user)) is {"data": {"user": {...}}}.
ValueMap wrap(const char* key, Value value) {
    ValueMap map;
    map[key] = std::move(value);
    return map;
}

// Tests seed the player, open the menu by one of its entrances, move time on and then read the
// nodes. Time passes only through the app's step and advance calls or helpers that run frames, so
// the timings below are exact to a few frames. The helpers that look at nodes go through mMenu, so
// open() or an assignment to mMenu has to come first.
class MenuSceneTest : public endpoint_test::EndpointTest {
protected:
    void SetUp() override {
        EndpointTest::SetUp();
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(FENWARO_SOURCE_DIR
                                                                     "/res/placeholder_sizes.txt");
        // The log outlives a test, and the page change test compares its whole content.
        menuprobe::gEvents.clear();
        // The real pages first, so the stand-ins below replace them.
        Menu::registerMenuPages();
        // The row counts matter to tests: home and the friend gacha need at least one row, because
        // the back test and the stairs test read rows.at(0) of them.
        menuprobe::probeFor<Menu::HomeTopContents>(3);
        menuprobe::probeFor<Menu::QuestTopContents>(2);
        menuprobe::probeFor<Menu::ZelvakTopContents>();
        menuprobe::probeFor<Menu::ShopTopContents>();
        menuprobe::probeFor<Menu::GachaTopContents>();
        menuprobe::probeFor<Menu::FriendTopContents>();
        menuprobe::probeFor<Menu::GachaFriendContents>(1);
    }

    // Feeds the data writers maps shaped like server answers, in two parts: the player's own data
    // and the stamina. The recovery time is stored as a point in time, now plus secondsToFull, so
    // 0 or a negative number means that stamina has already had time to fill up.
    void seedUser(int stamina, int maximum, std::int64_t secondsToFull) {
        ValueMap user;
        user["name"] = "テスト";
        user["level"] = 7;
        user["exp"] = 0;
        user["max_stamina"] = maximum;
        user["money"] = 1234;
        user["zelvak_stones"] = 56;
        user["attribute_id"] = 1;
        DataWriter::updateUserData(wrap("data", wrap("user", user)));
        ValueMap common;
        common["stamina"] = stamina;
        common["stamina_recover_time"] = devserver::formatW3CTime(now() + secondsToFull);
        DataWriter::updateCommonUserData(wrap("common_user_data", common));
    }
    // The defaults describe a player with nothing but the plain notice. The cases below fill it by
    // position, so {true, true, 3, true} is maintenance, bonus, three unread mails and help;
    // changing the field order changes their meaning.
    struct Notices {
        bool maintenance = false;
        bool bonus = false;
        int unreadMails = 0;
        bool help = false;
    };
    void seedNotices(const Notices& n) {
        ValueMap data;
        ValueMap notice;
        notice["id"] = 1;
        notice["message"] = "新ダンジョン公開";
        // A minute in the past, so the notice is already being delivered when the menu opens.
        notice["delivery_start_date"] = devserver::formatW3CTime(now() - 60);
        data["notifications"] = ValueVector{notice};
        if (n.maintenance) {
            ValueMap m;
            m["id"] = 1;
            m["name"] = "臨時メンテナンス";
            m["message"] = "本日メンテナンスを行います。";
            // The window runs from a minute ago to an hour ahead and so covers the moment the menu
            // opens.
            m["delivery_start_time"] = devserver::formatW3CTime(now() - 60);
            m["delivery_end_time"] = devserver::formatW3CTime(now() + 3600);
            data["maintenance_notifications"] = ValueVector{m};
        }
        // Without a bonus or help the key is left out altogether instead of being sent with an
        // empty message.
        if (n.bonus) data["login_bonus"] = wrap("message", "ログインボーナス！");
        if (n.help) data["help_status"] = wrap("message", "お助けを受けました。");
        DataWriter::updateNotificationData(wrap("data", data));
        ValueVector userMails;
        ValueVector operatorMails;
        // Unread mails alternate between the two lists, starting with the user's: three give ids 1
        // and 3 there and id 2 among the operator's. A count that looked at one list would come
        // out too low.
        for (int i = 0; i < n.unreadMails; ++i) {
            ValueMap mail;
            mail["id"] = i + 1;
            mail["status"] = 0;
            (i % 2 ? operatorMails : userMails).push_back(mail);
        }
        // One mail that has been read goes in as well. It must not be counted: with three unread
        // there are four mails in store, and the panel still has to say 3.
        ValueMap read;
        read["id"] = 99;
        read["status"] = 1;
        operatorMails.push_back(read);
        ValueMap mails;
        mails["user_mails"] = userMails;
        mails["operator_mails"] = operatorMails;
        DataWriter::updateUserMailData(wrap("data", wrap("mails", mails)));
        DataWriter::updateOperatorMailData(wrap("data", wrap("mails", mails)));
    }
    static std::int64_t now() { return engine::clock().epochSeconds(); }

    // Can be called again within a test, since a running scene is replaced. The step lets the
    // director switch scenes before the menu is looked up. GoogleTest's ASSERT macros need a void
    // function, so a missing scene is reported with EXPECT and a null return, which callers check
    // with ASSERT_NE.
    MenuScene* open(MenuScene::EntranceType entrance, const ValueMap& value = {}) {
        engine::Scene* scene = MenuScene::createScene(entrance, value);
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        auto* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        mApp.step();
        mMenu = menu();
        return mMenu.get();
    }
    // Searches the direct children of the running scene, so it gives null while another scene is
    // pushed on top. Code that must reach the menu then uses mMenu.
    MenuScene* menu() const {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* m = dynamic_cast<MenuScene*>(child)) return m;
        return nullptr;
    }
    engine::Node* root() const { return mMenu->getRootNode(); }
    // -1 stands for a menu without a page, as after the tutorial entrance.
    int currentId() const {
        return mMenu->getCurrentContents() ? mMenu->getCurrentContents()->getContentsId() : -1;
    }
    // The tab that looks selected (standing up), or -1.
    int selectedTab() const {
        // Judges by the drawn state, not by what the tab bar believes: a base scaled above 0.9
        // counts as standing. Two standing tabs give -2, which no expected value matches, so a tab
        // that was not laid down again fails the test.
        int found = -1;
        for (int i = 0; i < MenuTabItem::kItemCount; ++i) {
            MenuTabItem* item = mMenu->getMenuTab()->getItem(static_cast<MenuTabItem::ItemType>(i));
            if (item->getChildByTag(MenuTabItem::kBaseTag)->getScaleY() > 0.9f) {
                if (found != -1) return -2;
                found = i;
            }
        }
        return found;
    }
    // The title the navigation bar shows, with whether it is the short (sub-page) plate.
    std::string title() const {
        // Reads the text of the plate that is visible and puts its kind in front, so one
        // comparison covers both. The two checks make every use of title() also test that exactly
        // one plate shows and that the back button goes with the short one.
        const bool sub = UI::getTitleSprite(root())->isVisible();
        EXPECT_NE(sub, UI::getLongTitleSprite(root())->isVisible()) << "one plate at a time";
        EXPECT_EQ(sub, UI::getBackButton(root())->isVisible()) << "the back button goes with the short plate";
        return (sub ? "short:" + UI::getTitleLabel(root())->getString()
                    : "long:" + UI::getLongTitleLabel(root())->getString());
    }
    engine::Node* ticker() const { return UI::getContentsInfoBg(root())->getChildByTag(UI::ContentsInfo); }

    template <class T>
    T* sceneDialog() const {
        // These dialogs hang on the running scene and not on the menu. The first match is returned
        // even if it is hidden, so a caller that cares has to ask isVisible.
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* d = dynamic_cast<T*>(child)) return d;
        return nullptr;
    }
    // The start-up panel's layer of class T, when that panel is open.
    template <class T>
    T* panel() const {
        // Null when no panel is open and also when the open one holds another layer, so the cast
        // is what tells the notices panel from the mail panel.
        Keltra::NodeDialog* dialog = mMenu->getStartupDialog();
        return dialog ? dynamic_cast<T*>(dialog->getNode()) : nullptr;
    }
    // Counts recorded calls whose text contains the name. The count covers the whole recording, so
    // tests note it before an action and expect one more afterwards.
    std::size_t effects(const std::string& name) const {
        std::size_t n = 0;
        for (const std::string& call : mApp.audio().callsNamed("playEffect"))
            n += call.find(name) != std::string::npos;
        return n;
    }
    // Aims at where the node is at this moment; a node still sliding is hit at its present place.
    void tapNode(engine::Node* node) { mApp.tap(engine::testing::TestApp::centerOf(node)); }
    void tapTab(int item) { tapNode(UI::getTabButton(root(), item)); }

    // Runs the opening and answers the notices panel, the only start-up step without data.
    void openHomeAndSettle() {
        // Leaves the home page idle with no dialog open. The 0.8 s cover the opening's tap block
        // of about 0.4 s and the short wait before the panel shows. A failed ASSERT ends this
        // helper but not its caller, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(open(MenuScene::Home), nullptr);
        mApp.advance(0.8);
        ASSERT_NE(panel<Menu::MenuNotificationDialogLayer>(), nullptr);
        mApp.back();
        mApp.advance(0.6);
        ASSERT_EQ(mMenu->getStartupDialog(), nullptr);
        ASSERT_FALSE(mMenu->isTapBlocked());
    }

    // Holds a reference, so the menu stays alive and reachable while another scene is on top of it
    // or has taken its place.
    engine::RefPtr<MenuScene> mMenu;
};

TEST_F(MenuSceneTest, EachEntranceOpensItsPageOnItsBaseUnderItsTabAndTitle) {
    seedUser(10, 20, 0);
    int reinforceBase = 0;
    // The reinforce page's maker takes the base creature as an argument. This one notes the number
    // before it builds a probe, which shows that the value given to the entrance arrives at the
    // page.
    Menu::contentsMakerOf<Menu::ZelvakReinforceContents, int>() = [&reinforceBase](int base) {
        reinforceBase = base;
        return ProbePage::create(Menu::ContentsInfoOf<Menu::ZelvakReinforceContents>::value, 0);
    };
    // `inner` says on which of the two base nodes the page must sit; of these entrances the quest
    // result alone uses the outer one. The tutorial opens without a page, so its id and its tab
    // are both -1 and the checks on the page are skipped. The title still shows the home text in
    // the quest result and tutorial cases.
    const struct {
        MenuScene::EntranceType entrance;
        int page;
        bool inner;
        int tab;
        const char* title;
    } cases[] = {
        {MenuScene::Home, 1, true, 0, "long:ホーム"},
        {MenuScene::QuestResult, 0, false, 1, "long:ホーム"},
        {MenuScene::ZelvakStoneGacha, 44, true, 4, "short:レアガチャ"},
        {MenuScene::FriendGacha, 43, true, 4, "short:友だちガチャ"},
        {MenuScene::Tutorial, -1, true, -1, "long:ホーム"},
        {MenuScene::EvolutionBaseSelect, 28, true, 2, "short:ベースゼルバク選択"},
        {MenuScene::Reinforce, 26, true, 2, "short:ゼルバク強化"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.entrance));
        // Every entrance gets the same value map, so the table also shows that the others open
        // normally with a key they have no use for.
        ASSERT_NE(open(c.entrance, wrap(MenuScene::kReinforceBaseKey, 321)), nullptr);
        mApp.advance(1.0);
        EXPECT_EQ(currentId(), c.page);
        if (c.page != -1) {
            engine::Node* base =
                c.inner ? UI::getInnerContentsBase(root()) : UI::getOuterContentsBase(root());
            EXPECT_EQ(mMenu->getCurrentContents()->getParent(), base);
            EXPECT_EQ(mMenu->getCurrentContents()->getManager(), mMenu.get());
            EXPECT_TRUE(mMenu->getCurrentContents()->isVisible());
        }
        EXPECT_EQ(selectedTab(), c.tab);
        EXPECT_EQ(title(), c.title);
    }
    EXPECT_EQ(reinforceBase, 321) << "the reinforce page gets the base creature of the value map";
}

// The waits add up to 0.17, 0.35, 0.55, 0.65 and 1.05 s after the first frame. Each stop lies
// between two steps of the opening, so a step that moves by more than a few frames fails a check.
// Change one wait and all the later stops shift with it.
TEST_F(MenuSceneTest, TheOpeningSlidesTheFrameInAndHoldsTapsUntilAboutPointSix) {
    seedUser(10, 20, 0);
    ASSERT_NE(open(MenuScene::Home), nullptr);
    auto* status = UI::getStatusBg(root());
    auto* bar = UI::getNavigationBg(root());
    auto* tabs = UI::getTabBg(root());
    auto* rightCurtain = UI::getRightCurtainLayer(root());
    auto* leftCurtain = UI::getLeftCurtainLayer(root());
    EXPECT_TRUE(mMenu->isTapBlocked());
    EXPECT_TRUE(UI::getAllTapBlock(root())->isVisible());
    EXPECT_FALSE(mMenu->getCurrentContents()->isVisible()) << "the home page waits behind the curtains";
    // Both curtains start 1000 units from their open places, in opposite directions, and are back
    // at those places by the last stop.
    EXPECT_NEAR(rightCurtain->getPositionX(), UI::kRightCurtainX - 1000, 0.5) << "closed";
    EXPECT_NEAR(leftCurtain->getPositionX(), UI::kLeftCurtainX + 1000, 0.5);
    EXPECT_EQ(UI::getContentsInfoBg(root())->getOpacity(), 0);

    tapTab(MenuTabItem::Quest);  // ignored while the opening runs
    mApp.advance(0.17);
    EXPECT_NEAR(status->getPositionY(), UI::kStatusTop, 0.5) << "the status bar is down first";
    EXPECT_GT(bar->getPositionY(), UI::kNavigationTop + 100) << "the navigation follows";
    mApp.advance(0.18);
    EXPECT_NEAR(bar->getPositionY(), UI::kNavigationTop, 0.5);
    EXPECT_NEAR(tabs->getPositionY(), UI::kTabTop, 0.5);
    EXPECT_TRUE(mMenu->getCurrentContents()->isVisible()) << "shown after 0.199 s";
    EXPECT_TRUE(mMenu->isTapBlocked()) << "still held at 0.35 s";
    mApp.advance(0.2);  // 0.55 s
    // Either state will do here, since the tap block may already have given way to the dialogs.
    // What must not happen is a gap with neither, in which a tap would get through to the page.
    EXPECT_TRUE(mMenu->isTapBlocked() || mMenu->isNotificationDialogOpen());
    mApp.advance(0.1);  // 0.65 s
    EXPECT_FALSE(mMenu->isTapBlocked()) << "released after 0.398 s";
    EXPECT_TRUE(mMenu->isNotificationDialogOpen()) << "the start-up dialogs begin";
    EXPECT_EQ(ticker(), nullptr) << "no ticker before the info bar is in";
    mApp.advance(0.4);  // 1.05 s
    EXPECT_NEAR(rightCurtain->getPositionX(), UI::kRightCurtainX, 0.5) << "open";
    EXPECT_NEAR(leftCurtain->getPositionX(), UI::kLeftCurtainX, 0.5);
    EXPECT_EQ(UI::getContentsInfoBg(root())->getOpacity(), 255);
    ASSERT_NE(ticker(), nullptr);
    EXPECT_EQ(currentId(), 1) << "the tab tap during the opening changed nothing";
    // The entrance type changes once the opening is over, and the test with a popped scene expects
    // this value together with no second opening.
    EXPECT_EQ(mMenu->getEntranceType(), MenuScene::Entered);
}

TEST_F(MenuSceneTest, APageChangeFollowsItsTimeline) {
    seedUser(10, 20, 0);
    // Many tests start from the friend gacha because it has no start-up dialog in the way: half a
    // second after opening, the tap block is gone and the tabs answer. Its short title plate also
    // makes the swap to the long one visible.
    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    mApp.advance(0.5);
    // Keeps the old page alive after the menu has let go of it, so that its parent and manager can
    // still be read below.
    engine::RefPtr<Menu::ContentsArea> old = mMenu->getCurrentContents();
    ASSERT_EQ(title(), "short:友だちガチャ");
    const std::size_t selects = effects(Fenwaro::ResourcesPath::SE::Select);

    tapTab(MenuTabItem::Quest);  // the change starts in this frame
    // The frame in which the change began. The ticker checks further down count from here and not
    // from the last advance, so rounding in the waits does not build up.
    const std::uint64_t begun = mApp.frame();
    EXPECT_TRUE(mMenu->isTapBlocked());
    EXPECT_EQ(effects(Fenwaro::ResourcesPath::SE::Select), selects + 1);
    ASSERT_NE(mMenu->getNextContents(), nullptr);
    EXPECT_EQ(mMenu->getNextContents()->getContentsId(), 17);
    auto* label = dynamic_cast<engine::Label*>(ticker());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "クエストの種類を選択してください。");
    EXPECT_FLOAT_EQ(label->getPositionX(), UI::kTickerX);

    mApp.advance(0.15);
    // A straight fade over 1 s reaches 0.15 x 255, about 38, at this point. One frame adds about
    // 4, so the margin of 12 allows some three frames.
    EXPECT_NEAR(label->getOpacity(), 0.15 * 255, 12) << "fading in from nothing";
    EXPECT_EQ(title(), "short:友だちガチャ") << "the plates wait for the top of the bounce";
    EXPECT_GT(UI::getNavigationBg(root())->getPositionY(), UI::kNavigationTop + 100);
    tapTab(MenuTabItem::Home);  // ignored: taps are blocked
    mApp.advance(0.05);         // 0.2 s
    EXPECT_EQ(title(), "long:クエスト") << "swapped at 0.2 s";
    mApp.advance(0.2);  // 0.42 s
    EXPECT_NEAR(UI::getNavigationBg(root())->getPositionY(), UI::kNavigationTop, 0.5);
    EXPECT_TRUE(mMenu->isTapBlocked());
    EXPECT_EQ(old->getParent(), UI::getInnerContentsBase(root())) << "the old page is still there";
    EXPECT_TRUE(menuprobe::gEvents.empty());
    mApp.advance(0.05);  // 0.47 s
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(old->getManager(), nullptr);
    // The order is part of the check: the old page is taken down before the new one is told that
    // it has arrived.
    EXPECT_EQ(menuprobe::gEvents, (std::vector<std::string>{"destruct 43", "finish 17"}));
    EXPECT_EQ(currentId(), 17);
    EXPECT_EQ(mMenu->getNextContents(), nullptr);
    EXPECT_FALSE(mMenu->isTapBlocked());
    EXPECT_EQ(selectedTab(), MenuTabItem::Quest);

    // The ticker: fades in over 1 s, rests 1 s, then scrolls its own width at 190 px/s, forever.
    const float width = label->getContentSize().width;
    ASSERT_GT(width, 100);
    // Steps to an absolute time, rounded to the nearest frame at 60 frames a second: 0.95 s is
    // frame 57. It cannot go back, so a target already passed does nothing and the calls have to
    // come in rising order.
    const auto stepTo = [&](double seconds) {
        const auto target = begun + static_cast<std::uint64_t>(seconds * 60 + 0.5);
        if (target > mApp.frame()) mApp.step(static_cast<int>(target - mApp.frame()));
    };
    stepTo(0.95);
    EXPECT_GT(label->getOpacity(), 230);
    EXPECT_FLOAT_EQ(label->getPositionX(), UI::kTickerX) << "resting while it fades in";
    stepTo(1.0 + width / 190 / 2);
    EXPECT_EQ(label->getOpacity(), 255);
    // The text moves a little over 3 px a frame, so a margin of 8 px is between two and three
    // frames, and the 16 px below about five.
    EXPECT_NEAR(label->getPositionX(), UI::kTickerX - width / 2, 8) << "half way out at 190 px/s";
    stepTo(1.0 + width / 190 - 0.05);
    EXPECT_NEAR(label->getPositionX(), UI::kTickerX - width, 16) << "its whole width";
    stepTo(1.0 + width / 190 + 0.1);
    EXPECT_FLOAT_EQ(label->getPositionX(), UI::kTickerX) << "back at the start";
    EXPECT_LT(label->getOpacity(), 40) << "and fading in again";
}

TEST_F(MenuSceneTest, APageThatBlocksTapsAsItComesInKeepsThemBlocked) {
    seedUser(10, 20, 0);
    // Set after SetUp has registered its probes, so this maker is the one in force when the shop
    // tab is tapped.
    Menu::contentsMakerOf<Menu::ShopTopContents>() = [] {
        ProbePage* page = ProbePage::create(Menu::ContentsInfoOf<Menu::ShopTopContents>::value, 0);
        page->blockOnFinish = true;
        return page;
    };
    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    mApp.advance(0.5);
    tapTab(MenuTabItem::Shop);
    mApp.advance(0.5);
    EXPECT_EQ(currentId(), 34);
    // The menu holds taps during the change and releases them at its end. The block set by the
    // page in onFinishEnterAnimation has to outlast that release, and the ignored tap on the quest
    // tab shows that it really does.
    EXPECT_TRUE(mMenu->isTapBlocked()) << "the page's call is still running";
    tapTab(MenuTabItem::Quest);
    mApp.advance(0.5);
    EXPECT_EQ(currentId(), 34);
}

TEST_F(MenuSceneTest, PagesSlideAsStairs) {
    seedUser(10, 20, 0);
    // The stagger is shared out among the gaps between rows: 0.15 s for two rows, 0.15 / 4 =
    // 0.0375 s for five. Whatever the count, the last of several rows starts at 0.15 s and is in
    // place at 0.4 s, just before the page change ends.
    const struct {
        int rows;
        float increment;  // between one row's start and the next
    } cases[] = {{1, 0}, {2, 0.15f}, {5, 0.0375f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Registered again in each round, before the tap that makes the menu build the page.
        menuprobe::probeFor<Menu::ShopTopContents>(c.rows);
        ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
        mApp.advance(0.5);
        auto* old = dynamic_cast<ProbePage*>(mMenu->getCurrentContents());
        ASSERT_NE(old, nullptr);
        engine::Node* oldRow = old->rows.at(0);
        tapTab(MenuTabItem::Shop);
        auto* page = dynamic_cast<ProbePage*>(mMenu->getNextContents());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->rows.size(), static_cast<std::size_t>(c.rows));
        for (engine::Node* row : page->rows)
            EXPECT_NEAR(row->getPositionX(), 1200, 30) << "forward: in from the right";
        // Each row starts i x increment after the change began and moves for 0.25 s.
        struct Check {
            double at;
            int row;
            bool placed;
        };
        std::vector<Check> checks;
        for (int i = 0; i < c.rows; ++i) {
            const double start = i * c.increment;
            // A row gets a check for waiting only if it starts at least three frames in, because
            // the check is made two frames earlier. With five rows, row 1 starts at 0.0375 s and
            // is left out, while row 2 at 0.075 s is checked. Row 0 starts at once and has nothing
            // to wait for.
            if (start >= 3.0 / 60) checks.push_back({start - 2.0 / 60, i, false});
            // Two frames of slack after the row's 0.25 s, so that rounding to whole frames cannot
            // fail the check.
            checks.push_back({start + 0.25 + 2.0 / 60, i, true});
        }
        // The checks of different rows overlap in time, and stepTo only goes forward. With five
        // rows, row 4 is checked as waiting at about 0.12 s, before row 0 is checked as placed at
        // about 0.28 s.
        std::sort(checks.begin(), checks.end(), [](const Check& x, const Check& y) { return x.at < y.at; });
        const std::uint64_t begun = mApp.frame();
        const auto stepTo = [&](double seconds) {
            const auto target = begun + static_cast<std::uint64_t>(seconds * 60 + 0.5);
            if (target > mApp.frame()) mApp.step(static_cast<int>(target - mApp.frame()));
        };
        for (const Check& check : checks) {
            SCOPED_TRACE(check.row);
            stepTo(check.at);
            const float x = page->rows[static_cast<std::size_t>(check.row)]->getPositionX();
            if (check.placed) {
                EXPECT_NEAR(x, 0, 0.5) << "in place once its step is over";
            } else {
                EXPECT_GT(x, 1150) << "waits for its turn";
            }
        }
        // Late enough for the old row to be out on the left, and still before the menu drops the
        // old page, which the timeline test sees happen between 0.42 and 0.47 s.
        stepTo(0.42);
        EXPECT_LT(oldRow->getPositionX(), -1100) << "the old page left to the left";
    }
}

// Runs the whole chain for four players and writes down which dialogs came up. The mail panel
// appears for unread mail or for help received; its OK leads to page 3 when there was unread mail
// and leaves the player at home with 0 mails. The loop answers whatever it finds, so the order in
// `seen` is the menu's and not the test's.
TEST_F(MenuSceneTest, TheStartUpDialogsComeInOrder) {
    const struct {
        const char* name;
        Notices notices;
        std::vector<std::string> dialogs;
        int pageAfter;
    } cases[] = {
        {"nothing to tell", {}, {"notices"}, 1},
        {"everything", {true, true, 3, true}, {"maintenance", "notices", "bonus", "mail 3"}, 3},
        {"help only", {false, false, 0, true}, {"notices", "mail 0"}, 1},
        {"bonus and mail", {false, true, 2, false}, {"notices", "bonus", "mail 2"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seedUser(10, 20, 0);
        seedNotices(c.notices);
        ASSERT_NE(open(MenuScene::Home), nullptr);
        std::vector<std::string> seen;
        // A counted reference and not a plain pointer: while it is held, a new dialog cannot be
        // given the old one's address and be taken for the same dialog.
        engine::RefPtr<engine::Node> last;
        // The longest chain has four dialogs, so eight rounds are enough, and a chain that kept
        // repeating would still come to an end.
        for (int guard = 0; guard < 8; ++guard) {
            // The next dialog: another one than the last, once that one has gone.
            engine::Node* next = nullptr;
            // Waits up to 150 frames, 2.5 s, for another dialog. None in that time means that the
            // chain is over.
            for (int f = 0; f < 150 && !next; ++f) {
                mApp.step();
                // The notices and the mail come as the menu's start-up panel, the maintenance and
                // the bonus as message dialogs on the scene, so both places are searched. A new
                // dialog counts once the last one has left its parent, which keeps one that is
                // still closing from being answered twice.
                engine::Node* shown = mMenu->getStartupDialog();
                if (!shown) {
                    auto* message = sceneDialog<Keltra::MessageDialog>();
                    if (message && message->isVisible()) shown = message;
                }
                if (shown && shown != last.get() && (!last || !last->getParent())) next = shown;
            }
            if (!next) break;
            last = next;
            mApp.advance(0.3);  // shown
            if (auto* message = dynamic_cast<Keltra::MessageDialog*>(next)) {
                // Both kinds use the same dialog class. The bonus has no title and the maintenance
                // message has one, which is how they are told apart.
                seen.push_back(message->getTitleLabel()->getString().empty() ? "bonus" : "maintenance");
                if (seen.back() == "bonus") {
                    EXPECT_EQ(message->getMessageLabel()->getString(), "ログインボーナス！");
                } else {
                    EXPECT_EQ(message->getTitleLabel()->getString(), "臨時メンテナンス");
                    EXPECT_EQ(message->getMessageLabel()->getString(), "本日メンテナンスを行います。");
                }
                tapNode(message->getButton());
            } else if (auto* notices = panel<Menu::MenuNotificationDialogLayer>()) {
                seen.push_back("notices");
                auto* web = dynamic_cast<engine::WebView*>(
                    notices->getChildByTag(Menu::MenuNotificationDialogLayer::kInnerTag)
                        ->getChildByTag(Menu::MenuNotificationDialogLayer::kWebViewTag));
                ASSERT_NE(web, nullptr);
                EXPECT_NE(web->getHTML().find("新ダンジョン公開"), std::string::npos);
                EXPECT_TRUE(mMenu->isNotificationDialogOpen());
                mApp.back();  // acts as its "はい"
            } else if (auto* mail = panel<Menu::MenuFriendPointDialogLayer>()) {
                seen.push_back("mail " + std::to_string(c.notices.unreadMails));
                EXPECT_EQ(mail->getMailLine()->getString(),
                          std::to_string(c.notices.unreadMails) + "通のメールが届いています");
                EXPECT_EQ(mail->getHelpText()->getString(), c.notices.help ? "お助けを受けました。" : "");
                EXPECT_TRUE(mMenu->isMailDialogOpen());
                tapNode(mail->getChildByTag(Menu::MenuDialogLayerBase::kInnerTag)
                            ->getChildByTag(Menu::MenuFriendPointDialogLayer::kOkTag));
            } else {
                // Leaves the loop, as a dialog that nobody answers would stay up.
                ADD_FAILURE() << "an unknown dialog";
                break;
            }
        }
        EXPECT_EQ(seen, c.dialogs);
        mApp.advance(0.6);
        EXPECT_EQ(currentId(), c.pageAfter);
        EXPECT_EQ(selectedTab(), c.pageAfter == 3 ? MenuTabItem::Friend : MenuTabItem::Home);
        EXPECT_FALSE(mMenu->isNotificationDialogOpen());
        EXPECT_FALSE(mMenu->isMailDialogOpen());
        EXPECT_EQ(mMenu->getStartupDialog(), nullptr);
        EXPECT_FALSE(mMenu->isExitAsked()) << "no back press went through to the page";
    }
}

TEST_F(MenuSceneTest, ABackPressBeforeTheNoticesShowIsDropped) {
    seedUser(10, 20, 0);
    ASSERT_NE(open(MenuScene::Home), nullptr);
    // Stops in the frame in which the flag goes up, so the press that follows falls into the short
    // wait before the panel is there. The press must be thrown away and not kept: if it were kept,
    // the panel would already be gone at the check below.
    ASSERT_TRUE(mApp.runUntil([&] { return mMenu->isNotificationDialogOpen(); }));
    mApp.back();  // the panel waits 0.05 s before it shows
    mApp.advance(0.6);
    ASSERT_NE(panel<Menu::MenuNotificationDialogLayer>(), nullptr) << "still up";
    mApp.back();
    mApp.advance(0.6);
    EXPECT_FALSE(mMenu->isNotificationDialogOpen()) << "and a later press still closes it";
    EXPECT_EQ(mMenu->getStartupDialog(), nullptr);
}

// Uses the server's own player data in place of the seeded maps, so it covers the path from login
// and status answer to the labels. The chain here is notices, bonus, mail, answered one by one to
// reach the mail count.
TEST_F(MenuSceneTest, TheStatusBarShowsThePlayerFromTheServerAndTheChainCountsTheirMail) {
    loginAs(2);
    loadStatus();
    ASSERT_NE(open(MenuScene::Home), nullptr);
    EXPECT_EQ(UI::getNameLabel(root())->getString(), "ナカバ");
    EXPECT_EQ(UI::getLevelValue(root())->getString(), "12");
    EXPECT_EQ(UI::getStoneValue(root())->getString(), "24") << "23 and the day's login bonus";
    EXPECT_EQ(UI::getMoneyValue(root())->getString(), "48000");
    mApp.advance(0.8);
    mApp.back();  // the notices
    Keltra::MessageDialog* bonus = nullptr;
    // The condition both waits for the dialog and stores it in `bonus`, which is used right after.
    ASSERT_TRUE(mApp.runUntil([&] { return (bonus = sceneDialog<Keltra::MessageDialog>()) != nullptr; }));
    mApp.advance(0.3);
    tapNode(bonus->getButton());
    ASSERT_TRUE(mApp.runUntil([&] { return panel<Menu::MenuFriendPointDialogLayer>() != nullptr; }));
    EXPECT_EQ(panel<Menu::MenuFriendPointDialogLayer>()->getMailLine()->getString(),
              "2通のメールが届いています")
        << "one friend request and one operator mail unread";
}

TEST_F(MenuSceneTest, TheStaminaClockRunsOnTheDeviceClock) {
    // A point returns every 300 s, so the points missing are the seconds to full divided by 300,
    // rounded up. At 301 s that is 2, giving 18 of 20 and a clock of 301 - 300 = 1 s; at 300 s it
    // is 1, with the full 05:00. The stored 10 plays no part then. A value at or above the maximum
    // is kept, as in 25/20, and a time already reached gives the maximum. 300 * 30 would mean 30
    // points missing of 20, so the value stops at 0.
    const struct {
        int stored, maximum;
        int secondsToFull;
        const char* value;
        const char* clock;
    } cases[] = {
        {10, 20, 301, "18/20", "00:01"}, {10, 20, 300, "19/20", "05:00"},     {10, 20, 1, "19/20", "00:01"},
        {20, 20, 900, "20/20", "00:00"}, {25, 20, 900, "25/20", "00:00"},     {5, 20, 0, "20/20", "00:00"},
        {25, 20, -60, "25/20", "00:00"}, {0, 20, 300 * 30, "00/20", "05:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << "/" << c.maximum << " " << c.secondsToFull << " s");
        seedUser(c.stored, c.maximum, c.secondsToFull);
        ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
        EXPECT_EQ(UI::getStaminaValue(root())->getString(), c.value);
        EXPECT_EQ(UI::getRemainTime(root())->getString(), c.clock);
    }
    // Starts two seconds before a point is due and follows the labels across it: 302, 301, 300 and
    // 299 s to full give 00:02, 00:01, 05:00 and 04:59.
    seedUser(10, 20, 302);
    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    EXPECT_EQ(UI::getRemainTime(root())->getString(), "00:02");
    mApp.advance(1.0);
    EXPECT_EQ(UI::getStaminaValue(root())->getString(), "18/20");
    EXPECT_EQ(UI::getRemainTime(root())->getString(), "00:01");
    mApp.advance(1.0);
    EXPECT_EQ(UI::getStaminaValue(root())->getString(), "19/20") << "a point comes back";
    EXPECT_EQ(UI::getRemainTime(root())->getString(), "05:00");
    mApp.advance(1.0);
    EXPECT_EQ(UI::getRemainTime(root())->getString(), "04:59");
}

TEST_F(MenuSceneTest, BackFromEachTabTopGoesHome) {
    seedUser(10, 20, 0);
    // The probes for these pages have no back page, so going home is the menu's own choice for a
    // tab's top page.
    for (int tab : {MenuTabItem::Quest, MenuTabItem::Zelvak, MenuTabItem::Shop, MenuTabItem::Gacha,
                    MenuTabItem::Friend}) {
        SCOPED_TRACE(tab);
        ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
        mApp.advance(0.5);
        tapTab(tab);
        mApp.advance(0.5);
        ASSERT_FALSE(mMenu->isTapBlocked());
        const std::size_t backs = effects(Fenwaro::ResourcesPath::SE::Back);
        mApp.back();
        EXPECT_EQ(effects(Fenwaro::ResourcesPath::SE::Back), backs + 1);
        ASSERT_NE(mMenu->getNextContents(), nullptr);
        auto* home = dynamic_cast<ProbePage*>(mMenu->getNextContents());
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->getContentsId(), 1);
        // The side shows the direction: a forward change brings its rows in from the right at
        // about +1200, going back brings them in from the left.
        EXPECT_LT(home->rows.at(0)->getPositionX(), -1100) << "back: in from the left";
        mApp.advance(0.5);
        EXPECT_EQ(currentId(), 1);
        EXPECT_EQ(title(), "long:ホーム");
        EXPECT_EQ(selectedTab(), MenuTabItem::Home);
    }
}

TEST_F(MenuSceneTest, BackOnAPageWithoutABackPageAsksToExitAndASecondPressExits) {
    seedUser(10, 20, 0);
    ASSERT_NO_FATAL_FAILURE(openHomeAndSettle());
    mApp.back();
    mApp.advance(0.5);
    auto* question = sceneDialog<Keltra::YesNoDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->getMessageLabel()->getString(), "アプリを終了しますか？\n\n");
    EXPECT_TRUE(mMenu->isExitAsked());
    // Answering no has to clear the flag; otherwise the next press would count as the second one
    // and end the app instead of asking again.
    tapNode(question->getNoButton());  // "キャンセル"
    mApp.advance(0.6);
    EXPECT_FALSE(mMenu->isExitAsked());
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());

    mApp.back();  // asks again
    mApp.advance(0.5);
    EXPECT_TRUE(mMenu->isExitAsked());
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    // The question is still up, so this press counts as a yes. The page must not change on the
    // way, as the last check shows.
    mApp.back();  // a second press while it is up
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    EXPECT_EQ(currentId(), 1) << "the home page stayed";
}

TEST_F(MenuSceneTest, BackOnASubPageGoesToItsBackPageWithTheBackButtonToo) {
    seedUser(10, 20, 0);
    Menu::contentsMakerOf<Menu::GachaFriendContents>() = [] {
        ProbePage* page = ProbePage::create(Menu::ContentsInfoOf<Menu::GachaFriendContents>::value, 0);
        // Made through createContents, so the maker registered for the gacha top is used and its
        // probe comes up with id 42.
        page->back = [] { return Menu::createContents<Menu::GachaTopContents>(); };
        return page;
    };
    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    mApp.advance(0.5);
    tapNode(UI::getBackButton(root()));
    mApp.advance(0.5);
    EXPECT_EQ(currentId(), 42);
    EXPECT_EQ(title(), "long:ガチャ");
    EXPECT_FALSE(mMenu->isExitAsked());
}

TEST_F(MenuSceneTest, TappingTheShownTabOnlySoundsAndAnimates) {
    seedUser(10, 20, 0);
    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    mApp.advance(0.5);
    tapTab(MenuTabItem::Quest);
    mApp.advance(0.5);
    // Compared by address at the end: a new page with the same id would also be a failure here.
    // The reference makes sure that the address is not used again meanwhile.
    engine::RefPtr<Menu::ContentsArea> shown = mMenu->getCurrentContents();
    const std::size_t selects = effects(Fenwaro::ResourcesPath::SE::Select);
    auto* item = mMenu->getMenuTab()->getItem(MenuTabItem::Quest);
    tapTab(MenuTabItem::Quest);
    EXPECT_EQ(effects(Fenwaro::ResourcesPath::SE::Select), selects + 1);
    EXPECT_FALSE(mMenu->isTapBlocked()) << "no page change";
    EXPECT_EQ(mMenu->getNextContents(), nullptr);
    mApp.step();
    EXPECT_GT(item->getChildByTag(MenuTabItem::kBodyTag)->getScale(), 1.0f) << "the selected pop plays again";
    mApp.advance(0.5);
    EXPECT_EQ(mMenu->getCurrentContents(), shown.get());
}

TEST_F(MenuSceneTest, ThePartyPageSendsItsPartiesBeforeAnyOtherPageOpens) {
    seedUser(10, 20, 0);
    menuprobe::PartyPage* party = nullptr;
    // Runs at each opening, so `party` points at the page of the latest menu, and its list of
    // continuations starts empty again.
    Menu::contentsMakerOf<Menu::GachaFriendContents>() = [&party] {
        party = menuprobe::PartyPage::create();
        return party;
    };
    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    mApp.advance(0.5);
    ASSERT_EQ(currentId(), 1000);

    tapTab(MenuTabItem::Shop);
    mApp.advance(0.5);
    EXPECT_EQ(currentId(), 1000) << "nothing changes before the parties are taken";
    ASSERT_EQ(party->continuations.size(), 1u);
    // Plays the server's answer. The tapped tab is remembered in the continuation, so the change
    // goes to the shop as asked.
    party->continuations[0]();
    mApp.advance(0.5);
    EXPECT_EQ(currentId(), 34);
    EXPECT_EQ(selectedTab(), MenuTabItem::Shop);

    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    mApp.advance(0.5);
    // With changed parties, back sends them first and then goes to the creature top, although
    // PartyPage names no back page of its own. The continuation starts the change at once, which
    // is why the next page can be read without a step.
    mApp.back();
    ASSERT_EQ(party->continuations.size(), 1u) << "back sends too";
    party->continuations[0]();
    ASSERT_NE(mMenu->getNextContents(), nullptr);
    EXPECT_EQ(mMenu->getNextContents()->getContentsId(), 23) << "to the creature top";
    mApp.advance(0.5);
    EXPECT_EQ(selectedTab(), MenuTabItem::Zelvak);

    ASSERT_NE(open(MenuScene::FriendGacha), nullptr);
    // Set on the page that this opening has just made; the pages of the earlier openings keep
    // their own flag.
    party->edited = false;
    mApp.advance(0.5);
    mApp.back();
    mApp.advance(0.5);
    EXPECT_TRUE(party->continuations.empty());
    EXPECT_EQ(currentId(), 1000) << "nothing to send and no back page: it stays";
    EXPECT_FALSE(mMenu->isExitAsked());
}

TEST_F(MenuSceneTest, APoppedPushedSceneReturnsWithoutTheOpeningAndLowersTheMusicAgain) {
    seedUser(10, 20, 0);
    auto* sound = Keltra::SoundManager::getInstance();
    // Set above 0.3 so that the fall towards it can be seen.
    sound->setBGMVolume(0.5f);
    ASSERT_NO_FATAL_FAILURE(openHomeAndSettle());
    mApp.advance(1.5);
    EXPECT_LE(sound->getBGMVolume(), 0.3f + 1e-4f) << "the music went down toward 0.3";
    // The lower bound shows that the fade stops near 0.3 and does not run on to silence.
    EXPECT_GT(sound->getBGMVolume(), 0.28f);

    const engine::Vec2 status = UI::getStatusBg(root())->getPosition();
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    mApp.step(2);
    // Raised while the other scene is on top, so a low volume after the return can only come from
    // a second fade. It is below 1.0 after 0.2 s and back at 0.3 by 1.2 s.
    sound->setBGMVolume(1.0f);
    engine::Director::getInstance()->popScene();
    mApp.step(2);
    EXPECT_FALSE(mMenu->isTapBlocked()) << "no opening";
    EXPECT_EQ(UI::getStatusBg(root())->getPosition(), status);
    EXPECT_EQ(mMenu->getEntranceType(), MenuScene::Entered);
    EXPECT_EQ(mMenu->getStartupDialog(), nullptr) << "no start-up dialogs again";
    mApp.advance(0.2);
    EXPECT_LT(sound->getBGMVolume(), 1.0f);
    mApp.advance(1.0);
    EXPECT_LE(sound->getBGMVolume(), 0.3f + 1e-4f);
}

TEST_F(MenuSceneTest, AFreshInstallSyncsIntoTheMenuWithItsOpening) {
    // Sixty downloads in a sanitizer build on a busy machine: a call may take longer than the fixture's
    // three seconds, and a timed-out file would wait in its retry dialog.
    engine::HttpClient::getInstance()->setDefaultTimeouts(std::chrono::seconds(60), std::chrono::seconds(60));
    // Has to come before the sync scene finishes, since the sync reaches the menu through what is
    // registered here.
    MenuScene::registerHandOver();
    ::setenv("FENWARO_RESOURCE_URL", (mServer->baseUrl() + "/res/").c_str(), 1);
    // With a stored id and its matching UUID the sync runs for an existing player of the local
    // server, whose name is checked at the end.
    ASSERT_TRUE(prefs()->saveUserID(2));
    ASSERT_TRUE(prefs()->saveUserUUID(endpoint_test::fixtureUuid(2)));
    engine::Director::getInstance()->runWithScene(Fenwaro::Scenes::Opening::DataSyncScene::createScene());
    // A download that failed on the way waits in its retry dialog, as a player would see it: OK goes on.
    ASSERT_TRUE(mApp.runUntil(
        [&] {
            // The condition does work as well as looking: on each call without a menu it taps the
            // button of any message dialog on the scene, then reports that it has to go on.
            if (menu()) return true;
            if (engine::Scene* running = engine::Director::getInstance()->getRunningScene())
                for (engine::Node* child : running->getChildren())
                    if (auto* retry = dynamic_cast<Keltra::MessageDialog*>(child);
                        retry && retry->getButton())
                        mApp.tap(engine::testing::TestApp::centerOf(retry->getButton()));
            return false;
        },
        120));
    mMenu = menu();
    EXPECT_EQ(currentId(), 1) << "home, with no battle to resume";
    mApp.advance(1.0);
    EXPECT_EQ(UI::getNameLabel(root())->getString(), "ナカバ");
    EXPECT_TRUE(mMenu->isNotificationDialogOpen()) << "the opening ran into the start-up dialogs";
    ::unsetenv("FENWARO_RESOURCE_URL");
}

// Covers the hand-over alone, without downloads. The scene is not made by open(), so mMenu has to
// be set by hand before currentId() reads it.
TEST_F(MenuSceneTest, DataSyncHandsOverToTheMenu) {
    MenuScene::registerHandOver();
    seedUser(10, 20, 0);
    engine::Scene* scene = Fenwaro::Scenes::Opening::HandOver::createMenuScene(MenuScene::FriendGacha);
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    mApp.step();
    mMenu = menu();
    ASSERT_NE(mMenu, nullptr);
    EXPECT_EQ(currentId(), 43);
}

}  // namespace

namespace {

// Walks one chain from notices to bonus to mail panel to mail page and saves a picture at each
// stop. Every wait before a picture lets the dialog or page finish moving first.
TEST_F(MenuSceneTest, ScreenshotsAfterTheOpening) {
    seedUser(12, 20, 301);
    seedNotices({false, true, 1, true});
    // Pictures go to the folder named in the environment, or to GoogleTest's temporary folder when
    // the variable is not set, so the test needs no preparation.
    const char* shots = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = shots ? shots : ::testing::TempDir();
    ASSERT_NE(open(MenuScene::Home), nullptr);
    mApp.advance(1.2);
    ASSERT_NE(panel<Menu::MenuNotificationDialogLayer>(), nullptr);
    ASSERT_TRUE(mApp.screenshot(folder + "/menu_after_opening.png"));
    mApp.back();
    mApp.advance(0.6);
    ASSERT_TRUE(mApp.screenshot(folder + "/menu_login_bonus.png"));
    mApp.back();  // the bonus message takes any key as OK
    ASSERT_TRUE(mApp.runUntil([&] { return panel<Menu::MenuFriendPointDialogLayer>() != nullptr; }));
    mApp.advance(0.3);
    ASSERT_TRUE(mApp.screenshot(folder + "/menu_mail_panel.png"));
    // Back acts as the mail panel's OK, and with one unread mail that leads on to page 3.
    mApp.back();
    mApp.advance(1.2);
    EXPECT_EQ(currentId(), 3) << "the mail page";
    ASSERT_TRUE(mApp.screenshot(folder + "/menu_mail_page.png"));
    std::cout << "screenshots in " << folder << "\n";
}

}  // namespace
