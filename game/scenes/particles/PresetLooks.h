#pragma once

#include "game/scenes/particles/ParticlePreset.h"

namespace Fenwaro::Scenes::Particles {

using B = engine::BlendFunc;
inline constexpr engine::BlendFunc kAdd{B::ONE, B::ONE};
inline constexpr engine::BlendFunc kAlphaAdd{B::SRC_ALPHA, B::ONE};
inline constexpr engine::BlendFunc kPremultiplied{B::ONE, B::ONE_MINUS_SRC_ALPHA};
inline constexpr engine::BlendFunc kStraightAlpha{B::SRC_ALPHA, B::ONE_MINUS_SRC_ALPHA};

// The still sparkle that WideShine, ClearShine, RecoveryShine and WithstandShine share; each changes its
// count, duration, spread, motion, start size and spin.
inline PresetParameters shineLook() {
    return {
        .angle = 0,
        .blend = kPremultiplied,
        .startColor = {0.9077f, 0.9093f, 1, 1},
        .startColorVar = {0, 0, 0.4928f, 0},
        .endColor = {0.9814f, 0.9781f, 1, 1},
        .endColorVar = {0, 0, 0, 1},
        .startSize = 50,
        .startSizeVar = 8,
        .endSize = 10.08f,
        .endSizeVar = 8.33f,
        .startSpin = 100,
        .startSpinVar = 52.6123f,
        .endSpin = 150,
        .life = 0.7237f,
        .lifeVar = 0.1f,
    };
}

}  // namespace Fenwaro::Scenes::Particles
