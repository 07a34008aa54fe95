// The list helpers beside the icon: the stairs slide, the scroll bar factory, the creature pictures and
// the icon atlases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/ProcessState.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/ScrollBarFactory.h"
#include "game/scenes/common/StairsAnimation.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "keltra/ui/ScrollBar.h"
#include "tests/game/common/IconTestSupport.h"

namespace {

namespace Paths = Fenwaro::DLResourcesPath;
using Fenwaro::Scenes::runStairsAnimation;

// Adds to the icon fixture what the list helpers need: rows of nodes to slide, and encrypted
// pictures and atlases on disk. The files must be written before the function under test is
// called, since it looks for them at that moment.
class CommonWidgetsTest : public icontest::Fixture {
protected:
    // `count` nodes at x = 100 in a running scene.
    std::vector<engine::Node*> row(int count) {
        // Each call starts a new scene, so a test that loops gets a fresh row every time.
        engine::Scene* scene = runScene();
        std::vector<engine::Node*> nodes;
        for (int i = 0; i < count; ++i) {
            engine::Node* node = engine::Node::create();
            node->setPosition(100, 200.0f * static_cast<float>(i));
            scene->addChild(node);
            nodes.push_back(node);
        }
        return nodes;
    }
    static std::vector<float> xs(const std::vector<engine::Node*>& nodes) {
        std::vector<float> out;
        for (const engine::Node* n : nodes)
            out.push_back(n->getPositionX());
        return out;
    }

    // A picture of `side` pixels encrypted with the image key at `path` in the writable directory.
    static void writePicture(const std::string& path, int side) {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4), 200);
        const std::vector<std::uint8_t> png = engine::Image::encodePng(side, side, rgba.data());
        // A failing ASSERT leaves only this helper, which is why it returns void; the failure is
        // recorded and the calling test carries on.
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveDataToFileWithBlowfish(
            path, Paths::getImageFileBFKey(), png.data(), png.size()));
    }
    // Atlas `number` as the distributor serves it: its picture encrypted, its description in the clear,
    // with one 8-pixel frame for the atlas's first creature.
    static void writeAtlas(int number) {
        // An atlas covers 100 ids, so atlas 1 starts at creature 1, atlas 2 at 101 and atlas 3 at
        // 201. The path functions take a creature id, not an atlas number, hence the conversion.
        const int firstId = (number - 1) * 100 + 1;
        writePicture(Paths::getZelvakIconTextureAtlasImagePath(firstId), 8);
        // The frame's key has to be the name that hasFrame looks up. Its rectangle covers the
        // whole 8 by 8 picture written above.
        const std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
            "<key>" +
            Paths::getZelvakIconTextureName(firstId) +
            "</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</"
            "string>"
            "<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict></dict>"
            "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
        ASSERT_TRUE(Keltra::FileUtils::getInstance()->saveStringToFile(
            Paths::getZelvakIconTextureAtlasPlistPath(firstId), plist));
    }
    // Only the first creature of an atlas gets a frame from writeAtlas, so this can be true for 1,
    // 101 or 201 but not for 2.
    static bool hasFrame(int id) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                   Paths::getZelvakIconTextureName(id)) != nullptr;
    }
    // Ids run from 1 to `count` without gaps, so the count is also the highest id and decides how
    // many atlases are needed.
    void loadCreatures(int count) {
        std::vector<icontest::Species> species;
        for (int id = 1; id <= count; ++id)
            species.push_back({id, id % 5, 6});
        loadSpecies(species);
    }
};

// --- stairs ---

