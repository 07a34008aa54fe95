#pragma once

#include <string>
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

    // Null when the file is refused or its root is not a T (both logged).
    static T* create() {
        engine::RefPtr<engine::layout::NodeLoaderLibrary> library(
            engine::layout::NodeLoaderLibrary::newDefaultNodeLoaderLibrary());
        library->registerNodeLoader(T::getLayoutClassName(), engine::createWithInit<Loader>());
        engine::RefPtr<engine::layout::LayoutReader> reader(engine::layout::LayoutReader::create(library));
        const std::string file = T::getLayoutFileName();
        engine::Node* root = reader->readNodeGraphFromFile(file);
        T* layer = dynamic_cast<T*>(root);
        if (!layer) {
            if (root) FW_LOGE("layout '" + file + "': its root is not a " + T::getLayoutClassName());
            return nullptr;
        }
        layer->setAnimationManager(reader->getAnimationManager());
        return layer;
    }

    template <class... Args>
    static engine::Scene* createScene(Args&&... args) {
        return detail::wrapInScene<T>(create(), std::forward<Args>(args)...);
    }

    static std::string getLayoutFileName() { return T::getLayoutClassName(); }

    engine::layout::AnimationManager* getAnimationManager() const { return mAnimationManager.get(); }
    // Retains the new manager and lets go of any earlier one.
    void setAnimationManager(engine::layout::AnimationManager* manager) { mAnimationManager = manager; }

private:
    engine::RefPtr<engine::layout::AnimationManager> mAnimationManager;
};

}  // namespace Keltra
