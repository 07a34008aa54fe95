/*
 * Checks what Effector builds from its codes: the kinds of node, the sounds, pictures and colours,
 * the lengths of the actions and the moments at which callbacks fire. Most factories return a
 * record of nodes and actions, which a test adds to the scene and starts itself before it calls
 * mark and steps the clock; runAttackEffect does the adding and starting on its own. A second
 * fixture runs without pictures, to show that callbacks still come on time and that attack layers
 * are then left out. Tests share one scene across their cases, so effects have to remove
 * themselves before the final child counts.
 */
#include "game/scenes/quest/effects/Effector.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/LabelBMFont.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/particles/GachaParticles.h"
#include "game/scenes/particles/QuestParticles.h"
#include "game/scenes/quest/effects/DarknessAttackAllEffect.h"
#include "game/scenes/quest/effects/EarthAttackAllEffect.h"
#include "game/scenes/quest/effects/LightAttackAllEffect.h"
#include "game/scenes/quest/effects/WaterAttackAllEffect.h"
#include "game/scenes/quest/effects/WaterAttackEffect.h"
#include "tests/game/quest/effects/EffectsTestSupport.h"

namespace {

using Fenwaro::Scenes::Quest::Effector;
namespace P = Fenwaro::Scenes::Particles::Quest;
namespace SE = Fenwaro::ResourcesPath::SE;
using engine::Node;

class EffectorTest : public questeffects::Fixture {};

// True for subclasses of T as well, and false for null, since dynamic_cast passes null through.
// Each instance is a plain function, so the table below can hold it as a pointer.
template <class T>
bool is(const Node* n) {
    return dynamic_cast<const T*>(n) != nullptr;
}

TEST_F(EffectorTest, DispatchPicksTheElementsEffectAndSoundAndCleansUp) {
    // The kinds stand in the order in which the nodes are returned, and their number is also the
    // expected node count. An empty list means that the element has no effect.
    struct Case {
        int element;
        bool all;
        std::vector<bool (*)(const Node*)> kinds;
        const char* sound;  // null: no sound
        double gone;        // every node removed by then
    };
    // Elements 0 to 4 have a single and an all-target form, while 5 and 6 give nothing in either.
    // Single earth is the one case with two nodes, Earth02 before Earth01. The times for the
    // layers lie 0.02 s past the length of their action, for example 2.17 for the 2.15 s of water
    // on all.
    const Case cases[] = {
        {0, false, {is<P::Fire>}, SE::Puzzle_AttackFire, 1.0},
        {1, false, {is<Fenwaro::Scenes::Quest::WaterAttackEffect>}, SE::Puzzle_AttackWater, 1.25},
        {2, false, {is<P::Earth02>, is<P::Earth01>}, SE::Puzzle_AttackEarth, 1.0},
        {3, false, {is<P::Light>}, SE::Puzzle_AttackLight, 1.0},
        {4, false, {is<P::Darkness>}, SE::Puzzle_AttackDarkness, 1.0},
        {0, true, {is<P::FireAll>}, SE::Puzzle_EntireAttackFire, 1.5},
        {1, true, {is<Fenwaro::Scenes::Quest::WaterAttackAllEffect>}, SE::Puzzle_EntireAttackWater, 2.17},
        {2, true, {is<Fenwaro::Scenes::Quest::EarthAttackAllEffect>}, SE::Puzzle_EntireAttackEarth, 1.47},
        {3, true, {is<Fenwaro::Scenes::Quest::LightAttackAllEffect>}, SE::Puzzle_EntireAttackLight, 1.67},
        {4,
         true,
         {is<Fenwaro::Scenes::Quest::DarknessAttackAllEffect>},
         SE::Puzzle_EntireAttackDarkness,
         1.67},
        {5, false, {}, nullptr, 0},
        {6, false, {}, nullptr, 0},
        {5, true, {}, nullptr, 0},
        {6, true, {}, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.element) + (c.all ? " all" : " single"));
        // Clears the log so that the counts below belong to this case alone.
        app.audio().clearCalls();
        // A target of -1 asks for the all-target form, and an index such as 2 for the single one.
        const auto nodes = Effector::runAttackEffect(scene, {360, 800}, c.element, c.all ? -1 : 2);
        // Has to stop the test on a mismatch, because the loop uses the same index for nodes and
        // kinds.
        ASSERT_EQ(nodes.size(), c.kinds.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_TRUE(c.kinds[i](nodes[i]));
            EXPECT_EQ(nodes[i]->getParent(), scene);
            EXPECT_EQ(nodes[i]->getPosition(), engine::Vec2(360, 800));
            // Particle systems must be emitting as soon as the call returns, unlike the layers,
            // which wait for their action.
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(nodes[i])) {
                EXPECT_TRUE(particles->isEmitting());
            }
        }
        // The light layer keeps its Z as it is; the others take 7.
        if (!nodes.empty() && !(c.all && c.element == 3)) {
            EXPECT_FLOAT_EQ(nodes[0]->getGlobalZOrder(), 7.0f);
        }
        app.step(2);  // the layers start in the action's first step
        if (c.sound) {
            EXPECT_EQ(soundsPlayed(c.sound), 1);
            // The total is checked next to the named sound, so a second, different sound would
            // fail too.
            EXPECT_EQ(effectsPlayed(), 1u);
        } else {
            EXPECT_EQ(effectsPlayed(), 0u);
        }
        // Comes on top of the two frames already stepped. The scene must be empty afterwards, or
        // leftovers would be counted in the next case.
        app.advance(c.gone);
        EXPECT_EQ(scene->getChildrenCount(), 0u) << "every effect removes itself";
    }
}

