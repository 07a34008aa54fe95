/*
 * Plays the attack layers in a test scene and compares their sprites with the expected state at
 * chosen moments. A test builds a layer, hands it to place, checks what must hold before the
 * start, then calls run and mark, after which play steps the clock through the samples. The tracks
 * of a test share that one clock, so play merges them by time before stepping. Switches in
 * visibility are mostly sampled shortly before and shortly after they are due, which catches a
 * shifted timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/quest/effects/DarknessAttackAllEffect.h"
#include "game/scenes/quest/effects/EarthAttackAllEffect.h"
#include "game/scenes/quest/effects/LightAttackAllEffect.h"
#include "game/scenes/quest/effects/WaterAttackAllEffect.h"
#include "game/scenes/quest/effects/WaterAttackEffect.h"
#include "tests/game/quest/effects/EffectsTestSupport.h"

// Each effect sampled at chosen times (frames of 1/60 s after `run`) against its timeline.
namespace {

using namespace Fenwaro::Scenes::Quest;
using questeffects::Look;
namespace SE = Fenwaro::ResourcesPath::SE;

// Dividing by 60.0 keeps the fraction, which integer division would drop: F(30) is 0.5, not 0.
constexpr double F(int frames) {
    return frames / 60.0;
}

// The node is borrowed: it belongs to the layer in the scene, which has to outlive the call to
// play. The name ends up in the failure message.
struct Track {
    std::string name;
    const engine::Node* node;
    std::vector<Look> looks;
};

class AttackEffectsTest : public questeffects::Fixture {
protected:
    // Returns the concrete type it was given, so that a test can go on to call the layer's own
    // getters.
    template <class L>
    L* place(L* layer) {
        EXPECT_NE(layer, nullptr);
        layer->setPosition(360, 800);
        scene->addChild(layer);
        return layer;
    }
    // Samples every track in time order.
    void play(std::vector<Track> tracks) {
        struct Sample {
            double t;
            const Track* track;
            Look look;
        };
        std::vector<Sample> samples;
        // A sample keeps a pointer to its track, which holds because tracks is a by-value
        // parameter that stays unchanged until the end of play.
        for (const Track& tr : tracks) {
            for (const Look& l : tr.looks)
                samples.push_back({l.t, &tr, l});
        }
        // The clock runs forward, so tracks cannot be played one after another. In the shard test,
        // frames 0, 2, 6, 30, 56, 66 and 2, 30 become 0, 2, 2, 6, 30, 30, 56, 66. The stable sort
        // keeps samples of the same moment in track order.
        std::stable_sort(samples.begin(), samples.end(),
                         [](const Sample& a, const Sample& b) { return a.t < b.t; });
        for (const Sample& s : samples) {
            stepTo(s.t);
            questeffects::expectLook(s.track->node, s.look, s.track->name);
        }
    }
};

TEST_F(AttackEffectsTest, WaterShardsSpringUpHoldAndFlyApart) {
    auto* fx = place(WaterAttackEffect::create());
    EXPECT_FALSE(fx->getShard(0)->isVisible()) << "built hidden";
    fx->setGlobalZOrder(7);
    for (int i = 0; i < WaterAttackEffect::kShards; ++i)
        EXPECT_FLOAT_EQ(fx->getShard(i)->getGlobalZOrder(), 7);
    fx->run();
    // Times count from this mark, so it follows run before the clock moves.
    mark();
    EXPECT_EQ(soundsPlayed(SE::Puzzle_AttackWater), 1);
    // Shard 0: scale 1, 165 degrees, so it flies along (cos -75, sin -75) by 0.75 of 170 points.
    const float h = fx->getShard(0)->getContentSize().height;
    // With a height of 170 this gives dx = 33.0 and dy = -123.2, so the shard ends near (208,
    // 51.8) after starting from (175, 175).
    const float dx = 0.258819f * 0.75f * h, dy = -0.965926f * 0.75f * h;
    // The flight begins at 0.78 s and lasts 0.3 s. Frame 56 is 0.933 s, so p = 0.511: opacity has
    // fallen from 200 to about 98 and the shard has covered half its way.
    const float p = (F(56) - 0.78) / 0.3;
    // Shard 3: scale 0.46.
    play({
        {"shard 0",
         fx->getShard(0),
         {{0, true, 200, 1, 0, 175, 175, 165},
          {F(2), true, 200, 1, 0.278f},
          {F(6), true, 200, 1, 1},
          {F(30), true, 200, 1, 1, 175, 175},
          {F(56), true, 200 * (1 - p), 1, 1, 175 + dx * p, 175 + dy * p},
          {F(66), true, 0, 1, 1, 175 + dx, 175 + dy}}},
        {"shard 3",
         fx->getShard(3),
         {{F(2), true, NAN, 0.46f, 0.128f}, {F(30), true, 200, 0.46f, 0.46f, NAN, NAN, 350}}},
    });
}

TEST_F(AttackEffectsTest, IceFieldsGrowInTurnAndBreakAway) {
    auto* fx = place(WaterAttackAllEffect::create());
    EXPECT_EQ(fx->getPart(0)->getPositionX(), -40);
    EXPECT_EQ(fx->getPart(1)->getPositionX(), 360);
    EXPECT_EQ(fx->getPart(2)->getPositionX(), 760);
    fx->setGlobalZOrder(7);
    EXPECT_FLOAT_EQ(fx->getPart(2)->getSprite(6)->getGlobalZOrder(), 7)
        << "through the parts to their sprites";
    fx->run();
    mark();
    EXPECT_EQ(soundsPlayed(SE::Puzzle_EntireAttackWater), 1);
    IceEffect* first = fx->getPart(0);
    IceEffect* last = fx->getPart(2);
    // Frame 9 shows the stagger: spike 1 is half grown in part 0 while the same spike in part 2
    // still has no height.
    play({
        {"burst",
         first->getSprite(0),
         {{F(4), true, 200, 0.513f}, {F(30), true, 200, 1}, {F(96), true, 70, 1}, {F(102), true, 0}}},
        // Spike 1 of part 0 grows at 0.13 s; the same spike of part 2 starts 0.025 s later.
        {"spike 1",
         first->getSprite(1),
         {{F(7), true, 200, 1, 0}, {F(9), true, 200, 1, 0.5f}, {F(12), true, 200, 1, 1, 239, 18}}},
        {"late spike 1",
         last->getSprite(1),
         {{F(9), true, 200, 1, 0}, {F(11), true, 200, 1, 0.5f}, {F(13), true, 200, 1, 1}}},
        // Spike 2 (340 degrees, delay 0.69 s) turns by -30 while it fades.
        {"spike 2",
         first->getSprite(2),
         {{F(40), true, 200, 1, 0, 92, 36, 340},
          {F(45), true, 200, 1, 1},
          {F(120), true, 0, NAN, NAN, NAN, NAN, 310}}},
    });
}

TEST_F(AttackEffectsTest, SandCloudSweepsTheRowAsRocksBurst) {
    auto* fx = place(EarthAttackAllEffect::create());
    fx->setGlobalZOrder(7);
    EXPECT_FLOAT_EQ(fx->getCloud()->getGlobalZOrder(), 7);
    EXPECT_FLOAT_EQ(fx->getRock(0)->getGlobalZOrder(), 0) << "the rocks keep 0";
    // Mirroring is a negative X scale, so growth must act on the size and keep the sign: 0.56 *
    // 1.7 = 0.952, seen below as -0.952 across and 0.952 up.
    EXPECT_FLOAT_EQ(fx->getRock(1)->getScaleX(), -0.56f) << "mirrored";
    fx->run();
    mark();
    EXPECT_EQ(soundsPlayed(SE::Puzzle_EntireAttackEarth), 1);
    // The entry starts at 0.06 s and lasts 0.22 s. Frame 12 is 0.2 s, so in = 0.636: opacity 162,
    // scale 2.36, position about (242, 237).
    const float in = (F(12) - 0.06) / 0.22;
    play({
        {"cloud",
         fx->getCloud(),
         {{F(3), true, 0, 3, 3, 540, 180},
          {F(12), true, 255 * in, 3 - in, 3 - in, 540 - 468 * in, 180 + 90 * in},
          {F(56), true, 255, 2, 2, 647.9f, 270},
          {F(75), false}}},
        {"rock 0",
         fx->getRock(0),
         {{F(18), false}, {F(21), true, 187, 1.424f, 1.424f, 91, 387}, {F(30), true, 0, 2.04f, 2.04f}}},
        {"rock 1", fx->getRock(1), {{F(20), false}, {F(30), true, 0, -0.952f, 0.952f}}},
        {"rock 8", fx->getRock(8), {{F(54), false}, {F(56), true}, {F(64), true, 0, -2.142f, 2.142f}}},
    });
    // The last sample above was frame 75, where the cloud is already hidden, so this shows that
    // the picture cycle goes on regardless of visibility.
    const auto* frame1 = fx->getCloud()->getSpriteFrame();
    app.step(2);
    EXPECT_NE(fx->getCloud()->getSpriteFrame(), frame1) << "the cloud keeps cycling its three frames";
}

TEST_F(AttackEffectsTest, LightningStrikesInWavesAndSoundsWhenBuilt) {
    auto* fx = place(LightAttackAllEffect::create());
    EXPECT_EQ(soundsPlayed(SE::Puzzle_EntireAttackLight), 1) << "on building, before run";
    fx->setGlobalZOrder(7);
    EXPECT_FLOAT_EQ(fx->getBigThunder()->getBolt()->getGlobalZOrder(), 0) << "its setter does nothing";
    EXPECT_NEAR(fx->getBigThunder()->getScaleX(), 720 / 326.0f, 1e-5);
    // Stops the test on a wrong count, because elements 0 and 7 are indexed below.
    ASSERT_EQ(fx->getSmallThunders().size(), 8u);
    EXPECT_EQ(fx->getBigThunder()->getBolt()->getDisplayName(), ThunderEffect::kBigBoltFrame);
    fx->run();
    mark();
    ThunderEffect* big = fx->getBigThunder();
    ThunderEffect* group0 = fx->getSmallThunders()[0].second.get();
    ThunderEffect* group2 = fx->getSmallThunders()[7].second.get();
    // The big bolt fades out and stays visible at opacity 0, while its ground picture is switched
    // off. The small groups follow only after the big strike is over, from about 0.8 s and 1.0 s.
    play({
        {"big bolt",
         big->getBolt(),
         {{F(9), false}, {F(12), true, 255}, {F(27), true, 143}, {F(40), true, 0}}},
        {"big flash", big->getFlash(0), {{F(12), false}, {F(21), true}, {F(40), true, 0}}},
        {"big ground", big->getGround(), {{F(9), false}, {F(12), true}, {F(22), false}}},
        {"group 0 bolt", group0->getBolt(), {{F(48), false}, {F(50), true}}},
        {"group 2 bolt", group2->getBolt(), {{F(59), false}, {F(61), true}}},
    });
}

TEST_F(AttackEffectsTest, DarkCoreSwellsWhileBoltsFlashByGroup) {
    auto* fx = place(DarknessAttackAllEffect::create());
    fx->setGlobalZOrder(7);
    EXPECT_FLOAT_EQ(fx->getCore()->getGlobalZOrder(), 7);
    EXPECT_FLOAT_EQ(fx->getBolt(9)->getGlobalZOrder(), 7);
    EXPECT_EQ(fx->getBolt(0)->getAnchorPoint(), engine::Vec2(0, 0.5f));
    fx->run();
    mark();
    EXPECT_EQ(soundsPlayed(SE::Puzzle_EntireAttackDarkness), 1);
    // Bolt A checks both flashes: on from 0.41 to 0.57 s, so frame 27 (0.45 s) shows it and frame
    // 36 (0.6 s) does not. The core jumps from scale 1 to 4.759 within two frames, then creeps
    // towards 5.
    play({
        {"core",
         fx->getCore(),
         {{F(12), true, 255, 0},
          {F(14), true, 255, 1},
          {F(16), true, 255, 4.759f},
          {F(43), true, 255, 4.998f},
          {F(75), true, 0, 0}}},
        // Group A at 0.41 and 0.63 s, group C at 0.31, 0.53 and 1.0 s; each flash lasts 0.16 s.
        {"bolt A",
         fx->getBolt(0),
         {{F(24), false}, {F(27), true}, {F(36), false}, {F(42), true}, {F(51), false}}},
        {"bolt C",
         fx->getBolt(5),
         {{F(18), false}, {F(20), true}, {F(30), false}, {F(33), true}, {F(61), true}, {F(71), false}}},
    });
}

}  // namespace
