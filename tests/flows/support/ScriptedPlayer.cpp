/*
 * Plays the game's real screens for the flow tests by reading the node tree and the last drawn
 * frame, then touching world positions on the test app. Simple moves wait for a screen and tap it;
 * the longer ones run a loop that looks, makes at most a move or two, and lets frames pass.
 * mAnswered is shared by them, so a dialog that has been pressed is not pressed again while it
 * closes. winBattle repeats battleMove, and followGuide repeats guideMove and hands over to
 * winBattle whenever a battle is on screen. Failures go through fail, which leaves the reason in
 * the error and the trail.
 */
#include "tests/flows/support/ScriptedPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <typeinfo>

#include "engine/ui/EditBox.h"
#include "engine/ui/TableView.h"
#include "game/data/master/ZelvakBaseInfo.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/scenes/gacha/GachaScene.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "game/scenes/menu/quest/QuestFriendContents.h"
#include "game/scenes/menu/quest/QuestFriendPopUp.h"
#include "game/scenes/menu/quest/QuestResultAnimationLayer.h"
#include "game/scenes/menu/quest/QuestResultContents.h"
#include "game/scenes/menu/quest/QuestSelectPartyContents.h"
#include "game/scenes/menu/scene/MenuFriendPointDialogLayer.h"
#include "game/scenes/menu/scene/MenuNotificationDialogLayer.h"
#include "game/scenes/menu/scene/MenuScene.h"
#include "game/scenes/menu/scene/MenuSceneUI.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "game/scenes/opening/TitleScene.h"
#include "game/scenes/opening/UserCreateScene.h"
#include "game/scenes/opening/UserPolicyScene.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/world/World.h"
#include "game/scenes/reinforce/ReinforceScene.h"
#include "game/scenes/status/StatusScene.h"
#include "game/scenes/tutorial/Quest3Scene.h"
#include "game/scenes/tutorial/TutorialElementDescriptionDialog.h"
#include "game/scenes/tutorial/TutorialQuestScene.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/NodeDialog.h"
#include "keltra/ui/YesNoDialog.h"

namespace flows {

namespace Menu = Fenwaro::Scenes::Menu;
namespace Opening = Fenwaro::Scenes::Opening;
namespace Quest = Fenwaro::Scenes::Quest;
namespace Tutorial = Fenwaro::Scenes::Tutorial;

namespace {
// How long a person looks at a screen that has just appeared before touching it.
constexpr double kLook = 0.5;
// Taps on one spotlight of one page that change nothing before the player gives up.
constexpr int kStuckTaps = 5;

// Climbs to the root, because a node can be visible itself while a hidden parent keeps it off the
// screen. A null node would come out as shown, so settled tests for null before it calls this.
bool shownWithAncestors(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}
}  // namespace

// ----- What is on screen ---------------------------------------------------------------------------

void ScriptedPlayer::visit(const std::function<void(engine::Node*)>& fn) const {
    // Walks depth first, a parent before its children and siblings in list order. A hidden node is
    // skipped with its whole subtree. find relies on this order: it keeps the last match, which is
    // the one furthest to the front.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            if (!child->isVisible()) continue;
            fn(child);
            walk(child);
        }
    };
    if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) walk(running);
}

Menu::MenuScene* ScriptedPlayer::menu() const {
    return screen<Menu::MenuScene>();
}

Menu::ContentsArea* ScriptedPlayer::currentPage() const {
    Menu::MenuScene* m = menu();
    // While a next page is set, a change is under way and neither page counts as current. Callers
    // that poll page or pageId therefore wait through the change instead of touching a page that
    // is leaving.
    if (!m || m->getNextContents()) return nullptr;
    return m->getCurrentContents();
}

int ScriptedPlayer::pageId() const {
    Menu::ContentsArea* p = currentPage();
    return p ? p->getContentsId() : -1;
}

Quest::QuestScene* ScriptedPlayer::battle() const {
    return screen<Quest::QuestScene>();
}

// A dialog may be pressed once it is fully scaled up, has no action running and is not the one
// answered last. mAnswered holds a reference, so the old dialog's address cannot be reused by a
// new one and make the new one look answered.
bool ScriptedPlayer::settled(const engine::Node* dialog) const {
    return dialog && dialog != mAnswered.get() && shownWithAncestors(dialog) && dialog->getScale() > 0.999f &&
           dialog->getNumberOfRunningActions() == 0;
}

