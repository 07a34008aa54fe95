// What a player feels in the engine's widgets: opening a long page in a web view (parse and lay out) and
// a frame of a long table while it scrolls (rows leaving and entering, cells reused).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "engine/ui/TableView.h"
#include "engine/ui/WebView.h"

using namespace engine;

namespace {

// About the length of a terms-of-use page: 40 articles of three paragraphs.
std::string termsPage() {
    std::string html = "<html><body><h1>利用規約</h1>";
    for (int i = 1; i <= 40; ++i) {
        html += "<h3>第" + std::to_string(i) + "条（目的）</h3>";
        for (int p = 0; p < 3; ++p)
            html +=
                "<p>本規約は、当社が提供するサービスの利用条件を定めるものです。利用者は本規約に同意のうえ、"
                "<b>本サービス</b>を利用するものとします。詳しくは<a "
                "href=\"https://example.com/help\">ヘルプ</a>"
                "をご覧ください。</p>";
    }
    return html + "</body></html>";
}

void BM_WebViewOpensTermsPage(benchmark::State& state) {
    testing::TestApp app;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    const std::string page = termsPage();
    for (auto _ : state) {
        // A fresh view each time, as the terms screen makes one.
        WebView* web = WebView::create();
        web->setContentSize({630, 935});
        web->setPosition(360, 590);
        scene->addChild(web);
        web->loadHTMLString(page);
        benchmark::DoNotOptimize(web->getMaxScrollY());
        web->removeFromParent();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_WebViewOpensTermsPage)->Unit(benchmark::kMillisecond);

void BM_WebViewFrame(benchmark::State& state) {
    testing::TestApp app;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    WebView* web = WebView::create();
    web->setContentSize({630, 935});
    web->setPosition(360, 590);
    scene->addChild(web);
    web->loadHTMLString(termsPage());
    app.step(2);
    for (auto _ : state) {
        web->setScrollY(web->getScrollY() >= web->getMaxScrollY() ? 0 : web->getScrollY() + 15);
        app.step();
    }
}
BENCHMARK(BM_WebViewFrame)->Unit(benchmark::kMicrosecond);

struct Rows : TableViewDataSource {
    Size tableCellSizeForIndex(TableView*, long idx) override { return {720, idx == 0 ? 216.0f : 116.0f}; }
    long numberOfCellsInTableView(TableView*) override { return 1000; }
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->addChild(LayerColor::create({60, 80, 140, 255}, 700, 100), 0, 1);
            cell->addChild(Label::createWithTTF("", "fonts/mplus-1c-heavy.ttf", 30), 1, 2);
        }
        static_cast<Label*>(cell->getChildByTag(2))->setString("行 " + std::to_string(idx));
        return cell;
    }
};

void BM_TableScrollFrame(benchmark::State& state) {
    testing::TestApp app;
    Rows rows;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    TableView* table = TableView::create(&rows, {720, 673});
    table->setPosition(0, 270);
    scene->addChild(table);
    table->reloadData();
    app.step(2);
    const float top = table->getContentOffset().y;
    float moved = 0;
    for (auto _ : state) {
        // 30 points a frame: a row every four frames, back to the top before the end.
        moved = moved > 100000 ? 0 : moved + 30;
        table->setContentOffset({0, top + moved});
        app.step();
    }
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
