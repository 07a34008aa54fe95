/*
 * Simulates a particle emitter on the CPU and draws its live particles as one batch of triangles.
 * Between onEnter and onExit, update runs: it creates the births the emission rate owes through
 * addParticle, then ages, moves and drops particles, and may finally remove the node from its
 * parent. The particles sit in a dense list whose order changes as they die. Each keeps the origin
 * it was born at, which draw uses to place it according to the position type. Initialisation must
 * come first, as it sets the capacity and seeds the random state behind every variance.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Random.h"
#include "engine/scene/DrawContext.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Time sums of whole frames land within this of a duration that is a whole number of frames.
constexpr double kTimeEpsilon = 1e-6;

// A base value plus its variance can leave 0 to 1, so each channel is brought back separately.
Color4F clamped(const Color4F& c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// Sine and cosine of n angles to about 4e-6, branch-free so the loop runs several lanes at once; quads
// need no more.
void sinCosMany(const float* radians, float* sine, float* cosine, int n) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // Adding and taking away 1.5 x 2^23 rounds a float to the nearest whole number in plain arithmetic
    // (exact below 2^22 turns, far beyond any spin; beyond that the result is wrong but finite).
    constexpr float kRound = 12582912.0f;
    for (int i = 0; i < n; ++i) {
        const float turns = radians[i] * (0.5f / kPi);
        // Must be evaluated as written; a build that lets floating-point sums be regrouped would
        // cancel the two steps and lose the rounding. For 7 radians, turns is about 1.114, whole
        // is 1 and r becomes about 0.717.
        const float whole = (turns + kRound) - kRound;
        float r = radians[i] - whole * (2 * kPi);  // [-pi, pi]
        // Folded into [-pi/2, pi/2] without branches: sin(pi - r) = sin r, cos(pi - r) = -cos r.
        const float a = std::fabs(r);
        // For an angle of 3, a is 3 and r folds to about 0.1416, whose sine is the same.
        r = std::copysign(std::min(a, kPi - a), r);
        const float r2 = r * r;
        sine[i] = r * (1 + r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880)))));
        const float c =
            1 + r2 * (-0.5f +
                      r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 * (1.0f / 40320 + r2 * (-1.0f / 3628800)))));
        // Uses the size before folding: beyond a quarter turn the cosine is negative. For 3
        // radians, pi/2 - 3 is below zero, giving about -0.99.
        cosine[i] = std::copysign(c, kPi / 2 - a);
    }
}

// Clamped before the cast, as converting an out-of-range float to a byte is undefined. Adding a
// half rounds to nearest, so 0.5 gives 128.
std::uint8_t toByte(float f) {
    return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(int numberOfParticles) {
    return createWithInit<ParticleSystem>(
        [&](ParticleSystem& p) { return p.initWithTotalParticles(numberOfParticles); });
}

bool ParticleSystem::initWithTotalParticles(int numberOfParticles) {
    if (numberOfParticles < 0 || !Node::init()) return false;
    mTotalParticles = numberOfParticles;
    mParticles.clear();
    // Room for the full count up front, so births do not reallocate the list.
    mParticles.reserve(static_cast<std::size_t>(numberOfParticles));
    // Two draws of the seam give the generator its 64-bit state; zero would stick, so it is avoided.
    mRandomState = (static_cast<std::uint64_t>(randomDeviceNext()) << 32) | randomDeviceNext();
    if (mRandomState == 0) mRandomState = 0x9E3779B97F4A7C15ull;
    mEmitting = true;
    mElapsed = 0;
    mEmitCounter = 0;
    mEmitted = 0;
    return true;
}

// Each call steps the state once. A non-zero state never steps to zero, so the seeding check is
// enough.
float ParticleSystem::randomMinus1To1() {
    // xorshift64*: cheap, and plenty for the look of sparks.
    mRandomState ^= mRandomState >> 12;
    mRandomState ^= mRandomState << 25;
    mRandomState ^= mRandomState >> 27;
    const std::uint64_t bits = mRandomState * 0x2545F4914F6CDD1Dull;
    // 24 high bits to [0, 1], then to [-1, 1].
    const float unit = static_cast<float>(bits >> 40) * (1.0f / 16777215.0f);
    // Both ends can occur: 24 zero bits give -1 and 24 one bits give 1.
    return unit * 2.0f - 1.0f;
}

void ParticleSystem::setTotalParticles(int count) {
    mTotalParticles = std::max(count, 0);
    // Lowering the count drops particles from the end at once. These need not be the youngest,
    // because removal in update moves the last particle into gaps.
    if (mParticles.size() > static_cast<std::size_t>(mTotalParticles))
        mParticles.resize(static_cast<std::size_t>(mTotalParticles));
    mParticles.reserve(static_cast<std::size_t>(mTotalParticles));
}

// Clears live particles and restarts emission, but does not schedule update; that remains tied to
// onEnter.
void ParticleSystem::resetSystem() {
    mEmitting = true;
    mElapsed = 0;
    mEmitCounter = 0;
    mEmitted = 0;
    mParticles.clear();
}

// Ends births only. Live particles play out their time, and update waits for the last of them
// before any automatic removal.
void ParticleSystem::stopSystem() {
    mEmitting = false;
    mEmitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Particles and emission counters are left as they are, so the effect carries on from the same
    // state when the node enters again.
    unscheduleUpdate();
    Node::onExit();
}

// Free records the node's origin in the world and Relative its position in the parent, so draw can
// undo later movement. Grouped records zero, and its particles move with the node.
Vec2 ParticleSystem::birthOrigin() const {
    switch (mPositionType) {
        case PositionType::Free:
            return getNodeToWorldTransform().apply({0, 0});
        case PositionType::Relative:
            return getPosition();
        case PositionType::Grouped:
            break;
    }
    return {};
}

void ParticleSystem::addParticle(const Vec2& origin) {
    ++mEmitted;
    const float life = std::max(0.0f, mLife + mLifeVar * randomMinus1To1());
    // A particle with no life would die before it is drawn.
    if (!(life > 0)) return;
    Particle p;
    p.timeToLive = life;
    p.pos = {mSourcePosition.x + mPosVar.x * randomMinus1To1(),
             mSourcePosition.y + mPosVar.y * randomMinus1To1()};
    p.startPos = origin;

    const Color4F start = clamped({mStartColor.r + mStartColorVar.r * randomMinus1To1(),
                                   mStartColor.g + mStartColorVar.g * randomMinus1To1(),
                                   mStartColor.b + mStartColorVar.b * randomMinus1To1(),
                                   mStartColor.a + mStartColorVar.a * randomMinus1To1()});
    const Color4F end = clamped(
        {mEndColor.r + mEndColorVar.r * randomMinus1To1(), mEndColor.g + mEndColorVar.g * randomMinus1To1(),
         mEndColor.b + mEndColorVar.b * randomMinus1To1(), mEndColor.a + mEndColorVar.a * randomMinus1To1()});
    p.color = start;
    // Rates are per second: an alpha going from 1 to 0 over 2 seconds changes by -0.5 each second.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    const float startSize = std::max(0.0f, mStartSize + mStartSizeVar * randomMinus1To1());
    p.size = startSize;
    // The marker is compared before variance is added, so it is never taken for a real size.
    if (mEndSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, mEndSize + mEndSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = mStartSpin + mStartSpinVar * randomMinus1To1();
    const float endSpin = mEndSpin + mEndSpinVar * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (mAngle + mAngleVar * randomMinus1To1()) * kDegToRad;
    if (mMode == Mode::Gravity) {
        const float speed = mSpeed + mSpeedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = mRadialAccel + mRadialAccelVar * randomMinus1To1();
        p.tangentialAccel = mTangentialAccel + mTangentialAccelVar * randomMinus1To1();
        // The spin is clockwise while atan2 counts anticlockwise, hence the minus: a particle
        // moving straight up gets -90 degrees. This is set at birth only; update does not turn it
        // to follow later changes of direction.
        if (mRotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        const float startRadius = mStartRadius + mStartRadiusVar * randomMinus1To1();
        const float endRadius = mEndRadius + mEndRadiusVar * randomMinus1To1();
        // Kept because pos is rebuilt from this centre, the angle and the radius on every update.
        p.base = p.pos;
        p.radius = startRadius;
        p.deltaRadius = mEndRadius == START_RADIUS_EQUAL_TO_END_RADIUS ? 0 : (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second despite the field's name, matching p.angle.
        p.degreesPerSecond = (mRotatePerSecond + mRotatePerSecondVar * randomMinus1To1()) * kDegToRad;
        // The particle sits opposite the angle: at angle 0 and radius 50 it starts 50 to the left
        // of the centre.
        p.pos = p.base + Vec2(-std::cos(angle), -std::sin(angle) * mYCoordFlipped) * p.radius;
    }
    mParticles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (mEmitting) {
        const std::size_t capacity = static_cast<std::size_t>(mTotalParticles);
        // The rate test also guards the divisions by it below.
        if (mEmissionRate > 0 && particleCount() < capacity) {
            mEmitCounter += dt;
            // The counter holds unspent time. At 40 births a second and a step of 0.06, 2.4 are
            // due, 2 are born and 0.01 seconds stay for the next update. The epsilon keeps a sum
            // just short of a whole birth from slipping a frame.
            const double due = std::floor(mEmitCounter * mEmissionRate + kTimeEpsilon);
            if (due >= 1) {
                const Vec2 origin = birthOrigin();
                long born = 0;
                while (born < static_cast<long>(due) && particleCount() < capacity) {
                    addParticle(origin);
                    // Counted even when addParticle drops a particle with no life, so the loop
                    // always ends.
                    ++born;
                }
                // The epsilon can allow a birth slightly early, which would leave the counter
                // below zero without the max.
                mEmitCounter = std::max(0.0, mEmitCounter - static_cast<double>(born) / mEmissionRate);
            }
            // A full system does not bank births for a burst when room comes back.
            if (particleCount() >= capacity) mEmitCounter = std::min(mEmitCounter, 1.0 / mEmissionRate);
        }
        mElapsed += dt;
        // Checked after the births, so a duration of 0 still emits on its first update.
        if (mDuration != DURATION_INFINITY && mElapsed + kTimeEpsilon >= mDuration) stopSystem();
    }

    // Particles born above are aged here in the same update, so they lose one step of life before
    // they are first drawn.
    for (std::size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (!(p.timeToLive > kTimeEpsilon)) {
            // The last particle fills the gap, and i stays put so that it is handled next. This
            // avoids shifting the list but gives up its order.
            p = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        if (mMode == Mode::Gravity) {
            Vec2 accel = mGravity;
            // The direction from the origin has no meaning at the origin itself, and working it
            // out would divide by zero.
            if ((p.radialAccel != 0 || p.tangentialAccel != 0) && (p.pos.x != 0 || p.pos.y != 0)) {
                // Radial pulls along the line from the origin, tangential turns about it.
                const Vec2 radial = p.pos * (1.0f / std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y));
                // At (0, 2) the radial direction is (0, 1) and the tangential one (-1, 0), so a
                // positive tangential value turns anticlockwise.
                accel += radial * p.radialAccel + Vec2(-radial.y, radial.x) * p.tangentialAccel;
            }
            // Velocity is updated before position, so this step already moves with the new speed.
            p.dir += accel * dt;
            p.pos.x += p.dir.x * dt;
            p.pos.y += p.dir.y * dt * mYCoordFlipped;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.base + Vec2(-std::cos(p.angle), -std::sin(p.angle) * mYCoordFlipped) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Must stay last: removal can release the final reference and destroy this object, so no
    // member may be touched afterwards.
    if (!mEmitting && mParticles.empty() && mAutoRemoveOnFinish && getParent()) removeFromParent();
}

void ParticleSystem::draw(DrawContext& context, const AffineTransform& transform) {
    if (mParticles.empty()) return;
    const float opacity = static_cast<float>(combineOpacity(getOpacity(), context.opacityMultiplier)) / 255;
    if (opacity <= 0) return;
    const Color3B tint = getColor();
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f;

    // Birth origins into the node's space as it is drawn now.
    AffineTransform toLocal;
    Vec2 shift;
    if (mPositionType == PositionType::Free) toLocal = transform.inverted();
    // Born with the node at x 100 and drawn with it at x 130, a particle is offset by -30 and so
    // appears to stay behind.
    if (mPositionType == PositionType::Relative) shift = -getPosition();

    TrianglesCommand cmd;
    cmd.transform = transform;
    cmd.texture = mTexture;
    cmd.blend = mBlendFunc.toBlendMode();
    // Two triangles of three vertices per particle, without shared corners.
    const std::size_t n = mParticles.size() * 6;
    // Filled in place below: new storage without the zeroing that resize would do first.
    cmd.vertices.reserve(n);
    cmd.colors.reserve(n);

    std::vector<Vec2>& v = cmd.vertices;
    std::vector<Color4B>& c = cmd.colors;
    // In chunks, so the spins' sines and cosines are taken together.
    constexpr int kChunk = 64;
    float angles[kChunk], sines[kChunk], cosines[kChunk];
    const Particle* particles = mParticles.data();
    const int count = static_cast<int>(mParticles.size());
    for (int first = 0; first < count; first += kChunk) {
        // The last chunk may be short: 150 particles are taken as 64, 64 and 22.
        const int m = std::min(kChunk, count - first);
        for (int j = 0; j < m; ++j)
            angles[j] = particles[first + j].rotation * kDegToRad;
        sinCosMany(angles, sines, cosines, m);
        for (int j = 0; j < m; ++j) {
            const Particle& p = particles[first + j];
            Vec2 centre = p.pos;
            if (mPositionType == PositionType::Free) {
                centre += toLocal.apply(p.startPos);
            } else if (mPositionType == PositionType::Relative) {
                centre += p.startPos + shift;
            }
            // Clockwise spin in a y-up space.
            const float half = p.size * 0.5f;
            // Half the size is folded into the sine and cosine. At size 10 and no spin, bl is (-5,
            // -5) from the centre; at 90 degrees it is (-5, 5), a clockwise turn.
            const float cs = cosines[j] * half, sn = sines[j] * half;
            const Vec2 bl = centre + Vec2(-cs - sn, sn - cs);
            const Vec2 br = centre + Vec2(cs - sn, -sn - cs);
            const Vec2 trc = centre + Vec2(cs + sn, -sn + cs);
            const Vec2 tl = centre + Vec2(-cs + sn, sn + cs);
            // This corner order must match kCorners below, or the texture would be twisted.
            v.insert(v.end(), {bl, br, trc, bl, trc, tl});
            // The node's colour scales red, green and blue, while its opacity scales alpha alone.
            const Color4B colour(toByte(p.color.r * tr), toByte(p.color.g * tg), toByte(p.color.b * tb),
                                 toByte(p.color.a * opacity));
            c.insert(c.end(), 6, colour);
        }
    }
    if (mTexture) {
        // The same corners for every quad (texture rows run top down): copied from a list kept at the
        // largest size drawn so far.
        static constexpr Vec2 kCorners[6] = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
        // Grows six at a time and is not shrunk here, so later draws of the same size or smaller
        // only copy.
        while (mQuadTexCoords.size() < n)
            mQuadTexCoords.insert(mQuadTexCoords.end(), std::begin(kCorners), std::end(kCorners));
        cmd.texCoords.assign(mQuadTexCoords.begin(), mQuadTexCoords.begin() + static_cast<std::ptrdiff_t>(n));
    }
    context.add(getGlobalZOrder(), std::move(cmd));
}

}  // namespace engine