Keltra::MessageDialog* ScriptedPlayer::message() const {
    auto* d = find<Keltra::MessageDialog>();
    return settled(d) ? d : nullptr;
}

Keltra::YesNoDialog* ScriptedPlayer::question() const {
    auto* d = find<Keltra::YesNoDialog>();
    return settled(d) ? d : nullptr;
}

// Does not ask for a settled dialog, unlike message. The moves call it right after message has
// returned one, and before the tap, so the trail gets the text of the dialog that is about to
// close.
std::string ScriptedPlayer::messageText() const {
    auto* d = find<Keltra::MessageDialog>();
    return d && d->getMessageLabel() ? d->getMessageLabel()->getString() : std::string();
}

// ----- Moves ---------------------------------------------------------------------------------------

void ScriptedPlayer::tap(const engine::Node* node) {
    tapAt(engine::testing::TestApp::centerOf(node));
}

void ScriptedPlayer::tapAt(engine::Vec2 point) {
    mApp.tap(point);
}

bool ScriptedPlayer::tapRow(engine::TableView* table, long row) {
    if (!table || !table->getDataSource()) return fail("no table to touch");
    // Rows count from 0, so a table of 3 cells accepts up to row 2. An empty table is refused here
    // even for row 0, before a cell size is asked for.
    if (row >= table->numberOfCells()) return fail("the table has no row " + std::to_string(row));
    const engine::Size size = table->getDataSource()->tableCellSizeForIndex(table, row);
    // The middle of the cell is worked out in the container's space and converted through the
    // container, so the table's present scroll position is included. The table is not scrolled
    // first, so the row has to be within view already.
    const engine::Vec2 local = table->offsetFromIndex(row) + engine::Vec2(size.width / 2, size.height / 2);
    tapAt(table->getContainer()->convertToWorldSpace(local));
    mApp.step();
    return true;
}

bool ScriptedPlayer::tapTab(int item) {
    Menu::MenuScene* m = menu();
    if (!m) return fail("no menu for the tab " + std::to_string(item));
    engine::Node* button = Menu::MenuSceneUI::getTabButton(m->getRootNode(), item);
    if (!button) return fail("no tab " + std::to_string(item));
    note("tab " + std::to_string(item));
    tap(button);
    mApp.step();
    return true;
}

void ScriptedPlayer::back() {
    mApp.back();
}

// Several callers act inside the condition: they tap a dialog, return false and let the wait run
// on. Such a condition is evaluated many times and needs its own guard, such as mAnswered, against
// repeating a tap.
bool ScriptedPlayer::waitFor(const std::function<bool()>& done, double realSeconds) {
    return mApp.runUntil(done, realSeconds);
}

bool ScriptedPlayer::pressOK(double realSeconds) {
    if (!waitFor([&] { return message() != nullptr; }, realSeconds)) return fail("no message came");
    Keltra::MessageDialog* d = message();
    note("OK on \"" + messageText() + "\"");
    // Marked before the tap, so that message passes over this dialog from here on. Two calls of
    // pressOK in a row then need two different dialogs; the second does not press the first one
    // again while it fades.
    mAnswered = d;
    tap(d->getButton());
    mApp.step();
    return true;
}

bool ScriptedPlayer::answer(bool yes, double realSeconds) {
    if (!waitFor([&] { return question() != nullptr; }, realSeconds)) return fail("no question came");
    Keltra::YesNoDialog* d = question();
    note(std::string(yes ? "yes" : "no") + " to \"" +
         (d->getTitleLabel() ? d->getTitleLabel()->getString() : std::string()) + "\"");
    mAnswered = d;
    tap(yes ? d->getYesButton() : d->getNoButton());
    mApp.step();
    return true;
}

bool ScriptedPlayer::fail(const std::string& what) {
    // The error keeps the latest reason alone, while the trail keeps each one in order. Returning
    // false lets callers write "return fail(...)" in one line.
    mError = what;
    mTrail.push_back("failed: " + what);
    return false;
}

// ----- The opening ---------------------------------------------------------------------------------

bool ScriptedPlayer::agreeToTerms() {
    if (!waitFor([&] { return screen<Opening::UserPolicyScene>() != nullptr; }, 30))
        return fail("the terms never showed");
    wait(kLook);
    note("agree to the terms");
    tap(screen<Opening::UserPolicyScene>()->nodes().yesButton);
    if (!waitFor([&] { return screen<Opening::TitleScene>() != nullptr; }, 30))
        return fail("no title after the terms");
    return true;
}

