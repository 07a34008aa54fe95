/*
 * A draw list is put together by hand, with no app and no rendering, then searched by quad name,
 * by text and for placeholders. The transforms are simple enough for the bounds to be worked out
 * on paper.
 */
#include "engine/render/headless/DrawListQuery.h"

#include <gtest/gtest.h>

using engine::DrawList;
using engine::DrawListQuery;
using engine::QuadCommand;
using engine::Rect;
using engine::TextCommand;

TEST(DrawListQuery, FindsWhatARecordedFrameShows) {
    DrawList list;
    QuadCommand turned;
    turned.name = "btn_006_normal.png";
    turned.rect = Rect(0, 0, 100, 40);
    turned.transform = {0, 1, -1, 0, 500, 200};  // a quarter turn anticlockwise, then moved
    list.commands.push_back(turned);
    QuadCommand missing;
    missing.name = "pane_common_009.png";
    missing.texture = engine::Texture::createPlaceholder("pane_common_009.png", {10, 10});
    list.commands.push_back(missing);
    TextCommand text;
    text.layout.lines = {{"OK", 0, 20}, {"Cancel", 0, 50}};
    text.layout.size = {50, 60};
    text.transform = {2, 0, 0, 2, 10, 20};
    list.commands.push_back(text);
    // The same name a second time, so the search by name has a duplicate to return.
    list.commands.push_back(turned);

    EXPECT_EQ(DrawListQuery::quadsNamed(list, "btn_006_normal.png").size(), 2u);
    const QuadCommand* first = DrawListQuery::firstQuadNamed(list, "btn_006_normal.png");
    ASSERT_NE(first, nullptr);
    // The transform gives x = 500 - y and y = 200 + x, so the 100 by 40 rect covers x 460..500 and
    // y 200..300.
    EXPECT_EQ(DrawListQuery::bounds(*first), Rect(460, 200, 40, 100));
    EXPECT_EQ(DrawListQuery::firstQuadNamed(list, "absent"), nullptr);

    // The searched text runs over a line end, so it matches only when the layout's lines are
    // joined by a newline.
    auto texts = DrawListQuery::textsContaining(list, "OK\nCan");
    ASSERT_EQ(texts.size(), 1u);
    // The 50 by 60 layout is doubled to 100 by 120 and moved to (10, 20).
    EXPECT_EQ(DrawListQuery::bounds(*texts[0]), Rect(10, 20, 100, 120));
    EXPECT_TRUE(DrawListQuery::textsContaining(list, "Retry").empty());

    auto placeholders = DrawListQuery::placeholders(list);
    ASSERT_EQ(placeholders.size(), 1u);
    EXPECT_EQ(placeholders[0]->name, "pane_common_009.png");
    engine::AutoreleasePool::getInstance().drain();
}
