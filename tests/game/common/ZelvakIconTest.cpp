/*
 * Covers the basic creature icon: how it reacts to touch, which frames and badges it picks from a
 * creature's elements, which picture its other types show, and its level label and glow. The
 * species loaded in SetUp are chosen so that their ids select the cases in the tables. Touch tests
 * place the icon in a running scene and read the order of events from a recording listener, while
 * many of the other tests only build an icon and inspect its parts.
 */
#include "game/scenes/common/ZelvakIcon.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/game/common/IconTestSupport.h"

namespace {

using Fenwaro::Scenes::ZelvakIcon;
using Type = Fenwaro::Scenes::ZelvakIcon::Type;
using icontest::Events;

// A missing sprite gives a readable text, so the comparison fails with a message instead of
// reading through a null pointer.
std::string frameOf(const engine::Sprite* sprite) {
    return sprite ? sprite->getDisplayName() : "(none)";
}

class ZelvakIconTest : public icontest::Fixture {
protected:
    void SetUp() override {
        // The fields are id, element, second element (6 for none) and rarity. Rarity equals the id
        // in each row, which the talisman test relies on. Species 3, for instance, has element 4,
        // second element 3 and rarity 3.
        loadSpecies({{1, 0, 6, 1}, {2, 0, 1, 2}, {3, 4, 3, 3}, {4, 2, 6, 4}, {5, 5, 6, 5}, {6, 3, 2, 6}});
    }

    // A creature icon in a running scene at `position`, reporting to `listener`.
    ZelvakIcon* placeIcon(engine::Vec2 position = {360, 640}, int id = 1) {
        engine::Scene* scene = runScene();
        ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(id);
        // ASSERT macros need a function that returns void, so the failure is noted with EXPECT and
        // the null is handed back explicitly.
        EXPECT_NE(icon, nullptr);
        if (!icon) return nullptr;
        icon->setPosition(position);
        icon->setTapListener(&listener);
        scene->addChild(icon);
        return icon;
    }