bool ScriptedPlayer::startAtTitle() {
    if (!waitFor([&] { return screen<Opening::TitleScene>() != nullptr; }, 30)) return fail("no title");
    wait(kLook);
    // The reference keeps the title layer alive while its own button makes the game leave it.
    // Success means that the title is gone; which screen follows is left to the next move.
    engine::RefPtr<Opening::TitleScene> title = screen<Opening::TitleScene>();
    note("start at the title");
    tap(title->nodes().startButton);
    if (!waitFor([&] { return screen<Opening::TitleScene>() == nullptr; }, 30))
        return fail("the title stayed");
    return true;
}

bool ScriptedPlayer::createUser(const std::string& name, int element) {
    if (!waitFor([&] { return screen<Opening::UserCreateScene>() != nullptr; }, 30))
        return fail("no user creation");
    wait(kLook);
    engine::RefPtr<Opening::UserCreateScene> create = screen<Opening::UserCreateScene>();
    note("name " + name);
    create->nameBox()->type(name);
    tap(create->decisionButton());
    wait(kLook);
    note("starter of element " + std::to_string(element));
    tap(create->starterButton(element));
    wait(kLook);
    // The confirmation is checked once, half a second of game time after the starter was tapped,
    // with no further wait. A refused name or a missed button shows up here rather than as a
    // timeout on the account.
    if (!create->confirmLayer()->isVisible()) return fail("no confirmation of the new player");
    tap(create->yesButton());
    auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
    // Both the id and the UUID must be stored before the account counts as made. The wait is in
    // real time because the answer comes from the server, and the move ends without waiting for
    // the next scene.
    if (!waitFor([&] { return prefs->getUserID() > 0 && !prefs->getUserUUID().empty(); }, 60))
        return fail("the account was not stored");
    return true;
}

bool ScriptedPlayer::syncThrough(double realSeconds) {
    note("data sync");
    const bool reached = waitFor(
        [&] {
            // Tested before the dialogs, so a message lying over the menu that has just arrived is
            // left for settleMenu to close. A battle also ends the sync, for a player whose quest
            // is resumed.
            if (menu() || battle()) return true;
            // A download that failed on the way waits in its retry dialog: OK goes on.
            if (Keltra::MessageDialog* retry = message()) {
                note("OK on \"" + messageText() + "\" during the sync");
                mAnswered = retry;
                tap(retry->getButton());
            }
            return false;
        },
        realSeconds);
    return reached ? true : fail("data sync never handed over");
}

bool ScriptedPlayer::settleMenu() {
    if (!waitFor([&] { return menu() != nullptr; }, 60)) return fail("no menu");
    // Counts checks in a row that found the menu free. Panels and messages can follow one another
    // with a short gap between them, so a single free check proves little; one busy check puts the
    // count back to 0, and 31 free ones are needed.
    int quiet = 0;
    const bool calm = waitFor(
        [&] {
            Menu::MenuScene* m = menu();
            if (!m) return false;
            Keltra::NodeDialog* panel = m->getStartupDialog();
            if (settled(panel)) {
                engine::Node* ok = nullptr;
                if (auto* notices = dynamic_cast<Menu::MenuNotificationDialogLayer*>(panel->getNode()))
                    ok = notices->getChildByTag(Menu::MenuDialogLayerBase::kInnerTag)
                             ->getChildByTag(Menu::MenuNotificationDialogLayer::kOkTag);
                else if (auto* mail = dynamic_cast<Menu::MenuFriendPointDialogLayer*>(panel->getNode()))
                    ok = mail->getChildByTag(Menu::MenuDialogLayerBase::kInnerTag)
                             ->getChildByTag(Menu::MenuFriendPointDialogLayer::kOkTag);
                // A panel whose content is neither of the two known layers has no button to press
                // here. It is left alone, and since it keeps the menu from being free, the wait
                // runs out and reports it.
                if (ok) {
                    note("OK on a start-up panel");
                    mAnswered = panel;
                    tap(ok);
                }
            } else if (Keltra::MessageDialog* d = message()) {
                note("OK on \"" + messageText() + "\"");
                mAnswered = d;
                tap(d->getButton());
            }
            // Uses find instead of message, so a dialog that is answered but still fading, or one
            // still opening, also keeps the menu from counting as free.
            const bool free = !m->getStartupDialog() && !find<Keltra::MessageDialog>() &&
                              !m->isTapBlocked() && currentPage() != nullptr;
            quiet = free ? quiet + 1 : 0;
            return quiet > 30;
        },
        120);
    return calm ? true : fail("the menu never came free");
}