// Two kinds of length are compared: the seconds a record or layer announces, and further down the
// real duration of the attack actions.
TEST_F(EffectorTest, DurationsAreTheOnesTheBattleWaitsFor) {
    EXPECT_FLOAT_EQ(Effector::createJumpNumericLabelAction(120, 0).seconds, 0.75f);
    EXPECT_FLOAT_EQ(Effector::createGetRewardMoneyActionSprite({}).seconds, 0.5f);
    EXPECT_FLOAT_EQ(Effector::createAcquireDropMoneyActionSprite({}, {}, {}).seconds, 2.0f);
    EXPECT_FLOAT_EQ(Effector::createAcquireDropOfudaActionSprite(3, {}, {10, 10}, {}).seconds, 2.0f);
    EXPECT_FLOAT_EQ(Effector::createPoisonAttackSkillActionEffect().seconds, 1.5f);
    EXPECT_FLOAT_EQ(Effector::createSlowdownSkillActionSprite({}).seconds, 0.775f);
    EXPECT_FLOAT_EQ(Fenwaro::Scenes::Quest::WaterAttackEffect::getAnimTime(), 1.08f);
    EXPECT_FLOAT_EQ(Fenwaro::Scenes::Quest::WaterAttackAllEffect::getAnimTime(), 2.0f);
    EXPECT_FLOAT_EQ(Fenwaro::Scenes::Quest::EarthAttackAllEffect::getAnimTime(), 1.3f);
    EXPECT_FLOAT_EQ(Fenwaro::Scenes::Quest::LightAttackAllEffect::getAnimTime(), 1.5f);
    EXPECT_FLOAT_EQ(Fenwaro::Scenes::Quest::DarknessAttackAllEffect::getAnimTime(), 1.5f);
    struct Attack {
        const char* name;
        double length;
        engine::Action* action;
    };
    // The layer attacks last 0.15 s longer than the layer's own animation time: 1.08 becomes 1.23
    // for water, and 1.3 becomes 1.45 for earth on all.
    const Attack attacks[] = {
        {"fire", 1.0, Effector::createFireAttack().action.get()},
        {"fire all", 1.5, Effector::createFireAttackAll().action.get()},
        {"water", 1.23, Effector::createWaterAttack().action.get()},
        {"water all", 2.15, Effector::createWaterAttackAll().action.get()},
        {"earth", 1.0, Effector::createEarthAttack().action1.get()},
        {"earth all", 1.45, Effector::createEarthAttackAll().action.get()},
        {"light", 1.0, Effector::createLightAttack().action.get()},
        {"light all", 1.65, Effector::createLightAttackAll().action.get()},
        {"darkness", 1.0, Effector::createDarknessAttack().action.get()},
        {"darkness all", 1.65, Effector::createDarknessAttackAll().action.get()},
    };
    for (const Attack& a : attacks) {
        ASSERT_NE(a.action, nullptr) << a.name;
        EXPECT_NEAR(a.action->getDuration(), a.length, 1e-5) << a.name;
    }
}

