#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

// Source and destination blend factors as the phone's graphics API numbers them; emitters and draw nodes
// keep them as given, and the renderers draw with the nearest BlendMode they have.
struct BlendFunc {
    static constexpr std::uint32_t ZERO = 0;
    static constexpr std::uint32_t ONE = 1;
    static constexpr std::uint32_t SRC_COLOR = 0x300;
    static constexpr std::uint32_t ONE_MINUS_SRC_COLOR = 0x301;
    static constexpr std::uint32_t SRC_ALPHA = 0x302;
    static constexpr std::uint32_t ONE_MINUS_SRC_ALPHA = 0x303;
    static constexpr std::uint32_t DST_ALPHA = 0x304;
    static constexpr std::uint32_t ONE_MINUS_DST_ALPHA = 0x305;
    static constexpr std::uint32_t DST_COLOR = 0x306;
    static constexpr std::uint32_t ONE_MINUS_DST_COLOR = 0x307;

    std::uint32_t src = SRC_ALPHA;
    std::uint32_t dst = ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc&) const = default;

    // What the renderers draw for this pair. DST_COLOR, ONE brightens; anything that adds to the destination
    // at full weight is additive (the destination's alpha is 1 on an opaque screen, so ONE, DST_ALPHA adds
    // too); the rest is drawn as ordinary alpha blending.
    constexpr BlendMode toBlendMode() const {
        if (src == DST_COLOR && dst == ONE) return BlendMode::Brighten;
        if (dst == ONE || (src == ONE && dst == DST_ALPHA)) return BlendMode::Additive;
        return BlendMode::Alpha;
    }
};

}  // namespace engine
