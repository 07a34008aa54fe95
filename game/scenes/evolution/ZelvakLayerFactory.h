#pragma once

#include <vector>

namespace engine {
class Action;
class Layer;
class Sprite;
}  // namespace engine

namespace Fenwaro::Scenes::Evolution {

// Makes the glowing stack of a creature's picture that the evolution and reinforce result scenes stand
// on the floor: three copies at the floor point, the middle one solid, the other two faint and pulsing
// after their own delays.
class ZelvakLayerFactory {
public:
    static constexpr int kCopies = 3;
    static constexpr float kFloorY = 340;
    static constexpr float kPulseStepSeconds = 0.033f;

    struct Copy {
        int opacity;
        float delay;  // negative: no action
        unsigned repeats;
        float firstScale, secondScale;
    };
    static const Copy& copy(int index);

    // A window-sized layer holding the copies in copy order; null when the picture cannot be loaded.
    static engine::Layer* create(int zelvakId);
    // The three copies, placed and faded; empty when the picture cannot be loaded.
    static std::vector<engine::Sprite*> createNodes(int zelvakId);
    // The pulse of a copy, or null for the one that keeps still.
    static engine::Action* createAction(int index);
    static engine::Layer* createLayer(const std::vector<engine::Sprite*>& nodes);
};

}  // namespace Fenwaro::Scenes::Evolution
