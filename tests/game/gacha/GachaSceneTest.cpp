/*
 * Drives the whole draw scene by touch, from the pull on the ball through timelines, thunder,
 * talismans and card or grid to the status screen and the menu. A test starts the scene with a
 * list of owned ids, pulls, then steps time until a condition holds or a limit runs out. Results
 * are read from the node tree, the recorded sounds, the scene stack and the host's record of the
 * busy indicator. Scenes replace one another during a test, so the fixture's helpers look up the
 * current one afresh. Some tests switch the transition guard or the menu factory to block a step.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/DesktopHost.h"
#include "engine/render/Image.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/common/OfudaToZelvakIconLayer.h"
#include "game/scenes/common/Platform.h"
#include "game/scenes/common/ZelvakIcon.h"
#include "game/scenes/gacha/GachaPluralZelvakLayer.h"
#include "game/scenes/gacha/GachaScene.h"
#include "game/scenes/gacha/GetZelvakLayer.h"
#include "game/scenes/gacha/OfudaLayer.h"
#include "game/scenes/gacha/ThunderLayer.h"
#include "game/scenes/gacha/VortexLayer.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/HandOverPlaceholderScene.h"
#include "game/scenes/status/StatusScene.h"
#include "keltra/ui/MessageDialog.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/gacha/GachaTestSupport.h"

namespace {

using Fenwaro::Scenes::Gacha::GachaPluralZelvakLayer;
using Fenwaro::Scenes::Gacha::GachaScene;
using Fenwaro::Scenes::Gacha::GetZelvakLayer;
using Fenwaro::Scenes::Gacha::OfudaLayer;
using Fenwaro::Scenes::Gacha::ThunderLayer;
using Fenwaro::Scenes::Gacha::VortexLayer;
using Fenwaro::Scenes::Opening::HandOver;
using Fenwaro::Scenes::Opening::HandOverPlaceholderScene;
using Fenwaro::Scenes::Status::StatusScene;
using gachatest::childrenOf;

// The touch point on the ball. y grows upwards, so pulling down subtracts from it.
constexpr engine::Vec2 kBall{360, 510};

struct GachaSceneTest : gachatest::Fixture {
    // Runs a new scene and returns it, or null when it did not come up. The gacha kind is set on
    // the class, so it is set again on each start and cannot linger from an earlier one. Sounds
    // made while entering are dropped, which lets the tests count from zero.
    GachaScene* start(const std::vector<int>& results, const std::vector<int>& discoveries = {},
                      bool friendGacha = false) {
        GachaScene::setIsFriendGacha(friendGacha);
        run(GachaScene::createScene(results, discoveries));
        app.audio().clearCalls();
        return screen<GachaScene>();
    }
    GachaScene* gacha() const { return screen<GachaScene>(); }

    // Waits for the arrow to be fully shown, then drags the ball down by `down` points.
    void pull(float down, bool release = true) {
        app.advance(0.25);
        app.touchBegan(kBall);
        app.touchMoved({kBall.x, kBall.y - down});
        // Without a release the finger stays down, so the caller can go on moving it or end the
        // touch.
        if (release) app.touchEnded({kBall.x, kBall.y - down});
    }
    double duration(const std::string& sequence) const {
        return gacha()->getAnimationManager()->getSequenceDuration(sequence);
    }
    bool atMenu() const { return screen<HandOverPlaceholderScene>() != nullptr; }
    // The status screen is pushed over the gacha scene, which makes two on the stack. During a
    // transition the push is not finished, so that does not count yet.
    bool statusShown() const {
        return engine::Director::getInstance()->getSceneStackSize() == 2 &&
               !engine::Director::getInstance()->isInTransition();
    }
    // One scene on the stack is not enough: a menu that took over could give that too, hence the
    // check for the gacha scene.
    bool gachaRunningAgain() const {
        return engine::Director::getInstance()->getSceneStackSize() == 1 &&
               !engine::Director::getInstance()->isInTransition() && gacha() != nullptr;
    }
    // Null once another scene is on screen or while the gacha scene has no card of its own. A card
    // that the grid opens is found on the grid by kCardTag instead.
    GetZelvakLayer* card() const {
        return gacha() ? childrenOf<GetZelvakLayer>(gacha()).empty()
                             ? nullptr
                             : childrenOf<GetZelvakLayer>(gacha()).front()
                       : nullptr;
    }
    GachaPluralZelvakLayer* grid() const {
        auto grids =
            gacha() ? childrenOf<GachaPluralZelvakLayer>(gacha()) : std::vector<GachaPluralZelvakLayer*>{};
        return grids.empty() ? nullptr : grids.front();
    }
};

TEST_F(GachaSceneTest, ThePullFollowsTheFingerAndReleasesOnlyPastTheThreshold) {
    struct Case {
        float down;
        float layerY;
        float stretch;
        bool pastThreshold;
        bool pullSound;
        bool cancelled = false;
    };
    // The layer moves point for point, 600 - down, and the stretch is (900 + down) / 900. A pull
    // of 181 gives y 419 and 1081 / 900 = 1.201, just past the limit of 1.2; an upward pull counts
    // as 0.
    const Case cases[] = {
        {150, 450, 1050.0f / 900, false, true},
        {180, 420, 1.2f, false, true},  // exactly 1.2 is not past it
        {181, 419, 1081.0f / 900, true, true},
        {200, 400, 1100.0f / 900, true, true},
        {-100, 600, 1, false, false},                 // upwards: nothing moves, nothing sounds
        {200, 400, 1100.0f / 900, true, true, true},  // a cancelled touch lets go as well
        {150, 450, 1050.0f / 900, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pulled " + std::to_string(c.down) + (c.cancelled ? " and cancelled" : ""));
        GachaScene* scene = start({105});
        ASSERT_NE(scene, nullptr);
        engine::Node* ball = scene->getFireBall();
        pull(c.down, false);
        // The same move once more: the looping pull sound must not start a second time.
        app.touchMoved({kBall.x, kBall.y - c.down});
        EXPECT_FLOAT_EQ(scene->getDragLayer()->getPositionY(), c.layerY);
        EXPECT_NEAR(ball->getScaleY(), c.stretch, 1e-5);
        EXPECT_NEAR(scene->getArrow()->getScaleY(), 0.6f * c.stretch, 1e-5);
        EXPECT_EQ(scene->getState(), c.pastThreshold ? GachaScene::Pulled : GachaScene::Idle);
        EXPECT_EQ(scene->getVortex()->getState() != VortexLayer::Idle, c.pastThreshold);
        EXPECT_EQ(app.audio().callsNamed("playEffect").size(), c.pullSound ? 1u : 0u) << "started once";
        EXPECT_EQ(effects("se42_gacha_pull.ogg loop=1"), c.pullSound ? 1 : 0);

        if (c.cancelled)
            app.touchCancelled({kBall.x, kBall.y - c.down});
        else
            app.touchEnded({kBall.x, kBall.y - c.down});
        // The loop has to be stopped however the touch ended, whether or not the ball was thrown.
        EXPECT_FALSE(app.audio().callsNamed("stopAllEffects").empty());
        EXPECT_EQ(scene->getState(), c.pastThreshold ? GachaScene::Released : GachaScene::Idle);
        EXPECT_EQ(effects("se43_gacha_fly"), c.pastThreshold ? 1 : 0);
        app.advance(GachaScene::kSpringBackSeconds + VortexLayer::kFadeSeconds + 0.05);
        EXPECT_EQ(scene->getVortex()->getState(), VortexLayer::Idle);
        EXPECT_FLOAT_EQ(scene->getDragLayer()->getPositionY(), 600);
        // The trees and lanterns go when the ball is thrown.
        for (const char* part : {"0/1/1", "0/1/4", "0/2/1", "0/2/4"})
            EXPECT_EQ(gachatest::nodeAt(scene, part)->getOpacity(), c.pastThreshold ? 0 : 255) << part;
        if (c.pastThreshold) {
            EXPECT_FALSE(scene->getArrow()->isVisible());
            // The old pointer is only compared here, not followed, as its ball may be gone.
            ASSERT_NE(scene->getFireBall(), ball) << "a new ball is thrown";
            EXPECT_FLOAT_EQ(scene->getFireBall()->getRotation(), 180);
            EXPECT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "ZoomIn");
        } else {
            EXPECT_FLOAT_EQ(ball->getScaleY(), 1);
            EXPECT_EQ(scene->getFireBall(), ball);
            EXPECT_GT(scene->getArrow()->getNumberOfRunningActions(), 0u) << "the arrow pulses again";
            EXPECT_FALSE(scene->getAnimationManager()->isRunning());
        }
    }
}

TEST_F(GachaSceneTest,
       TouchesAreRefusedBeforeTheArrowShowsOutsideTheBallDuringTheSpringBackAndAfterTheThrow) {
    GachaScene* scene = start({105});
    ASSERT_NE(scene, nullptr);
    // The arrow is still fading in.
    app.touchBegan(kBall);
    app.touchMoved({kBall.x, kBall.y - 200});
    app.touchEnded({kBall.x, kBall.y - 200});
    EXPECT_EQ(scene->getState(), GachaScene::Idle);
    EXPECT_FLOAT_EQ(scene->getDragLayer()->getPositionY(), 600);

    // Outside the drag layer.
    app.advance(0.25);
    // The arrow is now fully shown, so only the place of the touch can be the reason for the
    // refusal.
    app.touchBegan({30, 1250});
    app.touchMoved({30, 1050});
    app.touchEnded({30, 1050});
    EXPECT_EQ(scene->getState(), GachaScene::Idle);
    EXPECT_FLOAT_EQ(scene->getDragLayer()->getPositionY(), 600);

    // During the spring-back.
    pull(150);
    app.touchBegan(kBall);
    app.touchMoved({kBall.x, kBall.y - 200});
    // Following the finger would put the layer at 600 - 200 = 400. It was let go at 450, so
    // anything above that comes from the way back to 600.
    EXPECT_GT(scene->getDragLayer()->getPositionY(), 450) << "the layer follows its way back, not the finger";
    app.touchEnded({kBall.x, kBall.y - 200});
    EXPECT_EQ(scene->getState(), GachaScene::Idle);

    // Once it is back, the pull works; after the throw nothing does.
    pull(200);
    EXPECT_EQ(scene->getState(), GachaScene::Released);
    engine::Node* thrown = scene->getFireBall();
    app.touchBegan({360, 600});
    app.touchMoved({360, 300});
    app.touchEnded({360, 300});
    EXPECT_EQ(scene->getState(), GachaScene::Released);
    EXPECT_FLOAT_EQ(scene->getDragLayer()->getPositionY(), 600);
    EXPECT_EQ(scene->getFireBall(), thrown);
    // One flight in the whole test: the four refused touches added none.
    EXPECT_EQ(effects("se43_gacha_fly"), 1);
}

TEST_F(GachaSceneTest, TheSkyTremblesOnlyWhilePulledPastTheThreshold) {
    GachaScene* scene = start({105});
    ASSERT_NE(scene, nullptr);
    const char* paths[] = {"4/1", "4/2", "5/1/1", "5/1/2"};
    const engine::Vec2 rest[] = {{-480, 1280}, {480, 1280}, {-64, 0}, {64, 0}};
    pull(200, false);
    // Gathered over 30 frames and four nodes, because a single node may happen to stand at its
    // resting place in a frame. The offsets stay within 10 points to either side and go only
    // downwards, 0 to 10.
    bool moved = false;
    for (int frame = 0; frame < 30; ++frame) {
        app.step();
        for (int i = 0; i < 4; ++i) {
            const engine::Vec2 at = gachatest::nodeAt(scene, paths[i])->getPosition();
            EXPECT_LE(std::abs(at.x - rest[i].x), 10) << paths[i];
            EXPECT_LE(at.y, rest[i].y) << paths[i];
            EXPECT_GE(at.y, rest[i].y - 10) << paths[i];
            moved = moved || at.x != rest[i].x || at.y != rest[i].y;
        }
    }
    EXPECT_TRUE(moved);
    // Back above the threshold: still.
    app.touchMoved({kBall.x, kBall.y - 100});
    // A pull of 100 is a stretch of 1000 / 900 = 1.11, below 1.2. The nodes must come back to
    // their resting places, not stop where the trembling left them.
    app.step(2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(gachatest::nodeAt(scene, paths[i])->getPositionX(), rest[i].x) << paths[i];
        EXPECT_FLOAT_EQ(gachatest::nodeAt(scene, paths[i])->getPositionY(), rest[i].y) << paths[i];
    }
}

// One creature from either gacha: the timeline chain with its sounds, the thunder, the talisman, the
// card, the status screen and the way back to the page drawn from.
TEST_F(GachaSceneTest, ASingleDrawPlaysThroughTheShrineToTheCardTheStatusScreenAndBackToItsPage) {
    struct Case {
        bool friendGacha;
        int breaks;
        int entrance;
    };
    // The friend draw plays the door sound once and returns by entrance 3, the stone draw twice
    // and by entrance 2.
    const Case cases[] = {{true, 1, 3}, {false, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.friendGacha ? "friend" : "stone");
        GachaScene* scene = start({105}, {}, c.friendGacha);
        ASSERT_NE(scene, nullptr);
        // Read before the pull, while the scene is known to be on screen. The waits are measured
        // against these lengths and not against fixed seconds.
        const double zoomIn = duration("ZoomIn"), shrine = duration("ZoomInShrine"),
                     reveal = duration("Zelvak");
        ASSERT_GT(zoomIn, 0.1);
        pull(200);

        // Stops 0.05 s before the end of ZoomIn; the next wait ends 0.05 s after it, so thunder
        // and sound must start right at the change of timeline.
        app.advance(zoomIn - 0.05);
        EXPECT_EQ(effects("se49_gacha_thunder"), 0);
        EXPECT_TRUE(childrenOf<ThunderLayer>(scene).empty());
        engine::Node* roof = gachatest::nodeAt(scene, "2/1/2");
        EXPECT_EQ(roof->getColor(), engine::Color3B::black()) << "the shrine stands in silhouette";
        app.advance(0.1);
        EXPECT_EQ(effects("se49_gacha_thunder"), 1);
        ASSERT_EQ(childrenOf<ThunderLayer>(scene).size(), 1u);
        EXPECT_EQ(childrenOf<ThunderLayer>(scene).front()->getChildrenCount(), 5u);
        EXPECT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "ZoomInShrine");
        app.advance(0.2);
        EXPECT_EQ(roof->getColor(), engine::Color3B::white()) << "lit by the thunder";

        const char* shaken[] = {"2/2", "2/3", "2/1/1", "2/1/2", "2/1/3", "2/1/4"};
        std::vector<engine::Vec2> rest;
        for (const char* part : shaken)
            rest.push_back(gachatest::nodeAt(scene, part)->getPosition());
        app.advance(0.9);  // past the hit
        EXPECT_GE(effects("se44_gacha_break_door"), 1);
        EXPECT_FALSE(childrenOf<engine::ParticleSystem>(scene).empty()) << "the smoke";
        int off = 0;
        for (std::size_t i = 0; i < std::size(shaken); ++i) {
            const engine::Vec2 at = gachatest::nodeAt(scene, shaken[i])->getPosition();
            EXPECT_LE(std::abs(at.x - rest[i].x), 5) << shaken[i];
            EXPECT_LE(std::abs(at.y - rest[i].y), 5) << shaken[i];
            off += at != rest[i];
        }
        EXPECT_GT(off, 0) << "the shrine shakes";
        // 1.15 s of the shrine timeline have passed (0.05 + 0.2 + 0.9), so this stops 0.1 s before
        // its end. By then all the door sounds are out and no talisman has come; the next 0.25 s
        // carry it over the end.
        app.advance(shrine - 1.2 - 0.05);
        EXPECT_EQ(effects("se44_gacha_break_door"), c.breaks);
        EXPECT_EQ(effects("se47_gacha_show_ofuda"), 0);
        app.advance(0.25);
        EXPECT_EQ(effects("se47_gacha_show_ofuda"), 1);
        const auto ofudas = childrenOf<OfudaLayer>(scene);
        ASSERT_EQ(ofudas.size(), 1u);
        ASSERT_EQ(ofudas.front()->getChildrenCount(), 1u);
        auto* talisman = static_cast<engine::Sprite*>(ofudas.front()->getChildren().front());
        EXPECT_EQ(talisman->getSpriteFrame()->getName(), "item_ohuda_gold.png");

        // The reveal sound must wait for the talisman: it is still silent after 2.9 s and heard
        // 0.1 s later.
        app.advance(3.0 - 0.1);
        EXPECT_EQ(effects("se48_gacha_show_zelvak"), 0);
        app.advance(0.1);
        EXPECT_EQ(effects("se48_gacha_show_zelvak"), 1);
        EXPECT_EQ(scene->getAnimationManager()->getRunningSequenceName(), "Zelvak");
        EXPECT_EQ(card(), nullptr);
        app.advance(reveal);
        ASSERT_NE(card(), nullptr);
        EXPECT_EQ(grid(), nullptr);
        EXPECT_NE(card()->getZelvakSprite(), nullptr);

        app.advance(GetZelvakLayer::kRareStringDelay + 0.05);
        EXPECT_TRUE(card()->getLayoutNode()->getChildByTag(GetZelvakLayer::kBannerTopTag)->isVisible());
        EXPECT_EQ(effects("se37_sinka_raleHigh"), 1);
        // stepUntil returns as soon as the status screen stands, with 0.6 s beyond the tap delay
        // as the limit. Nobody taps here: the card asks for the screen by itself.
        ASSERT_TRUE(stepUntil([&] { return statusShown(); }, GetZelvakLayer::kTapDelay + 0.6));
        EXPECT_NE(screen<StatusScene>(), nullptr);
        EXPECT_EQ(screen<StatusScene>()->getZelvakId(), 3);

        app.back();
        ASSERT_TRUE(stepUntil([&] { return gachaRunningAgain(); }, 1.0));
        EXPECT_FALSE(engine::desktopHostRecord().indicatorVisible);
        // On return the card first waits kReturnDelay, then the fade begins and shows the
        // indicator kIndicatorDelay later. That part of the fade is over by then, so the wait for
        // the menu below subtracts it from kCoverSeconds.
        ASSERT_TRUE(stepUntil([] { return engine::desktopHostRecord().indicatorVisible; },
                              GetZelvakLayer::kReturnDelay + GachaScene::kIndicatorDelay + 0.1));
        EXPECT_FALSE(atMenu()) << "the fade to black is still on";
        ASSERT_TRUE(stepUntil([&] { return atMenu(); },
                              GachaScene::kCoverSeconds - GachaScene::kIndicatorDelay + 0.1));
        EXPECT_EQ(HandOver::lastMenuEntrance(), c.entrance);
    }
}

TEST_F(GachaSceneTest, TenDrawsShowTwoRowsAndANewSpeciesStopsTheGridForItsCardAndStatus) {
    std::vector<int> results;
    for (const auto& owned : gachatest::kOwned)
        results.push_back(owned.userZelvakId);
    GachaScene* scene = start(results, {36}, true);
    ASSERT_NE(scene, nullptr);
    pull(200);
    ASSERT_TRUE(stepUntil([&] { return grid() != nullptr; }, 12));
    EXPECT_EQ(card(), nullptr);
    GachaPluralZelvakLayer* layer = grid();
    ASSERT_EQ(layer->getIcons().size(), 10u);
    // Icon 9 is in column 4 of row 1: 110 + 4 * 125 = 610 and 640 - 125 = 515, less the 30 points
    // it still has to rise.
    EXPECT_EQ(layer->getIcons()[9]->getPosition(), engine::Vec2(610, 515 - 30))
        << "rises from 30 points lower";
    app.advance(0.03 * 9 + 0.2 + 0.05);
    ASSERT_EQ(layer->getIcons().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const auto& icon = layer->getIcons()[static_cast<std::size_t>(i)];
        EXPECT_EQ(icon->getPosition(), engine::Vec2(110.0f + 125.0f * (i % 5), 640.0f - 125.0f * (i / 5)))
            << i;
        EXPECT_EQ(icon->getNewSprite() != nullptr, i == 5) << "only species 36 is new";
        EXPECT_EQ(icon->getOfudaIcon()->getOpacity(), 255) << i;
    }

    ASSERT_TRUE(
        stepUntil([&] { return layer->getChildByTag(GachaPluralZelvakLayer::kCardTag) != nullptr; }, 6));
    // The card takes the grid's place. Pausing the content keeps the icons after the new one from
    // turning behind it.
    EXPECT_FALSE(layer->getContentLayer()->isVisible());
    EXPECT_TRUE(layer->getContentLayer()->isPaused());
    EXPECT_EQ(layer->getIcons()[4]->getZelvakIcon()->getOpacity(), 255) << "the ones before have turned";
    EXPECT_EQ(layer->getIcons()[6]->getZelvakIcon()->getOpacity(), 0);
    const int selects = effects("se38_tap");
    ASSERT_TRUE(stepUntil([&] { return statusShown(); }, 0.5 + 1.6 + 0.3));
    EXPECT_EQ(effects("se38_tap"), selects + 1);
    EXPECT_EQ(screen<StatusScene>()->getZelvakId(), 36);
    // Two seconds would be enough for more turns if the grid were running under the status screen.
    app.advance(2);
    EXPECT_EQ(layer->getIcons()[6]->getZelvakIcon()->getOpacity(), 0) << "the grid waits for the player";

    app.back();
    ASSERT_TRUE(stepUntil([&] { return gachaRunningAgain(); }, 1.0));
    app.step();
    EXPECT_EQ(layer->getChildByTag(GachaPluralZelvakLayer::kCardTag), nullptr);
    EXPECT_TRUE(layer->getContentLayer()->isVisible());
    EXPECT_FALSE(layer->getContentLayer()->isPaused());
    ASSERT_TRUE(
        stepUntil([&] { return layer->getIcons()[9]->getZelvakIcon()->getOpacity() == 255; }, 0.7 * 5));
    EXPECT_FALSE(atMenu());
    ASSERT_TRUE(stepUntil([&] { return atMenu(); }, 0.7 * 2 + GachaScene::kCoverSeconds + 0.1));
    EXPECT_EQ(HandOver::lastMenuEntrance(), 3);
}

// Owned ids the local data does not know: the talismans and the grid leave them out and the draw ends.
TEST_F(GachaSceneTest, UnknownResultsAreLeftOutAndTheDrawStillEnds) {
    struct Case {
        std::vector<int> results;
        std::size_t talismans;
        int icons;  // -1: a single card
    };
    // A single unknown id still gets a card, though an empty one; two unknown ids get a grid
    // without icons. It is the number of results, not of known ones, that picks card or grid.
    const Case cases[] = {
        {{gachatest::kUnknownUserZelvakId}, 0, -1},
        {{101, gachatest::kUnknownUserZelvakId, 102}, 2, 2},
        {{gachatest::kUnknownUserZelvakId, gachatest::kUnknownUserZelvakId}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.results.size()) + " results");
        GachaScene* scene = start(c.results);
        ASSERT_NE(scene, nullptr);
        pull(200);
        ASSERT_TRUE(stepUntil([&] { return effects("se47_gacha_show_ofuda") == 1; }, 5));
        ASSERT_EQ(childrenOf<OfudaLayer>(scene).size(), 1u);
        EXPECT_EQ(childrenOf<OfudaLayer>(scene).front()->getChildrenCount(), c.talismans);
        // With no talismans the layer completes at once, so the reveal sound follows the talisman
        // sound without a wait.
        if (c.talismans == 0) {
            EXPECT_EQ(effects("se48_gacha_show_zelvak"), 1) << "no talisman to wait for";
        }
        ASSERT_TRUE(stepUntil([&] { return card() || grid(); }, 5));
        if (c.icons < 0) {
            EXPECT_EQ(card()->getZelvakSprite(), nullptr);
            // Without a creature there is no status screen to push even after the delay, so the
            // card stays until the tap below ends it.
            app.advance(GetZelvakLayer::kTapDelay + 0.05);
            EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u) << "no status for it";
            app.tap({360, 640});
        } else {
            ASSERT_EQ(grid()->getIcons().size(), static_cast<std::size_t>(c.icons));
            // Known results close up: 102 was third in the list but takes the second place, x 235
            // instead of 360.
            for (int i = 0; i < c.icons; ++i)
                EXPECT_EQ(grid()->getIcons()[static_cast<std::size_t>(i)]->getPosition().x,
                          110.0f + 125.0f * i);
        }
        EXPECT_TRUE(stepUntil([&] { return atMenu(); }, 10));
    }
}

TEST_F(GachaSceneTest, ARefusedStatusPushResumesTheGridAndAClosedGuardOnlyDelaysTheMenu) {
    GachaScene* scene = start({101, 106}, {36});
    ASSERT_NE(scene, nullptr);
    pull(200);
    ASSERT_TRUE(
        stepUntil([&] { return grid() && grid()->getChildByTag(GachaPluralZelvakLayer::kCardTag); }, 15));
    GachaPluralZelvakLayer* layer = grid();
    Keltra::TransitionSupport::getInstance() = false;
    const int selects = effects("se38_tap");
    // The sound marks that the card has finished, even though the push is then refused. The card
    // must go and the content run again, or the grid would stay stopped for good.
    ASSERT_TRUE(stepUntil([&] { return effects("se38_tap") > selects; }, 0.5 + 1.6 + 0.1));
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    EXPECT_EQ(layer->getChildByTag(GachaPluralZelvakLayer::kCardTag), nullptr) << "not left behind the card";
    EXPECT_TRUE(layer->getContentLayer()->isVisible());
    EXPECT_FALSE(layer->getContentLayer()->isPaused());

    // The grid ends and the scene fades out, but the menu waits for the guard.
    ASSERT_TRUE(stepUntil([] { return engine::desktopHostRecord().indicatorVisible; }, 3));
    app.advance(2);
    EXPECT_FALSE(atMenu());
    EXPECT_EQ(gacha(), scene);
    // Opening the guard is all that is needed: the request to leave is still pending, so the menu
    // comes within 0.1 s without a touch.
    Keltra::TransitionSupport::getInstance() = true;
    EXPECT_TRUE(stepUntil([&] { return atMenu(); }, 0.1));
    EXPECT_EQ(HandOver::lastMenuEntrance(), 2);
}

TEST_F(GachaSceneTest, AMenuThatCannotBeMadeIsOfferedAgainWithoutTheBusyIndicator) {
    HandOver::setMenuFactory([](int) -> engine::Scene* { return nullptr; });
    GachaScene* scene = start({101, 102});
    ASSERT_NE(scene, nullptr);
    pull(200);
    ASSERT_TRUE(stepUntil([&] { return !childrenOf<Keltra::MessageDialog>(app.scene()).empty(); }, 15));
    // The indicator was shown once for the leaving and is hidden again by the time the dialog
    // asks. The scene is kept, for the retry starts from it.
    EXPECT_FALSE(engine::desktopHostRecord().indicatorVisible);
    EXPECT_EQ(engine::desktopHostRecord().indicatorShows, 1);
    EXPECT_EQ(gacha(), scene);

    app.advance(0.5);
    // The working menu has to be back before the tap, because the button starts the retry.
    HandOver::setMenuFactory(nullptr);
    app.tap(engine::testing::TestApp::centerOf(
        childrenOf<Keltra::MessageDialog>(app.scene()).front()->getButton()));
    ASSERT_TRUE(stepUntil([&] { return atMenu(); }, 1));
    EXPECT_EQ(engine::desktopHostRecord().indicatorShows, 2) << "shown again for the retry";
    EXPECT_EQ(HandOver::lastMenuEntrance(), 2);
}

TEST_F(GachaSceneTest, TheBusyIndicatorOfTheDrawRequestGoesWhenTheSceneEnters) {
    Fenwaro::Platform::showIndicator();
    ASSERT_TRUE(engine::desktopHostRecord().indicatorVisible);
    ASSERT_NE(start({105}), nullptr);
    EXPECT_FALSE(engine::desktopHostRecord().indicatorVisible);
}

TEST_F(GachaSceneTest, TappingTheCardAgainAndAgainLeavesOnce) {
    GachaScene* scene = start({103});
    ASSERT_NE(scene, nullptr);
    pull(200);
    ASSERT_TRUE(stepUntil([&] { return card() != nullptr; }, 10));
    // The status screen cannot open, so the card waits for taps.
    Keltra::TransitionSupport::getInstance() = false;
    app.advance(GetZelvakLayer::kTapDelay + 0.05);
    EXPECT_TRUE(card()->isTapAllowed());
    // Open again, because the way to the menu waits for the same guard; closed, the taps below
    // would not lead there.
    Keltra::TransitionSupport::getInstance() = true;
    EXPECT_TRUE(card()->getLayoutNode()->getChildByTag(GetZelvakLayer::kBannerRareTag)->isVisible());
    for (int i = 0; i < 3; ++i)
        app.tap({360, 640});
    app.back();
    ASSERT_TRUE(stepUntil([&] { return atMenu(); }, 1.2));
    // One showing means that the three taps and the back key started the leaving once.
    EXPECT_EQ(engine::desktopHostRecord().indicatorShows, 1);
    EXPECT_EQ(HandOver::lastMenuEntrance(), 2);
}

// The pictures side by side at a third of their size, five to a row, in the order taken.
bool saveContactSheet(const std::vector<std::string>& paths, const std::string& sheetPath) {
    constexpr int kScale = 3, kColumns = 5;
    std::vector<engine::Image> images;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives no bytes, which leaves it to decode to turn it down.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto image = engine::Image::decode(bytes.data(), bytes.size());
        if (!image) return false;
        images.push_back(std::move(*image));
    }
    if (images.empty()) return false;
    const int cellWidth = images.front().width / kScale, cellHeight = images.front().height / kScale;
    // Rounds up to whole rows: ten pictures give (10 + 4) / 5 = 2, eleven would give 3.
    const int rows = (static_cast<int>(images.size()) + kColumns - 1) / kColumns;
    const int width = cellWidth * kColumns, height = cellHeight * rows;
    // Four bytes for a pixel, all zero at the start, so places without a picture stay transparent.
    // The cast comes before the product so that it is computed in the wider type.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4, 0);
    for (std::size_t i = 0; i < images.size(); ++i) {
        const engine::Image& image = images[i];
        const int left = static_cast<int>(i % kColumns) * cellWidth,
                  top = static_cast<int>(i / kColumns) * cellHeight;
        // Takes one pixel in three in both directions without averaging, so cell pixel (x, y) is
        // picture pixel (3x, 3y). The second condition of the x and y loops stops at the edge of a
        // picture smaller than the first.
        for (int y = 0; y < cellHeight && y * kScale < image.height; ++y)
            for (int x = 0; x < cellWidth && x * kScale < image.width; ++x)
                for (int c = 0; c < 4; ++c)
                    sheet[(static_cast<std::size_t>(top + y) * width + left + x) * 4 + c] =
                        image.rgba[(static_cast<std::size_t>(y * kScale) * image.width + x * kScale) * 4 + c];
    }
    return engine::Image::savePng(sheetPath, width, height, sheet.data());
}

// Frames for a person to look at: the pull, the thunder, the talismans, a card and a ten-draw grid.
TEST_F(GachaSceneTest, Screenshots) {
    const char* env = std::getenv("FENWARO_SCREENSHOT_DIR");
    const std::string folder = env ? env : ::testing::TempDir();
    std::vector<std::string> shots;
    // The path is noted before the picture is saved, which fixes its place in the sheet. A failed
    // save is reported but lets the remaining pictures go on.
    const auto shot = [&](const std::string& name) {
        shots.push_back(folder + "/gacha_" + name + ".png");
        EXPECT_TRUE(app.screenshot(shots.back())) << name;
    };

    GachaScene* scene = start({105}, {}, true);
    ASSERT_NE(scene, nullptr);
    app.advance(0.3);
    shot("friend_idle");
    pull(200, false);
    app.step(10);
    shot("friend_pull");
    app.touchEnded({kBall.x, kBall.y - 200});
    app.advance(duration("ZoomIn") + 0.3);
    shot("friend_thunder");
    ASSERT_TRUE(stepUntil([&] { return effects("se47_gacha_show_ofuda") == 1; }, 5));
    app.advance(1.0);
    shot("friend_talisman");
    ASSERT_TRUE(stepUntil([&] { return card() != nullptr; }, 5));
    app.advance(1.2);
    shot("friend_single_reveal");

    std::vector<int> results;
    for (const auto& owned : gachatest::kOwned)
        results.push_back(owned.userZelvakId);
    // No discoveries this time, so no card stops the grid and the fixed waits below hold.
    scene = start(results, {}, false);
    ASSERT_NE(scene, nullptr);
    app.advance(0.3);
    shot("rare_idle");
    pull(200);
    app.advance(duration("ZoomIn") + 0.3);
    shot("rare_thunder");
    ASSERT_TRUE(stepUntil([&] { return effects("se47_gacha_show_ofuda") == 1; }, 5));
    app.advance(1.2);
    shot("rare_talismans");
    ASSERT_TRUE(stepUntil([&] { return grid() != nullptr; }, 5));
    app.advance(0.6);
    shot("rare_grid_talismans");
    // Ten turns of 0.7 s and one to spare.
    app.advance(0.7 * 11);
    shot("rare_grid_creatures");
    EXPECT_TRUE(saveContactSheet(shots, folder + "/gacha_sheet.png"));
    std::cout << "screenshots in " << folder << " (all of them in gacha_sheet.png)\n";
}

}  // namespace