bool ScriptedPlayer::waitForPage(int id, double realSeconds) {
    const bool there = waitFor(
        [&] {
            Menu::MenuScene* m = menu();
            // The right page alone is not enough, since taps can still be blocked after it has
            // arrived. The short look afterwards gives the page's widgets time to come to rest
            // before the next tap.
            return m && pageId() == id && !m->isTapBlocked();
        },
        realSeconds);
    if (!there)
        return fail("the page " + std::to_string(id) + " never came (on " + std::to_string(pageId()) + ")");
    note("page " + std::to_string(id));
    wait(kLook);
    return true;
}

bool ScriptedPlayer::leaveQuestResult(double realSeconds) {
    constexpr int kQuestTop = 17;
    // Frame of the last tap on the result animation. Taps are more than 120 frames apart, about
    // two seconds at 60 frames a second, so one tap can take effect before the next is made.
    std::uint64_t lastTapAll = 0;
    const bool left = waitFor(
        [&] {
            if (pageId() == kQuestTop) return true;
            if (auto* details = screen<Fenwaro::Scenes::Status::StatusScene>()) {
                // The details layer is put in mAnswered like a dialog, so back is pressed once per
                // layer even though the layer stays on screen for some frames after it.
                if (details != mAnswered.get() && details->getNumberOfRunningActions() == 0) {
                    note("back from a new creature's details");
                    mAnswered = details;
                    wait(kLook);
                    back();
                }
                return false;
            }
            auto* result = page<Menu::QuestResultContents>();
            if (!result) return false;
            // What the result asks is answered before the animation is tapped, because a tap at a
            // fixed point could land on an open dialog. One check makes one of these moves, and
            // the next check looks at the screen afresh.
            if (Keltra::NodeDialog* request = result->getFriendRequestDialog(); settled(request)) {
                note("no friend request to the helper");
                mAnswered = request;
                tap(result->getFriendRequestLayer()->getNoButton());
            } else if (Keltra::YesNoDialog* q = question()) {
                note("no to \"" + (q->getTitleLabel() ? q->getTitleLabel()->getString() : std::string()) +
                     "\"");
                mAnswered = q;
                tap(q->getNoButton());
            } else if (Keltra::MessageDialog* d = message()) {
                note("OK on \"" + messageText() + "\"");
                mAnswered = d;
                tap(d->getButton());
            } else if (result->getAnimationLayer() && result->getAnimationLayer()->isTapAllEnabled() &&
                       mApp.frame() > lastTapAll + 120) {
                note("tap the result away");
                lastTapAll = mApp.frame();
                tapAt({360, 200});
            }
            return false;
        },
        realSeconds);
    if (!left)
        return fail("the quest result never led back to the quest top (on " + std::to_string(pageId()) + ")");
    // The quest top has been seen by now, but it may still block taps. This last wait covers that
    // and puts the page in the trail.
    return waitForPage(kQuestTop);
}

// ----- The battle ----------------------------------------------------------------------------------