TEST_F(CommonWidgetsTest, StairsStartOneStepApart) {
    // Three nodes over 1 s moving for 0.4 s: starts at 0, 0.3 and 0.6 s.
    std::vector<engine::Node*> nodes = row(3);
    // The last node must finish at 1 s and so starts at 1 - 0.4 = 0.6 s; spread over the two gaps
    // between three nodes, that puts 0.3 s between starts.
    runStairsAnimation(nodes, true, 1.0f, 0.4f, false);
    app.advance(0.3);
    // The slide is linear over 1200 points: after 0.3 of 0.4 s the first node has covered 900, and
    // the second is only just due to start.
    EXPECT_NEAR(nodes[0]->getPositionX(), 100 - 900, 1);
    EXPECT_EQ(nodes[1]->getPositionX(), 100);
    // At 0.7 s the second node has had its full 0.4 s, and the third has had 0.1 s, a quarter of
    // the way, or 300 points.
    app.advance(0.4);
    EXPECT_EQ(nodes[0]->getPositionX(), 100 - 1200);
    EXPECT_NEAR(nodes[1]->getPositionX(), 100 - 1200, 1);
    EXPECT_NEAR(nodes[2]->getPositionX(), 100 - 300, 1);
    app.advance(0.3);
    EXPECT_EQ(xs(nodes), (std::vector<float>{-1100, -1100, -1100}));
}

TEST_F(CommonWidgetsTest, StairsPreShiftedSlideInFromTheOtherSide) {
    for (bool fromRight : {true, false}) {
        SCOPED_TRACE(fromRight);
        std::vector<engine::Node*> nodes = row(2);
        runStairsAnimation(nodes, fromRight, 0.5f, 0.2f, true);
        // Pre-shifted nodes wait 1200 points away on the side they come from: 100 + 1200 = 1300 on
        // the right, 100 - 1200 = -1100 on the left. The positions are compared before any frame
        // runs, so the shift has to happen inside the call itself.
        const float start = fromRight ? 1300 : -1100;
        EXPECT_EQ(xs(nodes), (std::vector<float>{start, start}));
        app.advance(0.6);
        EXPECT_EQ(xs(nodes), (std::vector<float>{100, 100}));
    }
}

TEST_F(CommonWidgetsTest, LoneStairNodeStartsAtOnceAndArrives) {
    std::vector<engine::Node*> nodes = row(1);
    // One node leaves no gaps to share the waiting time between, so the delay must come out as
    // zero. The slide then takes 0.25 s of the 1 s span: under way at 0.15 s, finished by 0.3 s.
    runStairsAnimation(nodes, false, 1.0f, 0.25f, true);
    app.advance(0.15);
    EXPECT_GT(nodes[0]->getPositionX(), -1100) << "moving from the first frame";
    app.advance(0.15);
    EXPECT_EQ(nodes[0]->getPositionX(), 100);
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
    runStairsAnimation({}, true, 1.0f, 0.25f, true);  // nothing to move
}

// --- scroll bar ---

TEST_F(CommonWidgetsTest, ScrollBarIsDressedAndPlacedForTheListPages) {
    engine::Scene* scene = runScene();
    engine::ScrollView* view = engine::ScrollView::create({600, 400});
    view->setContainerSize({600, 2000});
    scene->addChild(view);
    // The overload without a height gives 485, the other takes the height it is passed. Everything
    // else must be the same for both.
    for (auto [height, bar] : {std::pair{485.0f, Fenwaro::Scenes::createScrollBar(view)},
                               std::pair{300.0f, Fenwaro::Scenes::createScrollBar(300, view)}}) {
        SCOPED_TRACE(height);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getContentSize(), engine::Size(11, height));
        EXPECT_EQ(bar->getAnchorPoint(), engine::Vec2(0.5f, 1));
        // With the anchor at y = 1 the bar's upper end stays at 838 and a shorter bar gives way at
        // the other end: 485 reaches down to 353, 300 only to 538.
        EXPECT_EQ(bar->getPosition(), engine::Vec2(697, 838));
        // Listed as top, right, bottom, left: only the two sides have a margin, 40 each.
        EXPECT_EQ((std::vector<float>{bar->mTouchMarginTop, bar->mTouchMarginRight, bar->mTouchMarginBottom,
                                      bar->mTouchMarginLeft}),
                  (std::vector<float>{0, 40, 0, 40}));
        EXPECT_EQ(bar->mScrollSE, "sound/se/se41_scroll");
        ASSERT_NE(bar->getTrack(), nullptr);
        EXPECT_EQ(bar->getTrack()->getDisplayName(), "pane_common_005.png");
        EXPECT_EQ(bar->getKnob()->getDisplayName(), "pane_common_006.png");
        // The insets take the full width of 11 and the rows from 5 to 11, so the bar grows in that
        // middle band while its ends keep their shape.
        EXPECT_EQ(bar->getTrack()->getCapInsets(), engine::Rect({0, 5}, {11, 6}));
        EXPECT_EQ(bar->getKnob()->getCapInsets(), engine::Rect({0, 5}, {11, 6}));
    }
}

