#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/TestApp.h"

using namespace engine;
using engine::testing::TestApp;

namespace {

// Rotation goes through sine and cosine, so exact equality can't be expected.
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST(NodeTest, TransformsFollowAnchorScaleAndRotation) {
    TestApp app;
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    Node* child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    parent->addChild(child);

    expectNear(child->convertToWorldSpace({20, 10}), {110, 200});  // the anchor sits on the position
    child->setScale(2);
    // Scaling happens about the anchor: the corner is (-20, -10) from it, doubled to (-40, -20),
    // and (110, 200) becomes (70, 180).
    expectNear(child->convertToWorldSpace({0, 0}), {70, 180});
    child->setScale(1);
    child->setRotation(90);  // clockwise
    // This point lies 20 to the right of the anchor. A clockwise quarter turn puts it 20 below, at
    // y 180.
    expectNear(child->convertToWorldSpace({40, 10}), {110, 180});
    expectNear(child->convertToNodeSpace({110, 180}), {40, 10});

    child->setRotation(0);
    // Now the lower left corner sits on the position, not the anchor. The bounding box below is in
    // the parent's space, so it lacks the parent's (100, 200).
    child->setIgnoreAnchorPointForPosition(true);
    expectNear(child->convertToWorldSpace({0, 0}), {110, 200});
    EXPECT_EQ(child->getBoundingBox(), Rect(10, 0, 40, 20));
}

TEST(NodeTest, ChildrenKeepZThenArrivalOrder) {
    TestApp app;
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // The arguments after the child are its Z and its tag. The lower Z puts b first although it
    // came second; a and c tie and keep their order of arrival.
    parent->addChild(a, 1, 1);
    parent->addChild(b, 0, 2);
    parent->addChild(c, 1, 3);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
    parent->reorderChild(a, 1);  // moves behind its equals
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
    EXPECT_EQ(parent->getChildByTag(3), c);
    parent->removeChildByTag(2);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST(NodeTest, DrawOrderHonoursGlobalZAndSkipsHiddenSubtrees) {
    TestApp app;
    Scene* scene = Scene::create();
    auto* top = Sprite::create();
    // Without a texture this is what gives the sprite a size to draw.
    top->setTextureRect(Rect(0, 0, 10, 10));
    top->setColor({255, 0, 0});
    // Added before the blue sprite, so by order of arrival it would be drawn first.
    top->setGlobalZOrder(1000);
    auto* low = Sprite::create();
    low->setTextureRect(Rect(0, 0, 10, 10));
    low->setColor({0, 0, 255});
    auto* hidden = Sprite::create();
    hidden->setTextureRect(Rect(0, 0, 10, 10));
    hidden->setVisible(false);
    scene->addChild(top);
    scene->addChild(low);
    scene->addChild(hidden);
    Director::getInstance()->runWithScene(scene);
    app.step();
    const auto& commands = app.lastFrame().commands;
    // Three sprites but two commands: the hidden one leaves no trace in the frame.
    ASSERT_EQ(commands.size(), 2u);
    // Untextured sprites are solid boxes in their colour; the global Z puts the red one last.
    EXPECT_EQ(std::get<QuadCommand>(commands[0]).color, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(std::get<QuadCommand>(commands[1]).color, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(std::get<QuadCommand>(commands[1]).texture, nullptr);
}

TEST(NodeTest, MissingPicturesDrawAsNamedPlaceholders) {
    TestApp app;
    Scene* scene = Scene::create();
    scene->addChild(Sprite::create("texture/not_there.png"));
    scene->addChild(Sprite::createWithSpriteFrameName("no_such_frame.png"));
    Director::getInstance()->runWithScene(scene);
    app.step();
    // A missing file and a missing frame both still draw, each under the name that was asked for,
    // so they can be found in the frame.
    ASSERT_EQ(app.quadsNamed("texture/not_there.png").size(), 1u);
    ASSERT_EQ(app.quadsNamed("no_such_frame.png").size(), 1u);
    // The pointer leads to the command in the frame, not into the temporary vector, so it outlives
    // this line.
    const QuadCommand* q = app.quadsNamed("no_such_frame.png")[0];
    ASSERT_TRUE(q->texture);
    EXPECT_TRUE(q->texture->isPlaceholder());
}

TEST(NodeTest, LabelMeasuresItsText) {
    TestApp app;
    auto* one = Label::createWithTTF("あいう", "fonts/mplus-1c-heavy.ttf", 30);
    // The size fixes the width at 200 and leaves the height, 0, open: fifteen characters at size
    // 30 have to wrap, and the label grows downwards by lines.
    auto* two =
        Label::createWithTTF("あいうえおかきくけこさしすせそ", "fonts/mplus-1c-heavy.ttf", 30, Size(200, 0));
    // Loose lower bounds, since exact measures depend on the font.
    EXPECT_GT(one->getContentSize().width, 60);
    EXPECT_GT(one->getContentSize().height, 25);
    EXPECT_GT(two->getLineCount(), 1u);
    // A wrapped label reports the width it was given, not that of its longest line.
    EXPECT_FLOAT_EQ(two->getContentSize().width, 200);
    EXPECT_GT(two->getContentSize().height, one->getContentSize().height * 1.5f);
}

}  // namespace
