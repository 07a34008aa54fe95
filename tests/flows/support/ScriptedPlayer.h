#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"

namespace engine {
class TableView;
}
namespace Keltra {
class MessageDialog;
class YesNoDialog;
}  // namespace Keltra
namespace Fenwaro::Scenes::Menu {
class MenuScene;
class ContentsArea;
}  // namespace Fenwaro::Scenes::Menu
namespace Fenwaro::Scenes::Quest {
class QuestScene;
}

namespace flows {

// A player of the real screens, headless on the test app's virtual clock: it looks at what the running
// scene shows and touches it through the engine's touch dispatch at the world positions of the widgets,
// as a person would, answers dialogs, and drags paths over the battle board. Each move returns false
// (with `error()` saying what was missing) when the screen does not offer it.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(engine::testing::TestApp& app) : mApp(app) {}

    // ----- What is on screen
    engine::Scene* scene() const { return mApp.scene(); }
    // The layer of class T of the running scene (of the incoming one during a transition).
    template <class T>
    T* screen() const {
        if (engine::Scene* s = scene())
            for (engine::Node* child : s->getChildren())
                if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    // The front-most visible node of class T anywhere under the running scene.
    template <class T>
    T* find() const {
        T* found = nullptr;
        visit([&](engine::Node* node) {
            if (auto* t = dynamic_cast<T*>(node)) found = t;
        });
        return found;
    }
    Fenwaro::Scenes::Menu::MenuScene* menu() const;
    // The menu's page on screen as T, or null (no menu, another page, a page change under way).
    template <class T>
    T* page() const {
        return dynamic_cast<T*>(currentPage());
    }
    Fenwaro::Scenes::Menu::ContentsArea* currentPage() const;
    // The id of the page on screen, -1 without one.
    int pageId() const;
    Fenwaro::Scenes::Quest::QuestScene* battle() const;
    // The open message dialog (shown and not being closed), or null.
    Keltra::MessageDialog* message() const;
    Keltra::YesNoDialog* question() const;
    std::string messageText() const;

    // ----- Moves
    void tap(const engine::Node* node);
    void tapAt(engine::Vec2 point);
    // A row of a table, at the middle of its cell as laid out now.
    bool tapRow(engine::TableView* table, long row);
    // A tab of the menu's bar (0 home, 1 quest, 2 creature, 3 shop, 4 gacha, 5 friend).
    bool tapTab(int item);
    void back();
    // Frames of game time.
    void wait(double seconds) { mApp.advance(seconds); }
    // Runs frames, with real time between them for the network, until `done`; false after `realSeconds`.
    bool waitFor(const std::function<bool()>& done, double realSeconds = 120);
    // Waits for the next message dialog and presses its OK.
    bool pressOK(double realSeconds = 60);
    // Waits for a yes/no question and answers it.
    bool answer(bool yes, double realSeconds = 60);

    // ----- The opening
    // From the splash: agrees to the terms when they are asked.
    bool agreeToTerms();
    bool startAtTitle();
    // Types the name, picks the starter of `element` (0-4) and confirms; true once the account is stored.
    bool createUser(const std::string& name, int element);
    // Data sync through to the scene it hands over to (the menu, or a battle it resumes), answering a
    // download's retry as a player would.
    bool syncThrough(double realSeconds = 240);
    // Closes the menu's start-up panels and messages until the menu takes taps.
    bool settleMenu();
    // Waits until the menu shows the page of `id` and takes taps again.
    bool waitForPage(int id, double realSeconds = 60);
    // On the quest result: answers what it asks (no friend request, no review), closes a new creature's
    // details and taps the result away, until the quest top is on screen.
    bool leaveQuestResult(double realSeconds = 120);

    // ----- The battle
    // Plays the running battle until it hands over to the next scene: the board's forced path when the
    // battle sets one, else the longest chain of one element; every message closed, every continue taken.
    bool winBattle(double gameSeconds = 1800);
    // Cells of the path the next drag would take over the running board.
    std::vector<int> choosePath() const;

    // ----- The tutorial
    // The guide overlay's lit spotlights on the last frame drawn, in world space, smallest first.
    std::vector<engine::Rect> spotlights() const;
    // Follows the tutorial's guide until `done` holds: on a page it taps the middle of the smallest lit
    // spotlight (where the whole screen above the tab bar is lit, the page's one control: the first
    // helper, "選択", "挑戦する"), presses OK on messages and answers questions yes; in a battle it plays
    // as `winBattle` does, tapping what the guide lights when the board has no forced path.
    bool followGuide(const std::function<bool()>& done, double realSeconds = 600);

    // ----- Bookkeeping
    const std::string& error() const { return mError; }
    // Every move, for a person reading a failure.
    const std::vector<std::string>& trail() const { return mTrail; }
    int dragsMade() const { return mDrags; }
    int continuesTaken() const { return mContinues; }

    bool fail(const std::string& what);
    void note(const std::string& step) { mTrail.push_back(step); }

    void visit(const std::function<void(engine::Node*)>& fn) const;

private:
    bool settled(const engine::Node* dialog) const;
    // Drags the path of cell indices over the running board.
    void dragCells(const std::vector<int>& cells);
    // One move of the tutorial on a menu page; false when there was nothing to do.
    bool guideMove();
    // Answers what the battle shows; true when it did something.
    bool battleMove(Fenwaro::Scenes::Quest::QuestScene* fight, bool& awaitingServer);

    engine::testing::TestApp& mApp;
    std::string mError;
    std::vector<std::string> mTrail;
    // A dialog already answered, still fading out.
    engine::RefPtr<engine::Node> mAnswered;
    std::uint64_t mLastGuideTap = 0;
    engine::Rect mLastGuideRect;
    int mLastGuidePage = -1;
    int mSameGuideTaps = 0;
    int mDrags = 0;
    int mContinues = 0;
};

}  // namespace flows
