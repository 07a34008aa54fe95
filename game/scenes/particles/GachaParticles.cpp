/*
 * Holds the figures of the gacha presets. Each parameters() builds its table once, on the first
 * call, and returns the same constant object from then on; ParticlePreset reads it whenever a
 * system of that type is initialised. Fields left out keep the defaults of PresetParameters, so a
 * table without a duration emits until it is stopped.
 */
#include "game/scenes/particles/GachaParticles.h"

#include "game/scenes/particles/PresetLooks.h"

namespace Fenwaro::Scenes::Particles::Gacha {

// Radius mode with both radii and the rotation at 0 keeps the particles where they are emitted,
// within 7 units of the centre; only size, colour and spin change. The rate is 50 / 0.5 = 100 a
// second.
const PresetParameters& Flash::parameters() {
    static const PresetParameters p{
        .configName = "Flash",
        .totalParticles = 50,
        .angle = 90,
        .angleVar = 10,
        .blend = {B::ONE_MINUS_DST_COLOR, B::ONE},
        .startColor = {1, 0.9306f, 0.4187f, 0.27f},
        .endColor = {0.8515f, 0.7444f, 0.1978f, 0},
        .startSize = 400,
        .startSizeVar = 400,
        .endSize = 67.0413f,
        .endSizeVar = 400,
        .posVar = {7, 7},
        .endSpin = 40,
        .endSpinVar = 20,
        .mode = engine::ParticleSystem::Mode::Radius,
        .startRadius = 0,
        .endRadius = 0,
        .rotatePerSecond = 0,
        .life = 0.5f,
    };
    return p;
}

// The rate is 300 / 1 = 300 a second, but emission lasts 0.1 s, so one puff has about 30
// particles, not 300. Speed runs from about -32 to 82, so some particles start out backwards along
// the angle.
const PresetParameters& Smoke::parameters() {
    static const PresetParameters p{
        .configName = "Smoke",
        .totalParticles = 300,
        .angle = 200,
        .duration = 0.1f,
        .blend = kPremultiplied,
        .startColor = {0.8808f, 0.8644f, 0.8814f, 0.7f},
        .endColor = {0.9786f, 0.999f, 0.9797f, 0},
        .endColorVar = {0, 0, 0, 0.0454f},
        .startSize = 251.3058f,
        .endSize = 298.3306f,
        .posVar = {200, 29},
        .startSpin = 12,
        .startSpinVar = 70,
        .gravity = {0, 50},
        .speed = 25,
        .speedVar = 57.5284f,
        .radialAccel = 100,
        .life = 1,
    };
    return p;
}

// With no gravity, a particle climbs speed x life: 90 to 150 units a second for 0.8 s is 72 to 120
// units. The end colour is black, which adds nothing under kAdd, so the glow fades out.
const PresetParameters& Soul::parameters() {
    static const PresetParameters p{
        .configName = "Soul",
        .totalParticles = 100,
        .angle = 90,
        .angleVar = 10,
        .blend = kAdd,
        .startColor = {0.372f, 0.498f, 0.8f, 0.5f},
        .endColor = {0, 0, 0, 0},
        .startSize = 70,
        .startSizeVar = 5,
        .endSize = 5,
        .posVar = {5, 5},
        .speed = 120,
        .speedVar = 30,
        .life = 0.8f,
    };
    return p;
}

// The lambda lets a copy of the shared look be changed before it becomes constant. The spread
// covers 1000 x 570 units.
const PresetParameters& WideShine::parameters() {
    static const PresetParameters p = [] {
        PresetParameters s = shineLook();
        s.configName = "WideShine";
        s.totalParticles = 20;
        s.posVar = {500, 285};
        return s;
    }();
    return p;
}

}  // namespace Fenwaro::Scenes::Particles::Gacha