    // The framework builds a new fixture for each test, so the list of events starts empty.
    icontest::RecordingListener listener;
};

// --- touch ---

TEST_F(ZelvakIconTest, ShortTouchTaps) {
    placeIcon();
    app.touchBegan({360, 640});
    // 0.2 s is well under the 500 ms at which a held touch becomes a long tap.
    app.advance(0.2);
    app.touchEnded({360, 640});
    EXPECT_EQ(listener.events, (Events{"began", "ended", "tap"}));
}

TEST_F(ZelvakIconTest, HeldTouchLongTapsOnceAtHalfASecondAndTheReleaseFiresNothing) {
    placeIcon();
    app.touchBegan({360, 640});
    app.advance(0.45);
    EXPECT_EQ(listener.events, (Events{"began"}));
    // Brings the hold to 0.6 s in total, past the half second that 0.45 s had not reached.
    app.advance(0.15);
    EXPECT_EQ(listener.events, (Events{"began", "long"}));
    // The first frame at or past 500 ms, while the finger is still down.
    EXPECT_GE(listener.longTapAfter, 500);
    // One frame at 60 per second lasts about 16.7 ms, so the long tap may come at most one frame
    // late.
    EXPECT_LT(listener.longTapAfter, 500 + 17);
    app.touchEnded({360, 640});
    // The extra second would reveal a tap or a second long tap that arrives late.
    app.advance(1.0);
    EXPECT_EQ(listener.events, (Events{"began", "long", "ended"}));
}

TEST_F(ZelvakIconTest, CancelledTouchFiresNeitherTapNorLongTap) {
    placeIcon();
    // Both holds are shorter than 500 ms. After the cancel another second passes, so a hold timer
    // left running would go over the mark and add "long".
    for (double heldFor : {0.1, 0.4}) {
        SCOPED_TRACE(heldFor);
        listener.events.clear();
        app.touchBegan({360, 640});
        app.advance(heldFor);
        app.touchCancelled({360, 640});
        app.advance(1.0);
        EXPECT_EQ(listener.events, (Events{"began", "ended"}));
    }
}

TEST_F(ZelvakIconTest, OnlyTouchesInsideTheBoxCountAndOneEndingOutsideStillTaps) {
    placeIcon({200, 300});
    // The box reaches 55 points to each side of the icon's position, here from 145 to 255 in x, so
    // 256 misses it by one point.
    app.touchBegan({200 + 56, 300});  // just right of the 110-point box
    app.touchEnded({200 + 56, 300});
    EXPECT_TRUE(listener.events.empty());

    // (254, 246) is one point inside a corner of the box. Only the start of the touch has to be
    // inside: the release at (600, 900) still counts as a tap.
    app.touchBegan({200 + 54, 300 - 54});
    app.touchMoved({600, 900});
    app.touchEnded({600, 900});
    EXPECT_EQ(listener.events, (Events{"began", "ended", "tap"}));
}

TEST_F(ZelvakIconTest, HitBoxFollowsTheIconIntoAMovedParentUnscaled) {
    engine::Scene* scene = runScene();
    engine::Layer* panel = engine::Layer::create();
    panel->setPosition(100, 200);
    scene->addChild(panel);
    ZelvakIcon* icon = ZelvakIcon::createWithZelvakID(1);
    icon->setPosition(60, 60);
    icon->setScale(0.5f);
    icon->setTapListener(&listener);
    panel->addChild(icon);
    app.step();

    // The panel at (100, 200) plus the icon at (60, 60) puts the centre at (160, 260). An offset
    // of 50 is within the unscaled half width of 55 but beyond the 27.5 of the picture drawn at
    // half size.
    app.tap({160 + 50, 260 + 50});  // inside the unscaled box, outside the drawn half-size picture
    EXPECT_EQ(listener.events, (Events{"began", "ended", "tap"}));
}

TEST_F(ZelvakIconTest, IconTakenOffAndPutBackListensAgain) {
    ZelvakIcon* icon = placeIcon();
    // Removing the icon drops the parent's reference. Without this one the icon could be destroyed
    // before it is added again.
    engine::RefPtr<ZelvakIcon> keep(icon);
    engine::Node* scene = icon->getParent();
    icon->removeFromParent();
    scene->addChild(icon);
    app.step();
    app.tap({360, 640});
    EXPECT_EQ(listener.events, (Events{"began", "ended", "tap"}));
}

// --- what a creature icon shows ---

TEST_F(ZelvakIconTest, ElementsChooseFramesBadgesAndTheSecondFramesTurn) {
    struct Case {
        int id;
        const char* first;
        const char* second;
        float rotation;
        const char* badge;
        const char* subBadge;
    };
    // With two elements the second frame is the other element's frame turned by 180 degrees, as
    // for species 2 and 3. With one element it is a matching frame left unturned, and the second
    // badge is transparent. Species 5, of element 5, shows transparent frames and badges
    // throughout.
    const Case cases[] = {
        {1, "pane_iconframe_001.png", "pane_iconframe_002.png", 0, "icon_small_003.png",
         "transparent1x1.png"},
        {2, "pane_iconframe_001.png", "pane_iconframe_003.png", 180, "icon_small_003.png",
         "icon_small_004.png"},
        {3, "pane_iconframe_009.png", "pane_iconframe_007.png", 180, "icon_small_007.png",
         "icon_small_006.png"},
        {4, "pane_iconframe_005.png", "pane_iconframe_006.png", 0, "icon_small_005.png",
         "transparent1x1.png"},
        {5, "transparent1x1.png", "transparent1x1.png", 0, "transparent1x1.png", "transparent1x1.png"},
    };
    // Each case both freshly built and reached through updateIcon from a two-element creature, whose
    // turned frame must not stay turned.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine::RefPtr<ZelvakIcon> fresh(ZelvakIcon::createWithZelvakID(c.id));
        // Species 6 has elements 3 and 2, so its second frame starts out turned and updateIcon has
        // to set the angle back to 0 for the one-element cases.
        engine::RefPtr<ZelvakIcon> updated(ZelvakIcon::createWithZelvakID(6));
        ASSERT_TRUE(fresh && updated);
        ASSERT_TRUE(updated->updateIcon(c.id));
        for (ZelvakIcon* icon : {fresh.get(), updated.get()}) {
            EXPECT_EQ(frameOf(icon->getZelvakSprite()),
                      Fenwaro::DLResourcesPath::getZelvakIconTextureName(c.id));
            EXPECT_EQ(frameOf(icon->getFirstFrame()), c.first);
            EXPECT_EQ(frameOf(icon->getSecondFrame()), c.second);
            EXPECT_EQ(icon->getSecondFrame()->getRotation(), c.rotation);
            EXPECT_EQ(frameOf(icon->getElementBadge()), c.badge);
            EXPECT_EQ(frameOf(icon->getSubElementBadge()), c.subBadge);
            EXPECT_EQ(icon->getZelvakId(), c.id);
        }
    }
}

