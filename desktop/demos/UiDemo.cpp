/*
 * Builds one screen that exercises the engine's table, edit box and web view widgets. The scene
 * hands itself to the table as data source and to table and edit box as delegate, so their
 * callbacks come back to it and are reported in the status line. Row cells are recycled, with
 * their content rewritten each time one is asked for. The links back to the scene are cut when it
 * leaves the stage.
 */
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TableView.h"
#include "engine/ui/WebView.h"

namespace demos {

namespace {

const char* const kFont = "fonts/mplus-1c-heavy.ttf";
// Rows 0 to 39: 8 tall ones of 120 and 32 of 84 make 3648 units in a table 420 high, so there is
// plenty to scroll.
constexpr long kRows = 40;

// The raw string's own delimiter lets the markup hold quotes and brackets without escaping.
const char* const kPage = R"HTML(<html><body>
<h2>お知らせ</h2>
<p>これは<b>テスト</b>のページです。<br>二行目は<span style="color:#d03030">赤い文字</span>と
<span style="color:#2060c0">青い文字</span>。</p>
<ul><li>ドラッグでスクロールします</li><li>リンクはブラウザで開きます</li></ul>
<p><a href="https://example.com/">example.com を開く</a></p>
<p><a href="javascript:alert(1)">このリンクは開きません</a></p>
<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore
et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.</p>
</body></html>)HTML";

// The demo screen: a table of rows at the top, an edit box under it, a web view at the bottom, and a
// line that says what the player last did. It is its own rows' source and every widget's delegate.
class UiDemoScene final : public engine::Scene,
                          engine::TableViewDataSource,
                          engine::TableViewDelegate,
                          engine::EditBoxDelegate {
public:
    bool init() override {
        if (!Scene::init()) return false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        addChild(engine::LayerColor::create({40, 46, 80, 255}));

        mStatus = engine::Label::createWithTTF("行をタップ、名前を入力、ページをドラッグ", kFont, 26);
        mStatus->setPosition(win.width / 2, 1230);
        addChild(mStatus.get());

        // The data source and delegate bases are inherited privately, so the scene can be passed
        // as one only from inside this class.
        mTable = engine::TableView::create(this, {640, 420});
        mTable->setDelegate(this);
        mTable->setBounceable(false);
        mTable->setPosition(40, 770);
        addChild(mTable.get());
        mTable->reloadData();

        // White backing for the edit box, whose own sprite is created without a picture. The layer
        // is placed by its corner and the box by its centre: 360 - 460 / 2 = 130 and 700 - 60 / 2
        // = 670, so the two coincide. Move or resize them together.
        auto* field = engine::LayerColor::create({255, 255, 255, 255}, 460, 60);
        field->setPosition(130, 670);
        addChild(field);
        mEdit = engine::EditBox::create({460, 60}, engine::Scale9Sprite::create());
        mEdit->setPosition(360, 700);
        mEdit->setFontColor(engine::Color3B{0, 0, 0});
        mEdit->setPlaceHolder("名前を入力してください");
        mEdit->setMaxLength(13);
        mEdit->setInputMode(engine::EditBox::InputMode::SingleLine);
        mEdit->setReturnType(engine::EditBox::KeyboardReturnType::Done);
        mEdit->setDelegate(this);
        addChild(mEdit.get());

        mWeb = engine::WebView::create();
        mWeb->setContentSize({640, 600});
        mWeb->setPosition(360, 340);
        // The high z order keeps the page above the scene's other children.
        addChild(mWeb.get(), 100);
        mWeb->loadHTMLString(kPage, "");
        return true;
    }

    // Clears the widgets' pointers to this scene before the base class takes it off the stage, so
    // no late callback reaches it. They are set in init alone, so the scene is good for one stay
    // on the stage.
    void onExit() override {
        mTable->setDelegate(nullptr);
        mTable->setDataSource(nullptr);
        mEdit->setDelegate(nullptr);
        Scene::onExit();
    }

private:
    // Rows
    engine::Size tableCellSizeForIndex(engine::TableView*, long idx) override {
        // Every fifth row, from row 0, is a taller heading. tableCellAtIndex asks here too, so the
        // plate and the row's slot keep the same height.
        return {640, idx % 5 == 0 ? 120.0f : 84.0f};
    }
    long numberOfCellsInTableView(engine::TableView*) override { return kRows; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override {
        // A recycled cell still carries another row's text, colour and size. The branch therefore
        // builds just the parts common to all rows, and whatever depends on idx is set after it,
        // for new and old cells alike.
        engine::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = engine::TableViewCell::create();
            auto* plate = engine::LayerColor::create({0, 0, 0, 255}, 620, 1);
            plate->setPosition(10, 4);
            // The last argument is the tag: 1 for the plate, 2 for the label. The casts below and
            // the highlight callbacks rely on these tags and on the types behind them.
            cell->addChild(plate, 0, 1);
            auto* label = engine::Label::createWithTTF("", kFont, 30);
            label->setAnchorPoint({0, 0.5f});
            cell->addChild(label, 1, 2);
        }
        const float h = tableCellSizeForIndex(table, idx).height;
        auto* plate = static_cast<engine::LayerColor*>(cell->getChildByTag(1));
        // With the plate starting at y 4, taking off 8 leaves a gap of 4 above and below: a row of
        // 84 gets a plate of 76.
        plate->setContentSize({620, h - 8});
        plate->setColor(idx % 2 ? engine::Color3B{70, 90, 150} : engine::Color3B{90, 120, 190});
        auto* label = static_cast<engine::Label*>(cell->getChildByTag(2));
        label->setString((idx % 5 == 0 ? "見出し " : "行 ") + std::to_string(idx));
        label->setPosition(30, h / 2);
        return cell;
    }
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override {
        mStatus->setString("行 " + std::to_string(cell->getIdx()) + " をタップしました");
    }
    void tableCellHighlight(engine::TableView*, engine::TableViewCell* cell) override {
        // Dims the plate alone; the label is its sibling, not its child, and keeps its strength.
        cell->getChildByTag(1)->setOpacity(160);
    }
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell) override {
        cell->getChildByTag(1)->setOpacity(255);
    }

    // Edit box
    void editBoxTextChanged(engine::EditBox*, const std::string& text) override {
        mStatus->setString("入力: " + text);
    }
    void editBoxReturn(engine::EditBox* box) override { mStatus->setString("決定: " + box->getText()); }

    // These references keep the widgets valid for the callbacks and for onExit, independent of the
    // scene's child list.
    engine::RefPtr<engine::Label> mStatus;
    engine::RefPtr<engine::TableView> mTable;
    engine::RefPtr<engine::EditBox> mEdit;
    engine::RefPtr<engine::WebView> mWeb;
};

}  // namespace

engine::Scene* makeUiDemo() {
    return engine::createWithInit<UiDemoScene>();
}

}  // namespace demos
