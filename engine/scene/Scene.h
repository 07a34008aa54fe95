#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen's node tree, sized to the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Scene() = default;

protected:
};

}  // namespace engine
