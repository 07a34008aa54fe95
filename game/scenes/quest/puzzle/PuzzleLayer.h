#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Events.h"
#include "engine/scene/Layer.h"
#include "game/scenes/quest/board/BoardGeometry.h"
#include "game/scenes/quest/board/BoardTypes.h"
#include "game/scenes/quest/board/PuzzleBoard.h"
#include "game/scenes/quest/board/PuzzleController.h"
#include "game/scenes/quest/puzzle/BattleBoard.h"
#include "game/scenes/quest/puzzle/Drop.h"
#include "game/scenes/quest/puzzle/PuzzleLayerListener.h"
#include "game/scenes/quest/puzzle/SwipeTimer.h"

namespace Fenwaro::Scenes::Quest {

// The 6 x 5 bead board of a battle turn, on screen: one bead node per cell, single-touch drags turned
// into a chain, the swipe time limit with its timer, the runs erased one after another with combo
// numbers, the fall and refill, the reshuffle, petrification and element changes. The rules live in
// PuzzleBoard; this layer feeds it touches and the monotonic millisecond clock, animates what it
// returns and reports to its PuzzleLayerListener (the battle). A child of the battle's puzzle panel,
// sized to it, with its origin at the panel's bottom-left corner.
class PuzzleLayer : public engine::Layer, public BattleBoard {
public:
    using State = PuzzleBoard::State;

    static constexpr int kDropLocalZ = 1;
    static constexpr int kRingLocalZ = 2;
    static constexpr int kTimerLocalZ = 3;
    static constexpr int kComboLocalZ = 4;

    // Null when the layer cannot be initialised.
    static PuzzleLayer* createWithSize(const engine::Size& panelSize);
    bool initWithSize(const engine::Size& panelSize);

    State getState() const { return mBoard.state(); }
    // Idle, petrified or stopped: the battle treats these alike.
    bool isIdle() const override { return mBoard.isIdle(); }

    // Not owned.
    void setListener(PuzzleLayerListener* listener) { mListener = listener; }
    PuzzleLayerListener* getListener() const { return mListener; }
    // Not owned; only scripted battles set one.
    void setController(PuzzleController* controller) { mBoard.setController(controller); }
    PuzzleController* getController() const { return mBoard.controller(); }
    void setHeartMultiplier(float multiplier) override { mBoard.setHeartMultiplier(multiplier); }
    float getHeartMultiplier() const { return mBoard.heartMultiplier(); }
    float getHeartChance() const { return mBoard.heartChance(); }
    std::int64_t getTimeLimit() const { return mBoard.timeLimitMs(); }

    // --- Battle operations -----------------------------------------------------------------------
    // From idle or stopped: false and onPuzzleClogging when no group of three is left; otherwise the
    // beads brighten, rise to their global Z and wait for the first touch.
    bool startPuzzle() override;
    // Refused (false) while erasing or filling; true without change when petrified or stopped;
    // otherwise the swipe is dropped and the board stops.
    bool stopPuzzle() override;
    // From idle or stopped: every bead turns to stone in six waves; `callback` runs after 2.4 s, which
    // is returned (0 when refused).
    float petrifyAll(std::function<void()> callback);
    // Every bead of `from` becomes `to` over 0.25 s (returned); 0 while swiping.
    float changeDropElement(Element from, Element to);
    // The bead of cell (x, y) becomes `element` over 0.25 s (returned); 0 while swiping, for an empty
    // cell or an element no bead can carry.
    float changeDropElement(int x, int y, Element element);
    int countElemtDrop(Element element) const override { return mBoard.countElemtDrop(element); }
    void darken(bool dark) override;
    bool isDarkened() const { return mDarkened; }

    // Beads at `base` (their parts above it), the swipe timer at base + 4, combo numbers at base + 5.
    void setDropGlobalZOrder(int base);
    void enableDropGlobalZOrder();
    void disableDropGlobalZOrder();
    int getDropGlobalZOrder() const { return mDropZBase; }
    int getComboLabelGlobalZOrder() const { return mComboLabelZ; }
    bool isDropGlobalZOrderEnabled() const { return mGlobalZEnabled; }

    // --- Refill ----------------------------------------------------------------------------------
    // The turn's refill, called by the battle once the runs are erased: beads fall, new beads come in
    // from above, and 0.375 s later the board is idle and reports onPuzzleFinished.
    void fillDrops() override;
    // Reshuffle from idle or petrified: every bead leaves and 0.4 s later 30 new beads fall in and
    // onPuzzleRefillFinished is reported.
    void refillDrops() override;
    // Beads under the erased chain snap back to their cells over 0.3 s; the finger-follow motion pauses
    // for 0.4 s.
    void setDropToCenterAfterFinishedSwipe() override;
    bool isSettling() const { return mSettling; }

