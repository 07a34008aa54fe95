/*
 * Drives particle emitters through a headless scene frame by frame and checks how many particles
 * are born, how they move and what gets drawn. The fixture installs a repeatable random source and
 * a running scene; emitter() adds a plain emitter, and stepping the app updates and draws it.
 * Results come from the emitter's counters or, through triangles() and centreOf(), from the last
 * drawn frame. Expected values count in frames of 1/60 s, and a particle already ages and moves in
 * the frame of its birth. Tests that try several emitters in turn remove each one, since the
 * read-back expects a single triangles command.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Random.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

using engine::BlendFunc;
using engine::BlendMode;
using engine::ParticleSystem;
using engine::TrianglesCommand;
using engine::Vec2;

// A counter as the random device, so runs repeat exactly.
struct FixedRandom {
    FixedRandom() {
        // The state lives in the closure, so each new FixedRandom starts again from 12345.
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined however long it
        // runs.
        engine::setRandomDeviceSource(
            [n = std::uint32_t{12345}]() mutable { return n = n * 1664525u + 1013904223u; });
    }
    // An empty function takes the counter away again, so later tests do not draw from it.
    ~FixedRandom() { engine::setRandomDeviceSource({}); }
};

struct ParticleSystemTest : ::testing::Test {
    // Declared before the scene fixture, so the counter is installed before the scene starts and
    // is removed after the scene is gone.
    FixedRandom random;
    scenetest::SceneFixture f;

    // An emitter of fixed-size white particles that do not move, added to the scene.
    ParticleSystem* emitter(int total, float rate, float duration, float life) {
        // Equal start and end sizes keep a particle's age from changing its quad. A duration of -1
        // makes the emitter run without end.
        ParticleSystem* p = ParticleSystem::createWithTotalParticles(total);
        p->setEmissionRate(rate);
        p->setDuration(duration);
        p->setLife(life);
        p->setStartSize(10);
        p->setEndSize(10);
        f.scene->addChild(p);
        return p;
    }

    // The pointers lead into the last frame's command list, so fetch them again after every step.
    std::vector<const TrianglesCommand*> triangles() { return f.commands<TrianglesCommand>(); }

    // Centre of particle i of the only triangles command, in design space.
    Vec2 centreOf(std::size_t i) {
        // A particle is six vertices, two triangles, and vertices 0 and 2 are opposite corners of
        // its quad. Their midpoint is therefore the centre, even when the quad is turned.
        const auto cmds = triangles();
        EXPECT_EQ(cmds.size(), 1u);
        // Particle i needs 6 * (i + 1) vertices. NaN makes the caller's comparisons fail instead
        // of reading past the end.
        if (cmds.empty() || cmds[0]->vertices.size() < 6 * (i + 1)) return {NAN, NAN};
        const Vec2 a = cmds[0]->transform.apply(cmds[0]->vertices[6 * i]);
        const Vec2 b = cmds[0]->transform.apply(cmds[0]->vertices[6 * i + 2]);
        return (a + b) * 0.5f;
    }
};

TEST_F(ParticleSystemTest, FiniteEmitterBirthsRateTimesDurationThenStopsAndEmpties) {
    // 300 per second for 0.1 s: six frames of five.
    ParticleSystem* p = emitter(300, 300, 0.1f, 1);
    // Three frames of five births give 15, halfway through the duration.
    f.app.advance(0.05);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_EQ(p->getParticleCount(), 15);
    f.app.advance(0.05);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->getEmittedCount(), 30);
    // At 0.6 s even the oldest particle is younger than 1 s, so all 30 are alive although emission
    // has ended.
    f.app.advance(0.5);
    EXPECT_EQ(p->getEmittedCount(), 30);
    EXPECT_EQ(p->getParticleCount(), 30);
    f.app.advance(0.5);  // each lives 1 s
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), f.scene) << "auto-removal is off by default";
    // An emitter with no living particles adds no command at all, rather than an empty one.
    EXPECT_TRUE(triangles().empty());
}

TEST_F(ParticleSystemTest, EmissionTable) {
    struct Case {
        int total;
        float rate, duration, life;
        double after;
        long emitted;
        int alive;
    };
    // The alive counts follow from the frame of birth counting towards the age. With a life of 30
    // frames, those born in the last 29 frames remain. With 100 per second and a life of 3 frames,
    // the last two frames count: 96 whole births by frame 58 and 100 by frame 60 leave 4.
    const Case cases[] = {
        {3, 3, 1, 1, 1.0, 3, 3},           // one every 20 frames
        {3, 3, 1, 1, 2.0, 3, 0},           // and nothing after the duration
        {100, 60, -1, 0.5, 2.0, 120, 29},  // forever: alive while younger than 30 frames
        {10, 100, -1, 5, 1.0, 10, 10},     // capped at the maximum
        {10, 100, -1, 0.05, 1.0, 100, 4},  // short lives free room at once
        {50, 0, -1, 1, 1.0, 0, 0},         // no rate, no births
    };
    for (const Case& c : cases) {
        ParticleSystem* p = emitter(c.total, c.rate, c.duration, c.life);
        f.app.advance(c.after);
        EXPECT_EQ(p->getEmittedCount(), c.emitted) << c.total << " " << c.rate << " after " << c.after;
        EXPECT_EQ(p->getParticleCount(), c.alive) << c.total << " " << c.rate << " after " << c.after;
        // Takes the emitter out of the scene so that it does not keep running under the next case.
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ResetRestartsAndStopLetsTheLivingFinish) {
    ParticleSystem* p = emitter(100, 60, 0.5f, 1);
    f.app.advance(1.0);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->getEmittedCount(), 30);
    // A reset also sets the emitted count back to zero and starts the duration anew, which is why
    // 15 and not 45 is expected a quarter of a second later.
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0) << "a reset drops the living particles";
    f.app.advance(0.25);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_EQ(p->getEmittedCount(), 15);
    // Stopped at 0.25 s of a 0.5 s duration, so the count staying at 15 is due to the stop and not
    // to the duration running out.
    p->stopSystem();
    f.app.advance(0.5);
    EXPECT_EQ(p->getEmittedCount(), 15);
    EXPECT_EQ(p->getParticleCount(), 15);
    // Now 1.25 s after the reset, and the youngest particle was born at 0.25 s with a life of 1 s.
    f.app.advance(0.5);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, AutoRemovalAfterTheLastParticle) {
    ParticleSystem* p = emitter(10, 60, 0.1f, 0.5f);
    p->setAutoRemoveOnFinish(true);
    // Holds a reference of its own, because the scene lets go of the emitter on removal and p is
    // still read afterwards.
    engine::RefPtr<ParticleSystem> keep(p);
    f.app.advance(0.5);
    EXPECT_EQ(p->getParent(), f.scene) << "particles still alive";
    // Births end at 0.1 s and the last particle dies just before 0.6 s, so 0.7 s is past the
    // removal.
    f.app.advance(0.2);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, GravityAndRadiusMotionWithoutVariance) {
    // One particle at 100 points per second to the right, falling under 120 points per second squared.
    ParticleSystem* g = emitter(1, 60, -1, 10);
    g->setPosition(100, 500);
    g->setSpeed(100);
    g->setGravity({0, -120});
    f.app.step(1);  // born and moved one frame
    f.app.advance(1.0);
    // Semi-implicit Euler over 61 frames.
    const double t = 61.0 / 60, h = 1.0 / 60;
    // Speed is updated before position, so frame k falls k * 120 * h * h and the sum over 61
    // frames is 63.03 points. The exact parabola would give 62.02, far outside the tolerance, so a
    // change of integration order shows here.
    const double fall = 120 * h * h * 61 * 62 / 2;
    Vec2 c = centreOf(0);
    EXPECT_NEAR(c.x, 100 + 100 * t, 0.05);
    EXPECT_NEAR(c.y, 500 - fall, 0.05);
    g->removeFromParent();

    // Radius mode: a quarter turn a second around the emitter at radius 50, starting at angle 0 (which
    // sits on the far side of the centre).
    ParticleSystem* r = emitter(1, 60, -1, 10);
    r->setPosition(300, 300);
    r->setEmitterMode(ParticleSystem::Mode::Radius);
    r->setStartRadius(50);
    r->setEndRadius(50);
    r->setRotatePerSecond(90);
    f.app.step(1);
    c = centreOf(0);
    // One frame turns the particle by 1.5 degrees, which puts it near (250.02, 298.69). One more
    // second brings it to 91.5 degrees, near (301.31, 250.02).
    const float a0 = 90.0f / 60 * 3.14159265f / 180;
    EXPECT_NEAR(c.x, 300 - 50 * std::cos(a0), 0.01);
    EXPECT_NEAR(c.y, 300 - 50 * std::sin(a0), 0.01);
    f.app.advance(1.0);
    c = centreOf(0);
    EXPECT_NEAR(c.x, 300 - 50 * std::cos(a0 + 3.14159265f / 2), 0.05);
    EXPECT_NEAR(c.y, 300 - 50 * std::sin(a0 + 3.14159265f / 2), 0.05);
}

TEST_F(ParticleSystemTest, VariancesStayInRangeAndShapeTheQuads) {
    ParticleSystem* p = emitter(200, 600, -1, 1);
    p->setPosition(360, 640);
    p->setPosVar({30, 10});
    p->setStartSize(20);
    p->setStartSizeVar(10);
    // Keeps each particle at its birth size. Otherwise sides would drift with age and the range
    // check below would not measure the start variance.
    p->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    p->setStartColor({1, 0.5f, 0, 1});
    p->setStartColorVar({0, 0.5f, 0, 0});
    // Red and blue have no variance and equal start and end values, so they must stay exactly 255
    // and 0 while green differs between particles.
    p->setEndColor({1, 0.5f, 0, 1});
    // Ten frames at 600 per second make 100 particles and so 600 vertices.
    f.app.step(10);
    ASSERT_EQ(p->getParticleCount(), 100);
    const auto cmds = triangles();
    ASSERT_EQ(cmds.size(), 1u);
    const TrianglesCommand& cmd = *cmds[0];
    ASSERT_EQ(cmd.vertices.size(), 600u);
    EXPECT_TRUE(cmd.texCoords.empty()) << "no texture: solid quads";
    float minSide = 1e9f, maxSide = 0;
    bool greenVaries = false;
    for (std::size_t i = 0; i < 100; ++i) {
        const Vec2 c = centreOf(i);
        EXPECT_LE(std::abs(c.x - 360), 30.001f);
        EXPECT_LE(std::abs(c.y - 640), 10.001f);
        // Vertices 0 and 1 are neighbouring corners, so their distance is the side of the quad.
        const float side = (cmd.vertices[6 * i + 1] - cmd.vertices[6 * i]).length();
        minSide = std::min(minSide, side), maxSide = std::max(maxSide, side);
        EXPECT_EQ(cmd.colors[6 * i].r, 255);
        EXPECT_EQ(cmd.colors[6 * i].b, 0);
        greenVaries |= cmd.colors[6 * i].g != cmd.colors[0].g;
    }
    EXPECT_GE(minSide, 10 - 0.01f);
    EXPECT_LE(maxSide, 30 + 0.01f);
    // A variance of 10 either way allows a spread of 20; 100 particles must cover more than half
    // of it.
    EXPECT_GT(maxSide - minSide, 10) << "sizes spread over the variance";
    EXPECT_TRUE(greenVaries);
}

TEST_F(ParticleSystemTest, SpinTurnsTheQuadsClockwise) {
    // Covers angles beyond one turn and below zero: 725 must look like 5, -450 like 270 and 5000
    // like 320.
    for (float spin : {0.0f, 30.0f, 90.0f, 180.0f, 270.0f, 725.0f, -450.0f, 5000.0f}) {
        SCOPED_TRACE(spin);
        ParticleSystem* p = emitter(1, 60, -1, 10);
        p->setPosition(200, 200);
        // Start and end spin are equal, so the frame in which the quad is read does not matter.
        p->setStartSpin(spin);
        p->setEndSpin(spin);
        p->setStartSize(20);
        p->setEndSize(20);
        f.app.step(1);
        const auto cmds = triangles();
        ASSERT_EQ(cmds.size(), 1u);
        // The bottom-left corner (-10, -10) turned clockwise in a y-up space.
        const float a = spin * 3.14159265f / 180;
        // At 90 degrees this gives (-10, 10): the bottom-left corner has moved to the top left,
        // which is clockwise.
        const Vec2 expected(-10 * std::cos(a) - 10 * std::sin(a), 10 * std::sin(a) - 10 * std::cos(a));
        const Vec2 corner = cmds[0]->transform.apply(cmds[0]->vertices[0]) - Vec2(200, 200);
        EXPECT_NEAR(corner.x, expected.x, 0.01);
        EXPECT_NEAR(corner.y, expected.y, 0.01);
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TheSameRandomSequenceGivesTheSameParticles) {
    auto run = [&] {
        // Restarts the sequence for each run; without it the second run would carry on where the
        // first one stopped.
        FixedRandom again;
        ParticleSystem* p = emitter(50, 100, -1, 1);
        p->setPosVar({100, 100});
        p->setSpeed(50);
        p->setSpeedVar(50);
        p->setAngleVar(180);
        f.app.step(20);
        // Copies the vertices out, because the command belongs to a frame that later steps
        // replace.
        std::vector<Vec2> out = triangles().at(0)->vertices;
        p->removeFromParent();
        return out;
    };
    const auto a = run();
    const auto b = run();
    // Two empty lists would also compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    ParticleSystem* free = emitter(1, 60, -1, 10);
    ParticleSystem* grouped = emitter(1, 60, -1, 10);
    grouped->setPositionType(ParticleSystem::PositionType::Grouped);
    free->setPosition(100, 100);
    grouped->setPosition(100, 100);
    f.app.step(1);
    // Both emitters move only after their particle is born, which is what tells the two position
    // types apart.
    free->setPosition(400, 100);
    grouped->setPosition(400, 100);
    f.app.step(1);
    const auto cmds = triangles();
    ASSERT_EQ(cmds.size(), 2u);
    // centreOf() expects a single command, so the two emitters drawn here need their own helper.
    // Commands come in the order the emitters were added.
    auto centre = [](const TrianglesCommand* c) {
        return (c->transform.apply(c->vertices[0]) + c->transform.apply(c->vertices[2])) * 0.5f;
    };
    EXPECT_NEAR(centre(cmds[0]).x, 100, 0.01);
    EXPECT_NEAR(centre(cmds[1]).x, 400, 0.01);
}

TEST_F(ParticleSystemTest, BlendOpacityAndTextureReachTheCommand) {
    struct Case {
        BlendFunc func;
        BlendMode mode;
    };
    // A destination factor of ONE or DST_ALPHA maps to additive blending whatever the source
    // factor; ONE_MINUS_SRC_ALPHA maps to alpha blending.
    const Case cases[] = {
        {{BlendFunc::SRC_ALPHA, BlendFunc::ONE}, BlendMode::Additive},
        {{BlendFunc::ONE, BlendFunc::ONE}, BlendMode::Additive},
        {{BlendFunc::ONE_MINUS_DST_COLOR, BlendFunc::ONE}, BlendMode::Additive},
        {{BlendFunc::ONE, BlendFunc::DST_ALPHA}, BlendMode::Additive},
        {{BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA}, BlendMode::Alpha},
        {{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA}, BlendMode::Alpha},
    };
    engine::SpriteFrame* frame = scenetest::makeFrame("spark", 4, 4, [](int, int) {
        return engine::Color4B{255, 255, 255, 255};
    });
    for (const Case& c : cases) {
        ParticleSystem* p = emitter(5, 60, -1, 10);
        p->setBlendFunc(c.func);
        p->setTexture(frame->getTexture());
        p->setOpacity(128);
        p->setGlobalZOrder(7);
        // Two frames at 60 per second make two particles, hence 12 texture coordinates.
        f.app.step(2);
        const auto cmds = triangles();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0]->blend, c.mode) << c.func.src << "," << c.func.dst;
        EXPECT_EQ(cmds[0]->texture.get(), frame->getTexture());
        ASSERT_EQ(cmds[0]->texCoords.size(), 12u);
        // The last vertex of a quad is the corner that shows the texture's origin, its top left.
        EXPECT_EQ(cmds[0]->texCoords[5], Vec2(0, 0));
        EXPECT_EQ(cmds[0]->colors[0].a, 128);
        p->removeFromParent();
    }
}

}  // namespace
