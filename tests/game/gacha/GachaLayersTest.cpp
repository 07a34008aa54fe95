/*
 * Plays the thunder, talisman and card layers singly on an otherwise empty scene and checks what
 * they show at chosen moments. A test creates a layer, hangs it on the stage with add, then moves
 * time by hand through app.step and app.advance, so an expectation belongs to a moment counted
 * from the layer's start. Several waits stop just before an event and again just after it, which
 * pins its time from both sides. Callbacks and listeners only count, so one completion can be told
 * from two.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/gacha/GetZelvakLayer.h"
#include "game/scenes/gacha/OfudaLayer.h"
#include "game/scenes/gacha/ThunderLayer.h"
#include "keltra/ui/TransitionSupport.h"
#include "tests/game/gacha/GachaTestSupport.h"

namespace {

using Fenwaro::Scenes::Gacha::GetZelvakLayer;
using Fenwaro::Scenes::Gacha::GetZelvakLayerListener;
using Fenwaro::Scenes::Gacha::OfudaLayer;
using Fenwaro::Scenes::Gacha::ThunderLayer;

struct CountingListener final : GetZelvakLayerListener {
    int finished = 0;
    void onGetZelvakAnimationFinished() override { ++finished; }
};

// The layers on a plain running scene.
struct GachaLayersTest : gachatest::Fixture {
    engine::Scene* stage = nullptr;

    void SetUp() override {
        gachatest::Fixture::SetUp();
        stage = engine::Scene::create();
        run(stage);
    }
    template <class T>
    T* add(T* node) {
        stage->addChild(node);
        return node;
    }
    // Names what a bolt shows now. Hidden and frameless bolts both give "none", so two neighbours
    // that are dark together compare equal and fail the flash test. The cast needs the node to be
    // a sprite.
    static std::string shown(const engine::Node* bolt) {
        auto* sprite = static_cast<const engine::Sprite*>(bolt);
        if (!sprite->isVisible() || !sprite->getSpriteFrame()) return "none";
        return sprite->getSpriteFrame()->getName();
    }
};

TEST_F(GachaLayersTest, AThunderFlashNeverRepeatsTheFrameBeforeItEvenWhenTheRandomDeviceRepeats) {
    // The constant device gives 7 on each call, so a frame taken from the number alone would
    // repeat at once. The counting one wraps at 32 bits and yields changing numbers: 2654435761,
    // then 1013904226.
    const std::pair<const char*, std::function<std::uint32_t()>> devices[] = {
        {"constant", [] { return 7u; }},
        {"counting", [n = 0u]() mutable { return 2654435761u * ++n; }},
    };
    for (const auto& [name, device] : devices) {
        SCOPED_TRACE(name);
        engine::setRandomDeviceSource(device);
        ThunderLayer* thunder = ThunderLayer::create();
        ASSERT_NE(thunder, nullptr);
        std::set<int> seen;
        int last = thunder->pickFrame();
        for (int i = 0; i < 300; ++i) {
            const int frame = thunder->pickFrame();
            EXPECT_NE(frame, last);
            EXPECT_GE(frame, 0);
            EXPECT_LE(frame, 5);
            seen.insert(frame);
            last = frame;
        }
        // Only varied numbers must reach all six frames, 0 to 5. The name is made a string so that
        // the text is compared, not the pointer.
        if (std::string(name) == "counting") {
            EXPECT_EQ(seen.size(), 6u);
        }
    }
}

TEST_F(GachaLayersTest, FiveBoltsFlashFromTheCornersAndTheCallbackFollowsTheLongestFade) {
    int done = 0;
    ThunderLayer::setAnimationCallBack([&] { ++done; });
    ThunderLayer* thunder = add(ThunderLayer::create());
    ASSERT_NE(thunder, nullptr);
    struct Bolt {
        float rotation, x, y;
    };
    // Entry i belongs to the bolt with tag i + 1. The outer bolts mirror one another, turned 45
    // degrees at x 0 and -45 at x 720, and the third stands upright between them at x 360.
    const Bolt bolts[] = {{45, 0, 300}, {45, 0, 0}, {0, 360, 0}, {-45, 720, 0}, {-45, 720, 300}};
    ASSERT_EQ(thunder->getChildrenCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        const engine::Node* bolt = thunder->getChildByTag(i + 1);
        ASSERT_NE(bolt, nullptr);
        EXPECT_FLOAT_EQ(bolt->getRotation(), bolts[i].rotation) << i;
        EXPECT_EQ(bolt->getPosition(), engine::Vec2(bolts[i].x, bolts[i].y)) << i;
        EXPECT_FLOAT_EQ(bolt->getScale(), 1.5f) << i;
    }
    // Bolts flash in the order they were made, all on the same frames; each shows something else than
    // the one before it. From the first flash until the short bolts stop:
    bool anyShown = false;
    for (int frame = 1; frame <= 28; ++frame) {
        app.step();
        // The first three steps run unchecked, since neighbours may still both be dark then.
        if (frame < 4) continue;
        std::vector<std::string> now;
        for (int tag = 1; tag <= 5; ++tag)
            now.push_back(shown(thunder->getChildByTag(tag)));
        for (std::size_t i = 1; i < now.size(); ++i)
            EXPECT_NE(now[i], now[i - 1]) << "frame " << frame << " bolt " << i + 1;
        for (const auto& s : now)
            anyShown = anyShown || s != "none";
    }
    EXPECT_TRUE(anyShown);
    // 28 steps of 1/60 s are about 0.47 s, so this wait ends at 1.05 s and the next at 1.30 s. The
    // callback must fall between them.
    app.advance(1.0 - 28.0 / 60 + 0.05);  // the short bolts have faded
    EXPECT_EQ(thunder->getChildByTag(2)->getOpacity(), 0);
    EXPECT_EQ(done, 0) << "the long bolts are still flashing";
    app.advance(0.25);
    EXPECT_EQ(done, 1);
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(thunder->getChildByTag(tag)->getOpacity(), 0) << tag;
}

TEST_F(GachaLayersTest, OneTalismanInTheColourOfItsRarityGrowsAndFadesThenCompletes) {
    for (const auto& owned : gachatest::kOwned) {
        const char* expected = owned.rarity <= 2   ? "item_ohuda_normal.png"
                               : owned.rarity == 3 ? "item_ohuda_bronze.png"
                               : owned.rarity == 4 ? "item_ohuda_silver.png"
                                                   : "item_ohuda_gold.png";
        SCOPED_TRACE("rarity " + std::to_string(owned.rarity));
        int done = 0;
        OfudaLayer* layer = add(OfudaLayer::create([&] { ++done; }));
        // The layer is given zelvakId; the card tested further down is made from userZelvakId.
        layer->run({owned.zelvakId});
        ASSERT_EQ(layer->getChildrenCount(), 1u);
        auto* talisman = static_cast<engine::Sprite*>(layer->getChildren().front());
        EXPECT_EQ(talisman->getSpriteFrame()->getName(), expected);
        EXPECT_EQ(talisman->getPosition(), engine::Vec2(360, 700));
        EXPECT_EQ(talisman->getColor(), engine::Color3B::black());
        // At 1.5 s the talisman has come down from 700 to 400, grown to scale 10 and turned from
        // black to white. The next two waits end at 2.95 and 3.05 s, on both sides of the
        // completion.
        app.advance(1.5);
        EXPECT_NEAR(talisman->getScale(), 10, 1e-3);
        EXPECT_NEAR(talisman->getPositionY(), 400, 1e-3);
        EXPECT_EQ(talisman->getColor(), engine::Color3B::white());
        app.advance(1.45);
        EXPECT_EQ(done, 0);
        app.advance(0.1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(talisman->getOpacity(), 0);
        // The callback refers to done, which ends with this pass, so the layer leaves the stage
        // first.
        layer->removeFromParent();
    }
}

TEST_F(GachaLayersTest, SeveralTalismansBurstOutInTurnAndNoneCompletesAtOnce) {
    int done = 0;
    OfudaLayer* layer = add(OfudaLayer::create([&] { ++done; }));
    layer->run({26, 1, 16});
    ASSERT_EQ(layer->getChildrenCount(), 3u);
    const auto talismans = layer->getChildren();
    // The talismans start 2/3 s apart: at 0.5 s only the first is flying, at 0.8 s the second has
    // been under way for 0.13 s and the third, due at 1.33 s, still waits.
    app.advance(0.5);
    EXPECT_NEAR(talismans[0]->getPositionX(), 360, 1e-2) << "the first flies straight up";
    EXPECT_GT(talismans[0]->getPositionY(), 700);
    EXPECT_EQ(talismans[1]->getPosition(), engine::Vec2(360, 700)) << "the second waits 2/3 s";
    app.advance(0.3);
    // 90 + 120 degrees: up and to the left... down and to the left.
    EXPECT_LT(talismans[1]->getPositionX(), 360);
    EXPECT_LT(talismans[1]->getPositionY(), 700);
    EXPECT_EQ(talismans[2]->getPosition(), engine::Vec2(360, 700));
    // The last talisman starts at 4/3 s and takes 2 s, so the burst ends at 3.33 s. With 0.8 s
    // already spent, this stops at 3.28 s and the next wait at 3.38 s.
    app.advance(2.0 / 3 * 2 + 2.0 - 0.8 - 0.05);
    EXPECT_EQ(done, 0);
    app.advance(0.1);
    EXPECT_EQ(done, 1);

    int empty = 0;
    OfudaLayer* none = add(OfudaLayer::create([&] { ++empty; }));
    none->run({});
    EXPECT_EQ(empty, 1) << "nothing to show goes on at once";
}

TEST_F(GachaLayersTest, TheCardDropsThePictureAndShowsTheBannerOfItsRarity) {
    for (const auto& owned : gachatest::kOwned) {
        if (owned.userZelvakId > 106) break;
        SCOPED_TRACE("rarity " + std::to_string(owned.rarity));
        // Forgets the sounds of the card before, so the counts below belong to this card.
        app.audio().clearCalls();
        GetZelvakLayer* card = add(GetZelvakLayer::create(owned.userZelvakId, false, nullptr));
        card->setPosition({360, 640});
        engine::Node* picture = card->getZelvakSprite();
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getPositionY(), 1280);
        EXPECT_FLOAT_EQ(picture->getScale(), 3);
        EXPECT_EQ(picture->getOpacity(), 0);
        app.advance(0.4 + 4 * 0.033 + 0.05);
        EXPECT_FLOAT_EQ(picture->getScale(), 1);
        EXPECT_EQ(picture->getOpacity(), 255);
        // Settled on the creature's base, below the banners.
        const engine::Vec2 at = picture->getParent()->convertToWorldSpace(picture->getPosition());
        EXPECT_NEAR(at.x, 360, 1);
        EXPECT_NEAR(at.y, 538, 1);
        // -1 stands for no banner: it equals none of the three tags, so all of them must be
        // hidden, and the check of the banner's pieces is left out.
        const int expected = owned.rarity >= 5 ? 21 : owned.rarity == 4 ? 11 : owned.rarity == 3 ? 2 : -1;
        for (int tag : {2, 11, 21}) {
            engine::Node* banner = card->getLayoutNode()->getChildByTag(tag);
            EXPECT_EQ(banner->isVisible(), tag == expected) << tag;
            if (tag == expected) {
                EXPECT_NEAR(banner->getScale(), 1, 0.2) << "bouncing back from 1.8";
            }
        }
        EXPECT_EQ(effects("se37_sinka_raleHigh"), owned.rarity >= 5 ? 1 : 0);
        EXPECT_EQ(effects("se36_sinka_raleLow"), owned.rarity == 3 || owned.rarity == 4 ? 1 : 0);
        app.advance(0.4);
        if (expected > 0) {
            for (engine::Node* piece : card->getLayoutNode()->getChildByTag(expected)->getChildren())
                EXPECT_EQ(piece->getOpacity(), 255);
        }
        card->removeFromParent();
    }
}

TEST_F(GachaLayersTest, TheCardEndsOnATapOrBackOnlyWithTheStatusFlagAndOnlyOnce) {
    CountingListener quiet;
    GetZelvakLayer* plain = add(GetZelvakLayer::create(105, false, &quiet));
    app.advance(3);
    app.tap({360, 640});
    app.back();
    EXPECT_EQ(quiet.finished, 0) << "the grid's card is ended by the grid";
    plain->removeFromParent();

    // The status screen cannot be shown here: the card waits for the player.
    Keltra::TransitionSupport::getInstance() = false;
    CountingListener listener;
    GetZelvakLayer* card = add(GetZelvakLayer::create(105, true, &listener));
    // Back and tap are both tried 0.1 s before the delay ends and again 0.1 s after it. The back
    // comes first and finishes the card; the two taps after it, one of them off the centre, must
    // add nothing.
    app.advance(GetZelvakLayer::kTapDelay - 0.1);
    app.back();
    app.tap({360, 640});
    EXPECT_EQ(listener.finished, 0) << "too early";
    app.advance(0.2);
    EXPECT_TRUE(card->isTapAllowed());
    app.back();
    app.tap({360, 640});
    app.tap({100, 100});
    EXPECT_EQ(listener.finished, 1);
}

}  // namespace
