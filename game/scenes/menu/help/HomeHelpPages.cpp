// The three help pages and the entry's panel.
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "game/scenes/common/SceneWidgets.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/help/HomeHelpCategoryTopContents.h"
#include "game/scenes/menu/help/HomeHelpConstants.h"
#include "game/scenes/menu/help/HomeHelpEachContents.h"
#include "game/scenes/menu/help/HomeHelpTopContents.h"
#include "game/scenes/menu/widgets/TableViewNormalCell.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// Used by the entry page's enter and exit animations alike, so leaving is staggered by the same
// step as arriving.
constexpr float kEntryStairsStep = 0.25f;

// Any value other than Zelvak and Other falls to the puzzle table, so the reference is valid for
// every int. HomeHelpTopContents::categoryName has the same default: type 7 gives the puzzle title
// and the puzzle entries, never a mix. A new category needs a case in both functions.
const HomeHelpConstants::Table& tableOf(int type) {
    switch (type) {
        case HomeHelpTopContents::Zelvak:
            return HomeHelpConstants::ZelvakData;
        case HomeHelpTopContents::Other:
            return HomeHelpConstants::OtherData;
        default:
            return HomeHelpConstants::QuestData;
    }
}

// Asks the current page's manager to move forward to the next page. A page without a manager, or a
// null next page, leaves the screen as it is.
void changeTo(ContentsArea* from, ContentsArea* next) {
    if (ContentsAreaManagerInterface* manager = from->getManager(); manager && next)
        manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

}  // namespace

// --- help top ---

const char* HomeHelpTopContents::categoryName(int type) {
    switch (type) {
        case Zelvak:
            return "ゼルバク関連";
        case Other:
            return "その他";
        default:
            return "パズル関連";
    }
}

void HomeHelpTopContents::initContents() {
    // The titles stand in the order of HelpType, because tableCellTouched turns the row index
    // straight into the category. Reordering them here alone would open the wrong category.
    TouchClearTableView* table =
        createTableView({categoryName(Puzzle), categoryName(Zelvak), categoryName(Other)}, CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
}

ContentsArea* HomeHelpTopContents::getBackContents() {
    return createContents<HomeTopContents>();
}

void HomeHelpTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // Row index and category share the values 0 to 2: touching the second row gives index 1, which
    // is Zelvak. The range test keeps any other index from becoming a category.
    if (cell && cell->getIdx() >= Puzzle && cell->getIdx() <= Other)
        changeTo(this, HomeHelpCategoryTopContents::create(static_cast<int>(cell->getIdx())));
}

// --- category ---

void HomeHelpCategoryTopContents::initContents(int helpType) {
    // Stored before reloadData below, since tableCellAtIndex reads it to find the titles; set
    // later, the first cells could show the default puzzle entries.
    mHelpType = helpType;
    setTitle(HomeHelpTopContents::categoryName(helpType));
    // Also set ahead of the table, because new cells take their colour from getCellColor.
    setCellColor(CellColor::Color1);
    TouchClearTableView* table = createTableView(kTableHeight);
    table->reloadData();
    addChild(table);
    addChild(createScrollBar(table));
}

ContentsArea* HomeHelpCategoryTopContents::getBackContents() {
    return HomeHelpTopContents::create();
}

long HomeHelpCategoryTopContents::numberOfCellsInTableView(engine::TableView*) {
    return HomeHelpConstants::kEntryCount;
}

engine::TableViewCell* HomeHelpCategoryTopContents::tableCellAtIndex(engine::TableView* table, long idx) {
    // Takes a used cell back from the table if there is one, and creates one otherwise. The cast
    // holds only while this table contains nothing but TableViewNormalCell.
    auto* cell = static_cast<TableViewNormalCell*>(table->dequeueCell());
    if (!cell) cell = TableViewNormalCell::create(getCellColor());
    // A reused cell still carries its former row's content, so title and badge are both written
    // each time. The index is not checked here: it must lie in 0 to 8, as numberOfCellsInTableView
    // promises.
    cell->setTitle(tableOf(mHelpType)[static_cast<std::size_t>(idx)].title);
    cell->setBadgeValue(0);
    return cell;
}

void HomeHelpCategoryTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // The bounds are tested before the index reaches the array, whose operator[] does no checking;
    // 8 is the last index accepted.
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= HomeHelpConstants::kEntryCount) return;
    const HomeHelpConstants::Entry& entry = tableOf(mHelpType)[static_cast<std::size_t>(cell->getIdx())];
    changeTo(this,
             HomeHelpEachContents::create(mHelpType, std::string(entry.title), std::string(entry.text)));
}

// --- entry ---

engine::Node* HomeHelpEachContentsUI::createLayoutNode() {
    engine::Node* root = engine::Node::create();
    root->setContentSize({720, 1280});
    engine::Layer* layer = engine::Layer::create();
    layer->setTag(kLayerTag);
    root->addChild(layer);

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName("pane_common_009.png");
    panel->setPreferredSize({630, 450});
    panel->setPosition(360, 570);
    panel->setTag(kPanelTag);
    layer->addChild(panel);
    engine::Label* text = Widgets::createLabel("", 24, {440, 220});
    text->setColor({0, 0, 0});
    // Measured inside the panel, not on the screen: 315 is half of the panel's width of 630.
    text->setPosition(315, 200);
    text->setTag(kTextTag);
    panel->addChild(text);

    auto* header = engine::Sprite::createWithSpriteFrameName("pane_common_010.png");
    header->setPosition(360, 710);
    header->setTag(kHeaderTag);
    layer->addChild(header);
    engine::Label* title = Widgets::createLabel("", 30);
    // Derived from the header image's own size, so the title stays in the middle if the image
    // changes.
    title->setPosition(header->getContentSize().width / 2, header->getContentSize().height / 2);
    title->setTag(kTitleTag);
    header->addChild(title);
    return root;
}

void HomeHelpEachContents::initContents(int helpType, const std::string& title, const std::string& text) {
    mHelpType = helpType;
    setTitle(title);
    // Kept in a RefPtr because the two animations look up the layer in it later; they need
    // initContents to have run first.
    mLayout = HomeHelpEachContentsUI::createLayoutNode();
    addChild(mLayout.get());
    using namespace HomeHelpEachContentsUI;
    // Follows the tags set by createLayoutNode: layer 1, then header 3 with title 5, or panel 2
    // with text 4. Only the final label is tested, so the nodes on the way must exist under
    // exactly these tags.
    engine::Node* layer = mLayout->getChildByTag(kLayerTag);
    if (auto* label =
            dynamic_cast<engine::Label*>(layer->getChildByTag(kHeaderTag)->getChildByTag(kTitleTag)))
        label->setString(title);
    if (auto* label = dynamic_cast<engine::Label*>(layer->getChildByTag(kPanelTag)->getChildByTag(kTextTag)))
        label->setString(text);
}

ContentsArea* HomeHelpEachContents::getBackContents() {
    // Builds the list anew from the stored category, so an entry opened under Other (2) returns to
    // the Other list.
    return HomeHelpCategoryTopContents::create(mHelpType);
}

void HomeHelpEachContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    // Moves the layer as a single step of the staircase, which carries panel and header together.
    runStairsAnimation({mLayout->getChildByTag(HomeHelpEachContentsUI::kLayerTag)}, direction, duration,
                       kEntryStairsStep, true);
}

void HomeHelpEachContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    runStairsAnimation({mLayout->getChildByTag(HomeHelpEachContentsUI::kLayerTag)}, direction, duration,
                       kEntryStairsStep, false);
}

}  // namespace Fenwaro::Scenes::Menu
