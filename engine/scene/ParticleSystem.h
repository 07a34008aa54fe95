#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color4F.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A particle emitter node: up to `totalParticles` textured quads born at `emissionRate` per second for
// `duration` seconds (DURATION_INFINITY: until stopped), each living `life` seconds and moving in
// gravity mode (gravity, speed, radial and tangential acceleration) or radius mode (circling the
// emitter while its radius goes from start to end). Size, spin and colour go from start to end values
// over a particle's life. Every "Var" parameter is a variance: a value drawn uniformly in
// [x - var, x + var]. Simulation follows the node's scheduled update (the game's clock), so it is the
// same headless and in a window; random draws come from a generator seeded through the engine's random
// seam. The whole system is one triangles command with its texture and blend mode; the node's opacity
// and colour scale every particle. Without a texture the particles are solid squares.
class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;
    // As an end size or end radius: the same as the start value.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;

    enum class Mode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were born in the world when the emitter moves. Relative: they
    // follow the emitter's parent but not the emitter. Grouped: they move with the emitter.
    enum class PositionType { Free, Relative, Grouped };

    static ParticleSystem* createWithTotalParticles(int numberOfParticles);
    // Emitting, with room for `numberOfParticles`; false for a negative count.
    virtual bool initWithTotalParticles(int numberOfParticles);

    // Starts emitting from the beginning: the living particles are dropped and the duration restarts.
    void resetSystem();
    // Ends emission; living particles finish their lives.
    void stopSystem();
    // Emitting (between reset and the end of its duration or a stop).
    bool isEmitting() const { return mEmitting; }
    bool isFull() const { return getParticleCount() >= mTotalParticles; }
    int getParticleCount() const { return static_cast<int>(particleCount()); }
    float getElapsed() const { return static_cast<float>(mElapsed); }
    // Particles born since the last reset.
    long getEmittedCount() const { return mEmitted; }

    void update(float dt) override;
    void draw(DrawContext& context, const AffineTransform& transform) override;
    void onEnter() override;
    void onExit() override;

    // --- parameters ---
    int getTotalParticles() const { return mTotalParticles; }
    // Drops particles beyond a smaller count.
    void setTotalParticles(int count);
    const std::string& getConfigName() const { return mConfigName; }
    void setConfigName(const std::string& name) { mConfigName = name; }

    float getDuration() const { return mDuration; }
    void setDuration(float seconds) { mDuration = seconds; }
    float getEmissionRate() const { return mEmissionRate; }
    void setEmissionRate(float perSecond) { mEmissionRate = perSecond; }
    float getLife() const { return mLife; }
    void setLife(float seconds) { mLife = seconds; }
    float getLifeVar() const { return mLifeVar; }
    void setLifeVar(float seconds) { mLifeVar = seconds; }
    // Degrees, counter-clockwise from +x.
    float getAngle() const { return mAngle; }
    void setAngle(float degrees) { mAngle = degrees; }
    float getAngleVar() const { return mAngleVar; }
    void setAngleVar(float degrees) { mAngleVar = degrees; }
    // Birth point in the node's space, and its variance per axis.
    const Vec2& getSourcePosition() const { return mSourcePosition; }
    void setSourcePosition(const Vec2& p) { mSourcePosition = p; }
    const Vec2& getPosVar() const { return mPosVar; }
    void setPosVar(const Vec2& v) { mPosVar = v; }

    float getStartSize() const { return mStartSize; }
    void setStartSize(float size) { mStartSize = size; }
    float getStartSizeVar() const { return mStartSizeVar; }
    void setStartSizeVar(float v) { mStartSizeVar = v; }
    float getEndSize() const { return mEndSize; }
    void setEndSize(float size) { mEndSize = size; }
    float getEndSizeVar() const { return mEndSizeVar; }
    void setEndSizeVar(float v) { mEndSizeVar = v; }
    // Degrees, clockwise.
    float getStartSpin() const { return mStartSpin; }
    void setStartSpin(float degrees) { mStartSpin = degrees; }
    float getStartSpinVar() const { return mStartSpinVar; }
    void setStartSpinVar(float v) { mStartSpinVar = v; }
    float getEndSpin() const { return mEndSpin; }
    void setEndSpin(float degrees) { mEndSpin = degrees; }
    float getEndSpinVar() const { return mEndSpinVar; }
    void setEndSpinVar(float v) { mEndSpinVar = v; }
    const Color4F& getStartColor() const { return mStartColor; }
    void setStartColor(const Color4F& c) { mStartColor = c; }
    const Color4F& getStartColorVar() const { return mStartColorVar; }
    void setStartColorVar(const Color4F& c) { mStartColorVar = c; }
    const Color4F& getEndColor() const { return mEndColor; }
    void setEndColor(const Color4F& c) { mEndColor = c; }
    const Color4F& getEndColorVar() const { return mEndColorVar; }
    void setEndColorVar(const Color4F& c) { mEndColorVar = c; }

    Mode getEmitterMode() const { return mMode; }
    void setEmitterMode(Mode mode) { mMode = mode; }
    // Gravity mode.
    const Vec2& getGravity() const { return mGravity; }
    void setGravity(const Vec2& g) { mGravity = g; }
    float getSpeed() const { return mSpeed; }
    void setSpeed(float s) { mSpeed = s; }
    float getSpeedVar() const { return mSpeedVar; }
    void setSpeedVar(float v) { mSpeedVar = v; }
    float getRadialAccel() const { return mRadialAccel; }
    void setRadialAccel(float a) { mRadialAccel = a; }
    float getRadialAccelVar() const { return mRadialAccelVar; }
    void setRadialAccelVar(float v) { mRadialAccelVar = v; }
    float getTangentialAccel() const { return mTangentialAccel; }
    void setTangentialAccel(float a) { mTangentialAccel = a; }
    float getTangentialAccelVar() const { return mTangentialAccelVar; }
    void setTangentialAccelVar(float v) { mTangentialAccelVar = v; }
    // Turns each particle to face the way it moves.
    bool getRotationIsDir() const { return mRotationIsDir; }
    void setRotationIsDir(bool on) { mRotationIsDir = on; }
    // Radius mode.
    float getStartRadius() const { return mStartRadius; }
    void setStartRadius(float r) { mStartRadius = r; }
    float getStartRadiusVar() const { return mStartRadiusVar; }
    void setStartRadiusVar(float v) { mStartRadiusVar = v; }
    float getEndRadius() const { return mEndRadius; }
    void setEndRadius(float r) { mEndRadius = r; }
    float getEndRadiusVar() const { return mEndRadiusVar; }
    void setEndRadiusVar(float v) { mEndRadiusVar = v; }
    // Degrees per second, counter-clockwise.
    float getRotatePerSecond() const { return mRotatePerSecond; }
    void setRotatePerSecond(float d) { mRotatePerSecond = d; }
    float getRotatePerSecondVar() const { return mRotatePerSecondVar; }
    void setRotatePerSecondVar(float v) { mRotatePerSecondVar = v; }

    const BlendFunc& getBlendFunc() const { return mBlendFunc; }
    void setBlendFunc(const BlendFunc& f) { mBlendFunc = f; }
    Texture* getTexture() const { return mTexture.get(); }
    void setTexture(Texture* texture) { mTexture = texture; }
    // Kept for callers that set it; colours are never premultiplied by opacity here.
    bool isOpacityModifyRGB() const { return mOpacityModifyRGB; }
    void setOpacityModifyRGB(bool on) { mOpacityModifyRGB = on; }
    PositionType getPositionType() const { return mPositionType; }
    void setPositionType(PositionType type) { mPositionType = type; }
    // Removes the node from its parent once it has stopped and its last particle has died.
    bool isAutoRemoveOnFinish() const { return mAutoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool on) { mAutoRemoveOnFinish = on; }
    // 1, or -1 to mirror vertical motion.
    float getYCoordFlipped() const { return mYCoordFlipped; }
    void setYCoordFlipped(float flip) { mYCoordFlipped = flip; }

    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 pos;       // from the birth origin, in the node's space
        Vec2 startPos;  // birth origin: world point (free), parent point (relative) or unused
        Vec2 base;      // radius mode: the centre it circles, from the birth origin
        Color4F color;
        Color4F deltaColor;
        float size = 0;
        float deltaSize = 0;
        float rotation = 0;
        float deltaRotation = 0;
        double timeToLive = 0;  // double, so a life of whole frames ends on its frame
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode (radians).
        float angle = 0;
        float degreesPerSecond = 0;
        float radius = 0;
        float deltaRadius = 0;
    };

    std::size_t particleCount() const { return mParticles.size(); }
    void addParticle(const Vec2& origin);
    Vec2 birthOrigin() const;
    // Uniform in [-1, 1].
    float randomMinus1To1();

    std::vector<Particle> mParticles;
    std::vector<Vec2> mQuadTexCoords;
    int mTotalParticles = 0;
    std::string mConfigName;
    bool mEmitting = false;
    double mElapsed = 0;
    double mEmitCounter = 0;
    long mEmitted = 0;
    std::uint64_t mRandomState = 0;

    float mDuration = DURATION_INFINITY;
    float mEmissionRate = 0;
    float mLife = 0;
    float mLifeVar = 0;
    float mAngle = 0;
    float mAngleVar = 0;
    Vec2 mSourcePosition;
    Vec2 mPosVar;
    float mStartSize = 0;
    float mStartSizeVar = 0;
    float mEndSize = 0;
    float mEndSizeVar = 0;
    float mStartSpin = 0;
    float mStartSpinVar = 0;
    float mEndSpin = 0;
    float mEndSpinVar = 0;
    Color4F mStartColor;
    Color4F mStartColorVar{0, 0, 0, 0};
    Color4F mEndColor;
    Color4F mEndColorVar{0, 0, 0, 0};

    Mode mMode = Mode::Gravity;
    Vec2 mGravity;
    float mSpeed = 0;
    float mSpeedVar = 0;
    float mRadialAccel = 0;
    float mRadialAccelVar = 0;
    float mTangentialAccel = 0;
    float mTangentialAccelVar = 0;
    bool mRotationIsDir = false;
    float mStartRadius = 0;
    float mStartRadiusVar = 0;
    float mEndRadius = 0;
    float mEndRadiusVar = 0;
    float mRotatePerSecond = 0;
    float mRotatePerSecondVar = 0;

    BlendFunc mBlendFunc;
    RefPtr<Texture> mTexture;
    bool mOpacityModifyRGB = false;
    PositionType mPositionType = PositionType::Free;
    bool mAutoRemoveOnFinish = false;
    float mYCoordFlipped = 1;
};

}  // namespace engine
