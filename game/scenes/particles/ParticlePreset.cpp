/*
 * Turns a table of preset figures into a configured particle system. ParticlePreset calls it after
 * the base class has been initialised with the preset's count, and that order matters because the
 * emission rate is worked out from the count the system already holds. The figures are copied by
 * setters, so the table itself stays unchanged and can serve many systems.
 */
#include "game/scenes/particles/ParticlePreset.h"

#include "engine/render/TextureCache.h"

namespace Fenwaro::Scenes::Particles {

void applyPresetParameters(engine::ParticleSystem& s, const PresetParameters& p) {
    using Mode = engine::ParticleSystem::Mode;
    s.setConfigName(p.configName);
    s.setAngle(p.angle);
    s.setAngleVar(p.angleVar);
    s.setDuration(p.duration);
    s.setBlendFunc(p.blend);
    s.setStartColor(p.startColor);
    s.setStartColorVar(p.startColorVar);
    s.setEndColor(p.endColor);
    s.setEndColorVar(p.endColorVar);
    s.setStartSize(p.startSize);
    s.setStartSizeVar(p.startSizeVar);
    s.setEndSize(p.endSize);
    s.setEndSizeVar(p.endSizeVar);
    // Starts at the origin; a user's own placement has to come after creation, since this would
    // overwrite it.
    s.setPosition(0, 0);
    s.setPosVar(p.posVar);
    s.setStartSpin(p.startSpin);
    s.setStartSpinVar(p.startSpinVar);
    s.setEndSpin(p.endSpin);
    s.setEndSpinVar(p.endSpinVar);
    s.setEmitterMode(p.mode);
    // Only the figures of the chosen mode are applied; values given for the other mode are
    // ignored.
    if (p.mode == Mode::Gravity) {
        s.setGravity(p.gravity);
        s.setSpeed(p.speed);
        s.setSpeedVar(p.speedVar);
        s.setRadialAccel(p.radialAccel);
        s.setRadialAccelVar(p.radialAccelVar);
        s.setTangentialAccel(p.tangentialAccel);
        s.setTangentialAccelVar(p.tangentialAccelVar);
        s.setRotationIsDir(false);
    } else {
        s.setStartRadius(p.startRadius);
        s.setStartRadiusVar(p.startRadiusVar);
        s.setEndRadius(p.endRadius);
        // PresetParameters has no field for this variance, so all particles end at the same
        // radius.
        s.setEndRadiusVar(0);
        s.setRotatePerSecond(p.rotatePerSecond);
        s.setRotatePerSecondVar(p.rotatePerSecondVar);
    }
    s.setLife(p.life);
    s.setLifeVar(p.lifeVar);
    // Count / life keeps about the full count alive: 100 particles of 0.8 s give 125 a second.
    // lifeVar plays no part, and a life of 0 gives rate 0 instead of a division by zero.
    s.setEmissionRate(p.life > 0 ? static_cast<float>(s.getTotalParticles()) / p.life : 0);

    s.setOpacityModifyRGB(false);
    // The texture cache logs a missing file once and carries on; the preset then draws untextured.
    s.setTexture(engine::TextureCache::getInstance().addImage(std::string(p.configName) + ".png"));
    s.setYCoordFlipped(1);
}

}  // namespace Fenwaro::Scenes::Particles
