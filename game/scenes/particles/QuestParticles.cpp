/*
 * Holds the figures of the battle presets, one constant table per type, built on the first call to
 * its parameters() and shared by every system of that type. Emission runs at count / life for the
 * given duration, so a short duration can end a burst before the full count is reached, while a
 * table without a duration emits until stopped. The shine presets start from shineLook() and
 * change a few fields; the others are written out in full. Designated initialisers have to follow
 * the field order of PresetParameters.
 */
#include "game/scenes/particles/QuestParticles.h"

#include "game/scenes/particles/PresetLooks.h"

namespace Fenwaro::Scenes::Particles::Quest {

namespace {
using Mode = engine::ParticleSystem::Mode;

// Earth01 and Earth02 burst together in the same green.
constexpr engine::Color4F kEarthStart{0, 0.9769f, 0.0143f, 1};
// Shared by both earth presets, so a change here or in the neighbouring colours shifts the leaves
// and the stones together.
constexpr engine::Color4F kEarthStartVar{0.2f, 0.2f, 0.2f, 0.3016f};
// Black adds nothing under kAlphaAdd, so the particles fade out even though alpha ends at 0.84.
constexpr engine::Color4F kEarthEnd{0, 0, 0, 0.84f};
}  // namespace

const PresetParameters& ClearSakura::parameters() {
    static const PresetParameters p{
        .configName = "ClearSakura",
        .totalParticles = 30,
        .angle = 200,
        .angleVar = 27.12f,
        .blend = kAlphaAdd,
        .startColor = {1, 0.6454f, 0.6751f, 1},
        .startColorVar = {0, 0, 0, 0.11f},
        .endColor = {1, 0.6565f, 0.7074f, 0.3f},
        .endColorVar = {0, 0, 0, 0.24f},
        .startSize = 30,
        .startSizeVar = 10,
        .endSize = 30,
        .endSizeVar = 10,
        .posVar = {500, 0},
        .startSpin = 250,
        .startSpinVar = 100,
        .endSpin = 1000,
        .endSpinVar = 500,
        .gravity = {-7, -50},
        .radialAccel = -20,
        .radialAccelVar = -80,
        .tangentialAccel = 20,
        .life = 5,
        .lifeVar = 2,
    };
    return p;
}

// Same spread as the gacha's WideShine but with a quarter of its count: 5 / 0.7237 is about 7
// sparkles a second. No duration is set, so it runs until stopped.
const PresetParameters& ClearShine::parameters() {
    static const PresetParameters p = [] {
        PresetParameters s = shineLook();
        s.configName = "ClearShine";
        s.totalParticles = 5;
        s.posVar = {500, 285};
        return s;
    }();
    return p;
}

// Particles shoot out in all directions at 50 to 350 units a second, and the negative radial
// acceleration, between 0 and -4000, drags them back towards the emitter. At 200 / 0.6, or 333 a
// second, the 0.5 s burst emits about 167.
const PresetParameters& Darkness::parameters() {
    static const PresetParameters p{
        .configName = "Darkness",
        .totalParticles = 200,
        .angle = 0,
        .angleVar = 360,
        .duration = 0.5f,
        .blend = kStraightAlpha,
        .startColor = {0.2667f, 0.0921f, 0.3309f, 0.33f},
        .startColorVar = {0.0678f, 0, 0.324f, 0},
        .endColor = {0.2916f, 0.1393f, 0.431f, 0},
        .startSize = 150,
        .endSize = 20.0331f,
        .endSizeVar = 50.5455f,
        .posVar = {10, 20},
        .startSpin = 52.6472f,
        .endSpin = 1108.2644f,
        .speed = 200,
        .speedVar = 150,
        .radialAccel = -2000,
        .radialAccelVar = -2000,
        .life = 0.6f,
    };
    return p;
}

// Start and end colours are plain white, which leaves a user's tint unaltered. With no speed,
// gravity alone moves a particle: 0.5 x 200 x 0.6 x 0.6 = 36 units up as it shrinks to nothing. It
// emits until stopped.
const PresetParameters& DropPower::parameters() {
    static const PresetParameters p{
        .configName = "DropPower",
        .totalParticles = 50,
        .blend = kPremultiplied,
        .startColor = {1, 1, 1, 1},
        .endColor = {1, 1, 1, 1},
        .startSize = 50,
        .startSizeVar = 5,
        .endSize = 0,
        .posVar = {2, 2},
        .gravity = {0, 200},
        .life = 0.6f,
    };
    return p;
}

// At 500 / 10 = 50 a second, the system needs about 10 s after starting to reach its full count.
// Sideways gravity of 100 bends the upward stream to the right more and more over each particle's
// long life.
const PresetParameters& Dust::parameters() {
    static const PresetParameters p{
        .configName = "Dust",
        .totalParticles = 500,
        .angle = 90,
        .angleVar = 10,
        .blend = {B::ONE, B::DST_ALPHA},
        .startColor = {0.372f, 0.498f, 0.8f, 0.5f},
        .endColor = {0.2851f, 0.0987f, 0.5062f, 0},
        .startSize = 3,
        .startSizeVar = 5,
        .endSize = 0,
        .posVar = {400, 0},
        .startSpin = 26.0679f,
        .startSpinVar = 39.5028f,
        .gravity = {100, 5},
        .speed = 225,
        .speedVar = 30,
        .life = 10,
    };
    return p;
}

// Radius mode makes the leaves spiral: the radius grows from 0 to about 250 while they turn at 529
// degrees a second. The longest life is 0.05 + 0.545 = 0.595 s, or nearly 315 degrees. The rate
// uses the base life only, 8 / 0.05 = 160 a second, so all eight are out almost at once.
const PresetParameters& Earth01::parameters() {
    static const PresetParameters p{
        .configName = "Earth01",
        .totalParticles = 8,
        .angle = 0,
        .angleVar = 360,
        .duration = 0.5f,
        .blend = kAlphaAdd,
        .startColor = kEarthStart,
        .startColorVar = kEarthStartVar,
        .endColor = kEarthEnd,
        .startSize = 58.2314f,
        .startSizeVar = 75.8017f,
        .endSize = 20,
        .mode = Mode::Radius,
        .startRadius = 0,
        .endRadius = 250.5488f,
        .rotatePerSecond = -529.1193f,
        .life = 0.05f,
        .lifeVar = 0.545f,
    };
    return p;
}

// Same count, timing and colours as Earth01, but in the default gravity mode with no speed,
// gravity or spread, so the stones stay on the emitter. The motion is all spin, ending between
// about 524 and 3359 degrees, while they shrink to 20.
const PresetParameters& Earth02::parameters() {
    static const PresetParameters p{
        .configName = "Earth02",
        .totalParticles = 8,
        .angle = 0,
        .angleVar = 360,
        .duration = 0.5f,
        .blend = kAlphaAdd,
        .startColor = kEarthStart,
        .startColorVar = kEarthStartVar,
        .endColor = kEarthEnd,
        .startSize = 243.1074f,
        .startSizeVar = 53.2893f,
        .endSize = 20,
        .startSpin = 95.5669f,
        .endSpin = 1941.3223f,
        .endSpinVar = 1417.407f,
        .life = 0.05f,
        .lifeVar = 0.545f,
    };
    return p;
}

// 100 / 0.3 is 333 a second, and over 0.3 s that sends out the whole count once. The launch angle
// is random, but at speed 20 it gives only 6 units in 0.3 s; gravity adds about 27 upwards, so the
// flames rise.
const PresetParameters& Fire::parameters() {
    static const PresetParameters p{
        .configName = "Fire",
        .totalParticles = 100,
        .angle = 90,
        .angleVar = 360,
        .duration = 0.3f,
        .blend = kAdd,
        .startColor = {0.8218f, 0.4649f, 0.223f, 0.52f},
        .startColorVar = {0, 0, 0, 0.5221f},
        .endColor = {0.3215f, 0.0285f, 0.0263f, 0},
        .startSize = 200,
        .startSizeVar = 10.6712f,
        .endSize = 0,
        .endSizeVar = 40.5455f,
        .posVar = {2, 2},
        .startSpin = 118.4621f,
        .startSpinVar = 250,
        .endSpin = 2000,
        .endSpinVar = 1333.626f,
        .gravity = {0, 594.6538f},
        .speed = 20,
        .radialAccel = 216.2964f,
        .life = 0.3f,
        .lifeVar = 0.3f,
    };
    return p;
}

// Covers 700 x 240 units instead of one point. The rate is 100 / 0.9, about 111 a second, so 0.4 s
// yields some 44 particles, and the last of them is gone about 1.3 s after the start.
const PresetParameters& FireAll::parameters() {
    static const PresetParameters p{
        .configName = "FireAll",
        .totalParticles = 100,
        .angle = 0,
        .angleVar = 360,
        .duration = 0.4f,
        .blend = kAdd,
        .startColor = {1, 0.526f, 0.0849f, 0.48f},
        .startColorVar = {0.2f, 0.25f, 0.2f, 0.29f},
        .endColor = {0, 0, 0, 0},
        .endColorVar = {0, 0, 0, 1},
        .startSize = 196.0661f,
        .startSizeVar = 350,
        .endSize = 312.2149f,
        .endSizeVar = 130,
        .posVar = {350, 120},
        .startSpin = 58.249f,
        .startSpinVar = 45.4184f,
        .endSpin = 3000,
        .endSpinVar = 1011.5703f,
        .gravity = {0, 357.3088f},
        .speed = 180,
        .life = 0.9f,
    };
    return p;
}

// Alpha goes from 0 to just 0.03, so the fog's density comes from many overlapping 512-unit
// particles. Speed is 0 with a variance of 30, so particles drift both up and down. At 10 a
// second, it takes about 10 s to build up.
const PresetParameters& Fog::parameters() {
    static const PresetParameters p{
        .configName = "Fog",
        .totalParticles = 100,
        .angle = 90,
        .angleVar = 10,
        .blend = kPremultiplied,
        .startColor = {1, 0.9684f, 0.982f, 0},
        .endColor = {1, 0.9569f, 0.9913f, 0.03f},
        .startSize = 512,
        .endSize = 512,
        .posVar = {200, 0},
        .startSpin = 50,
        .endSpin = 0,
        .gravity = {5, 5},
        .speed = 0,
        .speedVar = 30,
        .radialAccel = 5,
        .life = 10,
        .lifeVar = 1.3849f,
    };
    return p;
}

// With no speed, gravity or spread, all particles sit on one point and flicker through their
// random sizes and spins. The rate of 20 / 0.1 = 200 a second replaces the twenty about five times
// during the 0.5 s.
const PresetParameters& Light::parameters() {
    static const PresetParameters p{
        .configName = "Light",
        .totalParticles = 20,
        .angle = 0,
        .angleVar = 360,
        .duration = 0.5f,
        .blend = kAlphaAdd,
        .startColor = {0.8868f, 0.8659f, 0.2661f, 1},
        .startColorVar = {0, 0, 0.0982f, 0},
        .endColor = {0.4019f, 0.3872f, 0.3815f, 0.5f},
        .endColorVar = {0, 0, 0.0846f, 0.0161f},
        .startSize = 47.0578f,
        .startSizeVar = 299.2066f,
        .endSize = 131.4711f,
        .endSizeVar = 198.2314f,
        .endSpin = 0,
        .endSpinVar = 4974.4058f,
        .life = 0.1f,
    };
    return p;
}

// Appears anywhere in a 200 x 200 area and swells from about 5 to 50 while moving only some 26
// units. The rate is 50 / 0.8553, about 58 a second, so 0.8 s emits around 47.
const PresetParameters& PoisonAttack::parameters() {
    static const PresetParameters p{
        .configName = "PoisonAttack",
        .totalParticles = 50,
        .angle = 0,
        .angleVar = 360,
        .duration = 0.8f,
        .blend = kAdd,
        .startColor = {0.448f, 0.1194f, 0.5475f, 1},
        .startColorVar = {0, 0, 0, 1},
        .endColor = {0.3992f, 0.1217f, 0.5842f, 1},
        .endColorVar = {0, 0, 0, 1},
        .startSize = 5,
        .startSizeVar = 20,
        .endSize = 50,
        .posVar = {100, 100},
        .speed = 30,
        .speedVar = 0.1f,
        .life = 0.8553f,
    };
    return p;
}

// One run is 3 bubbles, at 3 a second for 1 s, and is over after about 2 s; a user who wants
// bubbles for longer has to start it again. They rise at 30 to 90 units a second and double in
// size.
const PresetParameters& PoisonState::parameters() {
    static const PresetParameters p{
        .configName = "PoisonState",
        .totalParticles = 3,
        .angle = 90,
        .angleVar = 20,
        .duration = 1,
        .blend = kAdd,
        .startColor = {0.3851f, 0.1055f, 0.5321f, 1},
        .endColor = {0.4527f, 0.101f, 0.4805f, 1},
        .startSize = 20,
        .startSizeVar = 5,
        .endSize = 40,
        .endSizeVar = 5,
        .posVar = {40, 7},
        .startSpin = 20,
        .endSpin = 10,
        .endSpinVar = 20,
        .gravity = {0, 5},
        .speed = 60,
        .speedVar = 30,
        .life = 1,
    };
    return p;
}

// Unlike the other shines this one has speed: the look's angle of 0 sends the sparkles along x, 50
// to 250 units a second, or about 36 to 181 units in an average life. They start in a strip 672 x
// 60 units and keep coming until the system is stopped.
const PresetParameters& RecoveryShine::parameters() {
    static const PresetParameters p = [] {
        PresetParameters s = shineLook();
        s.configName = "RecoveryShine";
        s.totalParticles = 50;
        s.posVar = {336, 30};
        s.speed = 150;
        s.speedVar = 100;
        s.startSpinVar = 100;
        s.endSpinVar = 50;
        return s;
    }();
    return p;
}

// The only shine with a duration, so it ends by itself: 20 / 0.7237 is about 28 a second, which
// makes some 14 sparkles in 0.5 s. Gravity lifts each by about 13 units over an average life.
const PresetParameters& WithstandShine::parameters() {
    static const PresetParameters p = [] {
        PresetParameters s = shineLook();
        s.configName = "WithstandShine";
        s.totalParticles = 20;
        s.duration = 0.5f;
        s.posVar = {20, 30};
        s.gravity = {0, 50};
        s.startSize = 30;
        return s;
    }();
    return p;
}

}  // namespace Fenwaro::Scenes::Particles::Quest
