/*
 * Puts the tab bar, the badge list and the paged view together to be tried by hand. A touch on the
 * bar is turned into a tab index, which selects the tab and decides whether the list or the pages
 * are visible. The scene is also the source of the list's rows and the listener of the page view,
 * and both report to one status label. The bar's button nodes must exist before the tab object is
 * built on it.
 */
#include <memory>
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/menu/widgets/MenuTab.h"
#include "game/scenes/menu/widgets/PageControlView.h"
#include "game/scenes/menu/widgets/PageScrollView.h"
#include "game/scenes/menu/widgets/TableContentsNormalBase.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace demos {

namespace {

namespace Menu = Fenwaro::Scenes::Menu;
const char* const kFont = "fonts/mplus-1c-heavy.ttf";

// The menu widgets on one screen: the tab bar at the bottom switches between a badge list (home tab,
// rows slide in like stairs) and a paged view with arrows and dots (every other tab). A tapped row
// raises its badge.
class MenuWidgetsDemoScene final : public engine::Scene,
                                   Menu::TableContentsNormalBase,
                                   Menu::PageScrollViewListener {
public:
    bool init() override {
        if (!Scene::init()) return false;
        // Both registrations come before any widget is made, so that the art is there when the
        // widgets ask for it.
        Menu::registerMenuWidgetStandIns();
        Fenwaro::Scenes::registerZelvakIconStandIns();  // the scroll bar's frames
        addChild(engine::LayerColor::create({40, 46, 80, 255}));

        mStatus = engine::Label::createWithTTF("タブをタップ、ページをスワイプ", kFont, 26);
        mStatus->setPosition(360, 1230);
        addChild(mStatus.get(), 5);

        std::vector<std::string> titles;
        for (int i = 0; i < 14; ++i)
            titles.push_back("項目 " + std::to_string(i + 1));
        mList = engine::Layer::create();
        addChild(mList.get());
        mList->addChild(createTableView(titles, CellColor::Color1));
        // The scroll bar is tied to the table, so the table has to be created first.
        mList->addChild(createScrollBar(getTableView()));

        std::vector<engine::Layer*> pages;
        const engine::Color4B colors[] = {{200, 90, 70, 255}, {70, 150, 90, 255}, {70, 110, 190, 255}};
        for (int i = 0; i < 3; ++i) {
            auto* page = engine::Layer::create();
            auto* card = engine::LayerColor::create(colors[i], 560, 400);
            card->setPosition(80, 360);
            page->addChild(card);
            auto* label = engine::Label::createWithTTF("ページ " + std::to_string(i + 1), kFont, 40);
            label->setPosition(360, 560);
            page->addChild(label);
            pages.push_back(page);
        }
        mPages = Menu::PageControlView::create(pages);
        // The cards reach from y = 360 to 760, so these bounds take swipes on a card and 20 beyond
        // it, but none on the tab bar.
        mPages->getPageScrollView()->setTouchBounds(340, 780);
        mPages->setListener(this);
        // Hidden at first because Home is the starting tab; onTab() compares against the list's
        // visibility and relies on the two being opposite.
        mPages->setVisible(false);
        addChild(mPages.get());

        mBar = engine::LayerColor::create({20, 22, 40, 255}, 720, 120);
        for (int i = 0; i < Menu::MenuTabItem::kItemCount; ++i) {
            auto* button = engine::Node::create();
            // Centres lie 120 apart starting at 60, so each button fills one 120-wide slot, the
            // same width the touch handler divides by.
            button->setPosition(60 + 120.0f * static_cast<float>(i), 60);
            mBar->addChild(button, 0, Menu::MenuTab::kFirstButtonTag + i);
        }
        addChild(mBar.get(), 4);
        mTab = std::make_unique<Menu::MenuTab>(mBar.get());
        mTab->itemCallback(Menu::MenuTabItem::Home);

        // Stands in for the bar's transparent buttons.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Only touches within the bar's height of 120 are claimed. The rest pass on to the list
        // and the pages.
        listener->onTouchBegan = [](engine::Touch* t, engine::Event*) { return t->getLocation().y < 120; };
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
            // The slot comes from where the finger is lifted, not where it went down: x = 250
            // gives index 2.
            onTab(static_cast<int>(t->getLocation().x / 120));
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, mBar.get());
        return true;
    }

    // The page view is released only after this body has run, so its pointer back to the scene is
    // cleared while the scene is still whole.
    ~MenuWidgetsDemoScene() override { mPages->setListener(nullptr); }

    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override {
        const int row = static_cast<int>(cell->getIdx());
        // The badge value is kept by row index, which starts at 0, while the titles and the status
        // text count from 1.
        setBadgeValue(row, getBadgeValue(row) + 1);
        mStatus->setString("項目 " + std::to_string(row + 1) + " をタップ");
    }
    void onPageScrollViewDidChangePage() override {
        const auto* view = mPages->getPageScrollView();
        // The dots are added while the view is not exactly on a page.
        mStatus->setString("ページ " + std::to_string(view->getCurrentPageIndex() + 1) +
                           (view->isJust() ? "" : " …"));
    }

private:
    void onTab(int index) {
        // The touch may end outside the row of buttons, so the index is checked before it is cast
        // to a tab.
        if (index < 0 || index >= Menu::MenuTabItem::kItemCount) return;
        mTab->itemCallback(static_cast<Menu::MenuTabItem::ItemType>(index));
        const bool home = index == Menu::MenuTabItem::Home;
        // Content changes only when crossing between Home and the other tabs. Going from one of
        // the others to another moves the tab alone, and tapping Home again does not replay the
        // entrance.
        if (home != mList->isVisible()) {
            mList->setVisible(home);
            mPages->setVisible(!home);
            // Touch is switched along with visibility, so the hidden list does not take swipes
            // meant for the pages.
            getTableView()->setTouchEnabled(home);
            if (home) runEnterAnimation(Menu::ContentsChangeDirection::Forward, 0.4f);
        }
    }

    engine::RefPtr<engine::Label> mStatus;
    engine::RefPtr<engine::Layer> mList;
    engine::RefPtr<Menu::PageControlView> mPages;
    engine::RefPtr<engine::LayerColor> mBar;
    // Declared after mBar, which it was built on: members are destroyed in reverse order, so the
    // tab goes before the bar's reference is dropped.
    std::unique_ptr<Menu::MenuTab> mTab;
};

}  // namespace

engine::Scene* makeMenuWidgetsDemo() {
    return engine::createWithInit<MenuWidgetsDemoScene>();
}

}  // namespace demos
