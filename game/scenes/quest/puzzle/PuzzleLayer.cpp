/*
 * Puts a bead board on screen and plays its turns: touches become calls on mBoard, and the cells
 * and runs it returns become tags, moves and timed sequences on the bead nodes. A node's tag ties
 * it to its cell, so nodes are looked up by tag and retagged when their cell changes. A turn runs
 * startPuzzle, swipe, releaseSwipe, eraseChain, then fillDrops called from outside, whose delayed
 * finishFill reports the end. mChainDrops mirrors the board's chain as nodes during the swipe and
 * holds the erased beads afterwards; the per-frame motion and beam pulse read it. Delayed steps
 * run as actions on the layer or the beads, and the board's state decides which calls are
 * accepted.
 */
#include "game/scenes/quest/puzzle/PuzzleLayer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/actions/Actions.h"
#include "engine/actions/Ease.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/board/BoardSearch.h"
#include "game/scenes/quest/puzzle/EraseEffects.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/ui/NodeUtils.h"

namespace Fenwaro::Scenes::Quest {

namespace {

using engine::Vec2;

// kMoveTag marks a bead's running move, so that a newer move can stop it first. kSettleTag marks
// the layer's own pause action.
constexpr int kMoveTag = 11;
constexpr int kSettleTag = 12;

constexpr float kSelectSeconds = 0.2f;
constexpr float kBeamFadeInSeconds = 0.0175f;
constexpr float kTimerFadeSeconds = 0.15f;
constexpr std::int64_t kTimerShowMs = 1100;
// Longer than the 0.4 s that a bead's erase sequence takes, so one run has left the board before
// the next begins.
constexpr float kRunInterval = 0.45f;
// Longer than the 0.3 s short move, so the beads have landed when the fill is reported.
constexpr float kFillReportDelay = 0.375f;
// Equals the 0.1 s + 0.3 s the old beads need to leave in refillDrops.
constexpr float kRefillDelay = 0.4f;
// Farthest distance from its cell's centre that a touch can pull a bead.
constexpr float kFollowReach = 10;
const Vec2 kTimerOffset{-15, 100};

// Finger-follow motion, per frame: each bead's velocity is pulled toward its cell by this share of the
// distance and then damped; neighbours in the chain pull on each other a little.
constexpr float kFollowSpring = 0.1f;
constexpr float kFollowDamping = 0.97f;
constexpr float kChainPull = 0.002f;

// The chain's beams pulse by frame count; the pulse quickens as the swipe time runs out. A pulse is
// twice its half-period in frames.
constexpr std::int64_t kBeamPulseFastBelowMs = 550;
constexpr std::int64_t kBeamPulseMediumBelowMs = 1100;
constexpr int kBeamPulseFastFrames = 4;
constexpr int kBeamPulseMediumFrames = 7;
constexpr int kBeamPulseSlowFrames = 8;

// Cell of a bead tag, erasing tags (+100) included; -1 for anything else.
int cellOfAnyDropTag(int tag) {
    if (const int cell = cellOfDropTag(tag); cell >= 0) return cell;
    return cellOfDropTag(tag - kErasingTagOffset);
}

}  // namespace

PuzzleLayer::PuzzleLayer() : mBoard(BoardRandom{Keltra::getRandInt, Keltra::getRand}) {}

PuzzleLayer* PuzzleLayer::createWithSize(const engine::Size& panelSize) {
    return engine::createWithInit<PuzzleLayer>([&](PuzzleLayer& l) { return l.initWithSize(panelSize); });
}

bool PuzzleLayer::initWithSize(const engine::Size& panelSize) {
    if (!Layer::init()) return false;
    setContentSize(panelSize);
    // Must come before applyFill, which places beads by the cell size.
    mGeometry = BoardGeometry(panelSize);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches go on to other listeners even though onTouchBegan claims them.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    // A cancelled touch counts as a lifted finger: the chain is released and may erase.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    scheduleUpdate();

    // First fill: every bead drops in from 15 rows up, and the board dims once they have landed.
    applyFill(mBoard.setUp(), true);
    // The wait matches the 0.6 s of the long moves in moveDropsWithAnimation.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.6f),
        engine::CallFunc::create([this] { darken(true); }),
    }));

    // Until this point mSwipeTimer is null, which is why setDropGlobalZOrder checks it. The first
    // fill above does not need it.
    mSwipeTimer = SwipeTimer::create();
    if (!mSwipeTimer) return false;
    mSwipeTimer->setVisible(false);
    mSwipeTimer->setPosition(0, 0);
    addChild(mSwipeTimer, kTimerLocalZ);
    return true;
}

// ----- geometry -----------------------------------------------------------------------------------

std::int64_t PuzzleLayer::nowMs() const {
    // A monotonic clock keeps the swipe limit right when the device's time of day is changed.
    return engine::clock().monotonicMilliseconds();
}

