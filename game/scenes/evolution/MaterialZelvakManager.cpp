/*
 * Spreads material icons over a holder's tagged slot nodes: setMaterials clears the slots, trims
 * the list and asks slotsForCount which slot each remaining id takes.
 */
#include "game/scenes/evolution/MaterialZelvakManager.h"

#include <array>
#include <string>

#include "engine/base/Log.h"
#include "game/scenes/common/ZelvakIcon.h"

namespace Fenwaro::Scenes::Evolution {

const std::vector<int>& MaterialZelvakManager::slotsForCount(int count) {
    // The row index is the count, and row n must hold n slots, since setMaterials reads one place
    // per id. Even counts leave the middle free: two materials take 1 and 3.
    static const std::array<std::vector<int>, kSlots + 1> kTable = {{
        {},
        {2},
        {1, 3},
        {0, 2, 4},
        {0, 1, 3, 4},
        {0, 1, 2, 3, 4},
    }};
    static const std::vector<int> kNone;
    return count >= 0 && count <= kSlots ? kTable[static_cast<std::size_t>(count)] : kNone;
}

bool MaterialZelvakManager::setMaterials(engine::Node* holder, const std::vector<int>& materialZelvakIds) {
    if (!holder) return false;
    std::array<engine::Node*, kSlots> slots{};
    for (int i = 0; i < kSlots; ++i) {
        slots[static_cast<std::size_t>(i)] = holder->getChildByTag(i);
        if (!slots[static_cast<std::size_t>(i)]) {
            engine::log(engine::LogLevel::Error, "material slots: slot " + std::to_string(i) + " is missing");
            return false;
        }
        // Slots are emptied as they are found, so if slot 3 is missing, 0 to 2 are already bare
        // when false is returned.
        slots[static_cast<std::size_t>(i)]->removeAllChildren();
    }
    std::vector<int> ids = materialZelvakIds;
    if (ids.size() > kSlots) {
        engine::log(engine::LogLevel::Warning,
                    "material slots: " + std::to_string(ids.size()) + " materials, the first five shown");
        ids.resize(kSlots);
    }
    const std::vector<int>& places = slotsForCount(static_cast<int>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(ids[i]);
        if (!icon) {
            engine::log(engine::LogLevel::Warning,
                        "material slots: no creature " + std::to_string(ids[i]) + " to show");
            // Places depend on the count before this check, so a skipped id leaves a gap: of three
            // ids with the second unknown, the others still take slots 0 and 4.
            continue;
        }
        slots[static_cast<std::size_t>(places[i])]->addChild(icon);
    }
    return true;
}

}  // namespace Fenwaro::Scenes::Evolution
