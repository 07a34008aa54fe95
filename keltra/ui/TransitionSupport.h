#pragma once

#include <concepts>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/scene/Scene.h"

namespace Keltra {

// The one-at-a-time guard of guarded scene replacements: a single flag, true when a replacement may
// start. A replacement clears it; the new screen's BaseScene sets it again once it has finished entering.
// A scene that finishes entering while an accepted replacement still waits in the director's queue
// (behind a transition that was running) leaves the guard closed for that replacement.
class TransitionSupport {
public:
    // The flag itself; callers may read and clear it.
    static bool& getInstance();

    // Called by BaseScene when a scene has finished entering: opens the guard unless the accepted
    // replacement is still waiting to start.
    static void sceneDidFinishEntering();

    // Replaces the running scene by a new T without a transition. False (and nothing changes) while the
    // guard is closed or when T cannot be set up.
    template <class T, class... Args>
    static bool replaceScene(Args&&... args) {
        if (!getInstance()) return false;
        engine::Scene* scene = T::createScene(std::forward<Args>(args)...);
        if (!scene) return false;
        accept(scene);
        return true;
    }

    // The same inside a transition of class Transition (a fade or a cross-fade) lasting `duration` s.
    template <class T, class Transition, class... Args>
    requires std::derived_from<Transition, engine::TransitionScene>
    static bool replaceScene(float duration, Args&&... args) {
        if (!getInstance()) return false;
        engine::Scene* scene = T::createScene(std::forward<Args>(args)...);
        if (!scene) return false;
        engine::Scene* wrapped = Transition::create(duration, scene);
        if (!wrapped) return false;
        accept(wrapped);
        return true;
    }

    // Pushes a new T over the running scene inside a transition of class Transition lasting `duration`
    // s; the covered scene stays below. False (and nothing changes) while the guard is closed or when T
    // cannot be set up.
    template <class T, class Transition, class... Args>
    requires std::derived_from<Transition, engine::TransitionScene>
    static bool pushScene(float duration, Args&&... args) {
        if (!getInstance()) return false;
        engine::Scene* scene = T::createScene(std::forward<Args>(args)...);
        if (!scene) return false;
        engine::Scene* wrapped = Transition::create(duration, scene);
        if (!wrapped) return false;
        accept(wrapped, true);
        return true;
    }

    // Pops the running scene back to the one below (ending the application when none is left). False
    // while the guard is closed.
    static bool popScene();

private:
    // Hands `scene` to the director (pushed over the running one or replacing it) and closes the guard
    // until it has entered.
    static void accept(engine::Scene* scene, bool push = false);
};

}  // namespace Keltra
