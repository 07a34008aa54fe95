/*
 * Keeps the map from class names to loaders that decides which node a layout file's "class"
 * creates. Besides libraries made on request there is one shared instance, built with the default
 * loaders on first use and dropped by a reset hook.
 */
#include "engine/layout/NodeLoaderLibrary.h"

#include "engine/base/ProcessState.h"

namespace engine::layout {

namespace {

RefPtr<NodeLoaderLibrary>& sharedLibrary() {
    // A function-local static exists from its first use, whatever the order of static
    // initialisation.
    static RefPtr<NodeLoaderLibrary> library;
    return library;
}

void resetSharedLibrary() {
    sharedLibrary().reset();
}

engine::ResetOnTestStart gReset{"NodeLoaderLibrary", &resetSharedLibrary};

}  // namespace

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    return autoreleased(new NodeLoaderLibrary());
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    NodeLoaderLibrary* library = create();
    if (library) library->registerDefaultNodeLoaders();
    return library;
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    auto& library = sharedLibrary();
    // Also refills after a reset, so a pointer kept from before it may be stale.
    if (!library) library = newDefaultNodeLoaderLibrary();
    return library.get();
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    for (NodeKind kind : kNodeKinds)
        registerNodeLoader(getNodeKindName(kind), NodeLoader::createDefault(kind));
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    // A null loader is ignored and leaves an existing entry in place.
    if (loader) mLoaders[className] = loader;
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    mLoaders.erase(className);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = mLoaders.find(className);
    return it == mLoaders.end() ? nullptr : it->second.get();
}

}  // namespace engine::layout