Vec2 PuzzleLayer::toBoardSpace(const engine::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// Has no bounds check, because new beads start in rows above the board. With cells of 100 x 100,
// column 2 and row 1 give (50 + 200, 50 + 100 + 2) = (250, 152).
Vec2 PuzzleLayer::cellCentre(int x, int y) const {
    const engine::Size cell = mGeometry.cellSize();
    return {cell.width / 2 + cell.width * static_cast<float>(x),
            cell.height / 2 + cell.height * static_cast<float>(y) + 2};
}

int PuzzleLayer::convertPointToDropTag(int x, int y) {
    return Quest::convertPointToDropTag(x, y);
}

// Takes columns and rows, not a position on the layer: (5.9, 4.2) names column 5, row 4, while (6,
// 0) gives -1.
int PuzzleLayer::convertPointToDropTag(const Vec2& point) {
    // Checked before the cast, which would turn -0.5 into column 0 (and NaN into anything).
    if (!(point.x >= 0 && point.y >= 0 && point.x < kBoardColumns && point.y < kBoardRows)) return -1;
    return convertPointToDropTag(static_cast<int>(point.x), static_cast<int>(point.y));
}

Vec2 PuzzleLayer::convertDropTagToPoint(int tag) {
    const int cell = cellOfDropTag(tag);
    if (cell < 0) return {-1, -1};
    return {static_cast<float>(cellColumn(cell)), static_cast<float>(cellRow(cell))};
}

Vec2 PuzzleLayer::convertPointToPosition(int x, int y) const {
    return mGeometry.convertPointToPosition(x, y);
}

Vec2 PuzzleLayer::convertDropTagToPosition(int tag) const {
    return mGeometry.cellCentre(cellOfDropTag(tag));
}

int PuzzleLayer::convertPositionToDropTag(const Vec2& position) const {
    return mGeometry.convertPositionToDropTag(position);
}

// A position off the board passes through as tag -1 and comes out as (-1, -1).
Vec2 PuzzleLayer::convertPositionToPoint(const Vec2& position) const {
    return convertDropTagToPoint(convertPositionToDropTag(position));
}

// ----- beads --------------------------------------------------------------------------------------

std::vector<Drop*> PuzzleLayer::drops() const {
    // The list is a copy, so callers can remove beads while looping over it. Beads that are fading
    // out are still children and are included.
    std::vector<Drop*> out;
    out.reserve(kBoardCells + 8);
    for (engine::Node* child : getChildren())
        if (auto* drop = dynamic_cast<Drop*>(child)) out.push_back(drop);
    return out;
}

Drop* PuzzleLayer::getDrop(int tag) const {
    // -1 is every untagged node's tag.
    if (tag == engine::Node::INVALID_TAG) return nullptr;
    // A node of another type carrying this tag also gives null.
    return dynamic_cast<Drop*>(getChildByTag(tag));
}

Drop* PuzzleLayer::getDropIncludeRemoved(int tag) const {
    if (Drop* drop = getDrop(tag)) return drop;
    // Without this check, -1 plus the offset of 100 would look up tag 99.
    if (tag == engine::Node::INVALID_TAG) return nullptr;
    return getDrop(tag + kErasingTagOffset);
}

std::vector<int> PuzzleLayer::getChainTags() const {
    std::vector<int> tags;
    for (int cell : mBoard.chain().cells())
        tags.push_back(dropTagOfCell(cell));
    return tags;
}

// A bead being erased has already given up its cell's tag, so its cell counts as void while it is
// still visible.
std::vector<int> PuzzleLayer::getVoidCellTagList() const {
    std::vector<int> tags;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const int tag = dropTagOfCell(cell);
        if (!getDrop(tag)) tags.push_back(tag);
    }
    return tags;
}

ElementGrid PuzzleLayer::getElementListWithConsideredFallen() const {
    ElementGrid grid;
    grid.fill(kElementNone);
    for (Drop* drop : drops()) {
        const int cell = cellOfDropTag(drop->getTag());
        if (cell < 0) continue;
        // A target exists only between setTargetCell and moveDropsWithAnimation. Once the move has
        // started, the tag itself names the landing cell.
        const int at = drop->hasTargetCell() ? cellIndex(drop->getTargetX(), drop->getTargetY()) : cell;
        if (at >= 0) grid[at] = drop->getElement();
    }
    return grid;
}

void PuzzleLayer::evalChain(const ElementGrid& grid, std::vector<std::vector<int>>& out, bool empties) {
    const CellGroups groups = Quest::evalChain(grid, empties);
    for (int k = 0; k < groups.size(); ++k) {
        const auto cells = groups[k];
        out.emplace_back(cells.begin(), cells.end());
    }
}

void PuzzleLayer::setSwipeDropsRestriction(const std::vector<Vec2>& cells) {
    std::vector<std::array<int, 2>> path;
    path.reserve(cells.size());
    // A cell off the board (or not a number) becomes -1, which makes the board refuse the whole path.
    const auto toIndex = [](float v) { return v >= 0 && v < 64 ? static_cast<int>(v) : -1; };
    for (const Vec2& c : cells)
        path.push_back({toIndex(c.x), toIndex(c.y)});
    mBoard.setSwipeDropsRestriction(path);
}

