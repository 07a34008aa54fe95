// The creature tab of the game as it starts on a phone: the party editor's slots lie where its guide and
// its player expect them, inside the window, with the pages' drawn panels in place.
#include <string>

#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"
#include "game/scenes/menu/zelvak/ZelvakParty.h"
#include "game/scenes/menu/zelvak/ZelvakStatus.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"
#include "tests/flows/FlowTest.h"
#include "tests/flows/support/Roads.h"

namespace {

namespace Menu = Fenwaro::Scenes::Menu;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class CreatureTabFlowTest : public flows::FlowTest {};

TEST_F(CreatureTabFlowTest, ThePartyEditorsSlotsLieSideBySideInsideTheWindow) {
    // Stored before launch(), so the game finds the flag in its preferences when it starts.
    ASSERT_TRUE(prefs()->saveTutorialProgressFlag(9));
    // An ASSERT inside launch() only returns from launch() itself, so this wrapper is needed to
    // stop the test too.
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(flows::playOpening(mPlayer, "たびびと", 1)) << trail();
    ASSERT_TRUE(mPlayer.settleMenu()) << trail();
    ASSERT_TRUE(mPlayer.tapTab(2) && mPlayer.waitForPage(23)) << trail();
    ASSERT_TRUE(mPlayer.tapRow(mPlayer.page<Menu::ZelvakTopContents>()->getTableView(), 0)) << trail();
    ASSERT_TRUE(mPlayer.waitForPage(Menu::MenuScene::kPartyEditContentsId)) << trail();
    mPlayer.wait(1);

    auto* editor = mPlayer.page<Menu::ZelvakEditContents>();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->getParty(0), nullptr);
    // Starting below zero lets the first slot touch the window's left edge and still pass the
    // strict comparison.
    float previousRight = -1;
    // Slot numbers begin at -1, so five slots are checked, with -1 the leftmost.
    for (int slot = -1; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        const Fenwaro::Scenes::UserZelvakIcon* icon = editor->getParty(0)->getStatus(slot)->getIcon();
        ASSERT_NE(icon, nullptr);
        const engine::Size size = icon->getContentSize();
        // Both corners are converted to world space, so any scale set on the icon or its parents
        // counts in the measured edges.
        const engine::Vec2 low = icon->convertToWorldSpace({0, 0});
        const engine::Vec2 high = icon->convertToWorldSpace({size.width, size.height});
        EXPECT_GE(low.x, 0);
        EXPECT_LE(high.x, 720);
        EXPECT_GT(low.x, previousRight) << "to the right of the slot before";
        EXPECT_GT(low.y, 280) << "above the tab bar";
        EXPECT_LT(high.y, 1000) << "below the status bar";
        // The next slot must start beyond this edge; icons that touch or overlap fail.
        previousRight = high.x;
    }
}

}  // namespace
