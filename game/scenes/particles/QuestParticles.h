#pragma once

#include "game/scenes/particles/ParticlePreset.h"

// The presets of the battle.
// Each is a particle system with fixed figures; users place it, add it and start or stop it.
namespace Fenwaro::Scenes::Particles::Quest {

// Falling petals on the stage-clear screen.
class ClearSakura final : public ParticlePreset<ClearSakura> {
public:
    static const PresetParameters& parameters();
};

// Stardust on the stage-clear screen.
class ClearShine final : public ParticlePreset<ClearShine> {
public:
    static const PresetParameters& parameters();
};

// The single-target darkness attack.
class Darkness final : public ParticlePreset<Darkness> {
public:
    static const PresetParameters& parameters();
};

// Bead power flying to a party icon (tinted per element by its user).
class DropPower final : public ParticlePreset<DropPower> {
public:
    static const PresetParameters& parameters();
};

// The boss stage's background dust.
class Dust final : public ParticlePreset<Dust> {
public:
    static const PresetParameters& parameters();
};

// The circling leaves of the single-target earth attack.
class Earth01 final : public ParticlePreset<Earth01> {
public:
    static const PresetParameters& parameters();
};

// The spinning stones of the single-target earth attack.
class Earth02 final : public ParticlePreset<Earth02> {
public:
    static const PresetParameters& parameters();
};

// The single-target fire attack.
class Fire final : public ParticlePreset<Fire> {
public:
    static const PresetParameters& parameters();
};

// The fire attack on all enemies.
class FireAll final : public ParticlePreset<FireAll> {
public:
    static const PresetParameters& parameters();
};

// The boss stage's background fog.
class Fog final : public ParticlePreset<Fog> {
public:
    static const PresetParameters& parameters();
};

// The single-target light attack.
class Light final : public ParticlePreset<Light> {
public:
    static const PresetParameters& parameters();
};

// The poison skill over each poisoned enemy.
class PoisonAttack final : public ParticlePreset<PoisonAttack> {
public:
    static const PresetParameters& parameters();
};

// The bubbles over a poisoned enemy.
class PoisonState final : public ParticlePreset<PoisonState> {
public:
    static const PresetParameters& parameters();
};

// HP recovery on the player's gauge.
class RecoveryShine final : public ParticlePreset<RecoveryShine> {
public:
    static const PresetParameters& parameters();
};

// The withstand effect on the player's gauge.
class WithstandShine final : public ParticlePreset<WithstandShine> {
public:
    static const PresetParameters& parameters();
};

}  // namespace Fenwaro::Scenes::Particles::Quest