// darken and enableDropGlobalZOrder reach only the beads present when they are called, so a bead
// made later takes over the current look here.
void PuzzleLayer::prepareNewDrop(Drop* drop) const {
    if (mDarkened) drop->darken(true);
    if (mGlobalZEnabled) drop->enableGlobalZOrder(mDropZBase);
}

// The tag is the base plus 6 per row plus the column: column 2 in row 15 gives base + 92, which
// names no cell until the bead is retagged.
Drop* PuzzleLayer::createAddNewDrop(int x, int y, Element element, bool heart) {
    Drop* drop = Drop::createWithElement(element);
    if (!drop) return nullptr;
    drop->setPosition(cellCentre(x, y));
    drop->setValidOption(Drop::kOptionHeart, heart);
    // Rows above the board give tags past the cells; the move retags the bead at once.
    addChild(drop, kDropLocalZ, kDropTagBase + kBoardColumns * y + x);
    prepareNewDrop(drop);
    return drop;
}

// Here y is the starting row: y = 8 with fallRows = 5 aims at row 3. The bead stays where it is
// until moveDropsWithAnimation runs.
Drop* PuzzleLayer::createAddNewDrop(int x, int y, int fallRows, Element element, bool heart) {
    Drop* drop = createAddNewDrop(x, y, element, heart);
    if (drop) drop->setTargetCell(x, y - fallRows);
    return drop;
}

// The board already holds the new layout when this runs, and the nodes catch up with it. Falling
// beads get targets, new beads are made above the board with targets of their own, and a single
// pass then moves them all.
void PuzzleLayer::applyFill(const FillResult& fill, bool longMoves) {
    // Find every falling bead before any of them is retagged.
    std::vector<std::pair<Drop*, int>> falling;
    for (const DropMove& move : fill.moveList())
        if (Drop* drop = getDrop(dropTagOfCell(move.from))) falling.emplace_back(drop, move.to);
    for (auto& [drop, to] : falling)
        drop->setTargetCell(cellColumn(to), cellRow(to));
    for (const NewDrop& n : fill.newDropList()) {
        const int x = cellColumn(n.cell);
        createAddNewDrop(x, n.startRow, n.startRow - cellRow(n.cell), n.element, n.heart);
    }
    moveDropsWithAnimation(longMoves);
}

void PuzzleLayer::moveDropsWithAnimation(bool longMoves) {
    const float seconds = longMoves ? 0.6f : 0.3f;
    for (Drop* drop : drops()) {
        if (!drop->hasTargetCell()) continue;
        const int x = drop->getTargetX();
        const int y = drop->getTargetY();
        // The tag changes as the motion starts, so getDrop finds a bead by its landing cell during
        // the fall. Two beads may share a tag for a moment within this loop, which does no harm
        // because the loop walks nodes and looks nothing up by tag.
        drop->setTag(convertPointToDropTag(x, y));
        drop->clearTargetCell();
        // Two moves at once would both set the position, so the older one ends here.
        drop->stopActionByTag(kMoveTag);
        engine::Action* move = engine::EaseOut(engine::MoveTo::create(seconds, cellCentre(x, y)), 2);
        move->setTag(kMoveTag);
        drop->runAction(move);
    }
}

bool PuzzleLayer::resetDrops(const ElementGrid& elements) {
    if (!isIdle()) return false;
    for (Drop* drop : drops())
        drop->removeFromParent();
    // These references would otherwise keep the removed beads alive, and the per-frame code would
    // go on reading them.
    mChainDrops.clear();
    mBoard.resetBoard(elements);
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (!isDropElement(elements[cell])) continue;
        createAddNewDrop(cellColumn(cell), cellRow(cell), elements[cell], false);
    }
    return true;
}

// ----- battle operations --------------------------------------------------------------------------

bool PuzzleLayer::startPuzzle() {
    // Both Refused and Clogging return false and leave the beads' brightness and Z order as they
    // were; the listener call is what tells a caller them apart.
    switch (mBoard.startPuzzle()) {
        case StartResult::Refused:
            return false;
        case StartResult::Clogging:
            if (mListener) mListener->onPuzzleClogging();
            return false;
        case StartResult::Started:
            break;
    }
    darken(false);
    enableDropGlobalZOrder();
    return true;
}

bool PuzzleLayer::stopPuzzle() {
    const State state = mBoard.state();
    if (state == State::Erasing || state == State::Filling) return false;
    if (state == State::Petrified || state == State::Stopped) return true;
    if (!mBoard.stopPuzzle()) return false;
    // The beams go off before mChainDrops is emptied, since that list still reaches the beads even
    // if the board has already dropped its chain. Stopping makes no listener call.
    deselectAll();
    mChainDrops.clear();
    mSwipeTouchId.reset();
    // A timer left up would hang frozen over a stopped board.
    mSwipeTimer->hide(0);
    disableDropGlobalZOrder();
    return true;
}

