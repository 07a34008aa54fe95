#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Scene;
struct DrawContext;

// A node of the scene graph. Children are kept in local-Z then arrival order and drawn in that order,
// those with negative Z before their parent. Actions, scheduled callbacks and event listeners of a node
// work only while it is running (part of the running scene) and not paused; removal with clean-up drops
// them for the whole subtree. Opacity and colour apply to this node only; they do not cascade.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return mChildren.size(); }
    Node* getParent() const { return mParent; }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // The scene this node belongs to, if any.
    Scene* getScene() const;

    // --- properties ---
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    int getLocalZOrder() const { return mLocalZOrder; }
    void setLocalZOrder(int z);
    float getGlobalZOrder() const { return mGlobalZOrder; }
    // Virtual: a composite effect may pass the Z on to its parts, or keep them as they are.
    virtual void setGlobalZOrder(float z) { mGlobalZOrder = z; }

    const Vec2& getPosition() const { return mPosition; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return mPosition.x; }
    float getPositionY() const { return mPosition.y; }
    void setPositionX(float x) { setPosition(Vec2(x, mPosition.y)); }
    void setPositionY(float y) { setPosition(Vec2(mPosition.x, y)); }

    const Vec2& getAnchorPoint() const { return mAnchorPoint; }
    virtual void setAnchorPoint(const Vec2& anchor);
    Vec2 getAnchorPointInPoints() const;
    // Whether the anchor is ignored when placing the node (the anchor then stays the origin).
    bool isIgnoreAnchorPointForPosition() const { return mIgnoreAnchorPointForPosition; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    virtual const Size& getContentSize() const { return mContentSize; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return mScaleX; }
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, mScaleY); }
    void setScaleY(float sy) { setScale(mScaleX, sy); }

    // Degrees, clockwise, about the anchor.
    float getRotation() const { return mRotation; }
    void setRotation(float degrees);

    bool isVisible() const { return mVisible; }
    virtual void setVisible(bool visible) { mVisible = visible; }

    std::uint8_t getOpacity() const { return mOpacity; }
    virtual void setOpacity(std::uint8_t opacity) { mOpacity = opacity; }
    const Color3B& getColor() const { return mColor; }
    virtual void setColor(const Color3B& color) { mColor = color; }

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Drops actions, scheduled callbacks and event listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return mRunning; }

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `callback` every `interval` seconds (0: every frame), `repeat` more times after the first
    // (-1: forever), first after `delay`.
    void schedule(std::function<void(float)> callback, float interval, int repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key) {
        schedule(std::move(callback), interval, -1, 0, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
        schedule(std::move(callback), 0, 0, delay, key);
    }
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses actions, scheduled callbacks and event listeners of this node only.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return mPaused; }
    // Running and not paused: its actions, timers and listeners are live.
    bool isActive() const { return mRunning && !mPaused; }

    // --- geometry ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // --- drawing ---
    // Visits the subtree in draw order, emitting draw commands.
    virtual void visit(DrawContext& context, const AffineTransform& parentTransform);
    // Emits this node's own commands; `transform` takes local space to design space.
    virtual void draw(DrawContext& context, const AffineTransform& transform);
    // Appends the subtree's nodes in draw order (back to front), hidden ones included; input uses it.
    virtual void collectDrawOrder(std::vector<Node*>& out);

    Node();

protected:
    ~Node() override;

    static std::uint8_t combineOpacity(std::uint8_t own, float multiplier);

private:
    // The action manager keeps each node's running actions on the node itself.
    friend class ActionManager;
    struct ActionSlot;
    std::vector<ActionSlot>& actionSlots() { return mActionSlots; }
    bool& inActionList() { return mInActionList; }

    void sortChildrenIfNeeded() const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* mParent = nullptr;
    mutable std::vector<Node*> mChildren;  // retained
    mutable bool mChildrenDirty = false;
    std::uint64_t mArrival = 0;

    int mTag = INVALID_TAG;
    std::string mName;
    int mLocalZOrder = 0;
    float mGlobalZOrder = 0;
    Vec2 mPosition;
    Vec2 mAnchorPoint;
    bool mIgnoreAnchorPointForPosition = false;
    Size mContentSize;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRotation = 0;
    bool mVisible = true;
    std::uint8_t mOpacity = 255;
    Color3B mColor;

    bool mRunning = false;
    bool mPaused = false;
    bool mTransitionFinished = false;

    std::vector<ActionSlot> mActionSlots;
    bool mInActionList = false;
};

struct Node::ActionSlot {
    RefPtr<Action> action;
    std::uint64_t startFrame = 0;
};

}  // namespace engine
