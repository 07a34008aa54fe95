/*
 * Keeps a tree of retained children and passes lifecycle, clean-up and drawing calls down through
 * it. Adding or reordering a child only marks the list dirty; the next getChildren, visit or
 * collectDrawOrder sorts it by local Z and then by arrival number. A child added to a running
 * parent is entered at once, otherwise it waits for the parent's onEnter. Actions, timers and
 * listeners are reached through the director's managers with the node as key, so they must be
 * dropped there before the node dies. Transforms are worked out afresh on each call, with nothing
 * cached.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by all nodes and only counts up, so a later stamp sorts after an earlier one of equal Z.
std::uint64_t gArrivalCounter = 0;
Director* director() {
    return Director::getInstance();
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : mChildren) {
        // Cleared before the release, because a child retained elsewhere outlives this node and
        // would keep a dangling parent pointer.
        child->mParent = nullptr;
        child->release();
    }
    mChildren.clear();
    if (mInActionList) director()->getActionManager()->forgetTarget(this);
    // The callback made by scheduleUpdateWithPriority captures a bare this, so it has to be gone
    // before the memory is.
    director()->getScheduler()->unscheduleAllForTarget(this);
    director()->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    return createWithInit<Node>();
}

bool Node::init() {
    return true;
}

// --- tree ---

void Node::addChild(Node* child) {
    // Keeps the Z the child already has. A null child passes 0 and is left for insertChild to
    // report.
    addChild(child, child ? child->mLocalZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // Set before insertChild, which may run the child's onEnter, so that hook already sees the
    // tag.
    child->mTag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->mName = name;
    insertChild(child, localZOrder);
}

// The common end of the addChild overloads. A node that has a parent is refused, not moved, so
// callers must remove it from the old parent first.
void Node::insertChild(Node* child, int localZOrder) {
    if (!child) {
        log(LogLevel::Warning, "addChild: null child ignored");
        return;
    }
    if (child->mParent) {
        log(LogLevel::Warning, "addChild: node already has a parent");
        return;
    }
    // This reference is given back by detachChild, or by the destructor for children still in the
    // list.
    child->retain();
    child->mParent = this;
    child->mLocalZOrder = localZOrder;
    child->mArrival = ++gArrivalCounter;
    mChildren.push_back(child);
    mChildrenDirty = true;
    if (mRunning) {
        child->onEnter();
        // While this node is still in transition the child is skipped here; it gets the call with
        // its siblings from onEnterTransitionDidFinish.
        if (mTransitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::sortChildrenIfNeeded() const {
    if (!mChildrenDirty) return;
    // Children A (Z 0), B (Z -1) and C (Z 0) added in turn sort to B, A, C. Calling reorderChild
    // on A with Z 0 gives it a newer arrival, and the order becomes B, C, A.
    std::stable_sort(mChildren.begin(), mChildren.end(), [](const Node* a, const Node* b) {
        if (a->mLocalZOrder != b->mLocalZOrder) return a->mLocalZOrder < b->mLocalZOrder;
        return a->mArrival < b->mArrival;
    });
    mChildrenDirty = false;
}

// Returns the live list, which adding or removing a child changes. Loops that call hooks therefore
// walk a retained copy.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return mChildren;
}

// Looks at direct children only; with duplicate tags the first in draw order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : getChildren())
        if (c->mTag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : getChildren())
        if (c->mName == name) return c;
    return nullptr;
}

// Climbs to the root of the tree and gives null when that root is not a Scene.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->mParent)
        n = n->mParent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (mParent) mParent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Holds the child through the hooks, since one of them may remove it and drop the list's
    // reference.
    RefPtr<Node> keep(child);
    // The exit hooks and clean-up run while the child is still attached, so getParent and getScene
    // still work inside them.
    if (child->mRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Hooks may have changed the list; find the child again.
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    // A hook has already taken the child out and released it; going on would release it twice.
    if (it == mChildren.end()) return;
    (void)index;
    mChildren.erase(it);
    child->mParent = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end()) return;
    detachChild(child, static_cast<std::size_t>(it - mChildren.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // The copy keeps each child alive and the loop valid while removeChild edits the list. The
    // parent test skips children that a hook has already moved away.
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& c : children)
        if (c->mParent == this) removeChild(c.get(), cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->mParent != this) return;
    child->mLocalZOrder = localZOrder;
    // A new stamp even when Z is unchanged, so the child moves in front of its equals.
    child->mArrival = ++gArrivalCounter;
    mChildrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    // With a parent the change must go through reorderChild, or the list would not be marked for
    // sorting.
    if (mParent)
        mParent->reorderChild(this, z);
    else
        mLocalZOrder = z;
}

// --- properties ---

void Node::setPosition(const Vec2& p) {
    mPosition = p;
}
void Node::setAnchorPoint(const Vec2& a) {
    mAnchorPoint = a;
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    mIgnoreAnchorPointForPosition = ignore;
}
void Node::setContentSize(const Size& s) {
    mContentSize = s;
}
void Node::setScale(float sx, float sy) {
    mScaleX = sx;
    mScaleY = sy;
}
void Node::setRotation(float degrees) {
    mRotation = degrees;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {mAnchorPoint.x * mContentSize.width, mAnchorPoint.y * mContentSize.height};
}

// --- lifecycle ---

void Node::onEnter() {
    mTransitionFinished = false;
    // Raised before the children are walked, so a child added by a hook is entered by insertChild.
    // One that was removed and added again is then already running, and the test below keeps it
    // from entering twice.
    mRunning = true;
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& c : children)
        if (c->mParent == this && !c->mRunning) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    mTransitionFinished = true;
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& c : children)
        if (c->mParent == this && c->mRunning) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& c : children)
        if (c->mParent == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Lowered first, so a child added by an exit hook is not entered.
    mRunning = false;
    mTransitionFinished = false;
    std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
    for (auto& c : children)
        if (c->mParent == this && c->mRunning) c->onExit();
}

// Works whether or not the node is running, and leaves the tree itself as it is.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    director()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(mChildren.begin(), mChildren.end());
    for (auto& c : children)
        c->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    director()->getActionManager()->addAction(action, this, director()->getTotalFrames());
    return action;
}

void Node::stopAllActions() {
    director()->getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    director()->getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    director()->getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    director()->getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return director()->getActionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdateWithPriority(int priority) {
    director()->getScheduler()->scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, this);
}

void Node::unscheduleUpdate() {
    director()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                    const std::string& key) {
    director()->getScheduler()->schedule(this, key, std::move(callback), interval, repeat, delay, this);
}

void Node::unschedule(const std::string& key) {
    director()->getScheduler()->unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return director()->getScheduler()->isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    director()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Only sets the flag that isActive reads; children and managers are not told.
    mPaused = true;
}
void Node::resume() {
    mPaused = false;
}

// --- geometry ---

AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 p = mPosition;
    // Cancels the anchor offset taken off below, while scale and rotation still act about the
    // anchor. With position (10, 10) and an anchor at (50, 20) points, an unscaled, unrotated node
    // has its corner at (10, 10) instead of (-40, -10).
    if (mIgnoreAnchorPointForPosition) p += anchor;
    float cs = 1, sn = 0;
    if (mRotation != 0) {
        const float r = mRotation * std::numbers::pi_v<float> / 180.0f;
        cs = std::cos(r);
        sn = std::sin(r);
    }
    // Scale comes first, then a clockwise turn with y up: at 90 degrees and scale 2, the local
    // step (1, 0) becomes (0, -2).
    AffineTransform t;
    t.a = cs * mScaleX;
    t.b = -sn * mScaleX;
    t.c = sn * mScaleY;
    t.d = cs * mScaleY;
    // Chosen so that the anchor point lands exactly on p.
    t.tx = p.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = p.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies on the left, so its transform is applied after those below it, as
    // in visit.
    for (const Node* p = mParent; p; p = p->mParent)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect({0, 0}, mContentSize));
}

// --- drawing ---

std::uint8_t Node::combineOpacity(std::uint8_t own, float multiplier) {
    if (multiplier >= 1.0f) return own;
    // Rounds to nearest: 255 at a multiplier of 0.5 is 127.5 and gives 128. Negative multipliers
    // give 0.
    return static_cast<std::uint8_t>(std::lround(std::clamp(multiplier, 0.0f, 1.0f) * own));
}

void Node::visit(DrawContext& context, const AffineTransform& parentTransform) {
    // Hiding a node hides its whole subtree, since the children are reached only from here.
    if (!mVisible) return;
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    sortChildrenIfNeeded();
    std::size_t i = 0;
    const std::size_t n = mChildren.size();
    for (; i < n && mChildren[i]->mLocalZOrder < 0; ++i)
        mChildren[i]->visit(context, world);
    // Set just before draw, because the children visited above have put their own value there.
    context.currentGlobalZ = mGlobalZOrder;
    draw(context, world);
    for (; i < n; ++i)
        mChildren[i]->visit(context, world);
}

void Node::draw(DrawContext&, const AffineTransform&) {}

// Must walk in the same order as visit, or input would disagree with what is seen on top.
void Node::collectDrawOrder(std::vector<Node*>& out) {
    sortChildrenIfNeeded();
    std::size_t i = 0;
    const std::size_t n = mChildren.size();
    for (; i < n && mChildren[i]->mLocalZOrder < 0; ++i)
        mChildren[i]->collectDrawOrder(out);
    out.push_back(this);
    for (; i < n; ++i)
        mChildren[i]->collectDrawOrder(out);
}

}  // namespace engine
