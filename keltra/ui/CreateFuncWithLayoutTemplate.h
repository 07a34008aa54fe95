#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace Keltra {

// Factory mix-in of screens whose node tree and timelines come from a layout file. T names the class its
// file's root is registered under (`static std::string getLayoutClassName()`, e.g. "QuestScene", shared by
// subclasses that read the same file) and may name the file (`static std::string getLayoutFileName()`,
// the class name by default); Loader is the layout reader's loader that makes a T. `create` reads the
// file through a fresh library holding the default loaders and Loader under that class name, and keeps
// the file's animation manager; `createScene` then wraps the screen as CreateFuncTemplate does.
template <class T, class Loader>
class CreateFuncWithLayoutTemplate {
public:
    virtual ~CreateFuncWithLayoutTemplate() = default;

    // Null when the file is refused or its root is not a U (both logged). U is T or a subclass of T made
    // by its own loader L from T's file, as a scripted variant of a screen is:
    //   Quest1Scene::createScene<Quest1Scene, Quest1SceneLoader>(false)
    template <class U = T, class L = Loader>
    static U* create() {
        static_assert(std::is_base_of_v<T, U>, "U must be the screen class or derive from it");
        engine::RefPtr<engine::layout::NodeLoaderLibrary> library(
            engine::layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
        library->registerNodeLoader(U::getLayoutClassName(), engine::autoreleased(new L()));
        engine::RefPtr<engine::layout::LayoutReader> reader(engine::layout::LayoutReader::create(library));
        const std::string file = U::getLayoutFileName();
        engine::Node* root = reader->readNodeGraphFromFile(file);
        U* layer = dynamic_cast<U*>(root);
        if (!layer) {
            if (root)
                engine::log(engine::LogLevel::Error,
                            "layout '" + file + "': its root is not a " + U::getLayoutClassName());
            return nullptr;
        }
        layer->setAnimationManager(reader->getAnimationManager());
        return layer;
    }

    template <class U = T, class L = Loader, class... Args>
    static engine::Scene* createScene(Args&&... args) {
        return detail::wrapInScene<U>(create<U, L>(), std::forward<Args>(args)...);
    }

    static std::string getLayoutFileName() { return T::getLayoutClassName(); }

    engine::layout::AnimationManager* getAnimationManager() const { return mAnimationManager.get(); }
    // Retains the new manager and lets go of any earlier one.
    void setAnimationManager(engine::layout::AnimationManager* manager) { mAnimationManager = manager; }

private:
    engine::RefPtr<engine::layout::AnimationManager> mAnimationManager;
};

}  // namespace Keltra
