/*
 * Compares the gacha and quest particle presets with a table of expected figures, then runs some
 * of them frame by frame to check births, restarts, drawing and the fallback without a texture.
 * The fixture sets the resource roots, an empty texture cache and a repeatable random source
 * before a test and undoes this afterwards. A preset is built by its create call, joins the
 * running scene through addChild and advances as the app steps. The tests then read its counters
 * or the draw commands of the last frame. The emission test also takes its factories and particle
 * limits from the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/particles/QuestParticles.h"

namespace {

using engine::BlendFunc;
using engine::ParticleSystem;
namespace G = Fenwaro::Scenes::Particles::Gacha;
namespace Q = Fenwaro::Scenes::Particles::Quest;

constexpr std::uint32_t ONE = BlendFunc::ONE, SA = BlendFunc::SRC_ALPHA,
                        OMSA = BlendFunc::ONE_MINUS_SRC_ALPHA, DA = BlendFunc::DST_ALPHA,
                        OMDC = BlendFunc::ONE_MINUS_DST_COLOR;
// A duration of -1 marks an emitter that does not stop by itself; Flash is still emitting after 2
// s.
constexpr float FOREVER = -1;

// One preset's figures as its tables give them. Motion holds, in gravity mode: gravity x and y, speed
// and its variance, radial and its variance, tangential; in radius mode: start radius, end radius,
// degrees per second.
struct Expected {
    // The rows below fill these fields by position, so a field added or moved here has to be added
    // or moved in every row as well.
    const char* name;
    std::function<ParticleSystem*()> create;
    int particles;
    // The emission column is births per second and equals particles divided by life in every row:
    // Flash has 50 / 0.5 = 100, Light has 20 / 0.1 = 200.
    float duration, life, lifeVar, emission, angle, angleVar, posVarX, posVarY;
    bool radius;
    // Holds 3 values when radius is true and 7 when it is false; the figures test checks the
    // length before it indexes.
    std::vector<float> motion;
    float startSize, startSizeVar, endSize, endSizeVar;
    float startSpin, startSpinVar, endSpin, endSpinVar;
    engine::Color4F startColor, startColorVar, endColor, endColorVar;
    std::uint32_t src, dst;
};

// Wraps the create call instead of making it, so building the table creates no preset. Creation
// waits until a test calls the factory, when the fixture has already set the resource roots.
template <class T>
std::function<ParticleSystem*()> make() {
    return [] { return T::create(); };
}

const engine::Color4F Z{0, 0, 0, 0};
// Shared by the four shine rows: WideShine, ClearShine, RecoveryShine and WithstandShine. A change
// here alters what is expected of all four.
const engine::Color4F SHINE_START{0.9077f, 0.9093f, 1, 1}, SHINE_START_VAR{0, 0, 0.4928f, 0},
    SHINE_END{0.9814f, 0.9781f, 1, 1}, SHINE_END_VAR{0, 0, 0, 1};
const engine::Color4F EARTH_START{0, 0.9769f, 0.0143f, 1}, EARTH_START_VAR{0.2f, 0.2f, 0.2f, 0.3016f},
    EARTH_END{0, 0, 0, 0.84f};

// clang-format off
const std::vector<Expected>& table() {
    // Built once, on the first call, and kept until the program ends, so a test may hold a pointer
    // to a row.
    static const std::vector<Expected> rows = {
        {"Flash", make<G::Flash>(), 50, FOREVER, 0.5f, 0, 100, 90, 10, 7, 7, true, {0, 0, 0},
         400, 400, 67.0413f, 400, 0, 0, 40, 20,
         {1, 0.9306f, 0.4187f, 0.27f}, Z, {0.8515f, 0.7444f, 0.1978f, 0}, Z, OMDC, ONE},
        {"Smoke", make<G::Smoke>(), 300, 0.1f, 1, 0, 300, 200, 0, 200, 29, false, {0, 50, 25, 57.5284f, 100, 0, 0},
         251.3058f, 0, 298.3306f, 0, 12, 70, 0, 0,
         {0.8808f, 0.8644f, 0.8814f, 0.7f}, Z, {0.9786f, 0.999f, 0.9797f, 0}, {0, 0, 0, 0.0454f}, ONE, OMSA},
        {"Soul", make<G::Soul>(), 100, FOREVER, 0.8f, 0, 125, 90, 10, 5, 5, false, {0, 0, 120, 30, 0, 0, 0},
         70, 5, 5, 0, 0, 0, 0, 0,
         {0.372f, 0.498f, 0.8f, 0.5f}, Z, {0, 0, 0, 0}, Z, ONE, ONE},
        {"WideShine", make<G::WideShine>(), 20, FOREVER, 0.7237f, 0.1f, 27.6358f, 0, 0, 500, 285, false, {0, 0, 0, 0, 0, 0, 0},
         50, 8, 10.08f, 8.33f, 100, 52.6123f, 150, 0,
         SHINE_START, SHINE_START_VAR, SHINE_END, SHINE_END_VAR, ONE, OMSA},
        {"ClearSakura", make<Q::ClearSakura>(), 30, FOREVER, 5, 2, 6, 200, 27.12f, 500, 0, false, {-7, -50, 0, 0, -20, -80, 20},
         30, 10, 30, 10, 250, 100, 1000, 500,
         {1, 0.6454f, 0.6751f, 1}, {0, 0, 0, 0.11f}, {1, 0.6565f, 0.7074f, 0.3f}, {0, 0, 0, 0.24f}, SA, ONE},
        {"ClearShine", make<Q::ClearShine>(), 5, FOREVER, 0.7237f, 0.1f, 6.9089f, 0, 0, 500, 285, false, {0, 0, 0, 0, 0, 0, 0},
         50, 8, 10.08f, 8.33f, 100, 52.6123f, 150, 0,
         SHINE_START, SHINE_START_VAR, SHINE_END, SHINE_END_VAR, ONE, OMSA},
        {"Darkness", make<Q::Darkness>(), 200, 0.5f, 0.6f, 0, 333.3333f, 0, 360, 10, 20, false, {0, 0, 200, 150, -2000, -2000, 0},
         150, 0, 20.0331f, 50.5455f, 52.6472f, 0, 1108.2644f, 0,
         {0.2667f, 0.0921f, 0.3309f, 0.33f}, {0.0678f, 0, 0.324f, 0}, {0.2916f, 0.1393f, 0.431f, 0}, Z, SA, OMSA},
        {"DropPower", make<Q::DropPower>(), 50, FOREVER, 0.6f, 0, 83.3333f, 0, 0, 2, 2, false, {0, 200, 0, 0, 0, 0, 0},
         50, 5, 0, 0, 0, 0, 0, 0,
         {1, 1, 1, 1}, Z, {1, 1, 1, 1}, Z, ONE, OMSA},
        {"Dust", make<Q::Dust>(), 500, FOREVER, 10, 0, 50, 90, 10, 400, 0, false, {100, 5, 225, 30, 0, 0, 0},
         3, 5, 0, 0, 26.0679f, 39.5028f, 0, 0,
         {0.372f, 0.498f, 0.8f, 0.5f}, Z, {0.2851f, 0.0987f, 0.5062f, 0}, Z, ONE, DA},
        {"Earth01", make<Q::Earth01>(), 8, 0.5f, 0.05f, 0.545f, 160, 0, 360, 0, 0, true, {0, 250.5488f, -529.1193f},
         58.2314f, 75.8017f, 20, 0, 0, 0, 0, 0,
         EARTH_START, EARTH_START_VAR, EARTH_END, Z, SA, ONE},
        {"Earth02", make<Q::Earth02>(), 8, 0.5f, 0.05f, 0.545f, 160, 0, 360, 0, 0, false, {0, 0, 0, 0, 0, 0, 0},
         243.1074f, 53.2893f, 20, 0, 95.5669f, 0, 1941.3223f, 1417.407f,
         EARTH_START, EARTH_START_VAR, EARTH_END, Z, SA, ONE},
        {"Fire", make<Q::Fire>(), 100, 0.3f, 0.3f, 0.3f, 333.3333f, 90, 360, 2, 2, false, {0, 594.6538f, 20, 0, 216.2964f, 0, 0},
         200, 10.6712f, 0, 40.5455f, 118.4621f, 250, 2000, 1333.626f,
         {0.8218f, 0.4649f, 0.223f, 0.52f}, {0, 0, 0, 0.5221f}, {0.3215f, 0.0285f, 0.0263f, 0}, Z, ONE, ONE},
        {"FireAll", make<Q::FireAll>(), 100, 0.4f, 0.9f, 0, 111.1111f, 0, 360, 350, 120, false, {0, 357.3088f, 180, 0, 0, 0, 0},
         196.0661f, 350, 312.2149f, 130, 58.249f, 45.4184f, 3000, 1011.5703f,
         {1, 0.526f, 0.0849f, 0.48f}, {0.2f, 0.25f, 0.2f, 0.29f}, {0, 0, 0, 0}, {0, 0, 0, 1}, ONE, ONE},
        {"Fog", make<Q::Fog>(), 100, FOREVER, 10, 1.3849f, 10, 90, 10, 200, 0, false, {5, 5, 0, 30, 5, 0, 0},
         512, 0, 512, 0, 50, 0, 0, 0,
         {1, 0.9684f, 0.982f, 0}, Z, {1, 0.9569f, 0.9913f, 0.03f}, Z, ONE, OMSA},
        {"Light", make<Q::Light>(), 20, 0.5f, 0.1f, 0, 200, 0, 360, 0, 0, false, {0, 0, 0, 0, 0, 0, 0},
         47.0578f, 299.2066f, 131.4711f, 198.2314f, 0, 0, 0, 4974.4058f,
         {0.8868f, 0.8659f, 0.2661f, 1}, {0, 0, 0.0982f, 0}, {0.4019f, 0.3872f, 0.3815f, 0.5f}, {0, 0, 0.0846f, 0.0161f}, SA, ONE},
        {"PoisonAttack", make<Q::PoisonAttack>(), 50, 0.8f, 0.8553f, 0, 58.459f, 0, 360, 100, 100, false, {0, 0, 30, 0.1f, 0, 0, 0},
         5, 20, 50, 0, 0, 0, 0, 0,
         {0.448f, 0.1194f, 0.5475f, 1}, {0, 0, 0, 1}, {0.3992f, 0.1217f, 0.5842f, 1}, {0, 0, 0, 1}, ONE, ONE},
        {"PoisonState", make<Q::PoisonState>(), 3, 1, 1, 0, 3, 90, 20, 40, 7, false, {0, 5, 60, 30, 0, 0, 0},
         20, 5, 40, 5, 20, 0, 10, 20,
         {0.3851f, 0.1055f, 0.5321f, 1}, Z, {0.4527f, 0.101f, 0.4805f, 1}, Z, ONE, ONE},
        {"RecoveryShine", make<Q::RecoveryShine>(), 50, FOREVER, 0.7237f, 0.1f, 69.0894f, 0, 0, 336, 30, false, {0, 0, 150, 100, 0, 0, 0},
         50, 8, 10.08f, 8.33f, 100, 100, 150, 50,
         SHINE_START, SHINE_START_VAR, SHINE_END, SHINE_END_VAR, ONE, OMSA},
        {"WithstandShine", make<Q::WithstandShine>(), 20, 0.5f, 0.7237f, 0.1f, 27.6358f, 0, 0, 20, 30, false, {0, 50, 0, 0, 0, 0, 0},
         30, 8, 10.08f, 8.33f, 100, 52.6123f, 150, 0,
         SHINE_START, SHINE_START_VAR, SHINE_END, SHINE_END_VAR, ONE, OMSA},
    };
    return rows;
}
// clang-format on

void expectColour(const engine::Color4F& actual, const engine::Color4F& expected, const std::string& what) {
    // Tolerates a few units in the last place of a float. The checks are not fatal, so one run
    // reports every channel that differs.
    EXPECT_FLOAT_EQ(actual.r, expected.r) << what;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << what;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << what;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << what;
}

// Presets on a running scene, with the packaged textures as the only resources and a repeatable random
// sequence.
struct ParticlePresetsTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the roots are saved before the
    // app is built and before SetUp replaces them.
    std::vector<std::string> oldRoots = engine::Files::getInstance().getResourceRoots();
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        const char* source = std::getenv("FENWARO_SOURCE_DIR");
        // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs and
        // restores the saved roots.
        ASSERT_NE(source, nullptr);
        engine::Files::getInstance().setResourceRoots({std::string(source) + "/res/"});
        // A texture cached under the earlier roots could otherwise be found without looking in the
        // folder just set.
        engine::TextureCache::getInstance().removeAll();
        // The state n lives in the lambda and starts at 7 for each test, so a test sees the same
        // numbers whatever ran before it. The first value is 7 * 1664525 + 1013904223 =
        // 1025555898; later ones wrap modulo 2^32.
        engine::setRandomDeviceSource(
            [n = std::uint32_t{7}]() mutable { return n = n * 1664525u + 1013904223u; });
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }
    void TearDown() override {
        // Replaces the fixed sequence with an empty source so that it does not carry over into
        // later tests. The cache is emptied too, since its textures came from roots that are about
        // to change.
        engine::setRandomDeviceSource({});
        engine::TextureCache::getInstance().removeAll();
        engine::Files::getInstance().setResourceRoots(oldRoots);
    }
};

// The presets are read straight after creation and are not added to the scene, so no frame can
// have changed their figures.
TEST_F(ParticlePresetsTest, EveryPresetHasTheFiguresOfItsTable) {
    ASSERT_EQ(table().size(), 19u);
    for (const Expected& e : table()) {
        SCOPED_TRACE(e.name);
        ParticleSystem* p = e.create();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getConfigName(), e.name);
        EXPECT_EQ(p->getTotalParticles(), e.particles);
        EXPECT_FLOAT_EQ(p->getDuration(), e.duration);
        EXPECT_FLOAT_EQ(p->getLife(), e.life);
        EXPECT_FLOAT_EQ(p->getLifeVar(), e.lifeVar);
        // The table rounds rates to four decimals: ClearShine lists 6.9089, while 5 / 0.7237 is
        // about 6.90894. That gap is too wide for a float comparison, hence the absolute
        // tolerance.
        EXPECT_NEAR(p->getEmissionRate(), e.emission, 1e-3);
        EXPECT_FLOAT_EQ(p->getAngle(), e.angle);
        EXPECT_FLOAT_EQ(p->getAngleVar(), e.angleVar);
        EXPECT_EQ(p->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(p->getPosVar(), engine::Vec2(e.posVarX, e.posVarY));
        EXPECT_EQ(p->getEmitterMode(),
                  e.radius ? ParticleSystem::Mode::Radius : ParticleSystem::Mode::Gravity);
        if (e.radius) {
            // Fatal, because the lines below index the vector and a short row would be read past
            // its end.
            ASSERT_EQ(e.motion.size(), 3u);
            EXPECT_FLOAT_EQ(p->getStartRadius(), e.motion[0]);
            // No row has a variance for the radii or the rotation, so zero is expected directly
            // and the table has no column for it.
            EXPECT_FLOAT_EQ(p->getStartRadiusVar(), 0);
            EXPECT_FLOAT_EQ(p->getEndRadius(), e.motion[1]);
            EXPECT_FLOAT_EQ(p->getEndRadiusVar(), 0);
            EXPECT_FLOAT_EQ(p->getRotatePerSecond(), e.motion[2]);
            EXPECT_FLOAT_EQ(p->getRotatePerSecondVar(), 0);
        } else {
            ASSERT_EQ(e.motion.size(), 7u);
            EXPECT_EQ(p->getGravity(), engine::Vec2(e.motion[0], e.motion[1]));
            EXPECT_FLOAT_EQ(p->getSpeed(), e.motion[2]);
            EXPECT_FLOAT_EQ(p->getSpeedVar(), e.motion[3]);
            EXPECT_FLOAT_EQ(p->getRadialAccel(), e.motion[4]);
            EXPECT_FLOAT_EQ(p->getRadialAccelVar(), e.motion[5]);
            EXPECT_FLOAT_EQ(p->getTangentialAccel(), e.motion[6]);
            // The tangential variance is zero for every gravity row, which is why motion stops at
            // seven values.
            EXPECT_FLOAT_EQ(p->getTangentialAccelVar(), 0);
            EXPECT_FALSE(p->getRotationIsDir());
        }
        EXPECT_FLOAT_EQ(p->getStartSize(), e.startSize);
        EXPECT_FLOAT_EQ(p->getStartSizeVar(), e.startSizeVar);
        EXPECT_FLOAT_EQ(p->getEndSize(), e.endSize);
        EXPECT_FLOAT_EQ(p->getEndSizeVar(), e.endSizeVar);
        EXPECT_FLOAT_EQ(p->getStartSpin(), e.startSpin);
        EXPECT_FLOAT_EQ(p->getStartSpinVar(), e.startSpinVar);
        EXPECT_FLOAT_EQ(p->getEndSpin(), e.endSpin);
        EXPECT_FLOAT_EQ(p->getEndSpinVar(), e.endSpinVar);
        expectColour(p->getStartColor(), e.startColor, "start colour");
        expectColour(p->getStartColorVar(), e.startColorVar, "start colour variance");
        expectColour(p->getEndColor(), e.endColor, "end colour");
        expectColour(p->getEndColorVar(), e.endColorVar, "end colour variance");
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(p->getBlendFunc(), (BlendFunc{e.src, e.dst}));
        EXPECT_FALSE(p->isOpacityModifyRGB());
        EXPECT_FLOAT_EQ(p->getYCoordFlipped(), 1);
        EXPECT_EQ(p->getPositionType(), ParticleSystem::PositionType::Free);
        EXPECT_FALSE(p->isAutoRemoveOnFinish());
        ASSERT_NE(p->getTexture(), nullptr);
        // Ties a preset's name to its picture: Flash must have loaded Flash.png. Renaming either
        // one alone fails here.
        EXPECT_EQ(p->getTexture()->getKey(), std::string(e.name) + ".png");
    }
}

TEST_F(ParticlePresetsTest, EmissionOverTime) {
    struct Case {
        const char* name;
        double seconds;
        // Counts particles that have since died, unlike getParticleCount. Only whole births count:
        // Darkness has 333.3 * 0.5 = 166.7 and so gives 166.
        long emitted;  // births since the start
        bool emitting;
    };
    // Births are whole frames' worth of rate x time; a finite emitter stops at its duration.
    const Case cases[] = {
        {"Smoke", 1.0, 30, false},       // 300 per second for 0.1 s
        {"PoisonState", 1.0, 3, false},  // 3 per second for 1 s
        {"Darkness", 1.0, 166, false},   // 333.3 per second for 0.5 s
        {"Fire", 0.5, 100, false},       // 100 in 0.3 s, and no more than its 100 at once
        {"Light", 0.5, 100, false},      // lives 0.1 s, so room comes back: 200 per second for 0.5 s
        {"Flash", 2.0, 200, true},       // forever: 100 per second, 50 alive at most
        {"Dust", 1.0, 50, true},         // 50 per second, living 10 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays null if a case names no row, and the assertion below then stops the test before
        // the factory is called.
        const Expected* e = nullptr;
        for (const Expected& row : table())
            if (std::string(row.name) == c.name) e = &row;
        ASSERT_NE(e, nullptr);
        ParticleSystem* p = e->create();
        scene->addChild(p);
        int most = 0;
        // Takes 60 steps as one second. Adding 0.5 before the cast rounds to the nearest frame:
        // 0.5 s gives 30.5, cut to 30.
        for (int frame = 0; frame < static_cast<int>(c.seconds * 60 + 0.5); ++frame) {
            app.step();
            // The peak has to be sampled after each step, because by the end a finite emitter may
            // have few particles left or none.
            most = std::max(most, p->getParticleCount());
        }
        EXPECT_EQ(p->getEmittedCount(), c.emitted);
        EXPECT_EQ(p->isEmitting(), c.emitting);
        EXPECT_LE(most, e->particles);
        // Takes the finished system out so that the next case steps only its own.
        p->removeFromParent();
    }
}

TEST_F(ParticlePresetsTest, PoisonStateRestartsWithThreeMoreAndSmokeWithThirty) {
    ParticleSystem* poison = Q::PoisonState::create();
    ParticleSystem* smoke = G::Smoke::create();
    scene->addChild(poison);
    scene->addChild(smoke);
    // Expecting the same counts in each round shows that a reset starts the count again: 3, 3, 3
    // and not 3, 6, 9. Smoke's particles live 1 s and are born during the first 0.1 s, so some are
    // still alive when the next reset arrives.
    for (int round = 0; round < 3; ++round) {
        poison->resetSystem();
        smoke->resetSystem();
        app.advance(1.0);
        EXPECT_EQ(poison->getEmittedCount(), 3) << round;
        EXPECT_EQ(smoke->getEmittedCount(), 30) << round;
        EXPECT_FALSE(poison->isEmitting());
    }
}

TEST_F(ParticlePresetsTest, FlashStaysWithinSevenPointsWhileItShrinksAndFades) {
    ParticleSystem* flash = G::Flash::create();
    // Flash moves in radius mode with both radii at zero, so a particle stays where it was born,
    // at most 7 points from this position on either axis.
    flash->setPosition(360, 640);
    scene->addChild(flash);
    app.advance(1.0);
    std::vector<const engine::TrianglesCommand*> cmds;
    for (const auto& c : app.lastFrame().commands)
        if (const auto* t = std::get_if<engine::TrianglesCommand>(&c)) cmds.push_back(t);
    // All particles of one system are expected in a single draw command.
    ASSERT_EQ(cmds.size(), 1u);
    const auto& v = cmds[0]->vertices;
    // Each particle is drawn as two triangles with six vertices of their own, so the loop below
    // advances by six.
    ASSERT_EQ(v.size(), 6u * static_cast<std::size_t>(flash->getParticleCount()));
    // At 100 births per second and a life of 0.5 s about 50 are alive; this bound keeps the loop
    // from passing on an empty list.
    ASSERT_GT(flash->getParticleCount(), 40);
    for (std::size_t i = 0; i < v.size(); i += 6) {
        // Vertices 0 and 2 are opposite corners of the quad, so their midpoint is its centre
        // however far it has spun. The transform takes it into the space of the position set
        // above.
        const engine::Vec2 centre = cmds[0]->transform.apply((v[i] + v[i + 2]) * 0.5f);
        EXPECT_LE(std::abs(centre.x - 360), 7.001f);
        EXPECT_LE(std::abs(centre.y - 640), 7.001f);
        // The distance between two neighbouring corners is the side of the quad. It starts at 400
        // +- 400, so 800 is the largest, and the end size of about 67 +- 400 stays below that.
        EXPECT_LE((v[i + 1] - v[i]).length(), 800.01f);
        // 0.27 * 255 = 68.85, which rounds to 69; the end colour has alpha 0.
        EXPECT_LE(cmds[0]->colors[i].a, 69) << "starts at alpha 0.27 and fades";
    }
    // The table gives this preset ONE_MINUS_DST_COLOR and ONE, and the draw command carries that
    // pair as Additive.
    EXPECT_EQ(cmds[0]->blend, engine::BlendMode::Additive);
}

// Earth01 and Earth02 live 0.05 +- 0.545 s, so nearly half their births have no life at all: those are
// spent without being drawn, and the rest stay finite.
TEST_F(ParticlePresetsTest, BirthsWithoutLifeAreDroppedNotDivided) {
    ParticleSystem* earth = Q::Earth01::create();
    earth->setPosition(360, 640);
    scene->addChild(earth);
    int most = 0;
    // 30 frames are 0.5 s, the whole duration of Earth01, so it has stopped emitting when the loop
    // ends.
    for (int frame = 0; frame < 30; ++frame) {
        app.step();
        most = std::max(most, earth->getParticleCount());
        for (const auto& c : app.lastFrame().commands) {
            const auto* t = std::get_if<engine::TrianglesCommand>(&c);
            if (!t) continue;
            // Dividing by a life of zero would give infinite or undefined positions. Lives range
            // from -0.495 to 0.595 s, and every frame is checked because such a particle might
            // show only briefly.
            for (const engine::Vec2& v : t->vertices)
                ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << "frame " << frame;
        }
    }
    // At most 160 per second for 0.5 s; fewer while all eight slots are taken.
    EXPECT_GT(earth->getEmittedCount(), 8);
    // 160 * 0.5 = 80 is the ceiling. More than 8 births means that slots were used again, as only
    // eight exist.
    EXPECT_LE(earth->getEmittedCount(), 80);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 8);
    EXPECT_FALSE(earth->isEmitting());
}

TEST_F(ParticlePresetsTest, AMissingTextureLeavesThePresetUntextured) {
    // Both the roots and the cache must be cleared before create, since a preset already has its
    // texture when create returns.
    engine::Files::getInstance().setResourceRoots({});
    engine::TextureCache::getInstance().removeAll();
    ParticleSystem* fire = Q::Fire::create();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getTexture(), nullptr);
    scene->addChild(fire);
    // Shorter than Fire's 0.3 s of emission, so there are particles to draw.
    app.advance(0.1);
    ASSERT_GT(fire->getParticleCount(), 0);
    // Stays false if the frame has no triangles at all, so drawing nothing fails as well.
    bool drawn = false;
    for (const auto& c : app.lastFrame().commands)
        if (const auto* t = std::get_if<engine::TrianglesCommand>(&c))
            drawn = t->texture == nullptr && t->texCoords.empty() && !t->vertices.empty();
    EXPECT_TRUE(drawn) << "solid quads in place of the picture";
}

// Three presets mid-emission side by side, for a person to look at.
TEST_F(ParticlePresetsTest, ScreenshotOfThreePresetsMidEmission) {
    // The order of -1 puts the background behind the systems and labels added after it.
    scene->addChild(engine::LayerColor::create({24, 26, 40, 255}), -1);
    struct Shown {
        ParticleSystem* system;
        const char* title;
    };
    const Shown shown[] = {
        {Q::Fire::create(), "Fire"}, {G::Soul::create(), "Soul"}, {Q::Darkness::create(), "Darkness"}};
    for (int i = 0; i < 3; ++i) {
        // Gives columns at 120, 360 and 600, each label 320 points from its system.
        const float x = 120 + 240 * static_cast<float>(i);
        shown[i].system->setPosition(x, 560);
        scene->addChild(shown[i].system);
        auto* label = engine::Label::createWithTTF(shown[i].title, "fonts/mplus-1c-heavy.ttf", 32);
        label->setPosition(x, 880);
        scene->addChild(label);
    }
    // Must stay below the shortest duration shown, Fire's 0.3 s, or the check for emitting fails.
    // Soul, the slowest, has about 125 * 0.2 = 25 births by then.
    app.advance(0.2);
    for (const Shown& s : shown) {
        EXPECT_TRUE(s.system->isEmitting()) << s.title;
        EXPECT_GT(s.system->getParticleCount(), 10) << s.title;
    }
    const char* dir = std::getenv("FENWARO_SCREENSHOT_DIR");
    const char* writable = std::getenv("FENWARO_WRITABLE_DIR");
    // The first variable that is set wins: the screenshot folder, then the writable one, then the
    // test framework's temporary folder.
    const std::string folder = dir ? dir : writable ? writable : ::testing::TempDir();
    engine::Files::getInstance().createDirectories(folder);
    ASSERT_TRUE(app.screenshot(folder + "/particle_presets.png"));
    std::cout << "screenshot in " << folder << "/particle_presets.png\n";
}

}  // namespace
