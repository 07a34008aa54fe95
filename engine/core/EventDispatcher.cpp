/*
 * Turns queued touches and keys into listener callbacks. Input waits in mQueue until
 * deliverQueued() passes it to dispatchTouch() or dispatchKey(), which take the current order from
 * orderedListeners() and call the listeners that are still live at their turn. mListeners holds
 * the references to registered listeners, and mTouches keeps one Touch per finger from Began to
 * Ended or Cancelled. A touch must start with Began: a later phase with an unknown id is dropped,
 * and only listeners that claimed the id see the rest of it.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = autoreleased(new Touch());
    t->mId = id;
    // The three positions start equal, so the delta is zero at first. After a move from (10, 10)
    // to (14, 10) the delta is (4, 0) and the start stays (10, 10).
    t->mLocation = t->mPrevious = t->mStart = location;
    return t;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard());
}

void EventDispatcher::registerListener(EventListener* listener) {
    if (!listener || listener->mRegistered) return;
    listener->mRegistered = true;
    mListeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    // Written before registerListener() can return early for a known listener, so adding it again
    // moves it to the new node but keeps its place in mListeners.
    listener->mNode = node;
    listener->mFixedPriority = 0;
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0) return;  // 0 is reserved for scene-graph listeners
    listener->mNode = nullptr;
    listener->mFixedPriority = priority;
    registerListener(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto it = mListeners.begin(); it != mListeners.end(); ++it) {
        if (it->get() == listener) {
            listener->mRegistered = false;
            listener->mNode = nullptr;
            mListeners.erase(it);
            return;
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    auto it = std::remove_if(mListeners.begin(), mListeners.end(), [&](const RefPtr<EventListener>& l) {
        if (l->mNode != node) return false;
        l->mRegistered = false;
        l->mNode = nullptr;
        return true;
    });
    mListeners.erase(it, mListeners.end());
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : mListeners) {
        l->mRegistered = false;
        l->mNode = nullptr;
    }
    mListeners.clear();
    // Fingers still down are forgotten too: their later moves and ends find no entry and are
    // dropped until a new Began.
    mTouches.clear();
}

bool EventDispatcher::hasListenersFor(const Node* node) const {
    return std::any_of(mListeners.begin(), mListeners.end(), [&](const auto& l) { return l->mNode == node; });
}

std::vector<EventListener*> EventDispatcher::orderedListeners(bool touch) const {
    std::vector<EventListener*> negative, graph, positive;
    for (const auto& l : mListeners) {
        const bool isTouch = dynamic_cast<EventListenerTouchOneByOne*>(l.get()) != nullptr;
        if (isTouch != touch) continue;
        if (l->mNode)
            graph.push_back(l.get());
        else if (l->mFixedPriority < 0)
            negative.push_back(l.get());
        else
            positive.push_back(l.get());
    }
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->mFixedPriority < b->mFixedPriority;
    };
    std::stable_sort(negative.begin(), negative.end(), byPriority);
    std::stable_sort(positive.begin(), positive.end(), byPriority);

    if (!graph.empty()) {
        std::vector<Node*> order;
        if (Scene* running = Director::getInstance()->getRunningScene()) running->collectDrawOrder(order);
        // Stable, so nodes with equal global Z keep the order they were collected in. With A at Z
        // 1 and B and C at 0, collected as A, B, C, the ranks become B 0, C 1, A 2, and their
        // listeners are asked in the order A, C, B.
        std::stable_sort(order.begin(), order.end(),
                         [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
        std::unordered_map<const Node*, std::size_t> rank;
        rank.reserve(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            rank[order[i]] = i;
        // Nodes outside the running scene's drawn tree are not reachable by input.
        graph.erase(std::remove_if(graph.begin(), graph.end(),
                                   [&](EventListener* l) { return !rank.count(l->mNode); }),
                    graph.end());
        // The highest rank is drawn last and so lies in front. Listeners on the same node keep
        // their registration order.
        std::stable_sort(graph.begin(), graph.end(),
                         [&](EventListener* a, EventListener* b) { return rank[a->mNode] > rank[b->mNode]; });
    }
    std::vector<EventListener*> out;
    out.reserve(negative.size() + graph.size() + positive.size());
    out.insert(out.end(), negative.begin(), negative.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), positive.begin(), positive.end());
    return out;
}

namespace {
// Asked right before each call, since an earlier listener in the same dispatch may have removed,
// disabled or paused this one. A fixed-priority listener has no node, so only its own flags count.
bool live(EventListener* l) {
    if (!l->isRegistered() || !l->isEnabled()) return false;
    Node* n = l->getNode();
    return !n || n->isActive();
}
}  // namespace

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, const Vec2& location) {
    RefPtr<Touch> touch;
    if (phase == TouchPhase::Began) {
        touch = Touch::create(id, location);
        mTouches[id] = touch;
    } else {
        auto it = mTouches.find(id);
        if (it == mTouches.end()) return;
        touch = it->second;
        touch->moveTo(location);
        // The local reference keeps the Touch alive for the handlers after its map entry is gone.
        if (phase != TouchPhase::Moved) mTouches.erase(it);
    }

    // The touch stays in mTouches, but no listener gets the chance to claim it. Only Began is held
    // back, so a touch claimed before the transition can still be ended.
    if (phase == TouchPhase::Began && Director::getInstance()->isInTransition()) return;

    // Snapshot with references: listeners removed during the dispatch are skipped, not freed.
    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : orderedListeners(true))
        listeners.emplace_back(l);

    for (auto& ref : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(ref.get());
        if (phase == TouchPhase::Began) {
            if (!live(l) || !l->onTouchBegan) continue;
            RefPtr<Node> keep(l->getNode());
            Event event;
            if (l->onTouchBegan(touch.get(), &event)) {
                // The claim is what lets later phases through. When this listener swallows, those
                // behind it are not asked and get no claim from this touch.
                l->mClaimed.insert(id);
                if (l->mSwallow) break;
            }
            if (event.isStopped()) break;
        } else {
            if (!l->mClaimed.count(id)) continue;
            // The claim ends before the live check, so a listener that is paused when the finger
            // lifts does not hold the id for a later touch that reuses it.
            if (phase != TouchPhase::Moved) l->mClaimed.erase(id);
            if (!live(l)) continue;
            RefPtr<Node> keep(l->getNode());
            Event event;
            auto& handler = phase == TouchPhase::Moved   ? l->onTouchMoved
                            : phase == TouchPhase::Ended ? l->onTouchEnded
                                                         : l->onTouchCancelled;
            if (handler) {
                auto h = handler;  // the handler may replace itself
                h(touch.get(), &event);
            }
            if (event.isStopped()) break;
        }
    }
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    // As with touches: a key during a transition could act on a scene that is leaving.
    if (Director::getInstance()->isInTransition()) return;
    std::vector<RefPtr<EventListener>> listeners;
    for (EventListener* l : orderedListeners(false))
        listeners.emplace_back(l);
    for (auto& ref : listeners) {
        auto* l = dynamic_cast<EventListenerKeyboard*>(ref.get());
        if (!l || !live(l)) continue;
        RefPtr<Node> keep(l->getNode());
        Event event;
        // A copy, because assigning a new handler from inside the call would destroy the function
        // being run.
        auto handler = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::queueTouch(TouchPhase phase, int id, const Vec2& location) {
    Queued q;
    q.phase = phase;
    q.id = id;
    q.location = location;
    mQueue.push_back(q);
}

void EventDispatcher::queueKeyReleased(KeyCode key) {
    Queued q;
    q.isKey = true;
    q.key = key;
    mQueue.push_back(q);
}

void EventDispatcher::queueKeyPressed(KeyCode key) {
    Queued q;
    q.isKey = true;
    q.key = key;
    q.pressed = true;
    mQueue.push_back(q);
}

void EventDispatcher::deliverQueued() {
    std::vector<Queued> batch;
    // Input queued by a handler lands in the emptied mQueue and waits for the next call, so the
    // loop works on a fixed batch.
    batch.swap(mQueue);
    for (const auto& q : batch) {
        if (q.isKey)
            dispatchKey(q.key, q.pressed);
        else
            dispatchTouch(q.phase, q.id, q.location);
    }
}

}  // namespace engine
