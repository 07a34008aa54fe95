/*
 * Checks the evolution scene from its parts up to a whole run: the material slots, the glowing
 * creature copies, the scene as built, and then its timeline through to the menu. The tests move
 * time forward with the TestApp and find effects by child tag, sounds by the recorded audio calls
 * and scene changes by the director's stack. The old creature is named by species id but the new
 * one by owned id, so the fixture must store owned creatures before a scene can be created.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/evolution/EvolutionScene.h"
#include "game/scenes/evolution/MaterialZelvakManager.h"
#include "game/scenes/evolution/ZelvakLayerFactory.h"
#include "game/scenes/gacha/GetZelvakLayer.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/evolution/ResultSceneTestSupport.h"

namespace {

using engine::testing::TestApp;
using Fenwaro::Scenes::ZelvakIcon;
using Fenwaro::Scenes::Evolution::EvolutionScene;
using Fenwaro::Scenes::Evolution::MaterialZelvakManager;
using Fenwaro::Scenes::Evolution::ZelvakLayerFactory;
using Fenwaro::Scenes::Gacha::GetZelvakLayer;
namespace SE = Fenwaro::ResourcesPath::SE;

// In the local server's data 1 (rarity 2) evolves into 2 (rarity 4) with materials 26 and 27, and 2
// into 3 (rarity 5) with 26, 27 and 28; 3 does not evolve.
constexpr int kEvolvedTo2 = 7002;
// Owned ids here are 7000 plus the species id, so 7003 is a creature of species 3.
constexpr int kEvolvedTo3 = 7003;
constexpr int kEvolvedTo1 = 7001;
// Species 16 has rarity 3, species 26 rarity 1.
constexpr int kOwned16 = 7016;
constexpr int kOwned26 = 7026;

// The timeline's moments (res/layout/EvolutionScene.json).
constexpr double kGather = 0.5;
// These are seconds from the start of the scene and must be kept equal to the layout's. The
// timeline test advances by their differences, such as 1.8 - 0.5 = 1.3 s from the gathering to the
// thunder.
constexpr double kThunder = 1.8;
constexpr double kShow = 3.0;

class EvolutionSceneTest : public resulttest::Fixture {
protected:
    void SetUp() override {
        // The base set-up loads the master data, and it has to come first: an owned creature whose
        // species is unknown is left out of the list.
        Fixture::SetUp();
        own({{{"user_zelvak_id", kEvolvedTo1}, {"zelvak_id", 1}, {"level", 1}},
             {{"user_zelvak_id", kEvolvedTo2}, {"zelvak_id", 2}, {"level", 1}},
             {{"user_zelvak_id", kEvolvedTo3}, {"zelvak_id", 3}, {"level", 1}},
             {{"user_zelvak_id", kOwned16}, {"zelvak_id", 16}, {"level", 1}},
             {{"user_zelvak_id", kOwned26}, {"zelvak_id", 26}, {"level", 1}}});
    }

    // Runs one frame before returning, so later advances count from a scene that is already one
    // frame old. Gives null when the scene can't be created, which callers check with ASSERT_NE.
    EvolutionScene* start(int oldZelvakId, int newUserZelvakId) {
        engine::Scene* scene = EvolutionScene::createScene(oldZelvakId, newUserZelvakId);
        if (!scene) return nullptr;
        director()->runWithScene(scene);
        app.step();
        return layerOf<EvolutionScene>(scene);
    }

    // The master ids shown in the five slots, -1 for an empty slot.
    static std::vector<int> slotContents(const engine::Node* holder) {
        std::vector<int> ids;
        for (int slot = 0; slot < MaterialZelvakManager::kSlots; ++slot) {
            const engine::Node* node = holder->getChildByTag(slot);
            const auto& children = node->getChildren();
            // Two children in one slot mean that an earlier fill was not cleared. The empty list
            // returned here can't equal an expected list of five, so the comparison fails.
            if (children.size() > 1) return {};
            const auto* icon = children.empty() ? nullptr : dynamic_cast<const ZelvakIcon*>(children[0]);
            ids.push_back(icon ? icon->getZelvakId() : -1);
        }
        return ids;
    }

    // The slots carry the tags 0 to 4, by which slotContents looks them up. Callers keep the
    // holder in a RefPtr.
    static engine::Node* slotHolder() {
        engine::Node* holder = engine::Node::create();
        for (int slot = 0; slot < MaterialZelvakManager::kSlots; ++slot) {
            engine::Node* node = engine::Node::create();
            node->setTag(slot);
            holder->addChild(node);
        }
        return holder;
    }
};

TEST_F(EvolutionSceneTest, MaterialsFillTheSlotsFromTheMiddleOutward) {
    struct Case {
        std::vector<int> materials;
        std::vector<int> slots;
    };
    // The places depend on how many materials there are. Two take slots 1 and 3, three take 0, 2
    // and 4, and four leave only the middle one empty. A species without a record still counts:
    // {26, 999, 28} is laid out as three, with slot 2 left bare.
    const Case cases[] = {
        {{}, {-1, -1, -1, -1, -1}},
        {{26}, {-1, -1, 26, -1, -1}},
        {{26, 27}, {-1, 26, -1, 27, -1}},
        {{26, 27, 28}, {26, -1, 27, -1, 28}},
        {{26, 27, 28, 29}, {26, 27, -1, 28, 29}},
        {{26, 27, 28, 29, 30}, {26, 27, 28, 29, 30}},
        // More than five: the first five; a species without a record leaves its slot empty.
        {{26, 27, 28, 29, 30, 31}, {26, 27, 28, 29, 30}},
        {{26, 999, 28}, {26, -1, -1, -1, 28}},
        // The same species twice is two icons.
        {{26, 26}, {-1, 26, -1, 26, -1}},
    };
    engine::RefPtr<engine::Node> holder(slotHolder());
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.materials));
        // Reused on purpose: each fill starts from what the last one left.
        ASSERT_TRUE(MaterialZelvakManager::setMaterials(holder.get(), c.materials));
        EXPECT_EQ(slotContents(holder.get()), c.slots);
    }
}

TEST_F(EvolutionSceneTest, AHolderWithoutItsFiveSlotsIsRefused) {
    engine::RefPtr<engine::Node> holder(slotHolder());
    // Four slots are not enough, even though the single material would go into the middle one,
    // which is still there.
    holder->removeChildByTag(4);
    EXPECT_FALSE(MaterialZelvakManager::setMaterials(holder.get(), {26}));
    EXPECT_FALSE(MaterialZelvakManager::setMaterials(nullptr, {26}));
}

TEST_F(EvolutionSceneTest, TheGlowCopiesStandOnTheFloorAndTheOuterOnesPulseAfterTheirDelays) {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    engine::Layer* layer = ZelvakLayerFactory::create(2);
    ASSERT_NE(layer, nullptr);
    // The layer has to hang in the running scene, or its actions would not advance with the
    // frames.
    scene->addChild(layer);
    app.step();
    EXPECT_EQ(layer->getContentSize(), director()->getWinSize());
    ASSERT_EQ(layer->getChildren().size(), 3u);
    // The position in this list is also the index that createAction takes: 0 and 2 are the outer
    // copies, 1 the middle one.
    std::vector<engine::Node*> copies(layer->getChildren().begin(), layer->getChildren().end());
    const int opacities[] = {100, 255, 100};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i]->getOpacity(), opacities[i]);
        // The anchor is the bottom centre, so the position marks the point on the floor and a
        // growing copy rises from it instead of spreading downward.
        EXPECT_EQ(copies[i]->getAnchorPoint(), engine::Vec2(0.5f, 0));
        EXPECT_EQ(copies[i]->getPosition(), engine::Vec2(360, 340));
    }
    EXPECT_EQ(ZelvakLayerFactory::createAction(1), nullptr) << "the middle copy keeps still";

    // Frame by frame: when each copy starts and stops pulsing, how far it grows and how often it peaks.
    struct Watch {
        // first and last are the times at which the scale was seen away from 1, with -1 for never.
        // before and previous are the two latest samples, from which a peak is recognised.
        double first = -1, last = -1;
        float largest = 1;
        int peaks = 0;
        float before = 1, previous = 1;
    };
    Watch watches[3];
    // The run must outlast the longer pulse series, because the checks below want each copy back
    // at rest.
    for (int frame = 1; frame <= 150; ++frame) {
        app.step();
        const double now = frame * TestApp::kFrame;
        for (int i = 0; i < 3; ++i) {
            Watch& w = watches[i];
            const float scale = copies[i]->getScale();
            if (scale != 1) {
                if (w.first < 0) w.first = now;
                w.last = now;
            }
            w.largest = std::max(w.largest, scale);
            // A peak is a sample above both its neighbours, so it is noticed one frame late: for
            // 1.2, 1.5, 1.3 it counts when the 1.3 arrives. The 1.3 threshold ignores small bumps
            // near the resting size.
            if (w.previous > w.before && w.previous > scale && w.previous > 1.3f) ++w.peaks;
            w.before = w.previous;
            w.previous = scale;
        }
    }
    // In the order of the copies. A delay of -1 marks the middle one, which must never move.
    const struct {
        double delay;
        int repeats;
    } expected[] = {{1.333, 10}, {-1, 0}, {1.666, 3}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Watch& w = watches[i];
        EXPECT_EQ(copies[i]->getScale(), 1) << "back at 1 in the end";
        if (expected[i].delay < 0) {
            EXPECT_EQ(w.first, -1);
            continue;
        }
        // Each repeat takes two steps, and one more step is added to the series: 10 repeats last
        // 21 steps, 3 repeats last 7.
        const double pulses = ZelvakLayerFactory::kPulseStepSeconds * (2 * expected[i].repeats + 1);
        // The scale is sampled once a frame, so times can be off by a frame or so and the largest
        // sample can miss the exact top of 1.5.
        EXPECT_NEAR(w.first, expected[i].delay, 1.5 * TestApp::kFrame);
        EXPECT_NEAR(w.last, expected[i].delay + pulses, 2 * TestApp::kFrame);
        EXPECT_NEAR(w.largest, 1.5f, 0.1f);
        EXPECT_EQ(w.peaks, expected[i].repeats);
    }
    EXPECT_EQ(ZelvakLayerFactory::create(999), nullptr);
}

TEST_F(EvolutionSceneTest, TheSceneShowsTheRuleMaterialsTheOldCreatureAndTheNewCreaturesTalisman) {
    struct Case {
        int oldId, newOwned;
        std::vector<int> slots;
        const char* talisman;
    };
    // The talisman follows the rarity of the new creature: 5 is gold, 4 silver, 3 bronze, and both
    // 2 and 1 normal.
    const Case cases[] = {
        {1, kEvolvedTo2, {-1, 26, -1, 27, -1}, "item_ohuda_silver.png"},
        {2, kEvolvedTo3, {26, -1, 27, -1, 28}, "item_ohuda_gold.png"},
        // A species without a rule has no materials; the talisman still follows the new creature.
        {3, kEvolvedTo1, {-1, -1, -1, -1, -1}, "item_ohuda_normal.png"},
        {3, kOwned16, {-1, -1, -1, -1, -1}, "item_ohuda_bronze.png"},
        {3, kOwned26, {-1, -1, -1, -1, -1}, "item_ohuda_normal.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oldId);
        // The scene is only created, never run: materials, talisman and creature must be in place
        // before the first frame.
        auto* evolution = layerOf<EvolutionScene>(EvolutionScene::createScene(c.oldId, c.newOwned));
        ASSERT_NE(evolution, nullptr);
        EXPECT_EQ(slotContents(evolution->getChildByTag(EvolutionScene::kMaterialHolderTag)), c.slots);
        auto* ofuda = dynamic_cast<engine::Sprite*>(evolution->getChildByTag(EvolutionScene::kOfudaTag));
        ASSERT_NE(ofuda, nullptr);
        EXPECT_EQ(ofuda->getSpriteFrame()->getName(), c.talisman);
        const engine::Node* holder = evolution->getChildByTag(EvolutionScene::kZelvakHolderTag);
        ASSERT_EQ(holder->getChildren().size(), 1u);
        EXPECT_EQ(holder->getChildren()[0]->getChildren().size(), 3u) << "the three glow copies";
    }
}

TEST_F(EvolutionSceneTest, AnUnknownNewCreatureOrOldSpeciesGivesNoScene) {
    // The first call has an owned id that is not in the list, the second a species without a
    // record. Either alone is enough to refuse.
    EXPECT_EQ(EvolutionScene::createScene(1, 4242), nullptr);
    EXPECT_EQ(EvolutionScene::createScene(999, kEvolvedTo2), nullptr);
}

TEST_F(EvolutionSceneTest, TheTimelineGathersThundersRevealsThenTheMenuOpensOnTheEvolutionBaseChoice) {
    EvolutionScene* evolution = start(2, kEvolvedTo3);
    ASSERT_NE(evolution, nullptr);
    engine::Node* effects = evolution->getChildByTag(EvolutionScene::kEffectHolderTag);

    // start() has already run one frame, so this stops one frame short of the moment, and the next
    // advance ends one frame past it.
    app.advance(kGather - TestApp::kFrame * 2);
    EXPECT_EQ(played(SE::Fusion), 0);
    app.advance(TestApp::kFrame * 2);
    EXPECT_EQ(played(SE::Fusion), 1);

    app.advance(kThunder - kGather);
    EXPECT_EQ(played(SE::FusionFlash), 1);
    engine::Node* flash = effects->getChildByTag(EvolutionScene::kFlashTag);
    engine::Node* smoke = effects->getChildByTag(EvolutionScene::kSmokeTag);
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(flash->getPosition(), engine::Vec2(360, 340));
    EXPECT_EQ(smoke->getPosition(), engine::Vec2(360, 340));
    EXPECT_FLOAT_EQ(smoke->getScale(), 2);
    // The flash and the smoke appear together but end separately: the flash has gone by now while
    // the smoke is still there.
    app.advance(EvolutionScene::kFlashSeconds + TestApp::kFrame);
    EXPECT_EQ(effects->getChildByTag(EvolutionScene::kFlashTag), nullptr) << "the flash goes after 0.3 s";
    EXPECT_NE(effects->getChildByTag(EvolutionScene::kSmokeTag), nullptr);

    EXPECT_EQ(evolution->getRevealLayer(), nullptr);
    // The flash time was already spent above, so it is taken off: 3.0 - 1.8 - 0.3 = 0.9 s remain
    // until the card.
    app.advance(kShow - kThunder - EvolutionScene::kFlashSeconds);
    GetZelvakLayer* reveal = evolution->getRevealLayer();
    ASSERT_NE(reveal, nullptr);
    EXPECT_EQ(reveal->getPosition(), engine::Vec2(360, 640));

    // A tap or the back key while the card still plays does nothing.
    app.tap({360, 640});
    app.back();
    app.advance(0.5);
    EXPECT_FALSE(menuIsRunning());
    EXPECT_EQ(played(SE::EvolutionSuccessRare), 1) << "rarity 5 has the rare banner";
    EXPECT_TRUE(reveal->getLayoutNode()->getChildByTag(GetZelvakLayer::kBannerTopTag)->isVisible());

    // At 1.6 s the status screen of the new creature comes over the card.
    app.advance(GetZelvakLayer::kTapDelay - 0.5 + GetZelvakLayer::kStatusFadeSeconds + 0.1);
    // The status screen is pushed on top, so the evolution scene stays beneath it and can carry on
    // afterwards.
    ASSERT_EQ(director()->getSceneStackSize(), 2u);
    auto* status = layerOf<Fenwaro::Scenes::Status::StatusScene>(director()->getRunningScene());
    ASSERT_NE(status, nullptr);
    // This is the species id 3, not the owned id 7003 given to start().
    EXPECT_EQ(status->getZelvakId(), 3);

    // Leaving the status screen uncovers the evolution scene, which goes to the menu by itself
    // after kReturnDelay. No tap is needed on this path.
    status->backScene();
    app.step(2);
    ASSERT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_FALSE(menuIsRunning());
    app.advance(GetZelvakLayer::kReturnDelay + TestApp::kFrame);
    EXPECT_TRUE(menuIsRunning());
    EXPECT_EQ(Fenwaro::Scenes::Opening::HandOver::lastMenuEntrance(), EvolutionScene::kMenuEntrance);
    // The menu has taken the place of the evolution scene: had it been pushed, the stack would
    // hold two.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(EvolutionSceneTest, WithoutTheStatusScreenATapOrTheBackKeyOnTheCardReturns) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "tap");
        EvolutionScene* evolution = start(1, kEvolvedTo2);
        ASSERT_NE(evolution, nullptr);
        app.advance(kShow + 0.1);
        ASSERT_NE(evolution->getRevealLayer(), nullptr);
        // The guard is closed when the status screen would come: the card waits for the player instead.
        Keltra::TransitionSupport::getInstance() = false;
        // The time for the status screen passes with the guard closed. Nothing is pushed, and the
        // card accepts a tap instead.
        app.advance(GetZelvakLayer::kTapDelay);
        EXPECT_EQ(played(SE::EvolutionSuccessNormal), 1) << "rarity 4 has the normal banner";
        EXPECT_EQ(played(SE::EvolutionSuccessRare), 0);
        EXPECT_TRUE(evolution->getRevealLayer()->isTapAllowed());
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
        EXPECT_FALSE(menuIsRunning());

        // The guard is opened again before the input, because going to the menu is a scene change
        // too.
        Keltra::TransitionSupport::getInstance() = true;
        if (byBackKey)
            app.back();
        else
            app.tap({100, 100});
        app.step(2);
        EXPECT_TRUE(menuIsRunning());
        EXPECT_EQ(Fenwaro::Scenes::Opening::HandOver::lastMenuEntrance(), EvolutionScene::kMenuEntrance);
        // Ends this round's scenes and drops the recorded audio calls. Otherwise played() would
        // count the first round's banner sound again in the second and give 2 instead of 1.
        director()->end();
        app.step();
        app.audio().clearCalls();
    }
}

// Checks only that each picture can be written; the images are not compared with anything. The
// last one is taken at 3.0 + 1.2 = 4.2 s, before the status screen covers the card.
TEST_F(EvolutionSceneTest, Screenshots) {
    ASSERT_NE(start(2, kEvolvedTo3), nullptr);
    shoot({{0.3, "evolution_1_materials"},
           {1.2, "evolution_2_gather"},
           {kThunder + 0.15, "evolution_3_thunder"},
           {2.6, "evolution_4_talisman"},
           {kShow + 1.2, "evolution_5_reveal"}});
}

}  // namespace