std::vector<int> ScriptedPlayer::choosePath() const {
    Quest::QuestScene* fight = battle();
    if (!fight || !fight->getPuzzleLayer()) return {};
    const Quest::PuzzleBoard& board = fight->getPuzzleLayer()->getBoard();
    const auto forced = board.swipeDropsRestriction();
    // A path the battle prescribes is returned cell by cell in its own order, with no search and
    // no scoring, since the board would not accept another.
    if (!forced.empty()) return {forced.begin(), forced.end()};

    // The elements that make the party attack; other runs only add to the combo.
    std::set<Quest::Element> party;
    // Slots that are empty or have no record add nothing. With an empty set the bonus for the
    // party's element is never given, and the longest run wins.
    auto* progress = Fenwaro::Data::Local::QuestProgressDataManager::getInstance();
    for (int slot = 0; slot < Fenwaro::Data::Local::QuestProgressDataManager::kSlotCount; ++slot)
        if (const auto* ally = progress->getAllyZelvakInfo(slot); ally && ally->getRecord())
            party.insert(ally->getRecord()->getElement());

    // The search tries the possible chains from each start, and their number grows quickly on a
    // board with large areas of one element. Eight cells keep it short.
    constexpr std::size_t kLimit = 8;
    std::vector<int> best, path;
    int bestScore = -1;
    std::vector<bool> used(Quest::kBoardCells, false);
    std::function<void()> extend = [&] {
        const Quest::Element element = board.drop(path.front()).element;
        // Three or more make a run; a run of the party's element makes it attack.
        const int size = static_cast<int>(path.size());
        // The steps are wide enough that length cannot outweigh kind. A pair scores 2, eight cells
        // of a foreign element score 8 + 1000 = 1008, and three of the party's score 3 + 1000 +
        // 100 = 1103, so the short run that attacks is chosen.
        const int score = size + (size >= 3 ? 1000 + (party.contains(element) ? 100 : 0) : 0);
        // Strictly greater, so on a tie the first chain found stays and the same board gives the
        // same path each time. Pairs and single cells score too, so a path shorter than three
        // comes back when there is no run.
        if (score > bestScore) {
            bestScore = score;
            best = path;
        }
        if (path.size() >= kLimit) return;
        for (int next = 0; next < Quest::kBoardCells; ++next) {
            if (used[static_cast<std::size_t>(next)] || !Quest::isNeighbour(path.back(), next) ||
                board.drop(next).element != element)
                continue;
            used[static_cast<std::size_t>(next)] = true;
            path.push_back(next);
            extend();
            path.pop_back();
            // Each cell is released on the way back, so that another branch can pass through it.
            // Within one path it stays marked and cannot be entered twice.
            used[static_cast<std::size_t>(next)] = false;
        }
    };
    for (int start = 0; start < Quest::kBoardCells; ++start) {
        if (!Quest::isDropElement(board.drop(start).element)) continue;
        path.assign(1, start);
        used[static_cast<std::size_t>(start)] = true;
        extend();
        used[static_cast<std::size_t>(start)] = false;
    }
    return best;
}

void ScriptedPlayer::dragCells(const std::vector<int>& cells) {
    // Needs a battle with a puzzle layer on screen. battleMove has made sure of that, and
    // choosePath gives an empty path without one, before this is called.
    Quest::PuzzleLayer* board = battle()->getPuzzleLayer();
    std::vector<engine::Vec2> points;
    for (int cell : cells)
        points.push_back(board->convertToWorldSpace(
            board->convertPointToPosition(Quest::cellColumn(cell), Quest::cellRow(cell))));
    ++mDrags;
    // Well inside the board's three seconds, at a finger's pace.
    mApp.drag(points, std::max(0.3, 0.08 * static_cast<double>(points.size())));
}

bool ScriptedPlayer::battleMove(Quest::QuestScene* fight, bool& awaitingServer) {
    // Dialogs come before the board, because they lie over it and would catch the drag. One call
    // makes at most one move, and the caller then checks again whether the battle is still there.
    if (Keltra::MessageDialog* d = message()) {
        note("OK on \"" + messageText() + "\" in the battle");
        mAnswered = d;
        tap(d->getButton());
        return true;
    }
    if (Keltra::YesNoDialog* q = question()) {
        const std::string title = q->getTitleLabel() ? q->getTitleLabel()->getString() : std::string();
        note("yes to \"" + title + "\"");
        mAnswered = q;
        if (title == "コンティニュー") {
            ++mContinues;
            // Stays set until the next drag. That drag shows that the board takes input again, so
            // the server's answer must be in, and winBattle stops giving it real time.
            awaitingServer = true;
        }
        tap(q->getYesButton());
        return true;
    }
    if (auto* lesson = dynamic_cast<Tutorial::Quest3Scene*>(fight);
        lesson && settled(lesson->getElementDialog())) {
        note("OK on the element picture");
        mAnswered = lesson->getElementDialog();
        tap(lesson->getElementDialogContent()->getInner()->getChildByTag(
            Tutorial::TutorialElementDescriptionDialog::OK));
        return true;
    }
    Quest::World* world = fight->getWorld();
    Quest::PuzzleLayer* board = fight->getPuzzleLayer();
    // The world and the board each have a say: the world must allow input and the board must be
    // waiting. A drag made during an attack or while drops fall would be lost yet still counted.
    if (!world || !world->isAllowUserAction() || board->getState() != Quest::PuzzleBoard::State::Waiting)
        return false;
    // A scripted battle that lights something off the board (a creature to tap, an enemy to aim at)
    // wants that touched; once touched and still lit, the board is the way on.
    if (dynamic_cast<Tutorial::TutorialQuestScene*>(fight) &&
        board->getBoard().swipeDropsRestriction().empty()) {
        const std::vector<engine::Rect> lit = spotlights();
        // After a tap at frame 1000, another spotlight may be tapped from frame 1061, but the same
        // one not before frame 1600. In between the code goes on to the board, so a light that
        // stays on after its tap does not hold up the battle.
        if (!lit.empty() && !(lit.front() == mLastGuideRect && mApp.frame() < mLastGuideTap + 600) &&
            mApp.frame() > mLastGuideTap + 60) {
            note("tap what the guide lights in the battle");
            mLastGuideRect = lit.front();
            mLastGuideTap = mApp.frame();
            tapAt({lit.front().midX(), lit.front().midY()});
            return true;
        }
    }
    const std::vector<int> path = choosePath();
    if (path.empty()) return false;
    awaitingServer = false;
    dragCells(path);
    return true;
}

