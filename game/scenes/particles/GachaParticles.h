#pragma once

#include "game/scenes/particles/ParticlePreset.h"

// The presets of the gacha and creature scenes and the stage-clear screen.
// Each is a particle system with fixed figures; users place it, add it and start or stop it.
namespace Fenwaro::Scenes::Particles::Gacha {

// The white-gold burst of the gacha, evolution and reinforce scenes and the stage-clear shine.
class Flash final : public ParticlePreset<Flash> {
public:
    static const PresetParameters& parameters();
};

// A short puff of smoke in the gacha and evolution scenes.
class Smoke final : public ParticlePreset<Smoke> {
public:
    static const PresetParameters& parameters();
};

// The rising blue glow of the gacha scene.
class Soul final : public ParticlePreset<Soul> {
public:
    static const PresetParameters& parameters();
};

// Sparkles over the whole width of the gacha scene.
class WideShine final : public ParticlePreset<WideShine> {
public:
    static const PresetParameters& parameters();
};

}  // namespace Fenwaro::Scenes::Particles::Gacha