TEST_F(ZelvakIconTest, PartsSitWhereAndAtWhatDepthTheLayoutPutsThem) {
    engine::RefPtr<ZelvakIcon> icon(ZelvakIcon::createWithZelvakID(2));
    EXPECT_EQ(icon->getContentSize(), engine::Size(110, 110));
    EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(icon->isIgnoreAnchorPointForPosition());
    struct Part {
        const engine::Node* node;
        engine::Vec2 position;
        int z;
    };
    // The depths put the glow at the bottom, then the picture, then both frames, with the badges
    // on top. 55 is the centre of the 110-point icon, and the two badges sit at opposite corners.
    const Part parts[] = {
        {icon->getZelvakSprite(), {55, 55}, 2},    {icon->getFirstFrame(), {55, 55}, 3},
        {icon->getSecondFrame(), {55, 55}, 3},     {icon->getElementBadge(), {15, 95}, 4},
        {icon->getSubElementBadge(), {95, 15}, 4}, {icon->getAbleExertSkillLayer(), {55, 55}, 1},
    };
    for (const Part& p : parts) {
        ASSERT_NE(p.node, nullptr);
        EXPECT_EQ(p.node->getPosition(), p.position);
        EXPECT_EQ(p.node->getLocalZOrder(), p.z);
    }
    // The glow covers the icon exactly.
    const engine::Rect glow = icon->getAbleExertSkillLayer()->getBoundingBox();
    EXPECT_EQ(glow, engine::Rect({0, 0}, {110, 110}));
}

TEST_F(ZelvakIconTest, UnknownCreatureGivesNoIcon) {
    EXPECT_EQ(ZelvakIcon::createWithZelvakID(99), nullptr);
    EXPECT_EQ(ZelvakIcon::createWithZelvakID(-1), nullptr);
    engine::RefPtr<ZelvakIcon> icon(ZelvakIcon::createWithZelvakID(2));
    // A failed update must leave the icon whole: the id and the frames still belong to species 2.
    EXPECT_FALSE(icon->updateIcon(99));
    EXPECT_EQ(icon->getZelvakId(), 2);
    EXPECT_EQ(frameOf(icon->getSecondFrame()), "pane_iconframe_003.png");
}

// --- the other types ---

TEST_F(ZelvakIconTest, NonCreatureTypesShowTheirPicture) {
    const std::pair<Type, const char*> cases[] = {
        {Type::Manager, "icon_manager.png"},  {Type::Blank1, "icon_blank_001.png"},
        {Type::Blank2, "icon_blank_002.png"}, {Type::Remove, "icon_remove.png"},
        {Type::Shop, "icon_shop.png"},
    };
    for (const auto& [type, frame] : cases) {
        SCOPED_TRACE(frame);
        engine::RefPtr<ZelvakIcon> icon(ZelvakIcon::createWithIconType(type));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getIconType(), type);
        EXPECT_EQ(icon->getZelvakId(), -1);
        EXPECT_EQ(frameOf(icon->getOtherSprite()), frame);
        EXPECT_EQ(icon->getOtherSprite()->getPosition(), engine::Vec2(55, 55));
        EXPECT_EQ(icon->getZelvakSprite(), nullptr) << "no creature sprites for a picture icon";
        // updateIcon swaps one creature for another and refuses a picture icon, even for a species
        // that exists. Changing the type goes through updateIconType.
        EXPECT_FALSE(icon->updateIcon(1));
        EXPECT_EQ(icon->getIconType(), type);
    }
    // A creature icon needs a species id, which this way of creating it does not take.
    EXPECT_EQ(ZelvakIcon::createWithIconType(Type::Zelvak), nullptr);
}

