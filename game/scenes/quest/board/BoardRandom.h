#pragma once

#include <functional>

namespace Fenwaro::Scenes::Quest {

// The random draws of the board. The node layer passes the game's shared helpers; tests pass fixed
// sequences. An empty function falls back to the engine's random-device seam.
struct BoardRandom {
    std::function<int(int, int)> randInt;  // uniform integer in [a, max(a, b)]
    std::function<double()> rand01;        // uniform in [0, 1)
};

}  // namespace Fenwaro::Scenes::Quest
