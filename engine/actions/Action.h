#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager steps it once per frame from the frame
// after it was started; `advance` returns the time left over when it finishes in this step (so a
// sequence can hand it to the next action), or a negative value while it still runs.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds to the node and takes its starting values.
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is removed.
    virtual void stop();
    virtual bool isDone() const = 0;
    virtual double advance(double dt) = 0;
    // Total length in seconds (0 for instant actions, negative for endless ones).
    virtual double getDuration() const { return 0; }

    Node* getTarget() const { return mTarget; }
    // Set by the manager before the first step.
    void setOriginalTarget(Node* target) { mOriginalTarget = target; }
    Node* getOriginalTarget() const { return mOriginalTarget; }
    int getTag() const { return mTag; }
    void setTag(int tag) { mTag = tag; }
    bool isStarted() const { return mStarted; }
    // Removed from its node (by stop-all, removal or clean-up) while it may be running.
    bool wasStopped() const { return mStopped; }

protected:
    Action() = default;
    Node* mTarget = nullptr;
    Node* mOriginalTarget = nullptr;
    int mTag = INVALID_TAG;
    bool mStarted = false;
    bool mStopped = false;
};

// An action with a length; `update(t)` receives progress from 0 to 1.
class ActionInterval : public Action {
public:
    double getDuration() const override { return mDuration; }
    double getElapsed() const { return mElapsed; }
    bool isDone() const override;
    double advance(double dt) override;
    void startWithTarget(Node* target) override;
    virtual void update(float t) = 0;

protected:
    explicit ActionInterval(double duration);
    double mDuration = 0;
    double mElapsed = 0;
    bool mDone = false;
};

// Happens at once, in the step where it is reached.
class ActionInstant : public Action {
public:
    bool isDone() const override { return mDone; }
    double advance(double dt) override;
    void startWithTarget(Node* target) override;
    virtual void execute() = 0;

protected:
    bool mDone = false;
};

}  // namespace engine