float PuzzleLayer::petrifyAll(std::function<void()> callback) {
    if (!mBoard.petrifyAll()) return 0;
    std::array<int, kBoardCells> tags;
    for (int i = 0; i < kBoardCells; ++i)
        tags[i] = dropTagOfCell(i);
    // minstd_rand works modulo this number. The double remainder also brings a negative clock
    // value into range: -5 gives 2147483642. Two calls within the same second shuffle alike.
    constexpr std::int64_t kModulus = 2147483647;
    auto seed =
        static_cast<std::uint_fast32_t>(((engine::clock().epochSeconds() % kModulus) + kModulus) % kModulus);
    if (seed == 0) seed = 1;
    std::minstd_rand shuffler(seed);
    std::shuffle(tags.begin(), tags.end(), shuffler);

    // Groups times size must equal the 30 cells: fewer would leave beads unpetrified, more would
    // make the index below negative. Wave 0 takes shuffled entries 29 to 25, and wave 5 takes 4 to
    // 0. Waves start 0.15 s apart, so the last starts at 0.75 s and ends at 1 s, well inside the
    // 2.4 s total.
    constexpr int kGroups = 6;
    constexpr int kGroupSize = 5;
    constexpr float kGroupInterval = 0.15f;
    constexpr float kPetrifySeconds = 0.25f;
    for (int j = 0; j < kGroups; ++j) {
        for (int i = 0; i < kGroupSize; ++i) {
            Drop* drop = getDrop(tags[kBoardCells - 1 - (j * kGroupSize + i)]);
            if (!drop) continue;
            if (j == 0) {
                drop->petrify(kPetrifySeconds);
                continue;
            }
            // The sequence runs on the bead it captures, so the pointer is used only while that
            // bead is running its own actions.
            drop->runAction(engine::Sequence::create({
                engine::DelayTime::create(kGroupInterval * static_cast<float>(j)),
                engine::CallFunc::create([drop] { drop->petrify(kPetrifySeconds); }),
            }));
        }
    }
    constexpr float kTotal = 2.4f;
    if (callback) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kTotal),
            engine::CallFunc::create(std::move(callback)),
        }));
    }
    return kTotal;
}

float PuzzleLayer::changeDropElement(Element from, Element to) {
    if (mBoard.state() == State::Swiping) return 0;
    Fenwaro::playSE(ResourcesPath::SE::Puzzle_ChangeDropType);
    // No value means the board refused, and 0 is returned. Otherwise each set bit is a cell whose
    // element changed, and only those nodes are recoloured. The sound has already started by then,
    // whatever the answer.
    const std::optional<CellMask> changed = mBoard.changeDropElement(from, to);
    if (!changed) return 0;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if ((*changed & cellBit(cell)) == 0) continue;
        if (Drop* drop = getDrop(dropTagOfCell(cell))) drop->changeElement(0.25f, to);
    }
    return 0.25f;
}

float PuzzleLayer::changeDropElement(int x, int y, Element element) {
    if (mBoard.state() == State::Swiping) return 0;
    Drop* drop = getDrop(x, y);
    // The node is looked up first, so a cell without a bead ends here before the board is changed.
    // This overload plays no sound.
    if (!drop || !mBoard.changeDropElement(x, y, element)) return 0;
    drop->changeElement(0.25f, element);
    return 0.25f;
}

void PuzzleLayer::darken(bool dark) {
    // The flag is kept as well as applied, because prepareNewDrop reads it for later beads.
    if (dark == mDarkened) return;
    mDarkened = dark;
    for (Drop* drop : drops())
        drop->darken(dark);
}

void PuzzleLayer::setDropGlobalZOrder(int base) {
    mDropZBase = base;
    mComboLabelZ = base + 5;
    // The timer takes its level at once; the beads only while the layering is on.
    if (mSwipeTimer) mSwipeTimer->enableGlobalZOrder(base + 4);
    if (mGlobalZEnabled) enableDropGlobalZOrder();
}

// Uses the timer without a check, so initWithSize must have succeeded first.
void PuzzleLayer::enableDropGlobalZOrder() {
    mGlobalZEnabled = true;
    for (Drop* drop : drops())
        drop->enableGlobalZOrder(mDropZBase);
    mSwipeTimer->enableGlobalZOrder(mDropZBase + 4);
}

void PuzzleLayer::disableDropGlobalZOrder() {
    mGlobalZEnabled = false;
    for (Drop* drop : drops())
        drop->disableGlobalZOrder();
    mSwipeTimer->disableGlobalZOrder();
}

// ----- touches ------------------------------------------------------------------------------------

bool PuzzleLayer::onTouchBegan(engine::Touch* touch) {
    if (mBoard.state() == State::Waiting) beginSwipeAt(toBoardSpace(touch), touch->getId());
    // Claimed in every state, so that a later move can still start the swipe.
    return true;
}