// --- pictures and atlases ---

TEST_F(CommonWidgetsTest, CreaturePictureIsDecryptedOnceAndThenTakenFromTheCache) {
    writePicture(Paths::getZelvakTexturePath(7), 16);
    // Both sprites are held until the end of the test, so the texture comparison is between live
    // objects.
    engine::RefPtr<engine::Sprite> first(Fenwaro::Scenes::createZelvakSprite(7));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getContentSize(), engine::Size(16, 16));
    // The file is gone, the cache still has the picture.
    ASSERT_TRUE(Keltra::FileUtils::getInstance()->removeFileWithinWD(Paths::getZelvakTexturePath(7)));
    engine::RefPtr<engine::Sprite> second(Fenwaro::Scenes::createZelvakSprite(7));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getTexture(), first->getTexture());

    EXPECT_EQ(Fenwaro::Scenes::createZelvakSprite(8), nullptr) << "no file";
    ASSERT_TRUE(
        Keltra::FileUtils::getInstance()->saveStringToFile(Paths::getZelvakTexturePath(9), "not a picture"));
    EXPECT_EQ(Fenwaro::Scenes::createZelvakSprite(9), nullptr) << "does not decode";
}

TEST_F(CommonWidgetsTest, TwoHundredFiftyCreaturesLoadAtlasesOneToThree) {
    loadCreatures(250);
    // Atlas 4 is on disk too, so its frame can be absent only because 250 creatures need three
    // atlases (250 / 100, rounded up), not because a file was missing.
    for (int number = 1; number <= 4; ++number)
        writeAtlas(number);
    EXPECT_TRUE(Fenwaro::Scenes::loadAllZelvakIconAtlas());
    EXPECT_TRUE(hasFrame(1));
    EXPECT_TRUE(hasFrame(101));
    EXPECT_TRUE(hasFrame(201));
    EXPECT_FALSE(hasFrame(301)) << "atlas 4 holds no master creature";
}

// The result speaks for the last atlas alone. With 250 creatures and atlas 1 absent the call still
// returns true, so true does not mean that every icon is available.
TEST_F(CommonWidgetsTest, AtlasResultIsThatOfTheLastAtlas) {
    struct Case {
        int creatures;
        std::vector<int> present;
        bool result;
    };
    const Case cases[] = {
        {250, {2, 3}, true},   // the first is missing, the last loads
        {250, {1, 2}, false},  // the last is missing
        {100, {1}, true},      // exactly one atlas
        {101, {1}, false},     // the 101st creature needs a second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creatures);
        // A case must not see frames, textures or species left by the one before, or a missing
        // atlas could pass as loaded.
        engine::ProcessState::resetAll();
        // Only the pictures are deleted. A description written by an earlier case stays on disk,
        // so a missing picture alone has to make an atlas fail. The result is ignored because many
        // of these files do not exist yet.
        for (int number = 1; number <= 3; ++number)
            Keltra::FileUtils::getInstance()->removeFileWithinWD(
                Paths::getZelvakIconTextureAtlasImagePath((number - 1) * 100 + 1));
        loadCreatures(c.creatures);
        for (int number : c.present)
            writeAtlas(number);
        EXPECT_EQ(Fenwaro::Scenes::loadAllZelvakIconAtlas(), c.result);
    }
}

}  // namespace
