#pragma once

#include <functional>
#include <string>

#include "game/scenes/quest/board/PuzzleController.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/world/WorldController.h"

namespace Fenwaro::Scenes::Tutorial {

class SupportLayer;

// What the tutorial's scripted battles share: the battle scene steering its own board and battle through
// the two hook interfaces, the guide overlay over the fight, messages that hold the battle until they are
// closed, a free continue, no back key and no help, and the tutorial menu when the quest ends.
class TutorialQuestScene : public Quest::QuestScene,
                           public Quest::PuzzleController,
                           public Quest::WorldController {
public:
    using BattleSequence = Quest::BattleSequence;
    using MenuFactory = std::function<engine::Scene*()>;

    static constexpr float kMessageDelay = 0.1f;

    // The tutorial menu the battles end in; until it is registered a quest's end stays in the battle.
    static void setMenuSceneFactory(MenuFactory factory);

    bool initSceneWithArgs(bool scripted) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    void finishQuest() override;
    void onTapBack() override;
    void onTapHelp() override {}
    void showContinueDialog() override;
    // World asks for the continue through its view when the party falls: the tutorial's is free too.
    void showContinueDialog(Callback, Callback) override { showContinueDialog(); }

    SupportLayer* getSupportLayer() const { return mSupport; }
    // The 0-based wave being fought.
    static int battleIndex();
    // The player's element (0-4), or another value when it is unknown.
    static int starterElement();
    // The world-space centre of the bead at (column, row), or (0, 0) when there is none.
    engine::Vec2 getDropPos(int column, int row) const;

protected:
    // Holds World on `next` behind a message shown 0.1 s later, unless `shown` is set already. OK sets
    // it, runs `closed` and puts World back on `next`, which asks the hook again. With `markOnShow` the
    // flag is set when the message appears instead.
    BattleSequence pauseWithMessage(bool& shown, BattleSequence next, const std::string& text,
                                    std::function<void()> closed = nullptr, bool markOnShow = false);
    // The shared message dialog with `text`, 0.1 s from now; OK runs `closed`.
    void showMessageLater(const std::string& text, std::function<void()> closed);
    // The overlay's message box at the upper middle of the scene.
    void showGuideMessage(const std::string& text);
    // The guide of a turn: the path forced, spotlit and traced by the finger, and the message box.
    void showSwipeGuide(const std::vector<engine::Vec2>& path, const std::string& text, float fingerFade = 0);
    // Whether the beads on `path` exist and chain in that order under the board's rules and erase whole:
    // runs of one element, each of 3 or more.
    bool canChain(const std::vector<engine::Vec2>& path) const;
    // The node's rectangle in world space; empty for a null or parentless node.
    static engine::Rect worldBox(const engine::Node* node);
    // Points the overlay's arrow at the info bar's coin or talisman counter.
    void showArrowAt(engine::Node* anchor, float dx);
    // Set once the scene is set up: 1, 4 or 7.
    virtual int progressOnSetUp() const = 0;
    virtual void setUpTutorial() {}

private:
    SupportLayer* mSupport = nullptr;
};

}  // namespace Fenwaro::Scenes::Tutorial
