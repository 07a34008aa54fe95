#pragma once

#include <string>

#include "engine/base/Color4F.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/ParticleSystem.h"

namespace Fenwaro::Scenes::Particles {

// The fixed figures of one particle preset. Variances not given are 0; emission is count / life.
struct PresetParameters {
    const char* configName = "";
    int totalParticles = 0;
    float angle = 0, angleVar = 0;
    float duration = engine::ParticleSystem::DURATION_INFINITY;
    engine::BlendFunc blend;
    engine::Color4F startColor, startColorVar{0, 0, 0, 0};
    engine::Color4F endColor, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0;
    float endSize = 0, endSizeVar = 0;
    engine::Vec2 posVar;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    engine::ParticleSystem::Mode mode = engine::ParticleSystem::Mode::Gravity;
    // Gravity mode.
    engine::Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    float life = 0, lifeVar = 0;
};

// Sets every emitter parameter of `p` on the system, in the order the presets have always used, and
// its texture "<configName>.png" from the texture cache; without that file the system is untextured.
void applyPresetParameters(engine::ParticleSystem& system, const PresetParameters& p);

// The base of every preset: a particle system whose initialisation, whatever count it is asked for,
// uses the preset's own count and figures (Self::parameters()).
template <class Self>
class ParticlePreset : public engine::ParticleSystem {
public:
    static Self* create() { return engine::createWithInit<Self>(); }

    bool init() override { return initWithTotalParticles(Self::parameters().totalParticles); }

    bool initWithTotalParticles(int) override {
        const PresetParameters& p = Self::parameters();
        if (!engine::ParticleSystem::initWithTotalParticles(p.totalParticles)) return false;
        applyPresetParameters(*this, p);
        return true;
    }
};

}  // namespace Fenwaro::Scenes::Particles
