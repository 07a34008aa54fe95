#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Events.h"

namespace engine {

// Delivers touches and keys. Input is queued by the host (or a test) and delivered at the start of the
// next frame, in arrival order. Touch listeners are asked front-most first: negative fixed priorities,
// then scene-graph listeners by draw order (top first), then positive fixed priorities. Listeners of
// nodes that are not running or are paused get nothing. A key event reaches every keyboard listener.
// New touches and keys are ignored while a scene transition runs.
class EventDispatcher {
public:
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    bool hasListenersFor(const Node* node) const;

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void queueTouch(TouchPhase phase, int id, const Vec2& location);
    void queueKeyReleased(KeyCode key);
    void queueKeyPressed(KeyCode key);
    void deliverQueued();

    // Immediate delivery (the queue calls these).
    void dispatchTouch(TouchPhase phase, int id, const Vec2& location);
    void dispatchKey(KeyCode key, bool pressed);

private:
    std::vector<EventListener*> orderedListeners(bool touch) const;
    void registerListener(EventListener* listener);

    std::vector<RefPtr<EventListener>> mListeners;
    std::map<int, RefPtr<Touch>> mTouches;

    struct Queued {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        KeyCode key = KeyCode::Unknown;
        bool pressed = false;
    };
    std::vector<Queued> mQueue;
};

}  // namespace engine