// The talisman is normal for rarities 1 and 2, bronze for 3, silver for 4 and gold for 5 and 6. A
// species that cannot be found still gets an icon, with the normal talisman.
TEST_F(ZelvakIconTest, TalismanFollowsTheCreaturesRarity) {
    // Species 1..6 have rarities 1..6; 99 is unknown.
    const std::pair<int, const char*> cases[] = {
        {1, "icon_ohuda_normal.png"},  {2, "icon_ohuda_normal.png"}, {3, "icon_ohuda_bronze.png"},
        {4, "icon_ohuda_silver.png"},  {5, "icon_ohuda_gold.png"},   {6, "icon_ohuda_gold.png"},
        {99, "icon_ohuda_normal.png"},
    };
    for (const auto& [id, frame] : cases) {
        SCOPED_TRACE(id);
        engine::RefPtr<ZelvakIcon> icon(ZelvakIcon::createAsOfuda(id));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getIconType(), Type::Ofuda);
        EXPECT_EQ(frameOf(icon->getOtherSprite()), frame);
    }
    // Asked directly, the name lookup answers gold for a rarity outside 1 to 6. This differs from
    // the unknown species above, which gives the normal talisman.
    for (int rarity : {0, 7, -1})
        EXPECT_EQ(ZelvakIcon::getOfudaFrameName(rarity), "icon_ohuda_gold.png");
}

TEST_F(ZelvakIconTest, TypeChangesBetweenCreatureAndPicture) {
    engine::RefPtr<ZelvakIcon> icon(ZelvakIcon::createWithIconType(Type::Blank2));
    // The same type changes nothing.
    EXPECT_TRUE(icon->updateIconType(Type::Blank2, 3));
    // The 3 passed with the unchanged type was ignored, so the slot still names no creature.
    EXPECT_EQ(icon->getZelvakId(), -1);
    // No creature to build: refused, still the empty slot.
    EXPECT_FALSE(icon->updateIconType(Type::Zelvak, -1));
    EXPECT_FALSE(icon->updateIconType(Type::Zelvak, 99));
    EXPECT_EQ(icon->getIconType(), Type::Blank2);
    EXPECT_TRUE(icon->getOtherSprite()->isVisible());

    // The creature's sprites are first needed here. The old picture is kept but hidden, so a later
    // change back can show it again.
    ASSERT_TRUE(icon->updateIconType(Type::Zelvak, 3));
    EXPECT_EQ(icon->getIconType(), Type::Zelvak);
    EXPECT_EQ(icon->getZelvakId(), 3);
    EXPECT_TRUE(icon->getZelvakSprite()->isVisible());
    EXPECT_TRUE(icon->getSecondFrame()->isVisible());
    EXPECT_FALSE(icon->getOtherSprite()->isVisible());

    // The reverse change hides the creature's parts and clears the id, so the icon no longer
    // answers as species 3.
    ASSERT_TRUE(icon->updateIconType(Type::Remove, -1));
    EXPECT_EQ(frameOf(icon->getOtherSprite()), "icon_remove.png");
    EXPECT_TRUE(icon->getOtherSprite()->isVisible());
    EXPECT_FALSE(icon->getZelvakSprite()->isVisible());
    EXPECT_FALSE(icon->getFirstFrame()->isVisible());
    EXPECT_EQ(icon->getZelvakId(), -1);

    // Back to a creature with the sprites already there.
    ASSERT_TRUE(icon->updateIconType(Type::Zelvak, 2));
    // The sprites last showed species 3, whose second frame was pane_iconframe_007.png, so reusing
    // them must also load the frames of species 2.
    EXPECT_EQ(frameOf(icon->getSecondFrame()), "pane_iconframe_003.png");
    EXPECT_TRUE(icon->getFirstFrame()->isVisible());
}

