/*
 * Assigns a creation function to each page class listed here, so that code which opens a page
 * needs its type and arguments but not its full header. MenuScene calls this before it creates its
 * first page, because the makers must be in place by then. A process-wide flag makes later calls
 * return at once.
 */
#include "game/scenes/menu/scene/MenuPages.h"

#include "engine/base/ProcessState.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/friend/FriendTopContents.h"
#include "game/scenes/menu/gacha/GachaFriendContents.h"
#include "game/scenes/menu/gacha/GachaTopContents.h"
#include "game/scenes/menu/gacha/GachaZelvakStoneContents.h"
#include "game/scenes/menu/help/HomeHelpTopContents.h"
#include "game/scenes/menu/home/HomeOtherWebContents.h"
#include "game/scenes/menu/home/HomeTopContents.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateTopContents.h"
#include "game/scenes/menu/other/HomeOtherTopContents.h"
#include "game/scenes/menu/quest/QuestTopContents.h"
#include "game/scenes/menu/shop/ShopTopContents.h"
#include "game/scenes/menu/zelvak/ZelvakBoxContents.h"
#include "game/scenes/menu/zelvak/ZelvakLibraryContents.h"
#include "game/scenes/menu/zelvak/ZelvakSellContents.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"

// One line per page class:
//   contentsMakerOf<T, Args...>() = [](Args... a) { return T::create(a...); };
// Pages the menu scene itself opens take these arguments: FriendMailContents an int view (1: friend
// approval), ZelvakReinforceContents the base creature's id; every tab top none.

namespace Fenwaro::Scenes::Menu {

namespace {
bool gRegistered = false;
// Clearing the flag lets the next registerMenuPages call assign every maker here again, replacing
// those set in between.
engine::ResetOnTestStart gReset{"Fenwaro::Scenes::Menu::registerMenuPages", [] { gRegistered = false; }};
}  // namespace

void registerMenuPages() {
    // Once per process: a maker set afterwards (a test's stand-in page) stays.
    if (gRegistered) return;
    gRegistered = true;
    // clang-format off
    contentsMakerOf<HomeTopContents>() = [] { return HomeTopContents::create(); };
    // The maker is keyed by the argument types as well as by the page class, so this page is
    // opened with an int. The cast to the page's own enum happens here and does not check the
    // value, so the opener must pass a number that the enum defines.
    contentsMakerOf<HomeOtherWebContents, int>() = [](int type) { return HomeOtherWebContents::create(static_cast<HomeOtherWebContents::ContentsType>(type)); };
    contentsMakerOf<HomeHelpTopContents>() = [] { return HomeHelpTopContents::create(); };
    contentsMakerOf<HomeOtherTopContents>() = [] { return HomeOtherTopContents::create(); };
    contentsMakerOf<HomeOtherDataMigrateTopContents>() = [] { return HomeOtherDataMigrateTopContents::create(); };
    contentsMakerOf<FriendTopContents>() = [] { return FriendTopContents::create(); };
    contentsMakerOf<QuestTopContents>() = [] { return QuestTopContents::create(); };
    contentsMakerOf<ZelvakTopContents>() = [] { return ZelvakTopContents::create(); };
    contentsMakerOf<ZelvakBoxContents>() = [] { return ZelvakBoxContents::create(); };
    contentsMakerOf<ZelvakSellContents>() = [] { return ZelvakSellContents::create(); };
    contentsMakerOf<ZelvakLibraryContents>() = [] { return ZelvakLibraryContents::create(); };
    contentsMakerOf<ShopTopContents>() = [] { return ShopTopContents::create(); };
    contentsMakerOf<GachaTopContents>() = [] { return GachaTopContents::create(); };
    // The friend and stone pages are entrances as well: MenuScene::addFirstContents opens them
    // directly for FriendGacha and ZelvakStoneGacha, without going through the gacha top.
    contentsMakerOf<GachaFriendContents>() = [] { return GachaFriendContents::create(); };
    contentsMakerOf<GachaZelvakStoneContents>() = [] { return GachaZelvakStoneContents::create(); };
    // clang-format on
}

}  // namespace Fenwaro::Scenes::Menu
