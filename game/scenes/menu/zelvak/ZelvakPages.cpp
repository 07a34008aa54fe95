// The creature tab's top page and the species icon of the encyclopedia.
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewCell.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/menu/zelvak/DiscoverZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceBaseSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// --- top page ---

void ZelvakTopContents::initContents() {
    // The labels must stay in the order of the cases in createEntryPage, which picks the page by
    // row index. Row 0, the party editor, has no case of its own there and is reached through the
    // default.
    TouchClearTableView* table = createTableView({"パーティ編成", "ゼルバク強化", "ゼルバク進化",
                                                  "ゼルバクボックス", "ゼルバク売却", "ゼルバクずかん"},
                                                 CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
}

// An index outside 1 to 5 also opens the party editor, so a row added to the table leads there
// until it gets its own case.
ContentsArea* ZelvakTopContents::createEntryPage(long index) {
    switch (index) {
        case 1:
            return ZelvakReinforceBaseSelectContents::create();
        case 2:
            return ZelvakEvolutionSelectContents::create();
        case 3:
            return createContents<ZelvakBoxContents>();
        case 4:
            return createContents<ZelvakSellContents>();
        case 5:
            return createContents<ZelvakLibraryContents>();
        default:
            return ZelvakEditContents::create();
    }
}

void ZelvakTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    ContentsAreaManagerInterface* manager = getManager();
    if (!manager || !cell) return;
    // The next page is built last, after the manager and the cell have been checked, so that no
    // page is created without a manager to hand it to.
    if (ContentsArea* next = createEntryPage(cell->getIdx()))
        manager->requestChangeContents(next, ContentsChangeDirection::Forward, true);
}

// --- species icon ---

DiscoverZelvakIcon* DiscoverZelvakIcon::createWithZelvakID(int zelvakId) {
    return engine::createWithInit<DiscoverZelvakIcon>(
        [&](DiscoverZelvakIcon& i) { return i.initWithDiscovery(zelvakId); });
}

// The discovery status decides the look: 0 gives a blank icon, 2 the plain picture, and other
// values the picture with a veil on top.
bool DiscoverZelvakIcon::initWithDiscovery(int zelvakId) {
    const auto* record = Data::Server::UserDataManager::getInstance()->getZelvakDiscoverInfo(zelvakId);
    // A species without a discovery record counts as status 0, the same as one recorded as not yet
    // met.
    mStatus = record ? record->getStatus() : 0;
    if (mStatus == 0) return initWithIconType(Type::Blank1, -1);
    if (!initWithIconType(Type::Zelvak, zelvakId)) return false;
    // The test is for "not 2" rather than for one value, so a further status would be shown veiled
    // as well.
    if (mStatus != 2) {
        // Seen but never owned: the picture under a dark veil.
        engine::LayerColor* veil = engine::LayerColor::create({0, 0, 0, 120}, kSize, kSize);
        addChild(veil, kSeenCoverZ);
    }
    return true;
}

}  // namespace Fenwaro::Scenes::Menu
