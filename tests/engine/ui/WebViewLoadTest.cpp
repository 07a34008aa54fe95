/*
 * Loads pages and pictures into a web view from a development server running over loopback. The
 * fixture writes one page into a temporary folder, starts the server on that folder, records the
 * addresses passed to the host's open-URL handler and puts the view in a running scene. The tests
 * begin a load, step the app until the view or the drawn frame shows the result, then compare
 * laid-out text, drawn quads and the number of requests the server received. That count is how a
 * test shows that something was not fetched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "devserver/DevServer.h"
#include "engine/core/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Image.h"
#include "engine/render/headless/DrawListQuery.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/WebView.h"
#include "tests/engine/net/NetTestSupport.h"
#include "tests/support/TempDir.h"

using engine::WebView;
using engine::testing::TestApp;

namespace {

// Pages fetched from the local server over loopback.
struct WebViewLoadTest : ::testing::Test {
    // Members are destroyed in reverse order, so the folder is declared before the server that
    // serves from it and outlives it.
    fwtest::TempDir data{"fw-webview"};
    std::unique_ptr<devserver::DevServer> server;
    TestApp app;
    WebView* web = nullptr;
    std::vector<std::string> opened;

    void SetUp() override {
        std::filesystem::create_directories(data.dir() / "files" / "kiyaku");
        std::ofstream(data.dir() / "files" / "kiyaku" / "kiyaku.html")
            << "<h1>利用規約</h1><p>第1条 <a href=\"privacy.html\">プライバシー</a></p>";
        server =
            std::make_unique<devserver::DevServer>(devserver::DevServer::Options{"127.0.0.1", 0, data.dir()});
        ASSERT_TRUE(server->start());
        // The handler captures this fixture, so TearDown has to clear the bridge before the
        // fixture goes away.
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kOpenURL, [this](const engine::HostArgs& a) -> engine::HostResult {
                opened.push_back(a.at(0));
                return {};
            });
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        web = WebView::create();
        web->setAnchorPoint({0, 0});
        web->setContentSize({630, 935});
        scene->addChild(web);
        app.step();
    }
    void TearDown() override { engine::HostBridge::getInstance().clear(); }
};

TEST_F(WebViewLoadTest, PageByAddressIsFetchedAndItsLinksResolveAgainstIt) {
    const std::string url = server->baseUrl() + "/files/kiyaku/kiyaku.html";
    web->loadURL(url);
    EXPECT_EQ(web->getURL(), url);
    // Loading is reported as soon as loadURL returns. Without that, the wait below could end
    // before the load had begun.
    EXPECT_TRUE(web->isLoading());
    ASSERT_TRUE(app.runUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(web->getLaidOutText(), (std::vector<std::string>{"利用規約", "第1条 プライバシー"}));
    // No privacy.html exists in the folder. Opening a link only hands the resolved address to the
    // host, with the page's last path segment replaced.
    EXPECT_TRUE(web->openLink("privacy.html"));
    EXPECT_EQ(opened, (std::vector<std::string>{server->baseUrl() + "/files/kiyaku/privacy.html"}));
}

TEST_F(WebViewLoadTest, PicturesAreFetchedOverHttpOnlyAndDrawnAtTheirSize) {
    // Four bytes for each of the 20 x 10 pixels, 800 in all.
    const std::vector<std::uint8_t> pixels(20 * 10 * 4, 200);
    const std::vector<std::uint8_t> png = engine::Image::encodePng(20, 10, pixels.data());
    std::ofstream(data.dir() / "files" / "pic.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const auto before = server->receivedRequests().size();
    web->loadHTMLString(
        "<p><img src=\"pic.png\"><img src=\"file:///etc/hostname\" width=\"8\" height=\"8\"></p>",
        server->baseUrl() + "/files/index.html");
    app.step();
    // The text and background quads carry no texture, so the first textured quad means that the
    // served picture has arrived.
    ASSERT_TRUE(app.runUntil([&] {
        for (const auto& command : app.lastFrame().commands)
            if (const auto* q = std::get_if<engine::QuadCommand>(&command); q && q->texture) return true;
        return false;
    }));
    EXPECT_EQ(server->receivedRequests().size(), before + 1) << "the file: picture was not fetched";
    int pictures = 0;
    for (const auto& command : app.lastFrame().commands) {
        const auto* q = std::get_if<engine::QuadCommand>(&command);
        // Only picture quads have a name here. Both pictures are counted, with or without a
        // texture.
        if (!q || q->name.empty()) continue;
        ++pictures;
        const engine::Rect b = engine::DrawListQuery::bounds(*q);
        if (q->name == "pic.png") {
            ASSERT_TRUE(q->texture);
            EXPECT_FLOAT_EQ(b.size.width, 20 * WebView::kPagePixel);
            EXPECT_FLOAT_EQ(b.size.height, 10 * WebView::kPagePixel);
        } else {
            // The picture that was not fetched still takes the 8 x 8 box its attributes ask for.
            EXPECT_FALSE(q->texture) << q->name;
            EXPECT_FLOAT_EQ(b.size.width, 8 * WebView::kPagePixel);
        }
    }
    EXPECT_EQ(pictures, 2);
}

TEST_F(WebViewLoadTest, FailedRefusedAndReplacedLoadsLeaveABlankPage) {
    web->loadURL(server->baseUrl() + "/files/missing.html");
    ASSERT_TRUE(app.runUntil([&] { return !web->isLoading(); }));
    EXPECT_TRUE(web->getLaidOutText().empty());

    const auto before = server->receivedRequests().size();
    // These are checked without stepping the app: a refused address never enters the loading
    // state, though getURL still reports it.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "ftp://127.0.0.1/x"}) {
        web->loadURL(refused);
        EXPECT_FALSE(web->isLoading()) << refused;
        EXPECT_EQ(web->getURL(), refused);
        EXPECT_TRUE(web->getLaidOutText().empty());
    }
    EXPECT_EQ(server->receivedRequests().size(), before) << "nothing was fetched";

    // A load replaced before its answer arrives shows only the newer content.
    web->loadURL(server->baseUrl() + "/files/kiyaku/kiyaku.html");
    web->loadHTMLString("<p>newer</p>");
    // The replaced load's answer gets time to arrive. Reading the text at once would miss an
    // answer that overwrote the page later.
    app.advance(0.5);
    nettest::pumpFor(std::chrono::milliseconds(200));
    app.step();
    EXPECT_EQ(web->getLaidOutText(), (std::vector<std::string>{"newer"}));
}

}  // namespace