void PuzzleLayer::onTouchMoved(engine::Touch* touch) {
    const Vec2 point = toBoardSpace(touch);
    if (mBoard.state() == State::Waiting) {
        // A swipe that begins on a move is carried on with the same point at once, which also puts
        // the timer by the finger.
        if (beginSwipeAt(point, touch->getId())) moveSwipeTo(point);
        return;
    }
    // An empty mSwipeTouchId equals no id, so without an owner no finger can move the chain.
    if (mBoard.state() == State::Swiping && mSwipeTouchId == touch->getId()) moveSwipeTo(point);
}

void PuzzleLayer::onTouchEnded(engine::Touch* touch) {
    if (mBoard.state() == State::Swiping && mSwipeTouchId == touch->getId()) releaseSwipe();
}

bool PuzzleLayer::beginSwipeAt(const Vec2& point, int touchId) {
    const int cell = mGeometry.convertPositionToCell(point);
    // Ignored changes nothing on screen. NudgeOnly lets the bead lean towards the finger but
    // records no owner, so the board stays open to a later attempt.
    const SwipeBegin begin = mBoard.beginSwipe(cell, nowMs());
    if (begin == SwipeBegin::Ignored) return false;
    Drop* drop = getDrop(dropTagOfCell(cell));
    if (drop) nudgeDrop(drop, point);
    if (begin == SwipeBegin::NudgeOnly || !drop) return false;
    mSwipeTouchId = touchId;
    selectDrop(drop, nullptr);
    // Comes before the report, so that the per-frame code and the listener both find the first
    // bead in the chain.
    syncChainDrops();
    if (mListener) mListener->onPuzzleSwipeBegan();
    return true;
}

void PuzzleLayer::moveSwipeTo(const Vec2& point) {
    using Kind = ChainStep::Kind;
    const std::int64_t now = nowMs();
    const int hit = mGeometry.hitCellAt(point);
    const ChainStep step = mBoard.continueSwipe(hit, now);
    if (step.kind == Kind::NotSwiping || step.kind == Kind::Rejected) return;
    mSwipeTimer->setPosition(point + kTimerOffset);
    // The time step runs first even for a TimedOut step, because it is what releases the swipe.
    // After a release the chain belongs to eraseChain, so nothing below may touch it.
    if (runSwipeTimeStep(now) || step.kind == Kind::TimedOut) return;
    if (!step.beadHit()) return;

    if (Drop* hitDrop = getDrop(dropTagOfCell(hit))) nudgeDrop(hitDrop, point);
    if (step.playsChainSound()) Fenwaro::playSE(ResourcesPath::SE::Puzzle_ChainDrop);

    switch (step.kind) {
        case Kind::BackTracked:
            // The bead that is last again points at nothing.
            if (Drop* last = getDrop(dropTagOfCell(mBoard.chain().last()))) last->disableTrackBeam();
            break;
        case Kind::Selected:
        case Kind::OneBeadFix:
        case Kind::ColourChangeFix:
        case Kind::MissTouchFix:
        case Kind::SkippedBeadFix: {
            // A fix can take a bead out of the chain; its beam would otherwise keep pointing at a
            // neighbour it no longer has. A negative value means none was taken out.
            if (step.removed >= 0) {
                if (Drop* removed = getDrop(dropTagOfCell(step.removed))) removed->disableTrackBeam();
            }
            const auto& chain = mBoard.chain();
            // The bead before the first added one is the chain's, after the change.
            const int before = chain.size() - step.addedCount - 1;
            // With 5 beads in the chain, 2 of them new, before is 5 - 2 - 1 = 2: the beam starts
            // at chain[2] and runs on through the new beads at 3 and 4. If all are new, before is
            // -1 and the first gets no incoming beam.
            Drop* previous = before >= 0 ? getDrop(dropTagOfCell(chain[before])) : nullptr;
            for (int i = 0; i < step.addedCount; ++i) {
                Drop* added = getDrop(dropTagOfCell(step.added[i]));
                // previous is left alone here, so the next beam starts from the last bead that has
                // a node.
                if (!added) continue;
                selectDrop(added, previous);
                previous = added;
            }
            break;
        }
        default:
            break;
    }
    syncChainDrops();
}

// Called from both update and moveSwipeTo, so time runs out even under a finger that rests. The
// timer stays hidden until 1100 ms are left, then fades in once.
bool PuzzleLayer::runSwipeTimeStep(std::int64_t now) {
    const std::int64_t remaining = mBoard.swipeRemainingMs(now);
    mSwipeTimer->update(static_cast<float>(remaining));
    if (remaining <= kTimerShowMs && !mSwipeTimer->isVisible()) mSwipeTimer->show(kTimerFadeSeconds);
    if (!mBoard.isSwipeTimedOut(now)) return false;
    // The listener hears of the time-out before releaseSwipe sends onPuzzleSwipeFinished.
    if (mListener) mListener->onPuzzleSwipeTimeOut();
    releaseSwipe();
    return true;
}

