/*
 * Checks how a ShaderProgram is built from source text, which sources are refused, and that a
 * sprite's program reaches the quad it draws. A program is created, given its attribute locations
 * and then linked, in that order. The last test runs the whole path: sprites in a scene, one step
 * of a TestApp, and a search of the resulting draw list by picture name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/headless/DrawListQuery.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"
#include "tests/support/LogCapture.h"

using engine::ShaderProgram;
using engine::testing::TestApp;

namespace {

const char* const kVertex =
    "attribute vec4 a_position;\nattribute vec4 a_color;\nattribute vec2 a_texCoord;\n"
    "uniform mat4 u_MVPMatrix;\nvoid main() { gl_Position = u_MVPMatrix * a_position; }\n";
const char* const kFragment = "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 0.4); }\n";

TEST(ShaderProgramTest, CreatedFromSourcesWithTheStandardAttributesAndLinked) {
    engine::RefPtr<ShaderProgram> program(ShaderProgram::createWithSources(kVertex, kFragment));
    ASSERT_TRUE(program);
    EXPECT_EQ(program->getVertexSource(), kVertex);
    EXPECT_EQ(program->getFragmentSource(), kFragment);
    EXPECT_FALSE(program->link()) << "no position attribute bound yet";
    program->bindStandardAttributes();
    EXPECT_EQ(program->getAttribLocation("a_position"), 0);
    EXPECT_EQ(program->getAttribLocation("a_color"), 1);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
    // Location 1 already belongs to a_color. The new name displaces it, and linking still succeeds
    // because a_position stays bound.
    program->bindAttribLocation("a_tint", 1);
    EXPECT_EQ(program->getAttribLocation("a_color"), -1) << "a location holds one name";
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    // One call gives a count of 1, so creating, binding and linking do not count as updates.
    EXPECT_EQ(program->getUniformUpdates(), 1);
}

TEST(ShaderProgramTest, SourcesThatCannotMakeAShaderAreReported) {
    // The last row passes its length because a string built from the bare literal would stop at
    // the zero byte: 14 characters plus the zero make 15.
    struct Case {
        std::string vertex, fragment, logged;
    } cases[] = {
        {"", kFragment, "the vertex source is empty"},
        {kVertex, "", "the fragment source is empty"},
        {kVertex, "precision mediump float;", "the fragment source has no main function"},
        {std::string("void main() {}\0", 15), kFragment, "the vertex source holds a zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new capture for each row keeps a message from an earlier row from satisfying this one.
        fwtest::LogCapture log;
        EXPECT_EQ(ShaderProgram::createWithSources(c.vertex, c.fragment), nullptr);
        EXPECT_TRUE(log.contains(c.logged));
    }
    ShaderProgram unused;
    EXPECT_FALSE(unused.link()) << "nothing to link";
}

TEST(ShaderProgramTest, TheHeadlessFrameSaysWhichSpriteDrawsWithWhichProgram) {
    TestApp app;
    engine::RefPtr<ShaderProgram> program(ShaderProgram::createWithSources(kVertex, kFragment));
    ASSERT_TRUE(program);
    program->bindStandardAttributes();
    ASSERT_TRUE(program->link());

    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* tinted = engine::Sprite::createWithSpriteFrameName("dungeon_bg.png");
    engine::Sprite* plain = engine::Sprite::createWithSpriteFrameName("enemy.png");
    tinted->setShaderProgram(program);
    scene->addChild(tinted);
    scene->addChild(plain);
    engine::Director::getInstance()->runWithScene(scene);
    app.step();

    const auto* bg = engine::DrawListQuery::firstQuadNamed(app.lastFrame(), "dungeon_bg.png");
    const auto* enemy = engine::DrawListQuery::firstQuadNamed(app.lastFrame(), "enemy.png");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(enemy, nullptr);
    // The quad must carry the very same program object, and a sprite without one leaves the
    // pointer null.
    EXPECT_EQ(bg->program.get(), program.get());
    EXPECT_EQ(enemy->program.get(), nullptr);

    tinted->setShaderProgram(nullptr);
    // The change shows only in a newly drawn frame, so another step is needed before looking
    // again.
    app.step();
    EXPECT_EQ(engine::DrawListQuery::firstQuadNamed(app.lastFrame(), "dungeon_bg.png")->program.get(),
              nullptr);
}

}  // namespace
