/*
 * Checks the dungeon background layer: how it finds its picture, its layout and fade-in, its
 * flash, shake and tint animations, and the one-time boss look. Most tests first store an
 * encrypted picture, then create the layer through the fixture's make(), advance the TestApp and
 * read the layer's child nodes. The texture cache and the stored files are state shared by the
 * layers of a test, so tests that depend on a picture being absent clear or control both.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/TestApp.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/quest/stage/StageBGLayer.h"
#include "tests/game/quest/stage/StageTestSupport.h"
#include "tests/support/LogCapture.h"

namespace Fenwaro::Scenes::Quest::testing {
namespace {

using engine::testing::TestApp;

class StageBGLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        app.step();
    }
    // Returns null when the layer cannot be created, which some tests expect, so only a real layer
    // is placed and added. The default element 7 is one that gets no shader.
    StageBGLayer* make(int id, int effectElement = 7) {
        StageBGLayer* layer = StageBGLayer::createWithBGInfo(id, effectElement);
        if (layer) {
            layer->setPosition(360, 937);
            scene->addChild(layer);
        }
        return layer;
    }
    // Null when no texture is cached under this background's name, which is how the tests tell
    // that one was loaded or dropped.
    static engine::Texture* cached(int id) {
        return engine::TextureCache::getInstance().getTextureForKey(
            DLResourcesPath::getDungeonTextureName(id));
    }

    TestApp app;
    engine::Scene* scene = nullptr;
};

TEST_F(StageBGLayerTest, ShowsTheDecryptedDungeonPictureFadingInOverFiveSeconds) {
    ASSERT_TRUE(storeDungeonBackground(3));
    StageBGLayer* layer = make(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getShownBackgroundId(), 3);
    ASSERT_NE(cached(3), nullptr) << "the decrypted picture goes into the texture cache";
    EXPECT_EQ(layer->getBackgroundSprite()->getTexture(), cached(3));
    // The size is the layer's own and not that of the stored picture, which is only 8 by 6. The
    // picture and the flash sit at its centre, (500, 343).
    EXPECT_EQ(layer->getContentSize(), engine::Size(1000, 686));
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(layer->getBackgroundSprite()->getPosition(), engine::Vec2(500, 343));
    EXPECT_EQ(layer->getFlashLayer()->getPosition(), engine::Vec2(500, 343));
    EXPECT_FALSE(layer->getFlashLayer()->isVisible());
    EXPECT_EQ(layer->getDustParticle()->getPosition(), engine::Vec2(345, 186));
    EXPECT_EQ(layer->getFogParticle()->getPosition(), engine::Vec2(290, 236));
    EXPECT_FALSE(layer->getDustParticle()->isEmitting());
    EXPECT_FALSE(layer->getFogParticle()->isEmitting());

    EXPECT_EQ(layer->getBackgroundSprite()->getOpacity(), 0);
    // Half of the 5 s fade gives half of 255, about 127.
    app.advance(2.5);
    EXPECT_NEAR(layer->getBackgroundSprite()->getOpacity(), 127, 1);
    // Ends one frame short of 5 s, so the single step after it must be the one that completes the
    // fade.
    app.advance(2.5 - 1.0 / 60);
    EXPECT_LT(layer->getBackgroundSprite()->getOpacity(), 255);
    app.step();
    EXPECT_EQ(layer->getBackgroundSprite()->getOpacity(), 255);
}

TEST_F(StageBGLayerTest, AMissingPictureFallsBackToTheFirstBackgroundOnce) {
    // One row per combination of what is available for background 4, the one asked for, and for
    // background 1, the fallback.
    struct Case {
        const char* what;
        bool storeAsked, storeFirst, cacheAsked;
        int expectShown;  // 0: no layer
    };
    const Case cases[] = {
        {"asked one present", true, true, false, 4},
        {"asked one missing", false, true, false, 1},
        {"both missing", false, false, false, 0},
        {"asked one only in the texture cache", false, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from nothing: a texture or file left by the row before would satisfy the
        // lookup and hide a missing fallback.
        engine::TextureCache::getInstance().removeAll();
        Keltra::FileUtils::getInstance()->removeFileWithinWD(DLResourcesPath::getDungeonTextureName(4));
        Keltra::FileUtils::getInstance()->removeFileWithinWD(DLResourcesPath::getDungeonTextureName(1));
        if (c.storeAsked) {
            ASSERT_TRUE(storeDungeonBackground(4));
        }
        if (c.storeFirst) {
            ASSERT_TRUE(storeDungeonBackground(1));
        }
        if (c.cacheAsked) {
            // Borrows the decrypted picture of background 9 and registers its texture under the
            // name of 4. No file for 4 exists in this row, so a layer showing 4 can only have
            // taken it from the cache.
            ASSERT_TRUE(storeDungeonBackground(9));
            ASSERT_TRUE(Keltra::FileUtils::getInstance()->loadEncryptedTextureFromWD(
                DLResourcesPath::getDungeonTextureName(9), DLResourcesPath::getImageFileBFKey()));
            engine::TextureCache::getInstance().addTexture(DLResourcesPath::getDungeonTextureName(4),
                                                           cached(9));
        }
        // Opened after the row's setup, so the messages searched are those from creating the
        // layer.
        fwtest::LogCapture log;
        StageBGLayer* layer = make(4);
        if (c.expectShown == 0) {
            EXPECT_EQ(layer, nullptr);
            EXPECT_TRUE(log.contains("no background picture for 4"));
            continue;
        }
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getShownBackgroundId(), c.expectShown);
        // After a fallback the texture has to be the one cached under background 1, so the
        // reported id and the picture agree.
        EXPECT_EQ(layer->getBackgroundSprite()->getTexture(), cached(c.expectShown));
        layer->removeFromParent();
    }
}

TEST_F(StageBGLayerTest, TheFirstBackgroundMissingItselfFailsWithoutASecondTry) {
    fwtest::LogCapture log;
    // Nothing was stored, and background 1 is its own fallback, so a second try could only fail
    // the same way. The log shows that none was announced.
    EXPECT_EQ(make(1), nullptr);
    EXPECT_EQ(log.count("falling back"), 0);
}

TEST_F(StageBGLayerTest, LeavingTakesTheDungeonTextureOutOfTheCache) {
    ASSERT_TRUE(storeDungeonBackground(2));
    StageBGLayer* layer = make(2);
    ASSERT_NE(layer, nullptr);
    // Lets the layer live through a frame and confirms that its texture is cached, so the null at
    // the end is due to the removal.
    app.step();
    ASSERT_NE(cached(2), nullptr);
    layer->removeFromParent();
    app.step();
    EXPECT_EQ(cached(2), nullptr);
}

TEST_F(StageBGLayerTest, TheFlashBlinksOnceAndASecondHitWhileItRunsChangesNothing) {
    ASSERT_TRUE(storeDungeonBackground(1));
    StageBGLayer* layer = make(1);
    ASSERT_NE(layer, nullptr);
    engine::Node* flash = layer->getFlashLayer();
    // The 0.4 s blink shows the flash at once, hides it for the first 0.2 s of frames, shows it
    // until 0.4 s and then hides it. The checks fall at 0.1, 0.3 and 0.4 s.
    layer->runDamageAnimation(0.4f);
    EXPECT_TRUE(flash->isVisible());
    app.advance(0.1);
    EXPECT_FALSE(flash->isVisible()) << "first half of the blink";
    app.advance(0.2);
    EXPECT_TRUE(flash->isVisible()) << "second half of the blink";
    layer->runDamageAnimation(0.4f);  // ignored: the blink still runs
    app.advance(0.1);
    EXPECT_FALSE(flash->isVisible()) << "hidden at 0.4 s, not restarted";
    // This tells an ended blink from a restarted one. A blink restarted at 0.3 s would be 0.1 s
    // old now and hidden as well, but its action would still be running.
    EXPECT_EQ(flash->getActionByTag(StageBGLayer::kBlinkActionTag), nullptr);
    layer->runDamageAnimation(0.4f);
    EXPECT_TRUE(flash->isVisible()) << "a new blink once the first has ended";
}

TEST_F(StageBGLayerTest, TheShakeEndsWhereItStartedAndIsNotRestartedWhileRunning) {
    ASSERT_TRUE(storeDungeonBackground(1));
    StageBGLayer* layer = make(1);
    ASSERT_NE(layer, nullptr);
    engine::Sprite* picture = layer->getBackgroundSprite();
    layer->runShakeAnimation(0.5f);
    app.advance(0.25);
    // The action is kept to compare by pointer: after the second call the same one must still be
    // there, neither replaced nor doubled.
    engine::Action* running = picture->getActionByTag(StageBGLayer::kShakeActionTag);
    ASSERT_NE(running, nullptr);
    layer->runShakeAnimation(0.5f);
    EXPECT_EQ(picture->getActionByTag(StageBGLayer::kShakeActionTag), running);
    // Two frames beyond 0.5 s in total. A shake restarted at 0.25 s would run until 0.75 s and
    // still be found here.
    app.advance(0.25 + 2.0 / 60);
    EXPECT_EQ(picture->getActionByTag(StageBGLayer::kShakeActionTag), nullptr) << "over at 0.5 s";
    // Shaking moves the picture, so it has to be put back exactly; any offset left over would add
    // up from shake to shake.
    EXPECT_EQ(picture->getPosition(), engine::Vec2(500, 343));
}

TEST_F(StageBGLayerTest, DarkenAndBrightenTintThePictureOverTheirDurations) {
    ASSERT_TRUE(storeDungeonBackground(1));
    StageBGLayer* layer = make(1);
    ASSERT_NE(layer, nullptr);
    engine::Sprite* picture = layer->getBackgroundSprite();
    layer->runDarkenAnimation(0.5f);
    app.advance(0.25);
    // Halfway from white to black, with a tolerance of 2 for rounding and frame times.
    EXPECT_NEAR(picture->getColor().r, 127, 2);
    app.advance(0.25);
    EXPECT_EQ(picture->getColor(), engine::Color3B::black());
    layer->runBrightenAnimation(0.2f);
    app.advance(0.2);
    EXPECT_EQ(picture->getColor(), engine::Color3B::white());
}

// Covers elements 0 to 8. Only 1 to 5 get a tint shader, and only 8 makes the call return false,
// yet the dust and fog start for all of them.
TEST_F(StageBGLayerTest, TheBossEffectActsOnceAndTintsOnlyForItsFiveColours) {
    struct Case {
        int effectElement;
        bool shader;
        bool result;
        const char* colour;
    };
    const Case cases[] = {
        {0, false, true, nullptr},
        {1, true, true, "vec3(1.000000, 0.000000, 0.000000)"},
        {2, true, true, "vec3(0.000000, 0.800000, 1.000000)"},
        {3, true, true, "vec3(0.000000, 1.000000, 0.000000)"},
        {4, true, true, "vec3(1.000000, 1.000000, 0.000000)"},
        {5, true, true, "vec3(0.749020, 0.000000, 1.000000)"},
        {6, false, true, nullptr},
        {7, false, true, nullptr},
        {8, false, false, nullptr},
    };
    ASSERT_TRUE(storeDungeonBackground(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effectElement);
        StageBGLayer* layer = make(1, c.effectElement);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->enableBossStageEffect(), c.result);
        EXPECT_TRUE(layer->getDustParticle()->isEmitting());
        EXPECT_TRUE(layer->getFogParticle()->isEmitting());
        engine::ShaderProgram* program = layer->getBackgroundSprite()->getShaderProgram();
        // Stops the test on a mismatch, so the block below runs only for rows with a shader, and
        // those are the ones whose colour text is not null.
        ASSERT_EQ(program != nullptr, c.shader);
        if (program) {
            EXPECT_TRUE(program->isLinked());
            EXPECT_EQ(program->getAttribLocation("a_position"), 0);
            EXPECT_EQ(program->getAttribLocation("a_color"), 1);
            EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
            // The tint is written into the shader source as text with six decimals, so the
            // expected strings have to match it digit for digit.
            EXPECT_NE(program->getFragmentSource().find(c.colour), std::string::npos);
            EXPECT_NE(program->getFragmentSource().find("0.400000"), std::string::npos);
        }

        // Once only: a second call returns the same and starts nothing again.
        layer->getDustParticle()->stopSystem();
        layer->getBackgroundSprite()->setShaderProgram(nullptr);
        EXPECT_EQ(layer->enableBossStageEffect(), c.result);
        EXPECT_FALSE(layer->getDustParticle()->isEmitting());
        EXPECT_EQ(layer->getBackgroundSprite()->getShaderProgram(), nullptr);
        layer->removeFromParent();
    }
}

}  // namespace
}  // namespace Fenwaro::Scenes::Quest::testing