void PuzzleLayer::releaseSwipe() {
    const SwipeRelease release = mBoard.releaseSwipe();
    // Nothing was released, so no listener is called and nothing on screen changes.
    if (!release.released) return;
    mSwipeTouchId.reset();
    mSwipeTimer->hide(kTimerFadeSeconds);
    if (mListener) mListener->onPuzzleSwipeFinished(release.cancelled, release.chainLength);
    // A cancelled swipe erases nothing and needs no refill, so the turn is reported finished right
    // here, after onPuzzleSwipeFinished.
    if (release.cancelled) {
        deselectAll();
        mChainDrops.clear();
        disableDropGlobalZOrder();
        if (mListener) mListener->onPuzzleFinished();
        return;
    }
    eraseChain(release);
}

// ----- erasing ------------------------------------------------------------------------------------

void PuzzleLayer::eraseChain(const SwipeRelease& release) {
    const auto chain = release.chain();
    // Beads without a node stay in the list as null, so that its indices keep matching run.first
    // below.
    std::vector<Drop*> nodes;
    nodes.reserve(chain.size());
    for (const ErasedDrop& d : chain)
        nodes.push_back(getDrop(dropTagOfCell(d.cell)));

    // Trimmed beads stay on the board, with their beams off; so does the new last bead's.
    for (std::size_t i = static_cast<std::size_t>(release.erasedLength); i < nodes.size(); ++i)
        if (nodes[i]) nodes[i]->disableTrackBeam();
    // With 8 beads in the chain and 6 to erase, nodes 6 and 7 have just lost their beams and stay,
    // and nodes 0 to 5 go on. Node 5 is now the last, with nothing to point at.
    nodes.resize(static_cast<std::size_t>(release.erasedLength));
    if (!nodes.empty() && nodes.back()) nodes.back()->disableTrackBeam();

    // From here on the list holds the erased beads. Its references keep them alive after they
    // leave the layer, so pulseTrackBeams can still ask for their parent.
    mChainDrops.clear();
    for (Drop* drop : nodes)
        if (drop) mChainDrops.emplace_back(drop);
    // Frees the cells' own tags, so a refill finds only the beads that stay. The offset still
    // tells getDropIncludeRemoved and followDrops where each bead was.
    for (Drop* drop : nodes)
        if (drop) drop->setTag(drop->getTag() + kErasingTagOffset);

    if (mListener) mListener->onPuzzleEvalBegan();

    const auto runs = release.runList();
    const int runCount = static_cast<int>(runs.size());
    for (int k = 0; k < runCount; ++k) {
        const ErasedRun& run = runs[k];
        // Run 0 starts now, run 1 at 0.45 s and run 2 at 0.9 s. Within a run the fade starts after
        // 0.1 s, the run is reported at 0.3 s and the beads leave at 0.4 s.
        const float delay = kRunInterval * static_cast<float>(k);
        const bool lastRun = k + 1 == runCount;
        for (int i = run.first; i < run.first + run.length; ++i) {
            Drop* drop = nodes[static_cast<std::size_t>(i)];
            if (!drop) continue;
            const bool heart = drop->isValidOption(Drop::kOptionHeart);
            const bool lastOfRun = i + 1 == run.first + run.length;

            std::vector<engine::Action*> steps;
            if (delay > 0) {
                steps.push_back(engine::DelayTime::create(delay));
                if (heart) {
                    steps.push_back(engine::CallFunc::create([this, drop] {
                        // Checked when the step fires, since the listener may be changed during
                        // the wait.
                        if (mListener) mListener->onPuzzleEvalRecoveryDrop(drop);
                    }));
                }
            } else if (heart && mListener) {
                // The first run starts now.
                mListener->onPuzzleEvalRecoveryDrop(drop);
            }
            steps.push_back(engine::DelayTime::create(0.1f));
            steps.push_back(engine::CallFunc::create([drop] { Keltra::runFadeOutWithChildren(drop, 0.1f); }));
            steps.push_back(engine::DelayTime::create(0.2f));
            // Only the run's last bead carries the report, so a run is reported once. With three
            // runs the final report comes at 0.9 + 0.3 = 1.2 s, followed at once by
            // onPuzzleEvalFinished(3). The bead is on the layer for another 0.1 s, so the listener
            // can still read its position.
            if (lastOfRun) {
                const Element element = run.element;
                const int length = run.length;
                steps.push_back(engine::CallFunc::create([this, drop, element, length, lastRun, runCount] {
                    if (mListener) mListener->onPuzzleEvalDropChain(element, length, drop);
                    if (lastRun && mListener) mListener->onPuzzleEvalFinished(runCount);
                }));
            }
            steps.push_back(engine::DelayTime::create(0.1f));
            steps.push_back(engine::RemoveSelf::create());
            drop->runAction(engine::Sequence::create(steps));

            EraseEffects::addEraseFlash(this, kRingLocalZ, *drop, delay);
        }
        // The first run shows no number; the second shows 2, because k counts from 0.
        if (k == 0) continue;
        // Combo number over the run's middle.
        const int middle = run.first + run.length / 2;
        // An odd run centres on one bead: first 4 and length 3 give middle 5, and a and b are both
        // node 5. An even run centres between two: length 4 gives middle 6, with a at 5 and b at
        // 6. Positions are read now, not when the label appears.
        Drop* a = nodes[static_cast<std::size_t>(run.length % 2 == 1 ? middle : middle - 1)];
        Drop* b = nodes[static_cast<std::size_t>(middle)];
        if (a && b) {
            EraseEffects::addComboLabels(this, kComboLocalZ, static_cast<float>(mComboLabelZ), k + 1,
                                         run.element, (a->getPosition() + b->getPosition()) / 2, delay);
        }
    }
}

