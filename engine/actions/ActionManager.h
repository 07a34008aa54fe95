#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps the running actions of every node once a frame. An action started during frame N first moves in
// frame N+1; the actions of one node run in the order they were started; a node and the action being
// stepped stay alive until the step returns, even when the step removes them.
class ActionManager {
public:
    void addAction(Action* action, Node* target, std::uint64_t frame);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Called when a node is destroyed.
    void forgetTarget(Node* target);
    void removeAllActions();

    void update(double dt, std::uint64_t frame);

private:
    void removeSlot(Node* target, std::size_t index);
    std::vector<Node*> mTargets;
};

}  // namespace engine