// Rewards and skill cues hang on these callbacks: they must come with or without the pictures.
class EffectorWithoutArtTest : public questeffects::Fixture {
protected:
    EffectorWithoutArtTest() : questeffects::Fixture(false) {}
    // Places the wrapper in the scene if there is one, otherwise the node, but runs the action on
    // the node in both cases. The mark comes last, so stepTo counts from the start of the action.
    double run(engine::Node* node, engine::Action* action, engine::Node* parentNode = nullptr) {
        (parentNode ? parentNode : node)->setPosition(0, 0);
        scene->addChild(parentNode ? parentNode : node);
        node->runAction(action);
        mark();
        return 0;
    }
};

// The sections share one scene and one list of calls. Those that record names clear the list
// first, and each timed section sets a new mark, so its times start again at zero.
TEST_F(EffectorWithoutArtTest, EveryCallbackComesAtItsTimeWithPicturesMissing) {
    struct Case {
        const char* name;
        double at;  // seconds after the start
    };
    std::vector<std::string> calls;
    // The returned lambda outlives this call, so it copies the name pointer and refers to calls,
    // which lives until the end of the test.
    auto callAt = [&](const char* name) { return [&calls, name] { calls.push_back(name); }; };

    // Reward coin: at 0.5 s.
    auto coin = Effector::createGetRewardMoneyActionSprite(callAt("coin"));
    run(coin.node.get(), coin.action.get());
    // The two checks lie 0.02 s apart around 0.5 s. That is wider than a frame of 1/60 s, so a
    // frame is sure to fall between them.
    stepTo(0.49);
    EXPECT_TRUE(calls.empty());
    stepTo(0.51);
    EXPECT_EQ(calls, std::vector<std::string>{"coin"});
    // The record still holds the node after it has left the scene, which is why its parent can be
    // asked for.
    EXPECT_EQ(coin.node->getParent(), nullptr);

    // Money drop: coin 5 arrives at 1.95 s, then every node goes.
    calls.clear();
    auto money = Effector::createAcquireDropMoneyActionSprite({100, 100}, {600, 1200}, callAt("money"));
    for (std::size_t i = 0; i < money.nodes.size(); ++i)
        scene->addChild(money.nodes[i].get());
    // Nodes and actions are parallel lists: action i is made for node i.
    for (std::size_t i = 0; i < money.nodes.size(); ++i)
        money.nodes[i]->runAction(money.actions[i].get());
    mark();
    stepTo(1.94);
    EXPECT_TRUE(calls.empty());
    stepTo(1.96);
    EXPECT_EQ(calls, std::vector<std::string>{"money"});
    // Coin 5 sits at index 6, so coin numbers and node indexes are one apart here.
    EXPECT_EQ(money.nodes[6]->getPosition(), engine::Vec2(600, 1200)) << "coin 5 landed on the counter";
    // The battle waits 2.0 s; the last coins fly in until 2.45 s.
    stepTo(2.46);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Talisman: the callback at 3.2 s (the record says 2.0), then the wrapper goes.
    calls.clear();
    auto ofuda = Effector::createAcquireDropOfudaActionSprite(0, {100, 100}, {600, 1200}, callAt("ofuda"));
    // The wrapper goes into the scene while the action runs on the sprite. The action therefore
    // has to remove the wrapper as well, which the parent check below confirms.
    scene->addChild(ofuda.grid.get());
    ofuda.sprite->runAction(ofuda.action.get());
    mark();
    stepTo(3.18);
    EXPECT_TRUE(calls.empty());
    stepTo(3.22);
    EXPECT_EQ(calls, std::vector<std::string>{"ofuda"});
    EXPECT_EQ(ofuda.grid->getParent(), nullptr);
    EXPECT_EQ(soundsPlayed(SE::Puzzle_OfudaAbsorbed), 1);

    // Slowdown: the cue with 0.4 at 0.375 s.
    float cue = 0;
    // The cue starts at 0, which differs from the awaited 0.4, so 0 means that the callback has
    // not come yet.
    auto slow = Effector::createSlowdownSkillActionSprite([&cue](float x) { cue = x; });
    run(slow.node.get(), slow.action.get());
    stepTo(0.36);
    EXPECT_EQ(cue, 0);
    stepTo(0.39);
    EXPECT_FLOAT_EQ(cue, 0.4f);

    // Callbacks may be empty.
    auto quiet = Effector::createAcquireDropMoneyActionSprite({}, {}, {});
    for (std::size_t i = 0; i < quiet.nodes.size(); ++i)
        scene->addChild(quiet.nodes[i].get());
    for (std::size_t i = 0; i < quiet.nodes.size(); ++i)
        quiet.nodes[i]->runAction(quiet.actions[i].get());
    // Runs past the last coin at 2.45 s. The count of zero also covers the slowdown node from the
    // section before, which must have removed itself by now.
    app.advance(2.5);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A missing picture shows up at three levels: create gives null, the record then carries a null
// node, and runAttackEffect returns an empty list instead of a list with null in it.
TEST_F(EffectorWithoutArtTest, AttackLayersWithoutPicturesAreNotBuiltAndTheDispatchShowsNothing) {
    EXPECT_EQ(Fenwaro::Scenes::Quest::WaterAttackEffect::create(), nullptr);
    EXPECT_EQ(Effector::createEarthAttackAll().node, nullptr);
    EXPECT_TRUE(Effector::runAttackEffect(scene, {0, 0}, 4, -1).empty());
    // The particle attacks need no frames.
    EXPECT_EQ(Effector::runAttackEffect(scene, {0, 0}, 0, 1).size(), 1u);
}

TEST_F(EffectorTest, PicturesAndTintsByCode) {
    // Codes outside 0 to 4 fall back to the fire ball, negative ones included.
    const std::pair<int, const char*> balls[] = {{0, "eff_attackfire.png"},   {1, "eff_attackwater.png"},
                                                 {2, "eff_attackground.png"}, {3, "eff_attacklight.png"},
                                                 {4, "eff_attackdark.png"},   {5, "eff_attackfire.png"},
                                                 {6, "eff_attackfire.png"},   {-1, "eff_attackfire.png"}};
    for (const auto& [element, frame] : balls) {
        EXPECT_EQ(Effector::createAttackBall(element)->getDisplayName(), frame) << element;
    }
    // Codes 1 and 2 share the normal picture. Gold serves both as the picture of code 0 and as the
    // fallback for 5, 7 and -1.
    const std::pair<int, const char*> talismans[] = {
        {0, "item_ohuda_gold.png"},   {1, "item_ohuda_normal.png"}, {2, "item_ohuda_normal.png"},
        {3, "item_ohuda_bronze.png"}, {4, "item_ohuda_silver.png"}, {5, "item_ohuda_gold.png"},
        {7, "item_ohuda_gold.png"},   {-1, "item_ohuda_gold.png"}};
    for (const auto& [rarity, frame] : talismans)
        EXPECT_STREQ(Effector::ofudaFrameForRarity(rarity), frame) << rarity;

    // Reads the preset from the particle class itself, so a changed preset colour does not break
    // the test. Codes 5 and 6 must leave it as it is.
    const engine::Color4F preset = P::DropPower::parameters().startColor;
    EXPECT_EQ(Effector::createDropPower(5)->getStartColor(), preset);
    EXPECT_EQ(Effector::createDropPower(6)->getStartColor(), preset);
    engine::ParticleSystem* water = Effector::createDropPower(1);
    EXPECT_EQ(water->getStartColor(), (engine::Color4F{1 / 255.0f, 157 / 255.0f, 229 / 255.0f, 0.7f}));
    // An equal end colour and a start variance of zero mean that the particles begin in exactly
    // this tint and do not drift to another one.
    EXPECT_EQ(water->getEndColor(), water->getStartColor());
    EXPECT_EQ(water->getStartColorVar(), (engine::Color4F{0, 0, 0, 0}));

    // The names of the factories and of the particle classes do not line up: the clear shine
    // factory builds the gacha Flash, and the stardust factory builds ClearShine. The test fixes
    // these pairs as they are.
    EXPECT_TRUE(is<Fenwaro::Scenes::Particles::Gacha::Flash>(Effector::createClearShineParticle()));
    EXPECT_TRUE(is<P::ClearShine>(Effector::createStardustParticle()));
    EXPECT_TRUE(is<P::ClearSakura>(Effector::createSakuraFallParticle()));
    EXPECT_TRUE(is<P::PoisonState>(Effector::createPoisonStateEffect()));
    EXPECT_TRUE(is<P::Fog>(Effector::createBossStageFogEffects()));
    EXPECT_TRUE(is<P::Dust>(Effector::createBossStageDustEffects()));

    // Damage numbers: scale 1.2, tinted by element, white for 6.
    auto* label = Effector::createEffectNumericLabel(99, 6);
    EXPECT_FLOAT_EQ(label->getBaseScale(), 1.2f);
    EXPECT_EQ(label->getLabel()->getColor(), engine::Color3B::white());
    EXPECT_EQ(Effector::createEffectNumericLabel(99, 0)->getLabel()->getColor(),
              engine::Color3B(255, 183, 183));
}

TEST_F(EffectorTest, BossBackgroundShaderTintsOnlyForOneToFive) {
    // These are compared as text within the shader source, so the six decimals matter as much as
    // the values: a tint printed as 0.8 would not be found.
    const char* tints[] = {"1.000000, 0.000000, 0.000000", "0.000000, 0.800000, 1.000000",
                           "0.000000, 1.000000, 0.000000", "1.000000, 1.000000, 0.000000",
                           "0.749020, 0.000000, 1.000000"};
    for (int tint = 1; tint <= 5; ++tint) {
        engine::Sprite* bg = engine::Sprite::create();
        ASSERT_TRUE(Effector::setBossStageBGShader(bg, tint)) << tint;
        engine::ShaderProgram* program = bg->getShaderProgram();
        ASSERT_NE(program, nullptr);
        EXPECT_TRUE(program->isLinked());
        EXPECT_EQ(program->getUniformUpdates(), 1);
        // Fixes the attribute slots: position at 0, colour at 1 and texture coordinate at 2.
        EXPECT_EQ(program->getAttribLocation("a_position"), 0);
        EXPECT_EQ(program->getAttribLocation("a_color"), 1);
        EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
        EXPECT_NE(program->getFragmentSource().find(std::string("vec3(") + tints[tint - 1] + ")"),
                  std::string::npos)
            << program->getFragmentSource();
        EXPECT_NE(program->getFragmentSource().find("0.400000);"), std::string::npos);
    }
    // A refused tint must leave the sprite without a program of its own, not just return false.
    for (int tint : {0, 6, 7, -1}) {
        engine::Sprite* bg = engine::Sprite::create();
        EXPECT_FALSE(Effector::setBossStageBGShader(bg, tint)) << tint;
        EXPECT_EQ(bg->getShaderProgram(), nullptr);
    }
    EXPECT_FALSE(Effector::setBossStageBGShader(nullptr, 1));
}

TEST_F(EffectorTest, RandomMotionStaysInItsRanges) {
    using Fenwaro::Constants::Zelvak::DisplaySize;
    // The intervals are random, so many draws are taken. The ranges are 12.5 percent either side
    // of 6, 10 and 12 seconds, for example 6 * 0.875 = 5.25 and 6 * 1.125 = 6.75, with the upper
    // end excluded.
    for (int i = 0; i < 200; ++i) {
        const float s0 = Effector::createEnemyStandingActionInterval(DisplaySize::Size140);
        const float s1 = Effector::createEnemyStandingActionInterval(DisplaySize::Size230);
        const float s2 = Effector::createEnemyStandingActionInterval(DisplaySize::Size350);
        EXPECT_TRUE(s0 >= 5.25f && s0 < 6.75f) << s0;
        EXPECT_TRUE(s1 >= 8.75f && s1 < 11.25f) << s1;
        EXPECT_TRUE(s2 >= 10.5f && s2 < 13.5f) << s2;
    }
    // A float returns to where it began every period, the shadow to its own scale.
    engine::Sprite* body = engine::Sprite::create();
    engine::Sprite* shadow = engine::Sprite::create();
    // The two axes get different scales on purpose for the check below: a pulse that set one scale
    // for both, or started from 1, would break the ratio.
    shadow->setScale(0.7f, 0.3f);
    body->setPosition(100, 100);
    scene->addChild(body);
    scene->addChild(shadow);
    auto motion = Effector::createEnemyFloatingAction(DisplaySize::Size140);
    body->runAction(motion.movement.get());
    shadow->runAction(motion.shadowPulse.get());
    float lowest = 100, highest = 100;
    // Steps 1800 frames, which is 30 s and so covers several periods. Both extremes start at the
    // body's own height of 100.
    for (int f = 0; f < 60 * 30; ++f) {
        app.step();
        lowest = std::min(lowest, body->getPositionY());
        highest = std::max(highest, body->getPositionY());
    }
    // The full swing from lowest to highest point is about 17.5 points. The tolerance leaves room
    // for peaks that fall between two frames.
    EXPECT_NEAR(highest - lowest, 17.5f, 0.5f);
    EXPECT_NEAR(shadow->getScaleX() / 0.7f, shadow->getScaleY() / 0.3f, 1e-3f);
    // The bounds come to 0.595 and 0.812. They are tested on the scale left after 30 s, where an
    // error that added up with each pulse would show.
    EXPECT_GT(shadow->getScaleX(), 0.7f * 0.85f);
    EXPECT_LT(shadow->getScaleX(), 0.7f * 1.16f) << "the pulse does not drift over 30 s";

    // A damage number hops and is gone after 0.75 s.
    auto jump = Effector::createJumpNumericLabelAction(1234, 2);
    jump.node->setPosition(300, 300);
    scene->addChild(jump.node.get());
    jump.node->runAction(jump.action.get());
    mark();
    // The number must already have risen by more than 10 points after 0.1 s. At 0.5 s it may be
    // anywhere from its starting height up to 72 points above it, but still has to be in the
    // scene.
    stepTo(0.1);
    EXPECT_GT(jump.node->getPositionY(), 310);
    stepTo(0.5);
    EXPECT_GE(jump.node->getPositionY(), 300);
    EXPECT_LE(jump.node->getPositionY(), 372);
    EXPECT_NE(jump.node->getParent(), nullptr);
    stepTo(0.76);
    EXPECT_EQ(jump.node->getParent(), nullptr);
}

}  // namespace
