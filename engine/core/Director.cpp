/*
 * Queues scene changes and applies them at the start of a later frame, so a scene is not swapped
 * out under the code that asked for the change. The public calls fill a queue, drawFrame empties
 * it into the scene stack, and the enter, exit and clean-up hooks run as each change is applied. A
 * transition sits on the stack as the running scene and blocks the queue until finishTransition
 * puts its incoming scene in its place.
 */
#include "engine/core/Director.h"

#include "engine/base/ProcessState.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Transition.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
    static Director* director = new Director();  // lives for the process
    return director;
}

namespace {
void resetDirector() {
    Director::getInstance()->reset();
}
ResetOnTestStart gReset{"Director", &resetDirector};
}  // namespace

Size Director::getWinSize() const {
    return mView ? mView->getDesignResolutionSize() : Size(720, 1280);
}

FrameInfo Director::getFrameInfo() const {
    FrameInfo info;
    info.designSize = getWinSize();
    info.visibleSize = getVisibleSize();
    info.visibleOrigin = getVisibleOrigin();
    info.framePixels = mView ? mView->getFrameSize() : info.visibleSize;
    return info;
}

Scene* Director::getRunningScene() const {
    return mStack.empty() ? nullptr : mStack.back().get();
}

bool Director::isInTransition() const {
    return dynamic_cast<TransitionScene*>(getRunningScene()) != nullptr;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (mStack.empty() && mPending.empty())
        mPending.push_back(Pending{SceneOp::Run, RefPtr<Scene>(scene)});
    else
        replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Queued changes count as well as the stack: on an empty director, replaceScene(A) then
    // pushScene(B) queues Run A and Push B, giving the stack [A, B].
    const bool first = mStack.empty() && mPending.empty();
    mPending.push_back(Pending{first ? SceneOp::Run : SceneOp::Replace, RefPtr<Scene>(scene)});
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    const bool first = mStack.empty() && mPending.empty();
    mPending.push_back(Pending{first ? SceneOp::Run : SceneOp::Push, RefPtr<Scene>(scene)});
}

void Director::popScene() {
    // With changes still queued the final depth is unknown, so the pop is queued and judged when
    // applied: stack [A] with a push of B waiting becomes [A, B], then [A], and the game goes on.
    if (mStack.size() < 2 && mPending.empty()) {
        end();  // popping the last scene ends the game
        return;
    }
    mPending.push_back(Pending{SceneOp::Pop, nullptr});
}

bool Director::isScenePending(const Scene* scene) const {
    for (const auto& pending : mPending)
        if (scene && pending.scene.get() == scene) return true;
    return false;
}

// Changes queued by scene hooks during this loop are applied in the same pass, unless a transition
// has started.
void Director::applyPendingScene() {
    // A change that starts a transition holds the rest until it has ended.
    while (!mPending.empty() && !isInTransition()) {
        Pending pending = std::move(mPending.front());
        mPending.pop_front();
        applyScene(pending);
    }
}

void Director::applyScene(Pending& pending) {
    Scene* outgoing = getRunningScene();
    auto* transition = dynamic_cast<TransitionScene*>(pending.scene.get());

    switch (pending.op) {
        case SceneOp::Run:
        case SceneOp::Replace:
        case SceneOp::Push: {
            const bool keep = pending.op == SceneOp::Push && outgoing;
            // Overwriting the stack entry may drop the last reference to the outgoing scene, whose
            // exit hooks are still to run.
            RefPtr<Scene> keepOutgoing(outgoing);
            if (keep || !outgoing)
                mStack.push_back(pending.scene);
            else
                mStack.back() = pending.scene;
            if (transition) {
                transition->begin(outgoing, keep);
            } else {
                if (outgoing) {
                    outgoing->onExitTransitionDidStart();
                    outgoing->onExit();
                    if (!keep) outgoing->cleanup();
                }
                pending.scene->onEnter();
                pending.scene->onEnterTransitionDidFinish();
            }
            break;
        }
        case SceneOp::Pop: {
            if (mStack.size() < 2) {
                end();  // popping the last scene ends the game
                break;
            }
            RefPtr<Scene> leaving = mStack.back();
            mStack.pop_back();
            leaving->onExitTransitionDidStart();
            leaving->onExit();
            leaving->cleanup();
            // Never null here: the stack held at least two scenes before the pop.
            Scene* back = getRunningScene();
            back->onEnter();
            back->onEnterTransitionDidFinish();
            break;
        }
    }
}

// The references taken first keep all three scenes alive while the stack entry is replaced and the
// transition lets go of its own. A push from A to B through T turns [A, T] into [A, B]; a replace
// turns [T] into [B].
void Director::finishTransition(TransitionScene* transition) {
    RefPtr<TransitionScene> keep(transition);
    RefPtr<Scene> in(transition->getInScene());
    RefPtr<Scene> out(transition->getOutScene());
    if (out) {
        out->onExit();
        if (!transition->keepsOutScene()) out->cleanup();
    }
    for (auto& entry : mStack)
        if (entry.get() == transition) entry = in;
    transition->releaseScenes();
    in->onEnterTransitionDidFinish();
}

// The animating flag is read once, so stopping mid-frame still lets that frame finish.
void Director::drawFrame(double dt) {
    if (!mAnimating) return;
    ++mFrame;
    mDeltaTime = dt;
    mScheduler.setCurrentFrame(mFrame);

    applyPendingScene();
    mEventDispatcher.deliverQueued();
    MainThreadQueue::getInstance().runPending();
    mScheduler.update(dt, mFrame);
    mActionManager.update(dt, mFrame);
    // Looked up again because the steps above can run game code. The reference is needed since
    // finishTransition takes the transition off the stack while its own method may still be
    // running.
    if (auto* transition = dynamic_cast<TransitionScene*>(getRunningScene())) {
        RefPtr<TransitionScene> keep(transition);
        transition->advanceTransition(dt);
    }

    if (mRenderer) {
        if (Scene* running = getRunningScene()) running->visit(mDrawContext, AffineTransform::identity());
        mDrawContext.finish(mDrawList);
        if (mNotificationNode) {
            // Finished on its own so that no global Z of the scene can sort above it.
            mNotificationNode->visit(mDrawContext, AffineTransform::identity());
            mDrawContext.finish(mNotificationList);
            for (auto& command : mNotificationList.commands)
                mDrawList.commands.push_back(std::move(command));
        }
        mRenderer->present(std::move(mDrawList), getFrameInfo());
    }
    // Last, so autoreleased objects stay valid through updates and drawing.
    AutoreleasePool::getInstance().drain();
}

void Director::reset() {
    mPending.clear();
    mNotificationNode = nullptr;
    while (!mStack.empty()) {
        RefPtr<Scene> scene = mStack.back();
        mStack.pop_back();
        // Scenes covered by a push have already had their exit hooks and need only the clean-up.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    mEventDispatcher.deliverQueued();  // nothing listens any more; drops queued input
    mEventDispatcher.removeAllEventListeners();
    mActionManager.removeAllActions();
    mAnimating = true;
    mEnded = false;
    AutoreleasePool::getInstance().drain();
}

}  // namespace engine
