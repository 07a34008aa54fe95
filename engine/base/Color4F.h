#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

// A colour with float channels from 0 to 1, as emitters and shape colours are given.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;

    // Channels clamped to [0, 1] and rounded to bytes.
    Color4B toColor4B() const {
        const auto byte = [](float f) {
            return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

}  // namespace engine