bool ScriptedPlayer::winBattle(double gameSeconds) {
    // Keeps the scene alive after the game has left it. The comparison in the loop then cannot be
    // fooled by a new battle at the same address, and the report after the loop can still read the
    // board.
    engine::RefPtr<Quest::QuestScene> fight = battle();
    if (!fight) return fail("no battle on screen");
    note("battle");
    // The limit is in game frames at 60 a second, so the default of 1800 seconds is 108000 frames
    // however fast the machine runs them.
    const auto end = mApp.frame() + static_cast<std::uint64_t>(std::lround(gameSeconds * 60));
    // After a continue the battle waits for the server: real time lets the answer in.
    bool awaitingServer = false;
    while (mApp.frame() < end) {
        // The battle counts as over once another scene has taken its place; the result itself is
        // not looked at. The drags in the note are the player's total over its battles so far.
        if (battle() != fight.get()) {
            note("the battle handed over after " + std::to_string(mDrags) + " drags");
            return true;
        }
        if (battleMove(fight.get(), awaitingServer)) continue;
        mApp.step();
        if (awaitingServer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Quest::World* world = fight->getWorld();
    // Time is up, so the rest records what the battle was stuck on. This looks for a dialog in
    // whatever state, because one caught halfway through opening is passed over by message and
    // question and could be the cause.
    if (auto* d = find<Keltra::Dialog>())
        note(std::string("a dialog is open: ") + typeid(*d).name() + " scale " +
             std::to_string(d->getScale()) + " actions " + std::to_string(d->getNumberOfRunningActions()));
    std::string grid;
    const auto& cells = fight->getPuzzleLayer()->getBoard();
    for (int c = 0; c < Quest::kBoardCells; ++c)
        grid += std::to_string(cells.drop(c).element);
    note("board " + grid);
    std::string forced;
    for (int c : cells.swipeDropsRestriction())
        forced += " " + std::to_string(c);
    auto* progress = Fenwaro::Data::Local::QuestProgressDataManager::getInstance();
    std::string enemies;
    for (const auto* enemy : progress->getEnemyZelvakInfoList())
        enemies += " " + std::to_string(enemy->getCurrentHP());
    note("wave " + std::to_string(progress->mCurBattle) + ", enemies' HP" + enemies + ", forced path" +
         forced);
    return fail("the battle did not end within " + std::to_string(gameSeconds) +
                " s: " + std::to_string(mDrags) + " drags, sequence " +
                std::to_string(world ? world->getSequence() : -1) + ", state " +
                std::to_string(world ? static_cast<int>(world->getBattleState()) : -1) + ", board " +
                std::to_string(static_cast<int>(fight->getPuzzleLayer()->getState())));
}

// ----- The tutorial --------------------------------------------------------------------------------

std::vector<engine::Rect> ScriptedPlayer::spotlights() const {
    std::vector<engine::Rect> boxes;
    // Reads what was drawn instead of asking the guide, so a spotlight counts when it really
    // reached the screen. The guide's lit areas are the triangles drawn with the brightening
    // blend.
    for (const engine::DrawCommand& command : mApp.lastFrame().commands) {
        const auto* shape = std::get_if<engine::TrianglesCommand>(&command);
        if (!shape || shape->blend != engine::BlendMode::Brighten) continue;
        for (std::size_t i = 0; i + 2 < shape->vertices.size(); i += 3) {
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::size_t k = i; k < i + 3; ++k) {
                // Vertices are in the command's own space. The transform brings them to world
                // space, where taps are made, and the box around the three corners stands for the
                // triangle.
                const engine::Vec2 p = shape->transform.apply(shape->vertices[k]);
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            boxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
    }
    // Triangles that touch belong to one spotlight.
    auto touching = [](const engine::Rect& a, const engine::Rect& b) {
        constexpr float kSlack = 0.5f;
        return a.minX() <= b.maxX() + kSlack && b.minX() <= a.maxX() + kSlack &&
               a.minY() <= b.maxY() + kSlack && b.minY() <= a.maxY() + kSlack;
    };
    // A merged box is larger and may now touch one that was tested before, and the erase shifts
    // the indices, so the scan starts over after each merge. Side by side, boxes spanning x 0 to
    // 10, 10 to 20 and 30 to 40 become 0 to 20 and 30 to 40.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                if (!touching(boxes[i], boxes[j])) continue;
                const float x0 = std::min(boxes[i].minX(), boxes[j].minX());
                const float y0 = std::min(boxes[i].minY(), boxes[j].minY());
                const float x1 = std::max(boxes[i].maxX(), boxes[j].maxX());
                const float y1 = std::max(boxes[i].maxY(), boxes[j].maxY());
                boxes[i] = engine::Rect(x0, y0, x1 - x0, y1 - y0);
                boxes.erase(boxes.begin() + static_cast<long>(j));
                merged = true;
            }
    }
    std::sort(boxes.begin(), boxes.end(), [](const engine::Rect& a, const engine::Rect& b) {
        return a.size.width * a.size.height < b.size.width * b.size.height;
    });
    return boxes;
}

bool ScriptedPlayer::guideMove() {
    if (auto* details = screen<Fenwaro::Scenes::Status::StatusScene>()) {
        // Details already left, or still moving in, get no second back. Returning false makes
        // followGuide run a frame and look again.
        if (details == mAnswered.get() || details->getNumberOfRunningActions() != 0) return false;
        note("back from a creature's details");
        mAnswered = details;
        // Closing something is progress, so the count of useless taps starts again. The spotlight
        // underneath may be the same as before and still deserve fresh tries.
        mSameGuideTaps = 0;
        wait(kLook);
        back();
        return true;
    }
    if (Keltra::MessageDialog* d = message()) {
        note("OK on \"" + messageText() + "\"");
        mAnswered = d;
        mSameGuideTaps = 0;
        tap(d->getButton());
        return true;
    }
    if (Keltra::YesNoDialog* q = question()) {
        note("yes to \"" + (q->getTitleLabel() ? q->getTitleLabel()->getString() : std::string()) + "\"");
        mAnswered = q;
        mSameGuideTaps = 0;
        tap(q->getYesButton());
        return true;
    }
    // More than 60 frames must have passed since the last guide tap, about a second, so the game
    // can react before it is touched again. The dialogs above do not wait for this, as settled
    // already paces them.
    const bool rested = mApp.frame() > mLastGuideTap + 60;
    if (auto* draw = screen<Fenwaro::Scenes::Gacha::GachaScene>()) {
        if (!rested) return false;
        mLastGuideTap = mApp.frame();
        if (draw->getState() == Fenwaro::Scenes::Gacha::GachaScene::Idle) {
            // The fire ball is pulled down past the line and let go.
            note("pull the fire ball down");
            wait(kLook);
            const engine::Vec2 ball{360, 510};
            mApp.touchBegan(ball);
            // World y grows upwards, so the finger goes from 510 down to 310. The three touch
            // calls make up one pull, and the release at the low point is what lets the ball go.
            mApp.touchMoved({ball.x, ball.y - 200});
            mApp.touchEnded({ball.x, ball.y - 200});
        } else {
            note("tap the draw on");
            tapAt({360, 640});
        }
        return true;
    }
    if (screen<Fenwaro::Scenes::Reinforce::ReinforceScene>()) {
        if (!rested) return false;
        note("tap the reinforcement on");
        mLastGuideTap = mApp.frame();
        tapAt({360, 640});
        return true;
    }
    Menu::MenuScene* m = menu();
    if (!m || m->isTapBlocked() || m->getNextContents() || !rested) return false;
    if (auto* result = page<Menu::QuestResultContents>()) {
        if (Keltra::NodeDialog* request = result->getFriendRequestDialog(); settled(request)) {
            note("no friend request to the helper");
            mAnswered = request;
            tap(result->getFriendRequestLayer()->getNoButton());
            return true;
        }
    }
    const std::vector<engine::Rect> lit = spotlights();
    if (lit.empty()) return false;
    const engine::Rect& target = lit.front();
    // Set before it is known whether a tap will follow. If the helper pop-up is still moving
    // below, the next try comes after another 60 frames, not in the next one.
    mLastGuideTap = mApp.frame();
    // Everything over the tab bar lit: the page's one control is what is meant.
    if (target.size.height > 600) {
        if (auto* helpers = page<Menu::QuestFriendContents>()) {
            // The pop-up lies over the list of helpers, so it is looked for first. The row is
            // tapped when no pop-up is open yet, and the select button follows in a later call.
            if (auto* popUp = find<Menu::QuestFriendPopUp>()) {
                if (popUp->getNumberOfRunningActions() != 0) return false;
                note("select the helper");
                tap(popUp->getButton(Menu::QuestFriendPopUp::kSelectTag));
                return true;
            }
            note("the first helper");
            // A table without rows yet makes this false and leaves a reason in the error, but
            // followGuide does not stop for it: it runs a frame and tries again later.
            return tapRow(helpers->getTableView(), 0);
        }
        if (auto* party = page<Menu::QuestSelectPartyContents>()) {
            note("挑戦する");
            tap(party->getLayoutNode()->getChildByTag(Menu::QuestSelectPartyContents::kButtonTag));
            return true;
        }
        return false;
    }
    note("tap the spotlight at (" + std::to_string(static_cast<int>(target.midX())) + ", " +
         std::to_string(static_cast<int>(target.midY())) + ") on page " + std::to_string(pageId()));
    // Counts repeats, not taps: the first tap on a spotlight gives 0 and the sixth on the same one
    // gives 5, where followGuide gives up. Both the box and the page must match, since two pages
    // can light the same place.
    mSameGuideTaps = target == mLastGuideRect && pageId() == mLastGuidePage ? mSameGuideTaps + 1 : 0;
    mLastGuideRect = target;
    mLastGuidePage = pageId();
    tapAt({target.midX(), target.midY()});
    return true;
}

bool ScriptedPlayer::followGuide(const std::function<bool()>& done, double realSeconds) {
    // Real time limits the whole walk, while game frames limit the stay on one screen. It is
    // checked between moves, so a battle under way runs to its own limit first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // A screen (scene and page) that stays for this long while the player does what it shows leads nowhere.
    constexpr std::uint64_t kStuckFrames = 180 * 60;
    const void* lastScreen = nullptr;
    // Page ids use -1 for no page, so -2 matches nothing and the first pass registers the screen
    // as new.
    int lastPage = -2;
    std::uint64_t since = mApp.frame();
    while (!done()) {
        const void* nowScreen = scene();
        if (nowScreen != lastScreen || pageId() != lastPage) {
            lastScreen = nowScreen;
            lastPage = pageId();
            since = mApp.frame();
        } else if (mApp.frame() > since + kStuckFrames) {
            return fail("three minutes on one screen (page " + std::to_string(lastPage) + ") lead nowhere");
        }
        if (std::chrono::steady_clock::now() > deadline)
            return fail("the guide did not lead on (page " + std::to_string(pageId()) + ")");
        if (mSameGuideTaps >= kStuckTaps)
            return fail("the spotlight at (" + std::to_string(static_cast<int>(mLastGuideRect.midX())) +
                        ", " + std::to_string(static_cast<int>(mLastGuideRect.midY())) + ") on page " +
                        std::to_string(mLastGuidePage) + " leads nowhere");
        // The done condition is not tested during a battle, only before and after it. A lost limit
        // in there ends the walk too, with winBattle's reason kept as the error.
        if (battle()) {
            mSameGuideTaps = 0;
            if (!winBattle()) return false;
            continue;
        }
        if (!guideMove()) {
            mApp.step();
            // The virtual clock can run far faster than real time. This pause, taken when there
            // was nothing to touch, lets network answers arrive before the frame limit for one
            // screen is used up.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

}  // namespace flows
