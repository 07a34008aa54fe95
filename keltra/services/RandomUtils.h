#pragma once

#include <cstdint>

// Random numbers of the game. Every call seeds a Mersenne Twister afresh from the engine's random
// device (engine::randomDeviceNext), so calls do not depend on one another and tests can fix the
// outcome by fixing the device's values.
namespace Keltra {

// Uniform in [a, max(a, b)], without modulo bias.
int getRandInt(int a, int b);

// Uniform in [0, 1), from 53 random bits.
double getRand();

namespace detail {
// The [0, 1) value getRand makes of two consecutive draws.
double unitFromDraws(std::uint32_t first, std::uint32_t second);
}  // namespace detail

}  // namespace Keltra
