/*
 * These tests check a single bead of the puzzle: its pictures, track beam, stone, option badge,
 * tint and drawing order. Beads are made for an element and, where animation matters, put into a
 * running scene so that stepping the app moves their actions on. The bead's logical state, such as
 * its element or being petrified, changes at the call, while the pictures may follow over the
 * given time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/scenes/quest/puzzle/Drop.h"

namespace Fenwaro::Scenes::Quest {
namespace {

using engine::Color3B;
using engine::Vec2;

struct DropTest : ::testing::Test {
    engine::testing::TestApp app;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }

    // Uses EXPECT and a plain return, because the ASSERT macros can't be used in a function that
    // returns a value.
    Drop* add(Element e, Vec2 at = {}) {
        Drop* d = Drop::createWithElement(e);
        EXPECT_NE(d, nullptr);
        if (!d) return nullptr;
        d->setPosition(at);
        scene->addChild(d);
        return d;
    }
};

TEST_F(DropTest, OnlyElementsWithPicturesMakeBeads) {
    struct Case {
        Element element;
        const char* base;  // null: no bead
        const char* overlay;
    };
    const Case cases[] = {
        {0, "item_bead_fire_02.png", "item_bead_fire_01.png"},
        {2, "item_bead_ground_02.png", "item_bead_ground_01.png"},
        {3, "item_bead_shine_02.png", "item_bead_shine_01.png"},
        {4, "item_bead_dark_02.png", "item_bead_dark_01.png"},
        {5, nullptr, nullptr},
        {6, nullptr, nullptr},
        {-1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Drop* d = Drop::createWithElement(c.element);
        // For an element without pictures the factory must answer null rather than a bead with
        // nothing to draw.
        if (!c.base) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getContentSize(), Drop::getDropSize());
        EXPECT_EQ(d->getBaseSprite()->getDisplayName(), c.base);
        EXPECT_EQ(d->getOverlaySprite()->getDisplayName(), c.overlay);
        // A new bead starts with no target cell and no options. Its heart is hidden by visibility,
        // but stone and beam by opacity 0, so code that shows them has to raise the opacity.
        EXPECT_FALSE(d->hasTargetCell());
        EXPECT_FALSE(d->isValidOption(0));
        EXPECT_FALSE(d->getHeartSprite()->isVisible());
        EXPECT_EQ(d->getStoneSprite()->getOpacity(), 0);
        EXPECT_EQ(d->getTrackBeam()->getOpacity(), 0);
    }
}

TEST_F(DropTest, ElementsWithoutPicturesChangeNothing) {
    Drop* d = add(1);
    EXPECT_FALSE(d->setElement(6));
    d->changeElement(0.25f, 6);
    EXPECT_EQ(d->getElement(), 1);
    // No action on the bead or its flash means the element was refused before any part of the
    // animation began.
    EXPECT_EQ(d->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(d->getFlashSprite()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(d->getBaseSprite()->getDisplayName(), "item_bead_water_02.png");
}

TEST_F(DropTest, ChangeElementFlashesAndSwapsThePicturesAtTheMidpoint) {
    Drop* d = add(0);
    d->changeElement(0.25f, 3);
    // Stored at once, so the board never sees the old element.
    EXPECT_EQ(d->getElement(), 3);
    // The pictures swap at half of 0.25 s, which is 0.125 s. At 60 frames a second, seven frames
    // fall just short of it and the eighth passes it.
    app.step(7);  // 0.117 s
    EXPECT_EQ(d->getBaseSprite()->getDisplayName(), "item_bead_fire_02.png");
    EXPECT_GT(d->getFlashSprite()->getOpacity(), 200);
    app.step(1);  // 0.133 s: past the half
    EXPECT_EQ(d->getBaseSprite()->getDisplayName(), "item_bead_shine_02.png");
    EXPECT_EQ(d->getOverlaySprite()->getDisplayName(), "item_bead_shine_01.png");
    // Sixteen frames in all make 0.267 s, so the whole change is over and flash and width must be
    // back to normal.
    app.step(8);
    EXPECT_EQ(d->getFlashSprite()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(d->getScaleX(), 1.0f);
}

TEST_F(DropTest, TrackBeamPointsAtTheNextBead) {
    struct Case {
        const char* name;
        Vec2 next;
        float rotation;
        float lengthScale;
        float widthScale;
        Vec2 anchor;  // in the bead's own space; its centre is (55, 50)
    };
    // The expected values follow from the distance to the next bead. Length is distance * 0.0075,
    // so 110 gives 0.825; width is 1.8 minus the length, so 0.975. The beam starts 12 points
    // behind the centre, away from the next bead: pointing right, x is 55 - 12 = 43. For 300 the
    // width would be 1.8 - 2.25, below zero, and is held at 0.1.
    const Case cases[] = {
        {"right", {110, 0}, 90, 0.825f, 0.975f, {43, 50}},
        {"up", {0, 100}, 0, 0.75f, 1.05f, {55, 38}},
        {"left", {-110, 0}, -90, 0.825f, 0.975f, {67, 50}},
        {"far", {300, 0}, 90, 2.25f, 0.1f, {43, 50}},  // the width never drops below 0.1
    };
    Drop* from = add(0, {0, 0});
    // The same bead is aimed again in each round, so a call has to replace rotation, scale and
    // position left by the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drop* next = add(0, c.next);
        ASSERT_TRUE(from->setTrackBeamPos(next));
        engine::Sprite* beam = from->getTrackBeam();
        // Compares angles modulo a full turn, so 270 passes for -90.
        EXPECT_NEAR(std::remainder(beam->getRotation() - c.rotation, 360.0f), 0, 1e-3);
        EXPECT_NEAR(beam->getScaleY(), c.lengthScale, 1e-5);
        EXPECT_NEAR(beam->getScaleX(), c.widthScale, 1e-5);
        EXPECT_NEAR(beam->getPosition().x, c.anchor.x, 1e-4);
        EXPECT_NEAR(beam->getPosition().y, c.anchor.y, 1e-4);
    }
    // Two beads on one spot: no direction, no NaN.
    Drop* same = add(0, {0, 0});
    ASSERT_TRUE(from->setTrackBeamPos(same));
    EXPECT_FALSE(std::isnan(from->getTrackBeam()->getPosition().x));
    // Without a next bead the call answers false and the beam is left with no length.
    EXPECT_FALSE(from->setTrackBeamPos(nullptr));
    EXPECT_EQ(from->getTrackBeam()->getOpacity(), 0);
    EXPECT_EQ(from->getTrackBeam()->getScaleY(), 0);
}

TEST_F(DropTest, TrackBeamColourRunsFromTheBeamColourToWhite) {
    struct Case {
        Element from, to;
        float phase;
        Color3B expected;
    };
    // The mixed case at phase 0.5 starts from {191, 153, 191} and goes half the way to white: 191
    // + 64 * 0.5 = 223 and 153 + 102 * 0.5 = 204.
    const Case cases[] = {
        {0, 0, 0, {255, 127, 127}},    {0, 0, 1, {255, 255, 255}},
        {0, 0, 0.3f, {255, 165, 165}},  // 127 + 128 × 0.3 = 165.4, truncated
        {0, 1, 0, {191, 153, 191}},     // halves of the sums of both beam colours
        {0, 1, 0.5f, {223, 204, 223}}, {3, 4, 0, {242, 178, 159}},
    };
    for (const Case& c : cases) {
        Drop* a = add(c.from);
        Drop* b = add(c.to, {110, 0});
        a->setTrackBeamColor(c.phase, b);
        EXPECT_EQ(a->getTrackBeam()->getColor(), c.expected) << c.from << "->" << c.to << " at " << c.phase;
    }
}

TEST_F(DropTest, PetrifyActsOnceAndUnpetrifyOnlyAfterIt) {
    Drop* d = add(2);
    // On a bead that is not stone this must leave the pictures as they are.
    d->unpetrify(0);
    EXPECT_EQ(d->getStoneSprite()->getOpacity(), 0);
    EXPECT_EQ(d->getBaseSprite()->getOpacity(), 255);

    d->petrify(0.5f);
    d->petrify(0);  // a second call must not jump to stone
    // The flag is set at the call, while the stone picture has not started to show yet.
    EXPECT_TRUE(d->isPetrified());
    EXPECT_EQ(d->getStoneSprite()->getOpacity(), 0);
    app.advance(0.5);
    EXPECT_EQ(d->getStoneSprite()->getOpacity(), 255);
    // The pictures under the stone have faded out completely, so unpetrify has to bring them back
    // as well as remove the stone.
    EXPECT_EQ(d->getBaseSprite()->getOpacity(), 0);
    EXPECT_EQ(d->getOverlaySprite()->getOpacity(), 0);

    // A duration of 0 takes effect within the call; no frame is stepped before the checks.
    d->unpetrify(0);
    EXPECT_FALSE(d->isPetrified());
    EXPECT_EQ(d->getStoneSprite()->getOpacity(), 0);
    EXPECT_EQ(d->getBaseSprite()->getOpacity(), 255);

    Drop* now = add(1);
    // The beam is switched on first, because turning to stone must put it out.
    now->enableTrackBeam(d, 0);
    now->petrify(0);
    EXPECT_EQ(now->getStoneSprite()->getOpacity(), 255);
    EXPECT_EQ(now->getTrackBeam()->getOpacity(), 0);
}

TEST_F(DropTest, OnlyTheHeartOptionShows) {
    Drop* d = add(4);
    // Option 1 is a valid flag that is stored and read back, but it has no sprite to show.
    d->setValidOption(1, true);
    EXPECT_TRUE(d->isValidOption(1));
    EXPECT_FALSE(d->getHeartSprite()->isVisible());
    EXPECT_EQ(d->getOptionSprite(1), nullptr);
    d->setValidOption(2, true);  // past the flags: ignored
    EXPECT_FALSE(d->isValidOption(2));

    d->setValidOption(Drop::kOptionHeart, true);
    EXPECT_TRUE(d->getHeartSprite()->isVisible());
    EXPECT_EQ(d->getOptionSprite(0), d->getHeartSprite());
    // The badge sits in the bottom-right corner of the bead.
    const engine::Size heart = d->getHeartSprite()->getContentSize();
    EXPECT_EQ(d->getHeartSprite()->getPosition(), Vec2(110 - heart.width / 2, heart.height / 2));
    d->setValidOption(Drop::kOptionHeart, false);
    EXPECT_FALSE(d->getHeartSprite()->isVisible());
    // The heart sprite still exists, but the lookup answers null for an option that is off.
    EXPECT_EQ(d->getOptionSprite(0), nullptr);
}

TEST_F(DropTest, GlobalZLayersThePartsAboveTheBase) {
    Drop* d = add(0);
    // A base of 0 still layers the parts above it; only disabling puts them all back to 0.
    for (int z : {5, 0}) {
        SCOPED_TRACE(z);
        d->enableGlobalZOrder(z);
        EXPECT_EQ(d->getBaseSprite()->getGlobalZOrder(), z);
        EXPECT_EQ(d->getTrackBeam()->getGlobalZOrder(), z + 1);
        EXPECT_EQ(d->getOverlaySprite()->getGlobalZOrder(), z + 2);
        EXPECT_EQ(d->getHeartSprite()->getGlobalZOrder(), z + 3);
        EXPECT_EQ(d->getStoneSprite()->getGlobalZOrder(), z + 3);
        EXPECT_EQ(d->getTopGlobalZOrder(), z + 3);
        d->disableGlobalZOrder();
        for (engine::Node* part : std::initializer_list<engine::Node*>{
                 d->getBaseSprite(), d->getTrackBeam(), d->getOverlaySprite(), d->getHeartSprite(),
                 d->getStoneSprite()})
            EXPECT_EQ(part->getGlobalZOrder(), 0);
        EXPECT_EQ(d->getTopGlobalZOrder(), 0);
    }
}

TEST_F(DropTest, DarkenTintsThePicturesAndBrightenTakesLonger) {
    Drop* d = add(3);
    // The badge is turned on so that its tint can be checked along with the pictures.
    d->setValidOption(0, true);
    d->darken(true);
    app.advance(0.25);
    EXPECT_EQ(d->getBaseSprite()->getColor(), (Color3B{95, 95, 95}));
    EXPECT_EQ(d->getHeartSprite()->getColor(), (Color3B{95, 95, 95}));
    d->darken(false);
    // Darkening was complete after 0.25 s, but brightening is not: it needs up to the second 0.25
    // s to reach white.
    app.advance(0.25);
    EXPECT_NE(d->getOverlaySprite()->getColor(), Color3B::white());
    app.advance(0.25);
    EXPECT_EQ(d->getOverlaySprite()->getColor(), Color3B::white());
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest
