/*
 * Applies one operation to a whole node tree, and adds a few helpers for delays, covers,
 * rectangles and lookups. The fades, pauses and stops all go through visitChildrenFirst, which
 * reaches the descendants before the node itself. The fades start an action on each node, while
 * their callback waits in a single action on the top node, so it runs once however large the tree
 * is.
 */
#include "keltra/ui/NodeUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace Keltra {

namespace {

// Added to the fade time: after a fade of 0.2 s the callback comes at 0.45 s.
constexpr float kFadeCallbackDelay = 0.25f;

// Wraps instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44 and -1 becomes 255.
std::uint8_t lowByte(long long value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Children first, over a retained copy of each child list, so a visit that reorders or removes
// children neither skips one nor touches a freed one.
template <class Visit>
void visitChildrenFirst(engine::Node* node, const Visit& visit) {
    if (!node) return;
    const std::vector<engine::RefPtr<engine::Node>> children(node->getChildren().begin(),
                                                             node->getChildren().end());
    for (const auto& child : children)
        visitChildrenFirst(child.get(), visit);
    visit(node);
}

void callAfterFade(engine::Node* node, float seconds, std::function<void()> callback) {
    // An empty callback starts no action at all.
    if (!node || !callback) return;
    node->runAction(engine::Sequence::create({engine::DelayTime::create(seconds + kFadeCallbackDelay),
                                              engine::CallFunc::create(std::move(callback))}));
}

}  // namespace

void delayExecution(float seconds, std::function<void()> callback) {
    // The scene is picked at the time of the call, so the wait belongs to it even if another scene
    // runs later.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !callback) return;
    scene->runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(callback))}));
}

void runFadeInWithChildren(engine::Node* node, float seconds) {
    visitChildrenFirst(node, [seconds](engine::Node* n) {
        // Applied at once, so nothing shows at its old opacity before the fade takes its first
        // step.
        n->setOpacity(0);
        n->runAction(engine::FadeIn::create(seconds));
    });
}

void runFadeInWithChildren(engine::Node* node, float seconds, std::function<void()> callback) {
    runFadeInWithChildren(node, seconds);
    callAfterFade(node, seconds, std::move(callback));
}

void runFadeOutWithChildren(engine::Node* node, float seconds) {
    visitChildrenFirst(node, [seconds](engine::Node* n) { n->runAction(engine::FadeOut::create(seconds)); });
}

void runFadeOutWithChildren(engine::Node* node, float seconds, std::function<void()> callback) {
    runFadeOutWithChildren(node, seconds);
    callAfterFade(node, seconds, std::move(callback));
}

void runFadeToWithChildren(engine::Node* node, float seconds, int opacity) {
    const std::uint8_t target = lowByte(opacity);
    visitChildrenFirst(
        node, [seconds, target](engine::Node* n) { n->runAction(engine::FadeTo::create(seconds, target)); });
}

void runFadeToWithChildren(engine::Node* node, float seconds, int opacity, std::function<void()> callback) {
    runFadeToWithChildren(node, seconds, opacity);
    callAfterFade(node, seconds, std::move(callback));
}

// Stops no fade, so one still running on a node overwrites this value at its next step.
void setOpacityRecursive(engine::Node* node, unsigned opacity) {
    const std::uint8_t value = lowByte(opacity);
    visitChildrenFirst(node, [value](engine::Node* n) { n->setOpacity(value); });
}

void pauseRecursively(engine::Node* node) {
    visitChildrenFirst(node, [](engine::Node* n) { n->pause(); });
}

// Resumes every node of the tree, including any that had been paused separately beforehand.
void resumeRecursively(engine::Node* node) {
    visitChildrenFirst(node, [](engine::Node* n) { n->resume(); });
}

// This also drops callbacks waiting on these nodes, such as those of the fades above or the
// closing step of a Dialog.
void stopAllActionsRecursively(engine::Node* node) {
    visitChildrenFirst(node, [](engine::Node* n) { n->stopAllActions(); });
}

engine::Sprite* createCoverSprite(const engine::Color3B& color, int opacity) {
    engine::Sprite* sprite = engine::Sprite::create();
    if (!sprite) return nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Without a texture the sprite has no size of its own; the rectangle gives it the window's.
    sprite->setTextureRect(engine::Rect(0, 0, win.width, win.height));
    sprite->setColor(color);
    sprite->setOpacity(lowByte(opacity));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    return sprite;
}

engine::Rect getRectInWorldSpace(const engine::Node* node, const engine::Node* parent) {
    if (!node) return {};
    if (!parent) parent = node->getParent();
    const engine::Vec2 position = node->getPosition();
    // A node without a parent, and none given, has its position taken as world space.
    const engine::Vec2 world = parent ? parent->convertToWorldSpace(position) : position;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 anchor = node->getAnchorPoint();
    // With a world position of (300, 50), a size of 40 x 20 and anchor (0.5, 0.5), the rectangle
    // starts at (280, 40).
    return engine::Rect(engine::Vec2(world.x - anchor.x * size.width, world.y - anchor.y * size.height),
                        size);
}

engine::Node* getNodeByTagPath(const engine::Node* root, const std::string& path) {
    const engine::Node* node = root;
    std::size_t start = 0;
    // The path "1/5" reads tag 1 from 0 to 1 and tag 5 from 2 to 3, then start is 4 and the loop
    // ends. Allowing start to equal the size makes an empty path or a trailing '/' an empty step,
    // which fails below.
    while (node && start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        int tag = 0;
        const auto [next, error] = std::from_chars(path.data() + start, path.data() + end, tag);
        // The whole step must be a number that fits an int, so "5a" gives null as well.
        if (error != std::errc{} || next != path.data() + end) return nullptr;
        node = node->getChildByTag(tag);
        start = end + 1;
    }
    return node == root ? nullptr : const_cast<engine::Node*>(node);
}

}  // namespace Keltra