    // Replaces every bead with one of the given element at its cell (no fall, no hearts; elements
    // outside 0-4 leave the cell empty). Preset boards of scripted battles and tests. Only when idle,
    // petrified or stopped; false otherwise.
    bool resetDrops(const ElementGrid& elements);

    // --- Beads and cells -------------------------------------------------------------------------
    // The bead with that tag, null for -1 or none.
    Drop* getDrop(int tag) const;
    Drop* getDrop(int x, int y) const { return getDrop(convertPointToDropTag(x, y)); }
    // The bead with that tag or, failing that, the one being erased from it.
    Drop* getDropIncludeRemoved(int tag) const;
    // Forced swipe path, cells as (column, row); an empty list lifts it.
    void setSwipeDropsRestriction(const std::vector<engine::Vec2>& cells);
    // Tags of the swipe chain, first touched first.
    std::vector<int> getChainTags() const;
    Element getChainElement() const { return mBoard.chainElement(); }

    // Tags of the cells without a bead, in cell order.
    std::vector<int> getVoidCellTagList() const;
    // Elements of the cells as they will stand once falling beads land (kElementNone where empty).
    ElementGrid getElementListWithConsideredFallen() const;
    // Appends every group of 3 or more connected cells: of beads, or of empty cells when `empties`.
    static void evalChain(const ElementGrid& grid, std::vector<std::vector<int>>& out, bool empties);

    // --- Conversions -----------------------------------------------------------------------------
    static int convertPointToDropTag(int x, int y);
    static int convertPointToDropTag(const engine::Vec2& point);
    // (-1, -1) for a tag that names no cell.
    static engine::Vec2 convertDropTagToPoint(int tag);
    // Centre of a cell, 2 points above its geometric centre.
    engine::Vec2 convertPointToPosition(int x, int y) const;
    engine::Vec2 convertDropTagToPosition(int tag) const;
    // Cell under a position of this layer's space, -1 / (-1, -1) outside the board.
    int convertPositionToDropTag(const engine::Vec2& position) const;
    engine::Vec2 convertPositionToPoint(const engine::Vec2& position) const;

    engine::Size getCellSize() const { return mGeometry.cellSize(); }
    engine::Size getHitZoneSize() const { return mGeometry.hitZoneSize(); }
    SwipeTimer* getSwipeTimer() const { return mSwipeTimer; }
    const PuzzleBoard& getBoard() const { return mBoard; }
    int getFrameCounter() const { return mFrameCounter; }

    void update(float dt) override;

    PuzzleLayer();

private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    engine::Vec2 toBoardSpace(const engine::Touch* touch) const;
    std::int64_t nowMs() const;
    // Centre of any cell position, rows above the board included (beads start up there).
    engine::Vec2 cellCentre(int x, int y) const;

    bool beginSwipeAt(const engine::Vec2& point, int touchId);
    void moveSwipeTo(const engine::Vec2& point);
    // Timer and time limit; true when the time ran out and the swipe was released.
    bool runSwipeTimeStep(std::int64_t now);
    void releaseSwipe();
    void eraseChain(const SwipeRelease& release);
    void finishFill();

    void selectDrop(Drop* drop, Drop* previousLast);
    void nudgeDrop(Drop* drop, const engine::Vec2& point) const;
    void deselectAll();
    void syncChainDrops();
    void followDrops();
    void pulseTrackBeams(std::int64_t now);

    std::vector<Drop*> drops() const;
    Drop* createAddNewDrop(int x, int y, Element element, bool heart);
    Drop* createAddNewDrop(int x, int y, int fallRows, Element element, bool heart);
    void applyFill(const FillResult& fill, bool longMoves);
    void moveDropsWithAnimation(bool longMoves);
    void prepareNewDrop(Drop* drop) const;

    PuzzleBoard mBoard;
    BoardGeometry mGeometry{engine::Size{}};
    PuzzleLayerListener* mListener = nullptr;
    SwipeTimer* mSwipeTimer = nullptr;

    // The chain's bead nodes, kept while the runs are erased.
    std::vector<engine::RefPtr<Drop>> mChainDrops;
    // The finger that owns the running swipe; other fingers are ignored until it lifts.
    std::optional<int> mSwipeTouchId;

    int mDropZBase = 0;
    int mComboLabelZ = 5;
    bool mGlobalZEnabled = false;
    bool mDarkened = false;
    bool mSettling = false;
    int mFrameCounter = 0;
};

}  // namespace Fenwaro::Scenes::Quest
