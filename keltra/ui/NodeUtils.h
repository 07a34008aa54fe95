#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// Node helpers of the utility library that every screen uses: a delayed call on the running scene,
// fades that reach every descendant, recursive pause, resume and stop, a full-screen cover sprite and a
// node's rectangle in world space. They run engine actions on nodes and keep no state. A null node is
// accepted and does nothing.
namespace Keltra {

// Calls `callback` after `seconds` through an action on the scene running now; the call is dropped when
// that scene goes first. Without a running scene nothing happens.
void delayExecution(float seconds, std::function<void()> callback);

// Every descendant (children first, over a copy of each child list), then the node itself: fade in
// from 0, fade out from the present opacity, or fade to `opacity` (its low byte). The forms with a
// callback call it 0.25 s after the fades end, through an action on the node, so it is dropped when
// the node is removed or its actions are stopped first.
void runFadeInWithChildren(engine::Node* node, float seconds);
void runFadeInWithChildren(engine::Node* node, float seconds, std::function<void()> callback);
void runFadeOutWithChildren(engine::Node* node, float seconds);
void runFadeOutWithChildren(engine::Node* node, float seconds, std::function<void()> callback);
void runFadeToWithChildren(engine::Node* node, float seconds, int opacity);
void runFadeToWithChildren(engine::Node* node, float seconds, int opacity, std::function<void()> callback);

// The opacity (low byte) on every descendant, then on the node.
void setOpacityRecursive(engine::Node* node, unsigned opacity);
// Pause (actions, scheduled callbacks, listeners), resume, or stop all actions of every descendant,
// then of the node.
void pauseRecursively(engine::Node* node);
void resumeRecursively(engine::Node* node);
void stopAllActionsRecursively(engine::Node* node);

// An untextured sprite the size of the window, anchored at its lower left corner: placed at the origin
// of a full-screen parent it covers the screen (dimmers, black covers for fades).
engine::Sprite* createCoverSprite(const engine::Color3B& color, int opacity);

// The node's content rectangle placed at its position converted to world space through `parent` (the
// node's own parent when null), corrected for the anchor; the node's scale is not applied. An empty
// rectangle for a null node.
engine::Rect getRectInWorldSpace(const engine::Node* node, const engine::Node* parent = nullptr);

// The node reached from `root` through child tags separated by '/' ("1/5/2"); null when a step is missing,
// a step is not a number, or the path is empty.
engine::Node* getNodeByTagPath(const engine::Node* root, const std::string& path);

}  // namespace Keltra
