#pragma once

#include <utility>

#include "engine/scene/Scene.h"

namespace Keltra {

namespace detail {
// Wraps a created screen layer in a new engine scene and runs its set-up; null (with the half-built
// scene left to the autorelease pool) when the layer is null or its set-up fails.
template <class T, class... Args>
engine::Scene* wrapInScene(T* layer, Args&&... args) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    // Called through T* so T's own default arguments apply.
    if (layer->initSceneWithArgs(std::forward<Args>(args)...)) return scene;
    scene->removeAllChildren();
    return nullptr;
}
}  // namespace detail

// Factory mix-in of screens whose node tree is built in code: `create` makes the layer, `createScene`
// a new engine scene holding it after its `initSceneWithArgs` succeeded.
template <class T>
class CreateFuncTemplate {
public:
    virtual ~CreateFuncTemplate() = default;

    static T* create() { return engine::createWithInit<T>(); }

    template <class... Args>
    static engine::Scene* createScene(Args&&... args) {
        return detail::wrapInScene<T>(CreateFuncTemplate<T>::create(), std::forward<Args>(args)...);
    }
};

}  // namespace Keltra
