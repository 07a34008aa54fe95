/*
 * Turns creature codes and picture widths into slot sizes and element names, with a fixed result
 * for unknown codes.
 */
#include "game/data/constants/ZelvakConstants.h"

namespace Fenwaro::Constants::Zelvak {

// The upper bounds are inclusive: 140 gives Size140, 140.5 gives Size230 and 231 gives Size350.
DisplaySize classifyDisplaySize(float points) {
    if (points <= 140) return Size140;
    if (points <= 230) return Size230;
    return Size350;
}

engine::Size getDisplaySize(DisplaySize size) {
    switch (size) {
        case Size140:
            return {140, 140};
        case Size230:
            return {230, 230};
        case Size350:
            return {350, 350};
    }
    return {0, 0};
}

std::string getElementString(int element) {
    // Indexed by element code, so the order must match Fire = 0 to Darkness = 4.
    static constexpr const char* kNames[] = {"火", "水", "地", "光", "闇"};
    if (element >= Element::Fire && element < Element::Count) return kNames[element];
    if (element == Element::Extra) return std::to_string(element);
    return {};
}

}  // namespace Fenwaro::Constants::Zelvak
