#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

namespace engine::layout {

// Told when a sequence has played to its end (not when it is stopped or replaced).
class AnimationManagerDelegate {
public:
    virtual ~AnimationManagerDelegate() = default;
    virtual void completedAnimationSequenceNamed(const std::string& name) = 0;
};

// Plays the named sequences of one layout file over its node tree, one at a time, on the engine's
// scheduler: it advances with the frames while the file's root node is running and not paused, and stops
// when the root is cleaned up. Starting a sequence sets every tracked property to its value at time 0 at
// once; each frame then sets the values at the elapsed time and calls the callback keys it has reached,
// in time order, however many one frame steps past; on the frame that reaches the end the last values
// are set, the remaining callbacks run and the delegate is told. A callback that starts or stops a
// sequence ends the one that called it there. Cleaning up or destroying the root ends the running
// sequence (quietly). Held by the screen made from the file (or the dialog that wraps it); it keeps no
// reference to the root, so nothing may start a sequence once the root is gone.
class AnimationManager : public Ref {
public:
    static AnimationManager* create();

    // False (and logged) for a name the file does not have; the running sequence then goes on.
    bool runAnimationsForSequenceNamed(const std::string& name);
    // Ends the running sequence where it is, without its callbacks or the completion notice.
    void stopAnimations();

    // Empty while none runs (also once the root was cleaned up).
    const std::string& getRunningSequenceName() const;
    bool isRunning() const { return mRunning >= 0; }
    // Seconds since the running sequence started.
    double getElapsedTime() const { return mElapsed; }
    std::vector<std::string> getSequenceNames() const;
    bool hasSequence(const std::string& name) const { return find(name) >= 0; }
    // Negative for an unknown name.
    double getSequenceDuration(const std::string& name) const;
    // The sequence the file plays as soon as it is read; empty when none.
    const std::string& getAutoPlaySequenceName() const { return mAutoPlay; }

    void setDelegate(AnimationManagerDelegate* delegate) { mDelegate = delegate; }
    AnimationManagerDelegate* getDelegate() const { return mDelegate; }
    Node* getRootNode() const { return mRoot; }

    // Set up by the reader.
    void setRootNode(Node* root) { mRoot = root; }
    void addSequence(AnimationSequence sequence) { mSequences.push_back(std::move(sequence)); }
    void setAutoPlaySequenceName(const std::string& name) { mAutoPlay = name; }
    AnimationSequence* findSequence(const std::string& name);

    AnimationManager() = default;

private:
    int find(const std::string& name) const;
    void step(float dt);
    static void apply(const Track& track, double time);

    Node* mRoot = nullptr;
    AnimationManagerDelegate* mDelegate = nullptr;
    std::vector<AnimationSequence> mSequences;
    std::string mAutoPlay;
    int mRunning = -1;
    double mElapsed = 0;
    std::size_t mNextCallback = 0;
    unsigned mRunId = 0;
};

}  // namespace engine::layout
