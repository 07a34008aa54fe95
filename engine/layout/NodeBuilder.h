#pragma once

#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutFields.h"
#include "engine/layout/LayoutOwner.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace engine::layout::detail {

// What the reader's node pass shares: the library, the sequences, the names to bind and the nodes to
// tell, and where names are resolved (the root, then the owner).
struct BuildContext {
    ReadErrors& errors;
    NodeLoaderLibrary& library;
    AnimationManager& manager;
    Ref* owner = nullptr;
    Node* root = nullptr;
    std::vector<std::pair<std::string, Node*>> members;
    std::vector<std::pair<Node*, NodeLoader*>> loaded;  // children before parents

    SelectorResolver::ControlHandler resolveControl(const std::string& name) const;
    SelectorResolver::CallFuncHandler resolveCallFunc(const std::string& name) const;
    bool assignMember(const std::string& name, Node* node) const;

private:
    template <class Interface, class Fn>
    auto askRootThenOwner(Fn&& ask) const;
};

// Builds the node `value` describes with its subtree; null (with the failure in `context.errors`) when
// anything in it is wrong.
Node* buildNode(const rapidjson::Value& value, const std::string& where, BuildContext& context, int depth);

}  // namespace engine::layout::detail
