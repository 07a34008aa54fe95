// The web page of the menu: each kind's title, info and way back, the web view made only once the page
// has entered, laid over the layout's frame, with the maker's page or the notices.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/WebView.h"
#include "game/data/server/NotificationDataManager.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/home/HomeOtherWebContents.h"
#include "game/scenes/menu/home/HomeTopContents.h"
#include "tests/game/menu/MenuPageTest.h"

namespace {

using Fenwaro::Scenes::Menu::ContentsArea;
using Fenwaro::Scenes::Menu::ContentsChangeDirection;
using Fenwaro::Scenes::Menu::HomeOtherWebContents;
using Type = HomeOtherWebContents::ContentsType;

// Checks the menu's web page for each kind it can show: first the fixed facts of each kind on
// pages that are never put on a menu, then the web view itself on pages that are. open() goes
// through a page change, after which the page has been told that it has entered and its web view
// exists. The test of that very moment therefore uses show() and makes the call itself. Fixed
// pages load by address from the local server, while the notices are handed to the view as HTML.
class HomeOtherWebContentsTest : public menutest::MenuPageTest {
protected:
    // Opens the page as the menu does from the home top: it slides in, then is told it has entered.
    HomeOtherWebContents* open(Type type) {
        // The home top is put up first so that the web page has a page to replace, and comes in by
        // the same Forward change as in the menu.
        mManager->show(Fenwaro::Scenes::Menu::HomeTopContents::create());
        auto* page = HomeOtherWebContents::create(type);
        mManager->requestChangeContents(page, ContentsChangeDirection::Forward, true);
        return page;
    }
};

TEST_F(HomeOtherWebContentsTest, EachKindHasItsTitleInfoPageAndWayBack) {
    struct Case {
        Type type;
        const char* title;
        const char* info;
        const char* path;  // "" for the notices
        int backId;
    };
    // The five legal pages lead back to page 8, the notices to page 1 and the migration guide to
    // page 14. Only the last two kinds have an info text.
    const Case cases[] = {
        {Type::Terms, "利用規約", "", "/kiyaku/kiyaku.html", 8},
        {Type::Privacy, "プライバシーポリシー", "", "/kiyaku/privacy.html", 8},
        {Type::FundSettlement, "資金決済法に基づく表示", "", "/kiyaku/shikin.html", 8},
        {Type::CommercialTransactions, "特定商取引に基づく表示", "", "/kiyaku/tokusho.html", 8},
        {Type::Copyright, "コピーライト", "", "/kiyaku/copyright.html", 8},
        {Type::Notice, "お知らせ", "最新情報を見ることが出来ます", "", 1},
        {Type::DataMigrationGuide, "機種変更ガイド", "機種変更の方法に関しての説明です",
         "/kiyaku/switch.html", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // No menu holds this page, so the RefPtr keeps it alive for the checks and lets it go at
        // the end of the round.
        engine::RefPtr<HomeOtherWebContents> page(HomeOtherWebContents::create(c.type));
        EXPECT_EQ(page->getContentsId(), 0);
        EXPECT_TRUE(page->isSubContents());
        EXPECT_EQ(page->getTitle(), c.title);
        EXPECT_EQ(HomeOtherWebContents::getContentsTitle(c.type), c.title);
        EXPECT_EQ(page->getInfoText(), c.info);
        // An empty path stands for the notices, which have no address at all: the expected value
        // is then an empty string and not the bare server address.
        EXPECT_EQ(HomeOtherWebContents::getContentsURL(c.type),
                  *c.path ? mServer->baseUrl() + c.path : std::string());
        engine::RefPtr<ContentsArea> back(page->getBackContents());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getContentsId(), c.backId);
    }
    // The kinds end at 6, the migration guide, so 7 is the first number without a kind and must
    // give the fallback title.
    EXPECT_EQ(HomeOtherWebContents::getContentsTitle(static_cast<Type>(7)), "用意されていません。");

    // Pages of other folders pass the kind as a number.
    engine::RefPtr<HomeOtherWebContents> guide(HomeOtherWebContents::create(6));
    EXPECT_EQ(guide->getTitle(), "機種変更ガイド");
    // A number without a kind still makes a page; it carries the fallback title and has no address
    // to load.
    engine::RefPtr<HomeOtherWebContents> unknown(HomeOtherWebContents::create(9));
    EXPECT_EQ(unknown->getTitle(), "用意されていません。");
    EXPECT_EQ(HomeOtherWebContents::getContentsURL(unknown->getContentsType()), "");
}

TEST_F(HomeOtherWebContentsTest, TheWebViewComesOnlyOnceThePageHasEnteredOverTheFrame) {
    engine::RefPtr<HomeOtherWebContents> page(HomeOtherWebContents::create(Type::Terms));
    // show() does not tell the page that it has entered, so the half second that follows proves
    // that time alone brings up no web view.
    mManager->show(page.get());
    mApp.advance(0.5);
    EXPECT_EQ(page->getWebView(), nullptr) << "not before the page is told it has entered";

    page->onFinishEnterAnimation();
    engine::WebView* view = page->getWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), engine::Size(580, 520));
    EXPECT_EQ(view->getPosition(), engine::Vec2(360, 570));
    EXPECT_EQ(view->getLocalZOrder(), HomeOtherWebContents::kWebViewZOrder);
    // A second call must keep the same view; comparing the pointers would reveal a replacement.
    page->onFinishEnterAnimation();
    EXPECT_EQ(page->getWebView(), view) << "one web view however often it is told";
}

TEST_F(HomeOtherWebContentsTest, AFixedPageLoadsFromTheMakersServer) {
    HomeOtherWebContents* page = open(Type::Privacy);
    engine::WebView* view = page->getWebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getURL(), mServer->baseUrl() + "/kiyaku/privacy.html");
    // Loading runs on over several frames, and the text can be read once it has ended. The first
    // line laid out is the heading of the page.
    ASSERT_TRUE(mApp.runUntil([&] { return !view->isLoading(); }));
    const auto lines = view->getLaidOutText();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "プライバシーポリシー");
}

TEST_F(HomeOtherWebContentsTest, TheNoticesShowTheDeliveredNoticesWithoutABase) {
    // The notices are taken from NotificationDataManager, so the player's status is loaded before
    // the page is opened.
    loginAs(2);
    loadStatus();
    HomeOtherWebContents* page = open(Type::Notice);
    engine::WebView* view = page->getWebView();
    ASSERT_NE(view, nullptr);
    // With the HTML set directly the view has neither an address nor a base, and no legal page may
    // be requested along the way.
    EXPECT_EQ(view->getURL(), "");
    EXPECT_EQ(view->getHTML(),
              Fenwaro::Data::Server::NotificationDataManager::getInstance()->getValidNotification());
    EXPECT_EQ(view->getBaseURL(), "");
    EXPECT_EQ(mServer->receivedRequests("/kiyaku/kiyaku.html").size(), 0u);
}

TEST_F(HomeOtherWebContentsTest, Screenshot) {
    HomeOtherWebContents* page = open(Type::Terms);
    // Waits for the page to load first, so that the picture shows its text and not an empty frame.
    ASSERT_TRUE(mApp.runUntil([&] { return !page->getWebView()->isLoading(); }));
    mApp.advance(0.5);
    ASSERT_TRUE(mApp.screenshot(screenshotFolder() + "/home_web_terms.png"));
}

}  // namespace
