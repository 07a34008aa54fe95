#include "game/data/constants/ZelvakConstants.h"

namespace Fenwaro::Constants::Zelvak {

DisplaySize classifyDisplaySize(float points) {
    if (points <= 140) return Small;
    if (points <= 230) return Medium;
    return Large;
}

engine::Size getDisplaySize(DisplaySize size) {
    switch (size) {
        case Small:
            return {140, 140};
        case Medium:
            return {230, 230};
        case Large:
            return {350, 350};
    }
    return {0, 0};
}

}  // namespace Fenwaro::Constants::Zelvak
