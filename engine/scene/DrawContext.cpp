/*
 * Stores a visit's commands beside their global Z in two parallel arrays, which add must extend
 * together, then hands them over in drawing order. finish leaves the context empty and ready for
 * reuse.
 */
#include "engine/scene/DrawContext.h"

#include <algorithm>
#include <numeric>

namespace engine {

void DrawContext::add(float globalZ, DrawCommand command) {
    mCommands.push_back(std::move(command));
    mZ.push_back(globalZ);
    mAnyGlobalZ |= globalZ != 0;
}

void DrawContext::finish(DrawList& out) {
    out.commands.clear();
    if (!mAnyGlobalZ) {
        out.commands.swap(mCommands);
    } else {
        std::vector<std::size_t> order(mCommands.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorts indices, so both arrays stay aligned: Z values 0, 5, -1, 0 give the order 2, 0, 3,
        // 1.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return mZ[a] < mZ[b]; });
        out.commands.reserve(order.size());
        for (std::size_t i : order)
            out.commands.push_back(std::move(mCommands[i]));
    }
    clear();
}

void DrawContext::clear() {
    mCommands.clear();
    mZ.clear();
    mAnyGlobalZ = false;
}

}  // namespace engine
