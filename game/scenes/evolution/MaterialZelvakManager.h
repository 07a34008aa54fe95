#pragma once

#include <vector>

namespace engine {
class Node;
}

namespace Fenwaro::Scenes::Evolution {

// Puts the icons of up to five material creatures into the five slot nodes (children tagged 0-4) of a
// holder of the evolution and reinforce result scenes, spread from the middle slot outward.
class MaterialZelvakManager {
public:
    static constexpr int kSlots = 5;

    // The slot indices materials 0, 1, ... take for `count` materials; empty outside 0-5.
    static const std::vector<int>& slotsForCount(int count);
    // Empties every slot, then fills the slots of the count; ids past the fifth and ids without a
    // master record are left out (logged). False when the holder lacks a slot.
    static bool setMaterials(engine::Node* holder, const std::vector<int>& materialZelvakIds);
};

}  // namespace Fenwaro::Scenes::Evolution
