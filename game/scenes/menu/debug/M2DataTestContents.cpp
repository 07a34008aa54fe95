/*
 * Fills a table with a fixed list of labels and answers a tap on any row with the same sound.
 */
#include "game/scenes/menu/debug/M2DataTestContents.h"

#include <string>
#include <vector>

#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

// The length is part of the type, so a new label also needs a larger number here and in the
// header. With fewer labels the rest would be null pointers, from which initContents cannot build
// strings.
const std::array<const char*, 19> M2DataTestContents::kEntries = {
    "Dump All ZelvakBaseInfo",
    "Dump All ZelvakLevelInfo",
    "Dump All ZelvakEvolutionRequirementInfo",
    "Dump All SkillInfo",
    "Dump All BossSkillInfo",
    "Dump All UserLevelInfo",
    "Dump All DungeonInfo",
    "Dump All StageInfo",
    "Dump All GachaInfo",
    "Dump All NotificationInfo",
    "Dump All MaintenanceNotificationInfo",
    "Dump UserInfo",
    "Dump All UserZelvakInfo",
    "Dump All UserPartyInfo",
    "Dump All UserFriendInfo",
    "Dump All UserMailInfo",
    "Dump All OperatorMailInfo",
    "Dump All ZelvakDiscoverInfo",
    "Dump All DungeonStatusInfo",
};

void M2DataTestContents::initContents() {
    TouchClearTableView* table =
        createTableView(std::vector<std::string>(kEntries.begin(), kEntries.end()), CellColor::Color0);
    addChild(table);
    // The scroll bar is made for this table, so the table has to exist first.
    addChild(createScrollBar(table));
}

void M2DataTestContents::tableCellTouched(engine::TableView*, engine::TableViewCell*) {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
}

}  // namespace Fenwaro::Scenes::Menu
