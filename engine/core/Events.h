#pragma once

#include <functional>
#include <set>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Node;

// One finger, in design points (y up).
class Touch final : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return mId; }
    Vec2 getLocation() const { return mLocation; }
    Vec2 getPreviousLocation() const { return mPrevious; }
    Vec2 getStartLocation() const { return mStart; }
    Vec2 getDelta() const { return mLocation - mPrevious; }
    void moveTo(const Vec2& location) {
        mPrevious = mLocation;
        mLocation = location;
    }

private:
    Touch() = default;
    int mId = 0;
    Vec2 mLocation, mPrevious, mStart;
};

class Event {
public:
    void stopPropagation() { mStopped = true; }
    bool isStopped() const { return mStopped; }

private:
    bool mStopped = false;
};

enum class KeyCode { Unknown = 0, Back = 6, Menu = 15, Enter = 35, Space = 59 };

class EventListener : public Ref {
public:
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled) { mEnabled = enabled; }
    Node* getNode() const { return mNode; }
    int getFixedPriority() const { return mFixedPriority; }
    bool isRegistered() const { return mRegistered; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    bool mEnabled = true;
    bool mRegistered = false;
    Node* mNode = nullptr;  // scene-graph priority when set
    int mFixedPriority = 0;
};

// A touch listener that sees one touch at a time. A listener claims a touch by returning true from
// began; only claimers get the rest of that touch. A claiming listener that swallows stops the touch
// from reaching listeners behind it.
class EventListenerTouchOneByOne final : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { mSwallow = swallow; }
    bool isSwallowTouches() const { return mSwallow; }

private:
    friend class EventDispatcher;
    bool mSwallow = false;
    std::set<int> mClaimed;
};

class EventListenerKeyboard final : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