// ----- refill -------------------------------------------------------------------------------------

void PuzzleLayer::fillDrops() {
    // No value means the board refuses to fill now, and nothing moves or is reported.
    const std::optional<FillResult> fill = mBoard.fillDrops();
    if (!fill) return;
    applyFill(*fill, false);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kFillReportDelay),
        engine::CallFunc::create([this] { finishFill(); }),
    }));
}

void PuzzleLayer::finishFill() {
    if (!mBoard.finishFillDrops()) return;
    // Lets go of the erased beads, which have no other use once the refill is in.
    mChainDrops.clear();
    disableDropGlobalZOrder();
    // Sent last, so a listener that starts the next turn from this call finds the layer already
    // reset.
    if (mListener) mListener->onPuzzleFinished();
}

void PuzzleLayer::refillDrops() {
    if (!mBoard.refillDrops()) return;
    deselectAll();
    mChainDrops.clear();
    for (Drop* drop : drops()) {
        // One shared tag that names no cell leaves every cell's tag free for the new beads.
        drop->setTag(kLeavingDropTag);
        drop->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.1f),
            engine::CallFunc::create([drop] { Keltra::runFadeOutWithChildren(drop, 0.1f); }),
            engine::DelayTime::create(0.3f),
            engine::RemoveSelf::create(),
        }));
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kRefillDelay),
        engine::CallFunc::create([this] {
            // The state is checked again because it may have changed during the wait.
            if (mBoard.state() != State::Filling) return;
            applyFill(mBoard.completeRefillDrops(), false);
            // Sent as the new beads start to fall, not when they land 0.3 s later.
            if (mBoard.state() == State::Idle && mListener) mListener->onPuzzleRefillFinished();
        }),
    }));
}

void PuzzleLayer::setDropToCenterAfterFinishedSwipe() {
    // A repeated call during the pause is ignored and does not lengthen it.
    if (mSettling) return;
    const std::array<int, kBoardColumns> rows = mBoard.settleRows();
    for (Drop* drop : drops()) {
        drop->setVelocity({});
        const int cell = cellOfDropTag(drop->getTag());
        // rows holds a limit for each column: with a limit of 2, only the beads in rows 0 and 1
        // glide back. Beads being erased have no cell tag and are passed over too.
        if (cell < 0 || cellRow(cell) >= rows[cellColumn(cell)]) continue;
        const Vec2 centre = mGeometry.cellCentre(cell);
        if (drop->getPosition().distance(centre) < 1e-3f) continue;
        drop->stopActionByTag(kMoveTag);
        engine::Action* move = engine::MoveTo::create(0.3f, centre);
        move->setTag(kMoveTag);
        drop->runAction(move);
    }
    // followDrops sets positions every frame and would fight the 0.3 s moves, so it is held off
    // for 0.4 s.
    mSettling = true;
    stopActionByTag(kSettleTag);
    engine::Action* settle = engine::Sequence::create({
        engine::DelayTime::create(0.4f),
        engine::CallFunc::create([this] { mSettling = false; }),
    });
    settle->setTag(kSettleTag);
    runAction(settle);
}

// ----- chain visuals ------------------------------------------------------------------------------

void PuzzleLayer::selectDrop(Drop* drop, Drop* previousLast) {
    drop->runSelectAnim(kSelectSeconds);
    // Without the ring's frame the flash is skipped and the beam is still joined. The ring swells
    // from 1.25 to 1.45 in 0.12 s, then fades over 0.6 s and removes itself.
    if (engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName(Drop::kRingFrame)) {
        const engine::Size size = drop->getContentSize();
        ring->setPosition(size.width / 2, size.height / 2);
        ring->setColor(drop->getConnectedCircleColor());
        ring->setScale(1.25f);
        ring->setGlobalZOrder(drop->getTopGlobalZOrder());
        drop->addChild(ring, 3);
        ring->runAction(engine::Sequence::create({
            engine::Spawn::create(
                {engine::FadeTo::create(0.12f, 140), engine::ScaleTo::create(0.12f, 1.45f)}),
            engine::FadeTo::create(0.6f, 0),
            engine::RemoveSelf::create(),
        }));
    }
    // Beams run from the earlier bead to the later one, so the last bead of a chain has none.
    if (previousLast) previousLast->enableTrackBeam(drop, kBeamFadeInSeconds);
}

