/*
 * Checks the scene that plays out a creature's gain in experience: first the timeline, then the
 * count of level, remainder and gauge, then the growing status panel, and last the tap that leads
 * back to the menu. The fixture stores the creature as it stands after the gain and hands the
 * scene the experience and skill level from before, so the display has to bridge the two. The
 * tests move time by frames and taps and read labels by node path. Those that loop over cases end
 * each scene before starting the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/reinforce/ReinforceScene.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/evolution/ResultSceneTestSupport.h"

namespace {

using engine::testing::TestApp;
using Fenwaro::Scenes::Reinforce::ReinforceScene;
namespace SE = Fenwaro::ResourcesPath::SE;
using Fenwaro::Scenes::Opening::HandOver;

// Species 1 of the local server's data: exp type 1, max level 20. Cumulative experience of its levels:
constexpr int kExpOfLevel[] = {0, 0, 11, 59, 164, 337, 588, 927};
// The last step is 16551 - 14458 = 2093 wide, the span the gauge is measured against at level 19.
constexpr int kExpOfLevel19 = 14458;
constexpr int kExpOfLevel20 = 16551;
// The owned creature's own id, kept apart from its species id 1; the menu must get this one back.
constexpr int kBase = 9001;
// When the layout's timeline ends (res/layout/ReinforceScene.json).
constexpr double kTimeline = 2.6;

// There is no level before: the scene has to find it from expBefore, as 11 gives level 2.
struct Reinforcement {
    const char* name;
    int expBefore, expAfter, levelAfter;
    int skillBefore, skillAfter;
};

class ReinforceSceneTest : public resulttest::Fixture {
protected:
    // Returns null when no scene is made, so callers assert on the result before using it. On
    // success one frame has already been stepped.
    ReinforceScene* start(const Reinforcement& r, bool great = false,
                          const std::vector<int>& materials = {26, 27}) {
        // The record holds the state after the gain and must be in place before createScene, which
        // gets only the id and the earlier figures.
        own({{{"user_zelvak_id", kBase},
              {"zelvak_id", 1},
              {"level", r.levelAfter},
              {"exp", r.expAfter},
              {"skill_lv", r.skillAfter}}});
        engine::Scene* scene =
            ReinforceScene::createScene(kBase, materials, great, r.expBefore, r.skillBefore);
        if (!scene) return nullptr;
        director()->runWithScene(scene);
        app.step();
        return layerOf<ReinforceScene>(scene);
    }

    // A wrong path or a node that is no label yields a text naming the path, so a comparison fails
    // readably instead of crashing on null.
    static std::string text(const ReinforceScene* scene, const std::string& path) {
        auto* label = dynamic_cast<engine::Label*>(scene->nodeAt(path));
        return label ? label->getString() : "<no label at " + path + ">";
    }

    // Frame by frame until the scene is ready (or `seconds` passed): every level shown after the first
    // and every remainder written.
    struct Watch {
        std::vector<std::string> levels;
        std::vector<std::string> remainders;
    };
    // The texts on entry are the baseline and are not recorded. Sampling is once a frame, so of
    // several changes within one frame only the last is seen.
    Watch watch(const ReinforceScene* scene, double seconds) {
        Watch w;
        std::string level = text(scene, "5/2");
        std::string remain = text(scene, "5/4");
        for (int frame = 0; frame < static_cast<int>(seconds / TestApp::kFrame); ++frame) {
            app.step();
            // The assignment inside push_back also moves the baseline on, so a text is recorded
            // once and not again on each frame it stays.
            if (text(scene, "5/2") != level) w.levels.push_back(level = text(scene, "5/2"));
            if (text(scene, "5/4") != remain) w.remainders.push_back(remain = text(scene, "5/4"));
        }
        return w;
    }

    static const Fenwaro::Data::ZelvakBaseInfo& species() {
        return *Fenwaro::Data::Local::ZelvakDataManager::getInstance()->getZelvakBaseInfo(1);
    }
};

// Level 6 starts at 588, so the remainder goes from 588 - 337 = 251 to 588 - 400 = 188, and the
// gauge ends at 63 of 251.
const Reinforcement kWithinLevel{"within level 5", kExpOfLevel[5], 400, 5, 1, 1};
// 600 is 12 past the start of level 6 (588) and 327 short of level 7 (927), hence a final gauge of
// 12 out of 339.
const Reinforcement kFourLevels{"level 2 to 6", kExpOfLevel[2], 600, 6, 1, 2};
// Ends 500 above the last threshold: the surplus must show neither as a remainder nor as a gauge
// beyond 100.
const Reinforcement kToMax{"level 19 to max", kExpOfLevel19 + 100, kExpOfLevel20 + 500, 20, 3, 3};
const Reinforcement kAtMax{"at max, skill only", kExpOfLevel20, kExpOfLevel20, 20, 2, 3};
// Equal experience before and after must leave the count still and yet let the scene reach its
// end.
const Reinforcement kNoGain{"no experience gained", 400, 400, 5, 1, 2};

TEST_F(ReinforceSceneTest, TheLevelPanelCountsOverTheLevelTable) {
    // The expected texts include their padding: the level is two characters wide and the remainder
    // five, so the spaces matter.
    struct Case {
        Reinforcement r;
        const char *levelBefore, *captionBefore, *remainBefore;
        float gaugeBefore;
        std::vector<std::string> levelUps;
        const char *captionAfter, *remainAfter;
        float gaugeAfter;
    };
    const Case cases[] = {
        {kWithinLevel,
         "Lv 5",
         "次のレベルまであと",
         "  251",
         0,
         {},
         "次のレベルまであと",
         "  188",
         100.f * 63 / 251},
        {kFourLevels,
         "Lv 2",
         "次のレベルまであと",
         "   48",
         0,
         {"Lv 3", "Lv 4", "Lv 5", "Lv 6"},
         "次のレベルまであと",
         "  327",
         100.f * 12 / 339},
        {kToMax, "Lv19", "次のレベルまであと", " 1993", 100.f * 100 / 2093, {"Lv20"}, "レベル最大", "", 100},
        {kAtMax, "Lv20", "レベル最大", "", 100, {}, "レベル最大", "", 100},
        {kNoGain,
         "Lv 5",
         "次のレベルまであと",
         "  188",
         100.f * 63 / 251,
         {},
         "次のレベルまであと",
         "  188",
         100.f * 63 / 251},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r.name);
        ReinforceScene* scene = start(c.r);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(text(scene, "5/2"), c.levelBefore);
        EXPECT_EQ(text(scene, "5/3"), c.captionBefore);
        EXPECT_EQ(text(scene, "5/4"), c.remainBefore);
        EXPECT_NEAR(scene->getGauge()->getValue(), c.gaugeBefore, 0.01f);
        EXPECT_FALSE(scene->nodeAt("5/6")->isVisible());

        // Long enough for the timeline, the count over four levels and the growth of the panel, as
        // the scene must be ready to leave afterwards.
        const Watch w = watch(scene, kTimeline + 6);
        EXPECT_EQ(w.levels, c.levelUps);
        EXPECT_EQ(text(scene, "5/3"), c.captionAfter);
        EXPECT_EQ(text(scene, "5/4"), c.remainAfter);
        // Each step adds 2, so the count may end up to one step past the exact point.
        EXPECT_GE(scene->getGauge()->getValue(), c.gaugeAfter - 0.01f);
        EXPECT_LE(scene->getGauge()->getValue(), c.gaugeAfter + ReinforceScene::kGaugeStep);
        EXPECT_TRUE(scene->isReadyToLeave());
        EXPECT_FALSE(scene->nodeAt("5/6")->isVisible());
        director()->end();
        app.step();
    }
}

TEST_F(ReinforceSceneTest, WithinOneLevelTheRemainderRunsDownInStepsOf16Milliseconds) {
    ReinforceScene* scene = start(kWithinLevel);
    ASSERT_NE(scene, nullptr);
    // Stops a frame short of the timeline's end, where the starting remainder must still stand.
    app.advance(kTimeline - TestApp::kFrame);
    EXPECT_EQ(text(scene, "5/4"), "  251") << "nothing counts before the timeline ends";
    // From 251 to 188 over n = 12 (half of 25.1 points of gauge): 13 steps of 0.016 s, then the panel.
    std::vector<int> expected;
    // Both ends are included, giving 13 values. Multiplying before dividing matters: 63 * 12 / 12
    // is 63 and ends on 188, whereas 63 / 12 first would cut to 5 and end on 191.
    for (int i = 0; i <= 12; ++i)
        expected.push_back(251 - 63 * i / 12);
    const Watch w = watch(scene, 13 * ReinforceScene::kStepSeconds + 2 * TestApp::kFrame);
    // An empty list would let the loop below pass unchecked and make back() undefined.
    ASSERT_FALSE(w.remainders.empty());
    // Frames and count steps need not coincide, so a step may go unseen. The values are therefore
    // only looked up in the list; stoi skips the padding.
    for (const std::string& shown : w.remainders)
        EXPECT_NE(std::find(expected.begin(), expected.end(), std::stoi(shown)), expected.end()) << shown;
    EXPECT_EQ(w.remainders.back(), "  188");
    EXPECT_TRUE(scene->getChildByTag(ReinforceScene::kStatusPanelTag)->isVisible()) << "the panel grows";
    EXPECT_FALSE(scene->isReadyToLeave());
    app.advance(ReinforceScene::kStatusGrowSeconds + TestApp::kFrame);
    EXPECT_TRUE(scene->isReadyToLeave());
    EXPECT_FLOAT_EQ(scene->getChildByTag(ReinforceScene::kStatusPanelTag)->getScale(), 1);
}

// The figures are read right after the start, while the panel is still hidden: its labels are
// filled in before it is shown.
TEST_F(ReinforceSceneTest, TheStatPanelShowsTheFiguresBeforeAndTheGains) {
    ReinforceScene* scene = start(kFourLevels);
    ASSERT_NE(scene, nullptr);
    const auto& s = species();
    const int hp2 = s.getCurStatus(s.getHpMin(), s.getHpMax(), 2);
    const int hp6 = s.getCurStatus(s.getHpMin(), s.getHpMax(), 6);
    const int attack2 = s.getCurStatus(s.getAttackMin(), s.getAttackMax(), 2);
    const int attack6 = s.getCurStatus(s.getAttackMin(), s.getAttackMax(), 6);
    // Without a real gain between levels 2 and 6 the "+" labels would prove little.
    ASSERT_GT(hp6, hp2);
    EXPECT_EQ(text(scene, "6/1"), std::to_string(hp2));
    EXPECT_EQ(text(scene, "6/2"), std::to_string(attack2));
    EXPECT_EQ(text(scene, "6/4"), "1");
    EXPECT_EQ(text(scene, "6/5"), "+" + std::to_string(hp6 - hp2));
    EXPECT_EQ(text(scene, "6/6"), "+" + std::to_string(attack6 - attack2));
    EXPECT_EQ(text(scene, "6/8"), "+1");
    EXPECT_FALSE(scene->getChildByTag(ReinforceScene::kStatusPanelTag)->isVisible());
}

TEST_F(ReinforceSceneTest, AGreatSuccessShowsItsStageAndPlaysTheThirdSound) {
    const struct {
        bool great;
        int successSounds;
    } cases[] = {{false, 2}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.great ? "great" : "normal");
        // The sounds are counted per case, so the calls of the former case must go first.
        app.audio().clearCalls();
        ReinforceScene* scene = start(kWithinLevel, c.great);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getChildByTag(ReinforceScene::kSuccessTag)->isVisible(), !c.great);
        EXPECT_EQ(scene->getChildByTag(ReinforceScene::kGreatSuccessTag)->isVisible(), c.great);
        app.advance(1.2);
        EXPECT_EQ(played(SE::Fusion), 1);
        EXPECT_EQ(played(SE::FusionFlash), 1);
        engine::Node* flash =
            scene->getChildByTag(ReinforceScene::kEffectHolderTag)->getChildByTag(ReinforceScene::kFlashTag);
        ASSERT_NE(flash, nullptr);
        const float height = scene->nodeAt("1/1000")->getContentSize().height;
        // The flash is centred on the node at 1/1000: x 360, and half that node's height above y
        // 340.
        EXPECT_EQ(flash->getPosition(), engine::Vec2(360, 340 + height / 2));
        app.advance(0.1);
        EXPECT_NEAR(flash->getScale(), 1, 0.05f);
        // 1.2 + 0.1 + 1.3 adds up to the 2.6 of the timeline, when both stages must be hidden
        // again.
        app.advance(kTimeline - 1.3);
        EXPECT_EQ(played(SE::LevelUpGreatSuccess), c.successSounds);
        EXPECT_FALSE(scene->getChildByTag(ReinforceScene::kSuccessTag)->isVisible());
        EXPECT_FALSE(scene->getChildByTag(ReinforceScene::kGreatSuccessTag)->isVisible());
        director()->end();
        app.step();
    }
}

TEST_F(ReinforceSceneTest, ASkipJumpsToTheEndAndTheTimelineNeverCountsAgain) {
    // Mid-timeline, mid-count between levels, and mid-count at the last level.
    const double skipAt[] = {1.0, kTimeline + 0.3, kTimeline + 0.9};
    for (double at : skipAt) {
        SCOPED_TRACE(at);
        ReinforceScene* scene = start(kFourLevels);
        ASSERT_NE(scene, nullptr);
        app.advance(at);
        // Makes sure the tap comes as a skip: the panel must not have appeared by itself yet.
        ASSERT_FALSE(scene->getChildByTag(ReinforceScene::kStatusPanelTag)->isVisible());
        app.tap({360, 200});
        EXPECT_EQ(text(scene, "5/2"), "Lv 6");
        EXPECT_EQ(text(scene, "5/4"), "  327");
        // A skip sets the exact value, so the tolerance is far tighter than the whole step allowed
        // after a normal count.
        EXPECT_NEAR(scene->getGauge()->getValue(), 100.f * 12 / 339, 0.01f);
        EXPECT_FALSE(scene->getAnimationManager()->isRunning());
        EXPECT_TRUE(scene->getChildByTag(ReinforceScene::kStatusPanelTag)->isVisible());

        // For the skip at 1.0 this wait runs past the moment the timeline would have ended, so a
        // count still started from there would be recorded.
        const Watch w = watch(scene, kTimeline + 3);
        // The message is evaluated only on failure, when the list has an entry, so front() is
        // never called on an empty one.
        EXPECT_TRUE(w.levels.empty()) << "no level counted again, first " << w.levels.front();
        EXPECT_TRUE(w.remainders.empty());
        EXPECT_FALSE(scene->nodeAt("5/6")->isVisible());
        EXPECT_TRUE(scene->isReadyToLeave());
        EXPECT_FALSE(menuIsRunning()) << "the skipping tap does not leave";
        director()->end();
        app.step();
    }
}

// At the last level there is no next threshold to measure against, so the skip has to set a full
// gauge and an empty remainder itself.
TEST_F(ReinforceSceneTest, ASkipToTheMaximumLevelFillsTheGauge) {
    ReinforceScene* scene = start(kToMax);
    ASSERT_NE(scene, nullptr);
    app.advance(1.0);
    app.tap({360, 200});
    EXPECT_EQ(text(scene, "5/2"), "Lv20");
    EXPECT_EQ(text(scene, "5/3"), "レベル最大");
    EXPECT_EQ(text(scene, "5/4"), "");
    EXPECT_FLOAT_EQ(scene->getGauge()->getValue(), 100);
}

TEST_F(ReinforceSceneTest, OnlyATapAfterThePanelHasGrownReturnsToTheReinforcePageOfTheCreature) {
    ReinforceScene* scene = start(kWithinLevel);
    ASSERT_NE(scene, nullptr);
    app.advance(1.0);
    app.tap({360, 200});  // the skip
    app.advance(ReinforceScene::kStatusGrowSeconds / 2);
    const engine::Node* panel = scene->getChildByTag(ReinforceScene::kStatusPanelTag);
    // Taken halfway through the growth; had the next tap restarted it, the scale would fall back
    // below this value.
    const float grown = panel->getScale();
    app.tap({360, 640});
    app.step(2);
    EXPECT_FALSE(menuIsRunning()) << "the panel is still growing";
    EXPECT_GT(panel->getScale(), grown) << "a second skip does not start the panel over";
    app.advance(ReinforceScene::kStatusGrowSeconds);
    ASSERT_TRUE(scene->isReadyToLeave());

    // A closed guard, or a menu that cannot be made, holds the way back; the next tap once both are
    // fine goes.
    Keltra::TransitionSupport::getInstance() = false;
    app.tap({360, 640});
    app.step(2);
    EXPECT_FALSE(menuIsRunning());
    Keltra::TransitionSupport::getInstance() = true;
    HandOver::setMenuFactory([](int) -> engine::Scene* { return nullptr; });
    app.tap({360, 640});
    app.step(2);
    // With no menu made, the same layer must keep running, ready for another tap.
    EXPECT_EQ(layerOf<ReinforceScene>(director()->getRunningScene()), scene);
    EXPECT_TRUE(Keltra::TransitionSupport::getInstance()) << "a failed menu leaves the guard open";
    // The factory outlives the scene, so the failing one is removed before the tap that must
    // succeed.
    HandOver::setMenuFactory({});
    app.tap({360, 640});
    app.step(2);
    EXPECT_TRUE(menuIsRunning());
    EXPECT_EQ(HandOver::lastMenuEntrance(), ReinforceScene::kMenuEntrance);
    const engine::ValueMap& values = HandOver::lastMenuValues();
    // Stops the test here if the key is missing, since at() would throw on it.
    ASSERT_EQ(values.count(ReinforceScene::kReinforceValueKey), 1u);
    EXPECT_EQ(values.at(ReinforceScene::kReinforceValueKey).asInt(), kBase);
}

TEST_F(ReinforceSceneTest, AnUnknownBaseGivesNoScene) {
    // Nothing is owned, so the id 4242 matches no creature, and createScene answers with null
    // rather than an empty scene.
    own({});
    EXPECT_EQ(ReinforceScene::createScene(4242, {26}, false, 0, 1), nullptr);
}

TEST_F(ReinforceSceneTest, Screenshots) {
    ASSERT_NE(start(kFourLevels, true, {26, 27, 28, 29, 30}), nullptr);
    // The moments follow the stages in order, from the materials through flash and count to the
    // grown panel at 7.1 seconds.
    shoot({{0.3, "reinforce_1_materials"},
           {1.3, "reinforce_2_flash"},
           {2.0, "reinforce_3_great_success"},
           {kTimeline + 0.5, "reinforce_4_counting"},
           {kTimeline + 4.5, "reinforce_5_status"}});
}

}  // namespace
