/*
 * Keeps a list of the nodes that have actions and moves those actions on once per frame. The
 * actions themselves lie in slots on each node, while mTargets holds plain pointers, with the
 * node's inActionList flag preventing double entries. Since an action can add or remove others
 * during its own step, removal just empties a slot or nulls a list entry, and update sweeps up
 * both when no running index depends on them. A node must be passed to forgetTarget before it goes
 * away.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// A null action or node is ignored. The frame number is kept with the slot so that update can hold
// the action back until a later frame.
void ActionManager::addAction(Action* action, Node* target, std::uint64_t frame) {
    if (!action || !target) return;
    action->setOriginalTarget(target);
    target->actionSlots().push_back({RefPtr<Action>(action), frame});
    if (!target->inActionList()) {
        target->inActionList() = true;
        mTargets.push_back(target);
    }
}

void ActionManager::removeSlot(Node* target, std::size_t index) {
    auto& slots = target->actionSlots();
    RefPtr<Action> action = std::move(slots[index].action);
    // Slots are only emptied here; the update loop compacts them, so running indices stay valid.
    if (action && action->isStarted()) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is the node whose slots hold the action, so no search through other
    // nodes is needed.
    Node* target = action->getOriginalTarget();
    if (!target) return;
    auto& slots = target->actionSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].action.get() == action) {
            removeSlot(target, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    auto& slots = target->actionSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].action) removeSlot(target, i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto& slots = target->actionSlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].action && slots[i].action->getTag() == tag) {
            removeSlot(target, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto& slots = target->actionSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].action && slots[i].action->getTag() == tag) removeSlot(target, i);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& slot : const_cast<Node*>(target)->actionSlots())
        if (slot.action && slot.action->getTag() == tag) return slot.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const auto& slots = const_cast<Node*>(target)->actionSlots();
    return static_cast<std::size_t>(
        std::count_if(slots.begin(), slots.end(), [](const auto& s) { return bool(s.action); }));
}

// Entries become null rather than being erased because update may be walking the list by index.
void ActionManager::forgetTarget(Node* target) {
    for (auto& t : mTargets)
        if (t == target) t = nullptr;
}

void ActionManager::removeAllActions() {
    for (Node* t : mTargets)
        if (t) removeAllActionsFromTarget(t);
}

void ActionManager::update(double dt, std::uint64_t frame) {
    // The size is read afresh on each pass, since a step may append nodes to the list.
    for (std::size_t ti = 0; ti < mTargets.size(); ++ti) {
        Node* node = mTargets[ti];
        if (!node) continue;
        if (node->isActive()) {
            RefPtr<Node> keep(node);
            for (std::size_t i = 0; i < node->actionSlots().size(); ++i) {
                auto& slot = node->actionSlots()[i];
                // An action added in frame 7 is passed over while `frame` is 7 and first moves in
                // frame 8.
                if (!slot.action || slot.startFrame >= frame) continue;
                RefPtr<Action> action = slot.action;
                if (!action->isStarted()) action->startWithTarget(node);
                const double left = action->advance(dt);
                // An action stopped from within its own step has had its stop call already, so it
                // must not get another here.
                if (left >= 0 && !action->wasStopped()) {
                    auto& again = node->actionSlots()[i];  // the vector may have grown
                    if (again.action == action) {
                        again.action = nullptr;
                        action->stop();
                    }
                }
                if (!node->isActive()) break;
            }
        }
        // Compaction: drop emptied slots; forget nodes without actions.
        if (mTargets[ti] != node) continue;  // destroyed during its own step
        auto& slots = node->actionSlots();
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const auto& s) { return !s.action; }),
                    slots.end());
        // Clearing the flag along with the entry lets a later addAction list the node again.
        if (slots.empty()) {
            node->inActionList() = false;
            mTargets[ti] = nullptr;
        }
    }
    mTargets.erase(std::remove(mTargets.begin(), mTargets.end(), nullptr), mTargets.end());
}

}  // namespace engine