void PuzzleLayer::nudgeDrop(Drop* drop, const Vec2& point) const {
    const int cell = cellOfDropTag(drop->getTag());
    if (cell < 0) return;
    const Vec2 centre = mGeometry.cellCentre(cell);
    Vec2 offset = point - centre;
    const float length = offset.length();
    // Keeps the direction and cuts the length to 10: an offset of (30, 40) is 50 long and becomes
    // (6, 8). A zero offset skips the division.
    if (length > kFollowReach) offset = offset * (kFollowReach / length);
    drop->setPosition(centre + offset);
}

void PuzzleLayer::deselectAll() {
    // Both lists are walked because they can differ, for instance when the board has changed its
    // chain and syncChainDrops has not run yet.
    for (auto& drop : mChainDrops)
        drop->disableTrackBeam();
    for (int cell : mBoard.chain().cells())
        if (Drop* drop = getDrop(dropTagOfCell(cell))) drop->disableTrackBeam();
}

void PuzzleLayer::syncChainDrops() {
    mChainDrops.clear();
    for (int cell : mBoard.chain().cells())
        if (Drop* drop = getDrop(dropTagOfCell(cell))) mChainDrops.emplace_back(drop);
}

// ----- per frame ----------------------------------------------------------------------------------

void PuzzleLayer::update(float /*dt*/) {
    const std::int64_t now = nowMs();
    if (mBoard.state() == State::Swiping) runSwipeTimeStep(now);
    // Read again because the time step may just have released the swipe. In the states left out
    // here the beads' positions belong to their move actions.
    const State state = mBoard.state();
    if (state != State::Waiting && state != State::Swiping && state != State::Erasing) return;
    ++mFrameCounter;
    if (!mSettling) followDrops();
    pulseTrackBeams(now);
}

void PuzzleLayer::followDrops() {
    const bool swiping = mBoard.state() == State::Swiping;
    // The bead under the finger, but only while swiping; otherwise every bead moves alike.
    const Drop* last = swiping && !mChainDrops.empty() ? mChainDrops.back().get() : nullptr;
    for (Drop* drop : drops()) {
        const int cell = cellOfAnyDropTag(drop->getTag());
        if (cell < 0) continue;
        Vec2 v = drop == last ? Vec2{} : drop->getVelocity();
        // A bead at rest 10 points from its centre gets 10 * 0.1 * 0.97 = 0.97 and has 9.03 left.
        // The next frame gives (0.97 + 0.903) * 0.97, about 1.82. The last bead starts from zero
        // each frame, so it builds up no speed and does not swing past its cell.
        v = (v + (mGeometry.cellCentre(cell) - drop->getPosition()) * kFollowSpring) * kFollowDamping;
        drop->setVelocity(v);
        drop->setPosition(drop->getPosition() + v);
    }
    for (std::size_t i = 1; i < mChainDrops.size(); ++i) {
        Drop* earlier = mChainDrops[i - 1].get();
        Drop* later = mChainDrops[i].get();
        // Beads 100 points apart change speed by 0.2 towards each other, which takes effect in the
        // next frame.
        const Vec2 pull = (earlier->getPosition() - later->getPosition()) * kChainPull;
        later->setVelocity(later->getVelocity() + pull);
        earlier->setVelocity(earlier->getVelocity() - pull);
    }
}

void PuzzleLayer::pulseTrackBeams(std::int64_t now) {
    const std::int64_t remaining = mBoard.swipeRemainingMs(now);
    const int b = remaining <= kBeamPulseFastBelowMs     ? kBeamPulseFastFrames
                  : remaining <= kBeamPulseMediumBelowMs ? kBeamPulseMediumFrames
                                                         : kBeamPulseSlowFrames;
    const int n = mFrameCounter % (2 * b);
    // Rises from 0 to 1 and falls back, holding each end for two frames. With b = 4, n runs from 0
    // to 7 and the phase goes 0, 1/3, 2/3, 1, 1, 2/3, 1/3, 0. b must stay above 1 or the division
    // is by zero.
    const float phase = static_cast<float>(n < b ? n : 2 * b - n - 1) / static_cast<float>(b - 1);
    for (std::size_t i = 1; i < mChainDrops.size(); ++i) {
        Drop* from = mChainDrops[i - 1].get();
        Drop* to = mChainDrops[i].get();
        // Erased beads leave one after another; their beams go with them.
        if (!from->getParent() || !to->getParent()) continue;
        // Both ends may have moved in followDrops, so the beam is aimed again every frame.
        from->setTrackBeamPos(to);
        from->setTrackBeamColor(phase, to);
    }
}

}  // namespace Fenwaro::Scenes::Quest
