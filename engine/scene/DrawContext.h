#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Collects one frame's draw commands during a visit; commands with a non-zero global Z are moved to
// their place (stable, by value) when the frame is finished.
struct DrawContext {
    // Multiplies every emitted opacity; transitions use it to fade whole scenes.
    float opacityMultiplier = 1.0f;

    void add(float globalZ, DrawCommand command);
    // Moves the commands, sorted by global Z, into `out`.
    void finish(DrawList& out);
    void clear();

    // The node being drawn, set by Node::visit for commands that want it.
    float currentGlobalZ = 0;

private:
    std::vector<DrawCommand> mCommands;
    std::vector<float> mZ;
    bool mAnyGlobalZ = false;
};

}  // namespace engine
