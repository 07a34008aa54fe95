/*
 * Exercises a web view with HTML given as strings: layout, drawing, links, scrolling and malformed
 * input. Each test loads a page, steps the app so that a new frame is drawn, and then reads either
 * the laid-out lines or the commands of that frame. Touches go through the test app in design
 * space, where y grows upwards, while page coordinates grow downwards and are scaled by
 * kPagePixel. Opened links end in a handler on the host bridge, which stores them in the fixture
 * instead of leaving the app.
 */
#include "engine/ui/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/headless/DrawListQuery.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

using engine::DrawListQuery;
using engine::Rect;
using engine::Vec2;
using engine::WebView;
using engine::testing::TestApp;

namespace {

// One page serves several tests: a title and a script that must not show, a line break, bold and
// coloured runs, and one link of an allowed and one of a refused scheme.
const char* const kPage =
    "<html><head><title>t</title><script>document.write('script ran')</script></head><body>"
    "<p>お知らせ<br>second <b>bold</b> <span style=\"color:#ff0000\">red</span></p>"
    "<p><a href=\"https://example.com/help?id=1\">help</a> <a href=\"javascript:alert(1)\">js</a></p>"
    "</body></html>";

// A 600 x 400 web view at (60, 400), opened links recorded through the host bridge.
struct WebViewTest : ::testing::Test {
    TestApp app;
    engine::Scene* scene = nullptr;
    WebView* web = nullptr;
    std::vector<std::string> opened;

    void SetUp() override {
        engine::HostBridge::getInstance().registerHandler(
            engine::host::kOpenURL, [this](const engine::HostArgs& a) -> engine::HostResult {
                opened.push_back(a.at(0));
                return {};
            });
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        web = WebView::create();
        web->setAnchorPoint({0, 0});
        web->setContentSize({600, 400});
        web->setPosition(60, 400);
        scene->addChild(web, 100, 7);
        app.step();
    }
    void TearDown() override { engine::HostBridge::getInstance().clear(); }