// --- level and glow ---

TEST_F(ZelvakIconTest, LevelLabelReplacesTheLastOne) {
    engine::RefPtr<ZelvakIcon> icon(ZelvakIcon::createWithZelvakID(1));
    icon->showLevel(12, false, false);
    icon->showLevel(50, true, true);
    // getStatusLabel gives only the current label, so the children are counted to find an earlier
    // one left behind.
    int labels = 0;
    for (engine::Node* child : icon->getChildren())
        if (dynamic_cast<engine::LabelBMFont*>(child)) ++labels;
    EXPECT_EQ(labels, 1);
    engine::LabelBMFont* label = icon->getStatusLabel();
    ASSERT_NE(label, nullptr);
    // With both flags set, the word for maximum replaces the 50, and the colour and anchor differ
    // from those of the plain call below.
    EXPECT_EQ(label->getString(), "Lv.最大");
    EXPECT_EQ(label->getColor(), (engine::Color3B{255, 255, 140}));
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(label->getLocalZOrder(), 1000);
    EXPECT_EQ(label->getPosition(), engine::Vec2(55, 0));
    EXPECT_FLOAT_EQ(label->getScale(), 0.35f);
    EXPECT_EQ(label->getFntFile(), "fonts/zelvak_font_white_64.fnt");

    // Going back to a plain level must also bring back the white colour and the centred anchor,
    // not just the number.
    icon->showLevel(12, false, false);
    EXPECT_EQ(icon->getStatusLabel()->getString(), "Lv.12");
    EXPECT_EQ(icon->getStatusLabel()->getColor(), engine::Color3B::white());
    EXPECT_EQ(icon->getStatusLabel()->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

TEST_F(ZelvakIconTest, SkillReadyGlowPulsesOnceStartedAndOnlyOnce) {
    ZelvakIcon* icon = placeIcon();
    engine::LayerColor* glow = icon->getAbleExertSkillLayer();
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->getOpacity(), 0);

    icon->setAbleExertSkillEffectAnimation(true);
    // A second pulse on the same layer would fight the first over the opacity, so the repeated
    // call must leave one running action.
    icon->setAbleExertSkillEffectAnimation(true);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);
    ASSERT_NE(glow->getActionByTag(ZelvakIcon::kGlowPulseTag), nullptr);
    // One pulse rises for 1.5 s to about half opacity and falls for 1.5 s to 0. At 4.5 s in total
    // it is at the top again, which shows that it repeats.
    app.advance(1.5);
    EXPECT_NEAR(glow->getOpacity(), 128, 1);
    app.advance(1.5);
    EXPECT_NEAR(glow->getOpacity(), 0, 1);
    app.advance(1.5);
    EXPECT_NEAR(glow->getOpacity(), 128, 1) << "forever";

    // Hiding keeps the pulse; showing alone does not start one.
    icon->setAbleExertSkillEffectAnimation(false);
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);
    icon->setVisibleOfAbleExertSkill(true);
    EXPECT_TRUE(glow->isVisible());
    // Still one action: making the glow visible again neither restarts nor doubles the pulse that
    // kept running while hidden.
    EXPECT_EQ(glow->getNumberOfRunningActions(), 1u);
}

TEST_F(ZelvakIconTest, SlotGlowPulsesToTheGivenOpacity) {
    engine::Scene* scene = runScene();
    engine::LayerColor* glow = ZelvakIcon::createAbleExertSkillLayer();
    scene->addChild(glow);
    EXPECT_EQ(glow->getContentSize(), engine::Size(110, 110));
    EXPECT_EQ(glow->getColor(), engine::Color3B::white());
    // The argument is the opacity at the top of the pulse. The timing is that of the icon's own
    // glow: up to 15 after 1.5 s and back to 0 after 3 s.
    glow->runAction(ZelvakIcon::createAnimationOfAbleExertSkill(15));
    app.advance(1.5);
    EXPECT_NEAR(glow->getOpacity(), 15, 1);
    app.advance(1.5);
    EXPECT_EQ(glow->getOpacity(), 0);
}

}  // namespace