    // Finds a run whose whole text equals s, since the query also returns runs that merely contain
    // it. The result points into the last frame, so look it up again after a step.
    const engine::TextCommand* text(const std::string& s) const {
        for (const auto* t : DrawListQuery::textsContaining(app.lastFrame(), s))
            if (DrawListQuery::textOf(*t) == s) return t;
        return nullptr;
    }
    // The centre of a link's first box, in design space.
    Vec2 linkCentre(const std::string& href) {
        // Takes the scroll off the page's y, scales it and flips it within the view's height of
        // 400. With a scale of 2 and no scroll, a box centred at (20, 30) lies at (40, 340) in the
        // view and at (100, 740) in design space.
        for (const auto& link : web->getPage().links()) {
            if (link.href != href) continue;
            const Rect& b = link.boxes.at(0);
            const float s = WebView::kPagePixel;
            return web->convertToWorldSpace({b.midX() * s, 400 - (b.midY() - web->getScrollY()) * s});
        }
        // ADD_FAILURE does not stop the test. The origin returned next lies outside the view, so a
        // tap there hits no link.
        ADD_FAILURE() << "no link " << href;
        return {};
    }
};

TEST_F(WebViewTest, HtmlStringIsLaidOutAsTextAndBoxes) {
    web->loadHTMLString(kPage, "");
    app.step();
    EXPECT_EQ(web->getHTML(), kPage);
    EXPECT_EQ(web->getBaseURL(), "");
    EXPECT_EQ(web->getURL(), "");
    EXPECT_EQ(web->getLaidOutText(), (std::vector<std::string>{"お知らせ", "second bold red", "help js"}))
        << "line breaks kept, the script and the title not shown";

    const engine::TextCommand* red = text("red");
    const engine::TextCommand* bold = text("bold");
    const engine::TextCommand* plain = text("second");
    const engine::TextCommand* help = text("help");
    ASSERT_TRUE(red && bold && plain && help);
    EXPECT_EQ(red->color, (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(plain->color, (engine::Color4B{0, 0, 0, 255}));
    EXPECT_NE(bold->fontFile, plain->fontFile) << "bold text has its own face";
    // The link's default colour is checked only as clearly blue, not as an exact value.
    EXPECT_GT(help->color.b, 150);
    EXPECT_LT(help->color.r, 100);

    // Page pixels are drawn at twice their size, top-down inside the view. Japanese text breaks
    // between any two characters, so each is a run of its own.
    ASSERT_NE(text("お"), nullptr);
    const Rect first = DrawListQuery::bounds(*text("お"));
    const Rect second = DrawListQuery::bounds(*plain);
    EXPECT_FLOAT_EQ(first.minX(), 60 + 8 * WebView::kPagePixel) << "the body's margin";
    // Design space has y upwards, so the earlier line has the larger y.
    EXPECT_GT(first.minY(), second.minY());
    EXPECT_LE(first.maxY(), 800);
    // The command keeps the font size in page pixels and the transform does the doubling, so the
    // text appears 32 points high.
    EXPECT_FLOAT_EQ(plain->fontSize, 16);
    EXPECT_FLOAT_EQ(plain->transform.a, WebView::kPagePixel);

    // The link is underlined in its colour; the white page fills the view behind everything.
    const Rect helpBox = DrawListQuery::bounds(*help);
    bool underlined = false, background = false;
    for (const auto& command : app.lastFrame().commands) {
        const auto* quad = std::get_if<engine::QuadCommand>(&command);
        if (!quad) continue;
        const Rect b = DrawListQuery::bounds(*quad);
        // A quad counts as the underline if it has the link's colour, starts at the same left edge
        // and stays within the text box vertically.
        if (quad->color == help->color && b.minX() == helpBox.minX() && b.maxY() <= helpBox.maxY() &&
            b.minY() >= helpBox.minY())
            underlined = true;
        if (quad->color == engine::Color4B{255, 255, 255, 255} && b == Rect(60, 400, 600, 400))
            background = true;
    }
    EXPECT_TRUE(underlined);
    EXPECT_TRUE(background);

    // Hidden: nothing drawn, no link taken.
    web->setVisible(false);
    app.step();
    EXPECT_EQ(text("red"), nullptr);
}

TEST_F(WebViewTest, TakesThePlaceAndSizeOfACentredPlaceholder) {
    auto* terms = WebView::create();
    terms->setContentSize({630, 935});
    // No anchor is set here, unlike in SetUp, so the position is the view's centre: 360 - 630 / 2
    // = 45 and 590 - 935 / 2 = 122.5 give the lower left corner expected below.
    terms->setPosition(360, 590);
    scene->addChild(terms, 0, 100);
    terms->loadHTMLString("<p>terms</p>");
    app.step();
    bool found = false;
    for (const auto& command : app.lastFrame().commands)
        if (const auto* q = std::get_if<engine::QuadCommand>(&command))
            found = found || DrawListQuery::bounds(*q) == Rect(45, 122.5f, 630, 935);
    EXPECT_TRUE(found) << "the page's background fills the placeholder's rectangle";
    terms->removeFromParent();
    app.step();
    EXPECT_EQ(scene->getChildByTag(100), nullptr);
}

TEST_F(WebViewTest, OnlyHttpAndHttpsLinksAreOpened) {
    web->loadHTMLString(kPage, "");
    app.step();
    // The refused link is tapped first, while the list is still empty, so an entry could only come
    // from it.
    app.tap(linkCentre("javascript:alert(1)"));
    EXPECT_TRUE(opened.empty());
    app.tap(linkCentre("https://example.com/help?id=1"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/help?id=1"}));

    web->setVisible(false);
    // The layout outlives hiding, so the link's place can still be worked out and the tap lands
    // where it was.
    app.tap(linkCentre("https://example.com/help?id=1"));
    EXPECT_EQ(opened.size(), 1u) << "a hidden view takes no taps";

    struct Case {
        const char* base;
        const char* href;
        const char* expected;  // "" when never opened
    };
    // A scheme matches in either case and the address is passed on as written. Relative links need
    // an http or https base: privacy.html replaces the last path segment, /top replaces the whole
    // path, and a file base leads to a refused address.
    const Case cases[] = {
        {"", "http://example.com/a", "http://example.com/a"},
        {"", "HTTPS://example.com/b", "HTTPS://example.com/b"},
        {"", "relative.html", ""},
        {"", "#top", ""},
        {"", "javascript:void(0)", ""},
        {"", "file:///etc/passwd", ""},
        {"", "tel:0123", ""},
        {"", "mailto:a@example.com", ""},
        {"", "intent://x#Intent;end", ""},
        {"https://example.com/kiyaku/kiyaku.html", "privacy.html", "https://example.com/kiyaku/privacy.html"},
        {"https://example.com/kiyaku/kiyaku.html", "/top", "https://example.com/top"},
        {"file:///data/", "x.html", ""},
    };
    for (const Case& c : cases) {
        opened.clear();
        web->loadHTMLString(std::string("<a href=\"") + c.href + "\">x</a>", c.base);
        web->openLink(c.href);
        // An empty expected string stands for an empty list, so a refused link must leave no entry
        // at all, not an empty one.
        const std::vector<std::string> want =
            *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(opened, want) << c.base << " + " << c.href;
    }
}

TEST_F(WebViewTest, DragScrollsTheLongPageWithinItsEnds) {
    std::string html;
    for (int i = 0; i < 60; ++i)
        html += "<p>row" + std::to_string(i) + "</p>";
    web->loadHTMLString(html);
    app.step();
    const float max = web->getMaxScrollY();
    // A page shorter than the view would make the scroll checks below meaningless, so the test
    // stops here.
    ASSERT_GT(max, 0);
    ASSERT_NE(text("row0"), nullptr);

    // The finger moves up by 200 points, which carries the page up and increases the scroll.
    app.drag({{360, 500}, {360, 700}}, 0.3);
    EXPECT_NEAR(web->getScrollY(), 100, 1) << "200 design points are 100 page pixels";
    EXPECT_EQ(text("row0"), nullptr) << "scrolled out of the view";
    // Each drag covers 340 points, or 170 page pixels. The limit of 20 ends the loop even if
    // scrolling stalls, and the check after it then fails.
    for (int i = 0; i < 20 && web->getScrollY() < max; ++i)
        app.drag({{360, 450}, {360, 790}}, 0.2);
    EXPECT_FLOAT_EQ(web->getScrollY(), max);
    ASSERT_NE(text("row59"), nullptr);

    // Nothing is drawn outside the view, whatever the scroll.
    for (const auto& command : app.lastFrame().commands) {
        if (const auto* quad = std::get_if<engine::QuadCommand>(&command)) {
            const Rect b = DrawListQuery::bounds(*quad);
            EXPECT_GE(b.minY(), 400 - 0.01f);
            EXPECT_LE(b.maxY(), 800 + 0.01f);
        }
    }
    app.drag({{360, 700}, {360, 500}}, 0.2);
    EXPECT_NEAR(web->getScrollY(), max - 100, 1);

    // The mouse wheel scrolls the view under the pointer only, and only while it shows.
    EXPECT_TRUE(WebView::scrollWheelAt({360, 600}, -50));
    EXPECT_NEAR(web->getScrollY(), max - 150, 1);
    // At y 300 the pointer is below the view, whose bottom edge is at 400.
    EXPECT_FALSE(WebView::scrollWheelAt({360, 300}, -50));
    web->setVisible(false);
    EXPECT_FALSE(WebView::scrollWheelAt({360, 600}, -50));
    web->setVisible(true);
    // Neither the refused wheel calls nor hiding and showing the view changed the scroll.
    EXPECT_NEAR(web->getScrollY(), max - 150, 1);
    for (int i = 0; i < 20 && web->getScrollY() > 0; ++i)
        app.drag({{360, 790}, {360, 450}}, 0.2);
    EXPECT_FLOAT_EQ(web->getScrollY(), 0) << "stops at the top";
}

TEST_F(WebViewTest, BrokenOrHostilePagesLayOutWithoutHarm) {
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<div>";
    deep += "deep";
    struct Case {
        std::string html;
        std::vector<std::string> lines;
    };
    // Each page is paired with the lines it must leave. The string with a NUL is built with its
    // length, as a plain literal would end at that byte; the text after it is not laid out.
    // Unclosed tags still yield their text, table cells of a row share one line, and oversized
    // fonts or pictures do not keep text from being laid out.
    const std::vector<Case> cases = {
        {"", {}},
        {"<", {"<"}},  // as a browser shows it
        {"<p><b><i>unclosed", {"unclosed"}},
        {std::string("a\0b", 3), {"a"}},
        {"\xff\xfe\x01 bytes", {}},
        {deep, {"deep"}},
        {"<table><tr><td>1<td>2</table>", {"1 2"}},
        {"<p style=\"font-size:100000px\">x</p>", {"x"}},
        {"<img src=\"x.png\" width=\"99999999\" height=\"99999999\"><p>after</p>", {"after"}},
        {"<style>p{color:red}</style><link rel=\"stylesheet\" "
         "href=\"http://127.0.0.1:1/x.css\"><p>styled</p>",
         {"styled"}},
        {"<iframe src=\"https://example.com\"></iframe><object data=\"x\"></object><p>ok</p>", {"ok"}},
    };
    for (const Case& c : cases) {
        web->loadHTMLString(c.html);
        app.step();
        // How many characters survive from invalid UTF-8 is left open: at most one line may
        // result, and the empty list in the table is not compared.
        if (c.html.rfind("\xff", 0) == 0) {
            EXPECT_LE(web->getLaidOutText().size(), 1u);
            continue;
        }
        // The message is cut to 40 characters because the nested page alone has 300 tags.
        EXPECT_EQ(web->getLaidOutText(), c.lines) << c.html.substr(0, 40);
    }
    // A style sheet in the page applies; none is fetched for a link.
    web->loadHTMLString("<style>p{color:#00ff00}</style><p>green</p>");
    app.step();
    ASSERT_NE(text("green"), nullptr);
    EXPECT_EQ(text("green")->color, (engine::Color4B{0, 255, 0, 255}));
}

}  // namespace
