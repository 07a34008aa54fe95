/*
 * Looks up parts of the battle layout by walking child tags down from the scene. The named getters
 * are fixed paths handed to one search, so a change of tags in the layout has to be repeated here.
 * Paths starting with 1 lead into the interface layer and those starting with 2 into the animation
 * layer. Nothing is cached: each call searches again and reflects the tree as it is at that
 * moment.
 */
#include "game/scenes/quest/scene/LayoutInfo.h"

#include "engine/scene/Node.h"

namespace Fenwaro::Scenes::Quest::LayoutInfo {

// Goes down one level per tag, so {1, 2, 5} means child 1 of the root, its child 2, then that
// node's child 5. A tag is only looked for among the direct children of the node reached so far.
// The walk stops at the first gap, so callers need a single null check for the whole path.
engine::Node* find(const engine::Node* root, std::initializer_list<int> path) {
    if (!root || path.size() == 0) return nullptr;
    const engine::Node* node = root;
    for (int tag : path) {
        node = node->getChildByTag(tag);
        if (!node) return nullptr;
    }
    // The walk itself changes nothing, but callers move, hide and add to the node they get, hence
    // the cast.
    return const_cast<engine::Node*>(node);
}

namespace UI {
engine::Node* getLayer(const engine::Node* s) {
    return find(s, {1});
}
engine::Node* getHiddenNode(const engine::Node* s) {
    return find(s, {1, 9});
}
}  // namespace UI

namespace Info {
engine::Node* getLayer(const engine::Node* s) {
    return find(s, {1, 2});
}
engine::Node* getBattleTextNode(const engine::Node* s) {
    return find(s, {1, 2, 1, 1});
}
engine::Node* getBGCoinPointNode(const engine::Node* s) {
    return find(s, {1, 2, 1, 2});
}
engine::Node* getBGOfudaPointNode(const engine::Node* s) {
    return find(s, {1, 2, 1, 3});
}
engine::Node* getBattleCountPointNode(const engine::Node* s) {
    return find(s, {1, 2, 4});
}
engine::Node* getHelpButton(const engine::Node* s) {
    return find(s, {1, 2, 5});
}
}  // namespace Info

namespace Puzzle {
engine::Node* getPanel(const engine::Node* s) {
    return find(s, {1, 3});
}
engine::Node* getSizeNode(const engine::Node* s) {
    return find(s, {1, 3, 1, 1});
}
}  // namespace Puzzle

namespace Party {
engine::Node* getArea(const engine::Node* s) {
    return find(s, {1, 4});
}
}  // namespace Party

namespace Enemy {
engine::Node* getLayer(const engine::Node* s) {
    return find(s, {1, 5});
}
}  // namespace Enemy

namespace HPGauge {
engine::Node* getArea(const engine::Node* s) {
    return find(s, {1, 7});
}
engine::Node* getBarNode(const engine::Node* s) {
    return find(s, {1, 7, 1});
}
}  // namespace HPGauge

namespace SkillPanel {
engine::Node* getPanel(const engine::Node* s) {
    return find(s, {1, 8});
}
engine::Node* getTextArea(const engine::Node* s) {
    return find(s, {1, 8, 1, 1});
}
}  // namespace SkillPanel

namespace Background {
engine::Node* getArea(const engine::Node* s) {
    return find(s, {1, 1});
}
engine::Node* getAnchorNode(const engine::Node* s) {
    return find(s, {1, 1, 1});
}
}  // namespace Background

namespace Animation {
engine::Node* getLayer(const engine::Node* s) {
    return find(s, {2});
}
engine::Node* getScrollImage(const engine::Node* s) {
    return find(s, {2, 1, 1});
}
engine::Node* getDungeonNamePoint(const engine::Node* s) {
    return find(s, {2, 1, 1, 1});
}
engine::Node* getStageNamePoint(const engine::Node* s) {
    return find(s, {2, 1, 1, 2});
}
engine::Node* getStageClearLayer(const engine::Node* s) {
    return find(s, {2, 2});
}
engine::Node* getWinPicture(const engine::Node* s) {
    return find(s, {2, 2, 1});
}
engine::Node* getGameOverLayer(const engine::Node* s) {
    return find(s, {2, 3});
}
engine::Node* getGameOverShade(const engine::Node* s) {
    return find(s, {2, 3, 1});
}
engine::Node* getLoseCharacter(const engine::Node* s, int which) {
    // Tag 1 under this layer is the shade, so the characters are shifted by one: 1 maps to tag 2
    // and 2 to tag 3. Other numbers give null instead of reaching some other child.
    return which == 1 || which == 2 ? find(s, {2, 3, which + 1}) : nullptr;
}
engine::Node* getBattleChangeLayer(const engine::Node* s) {
    return find(s, {2, 4});
}
engine::Node* getBattleLabel(const engine::Node* s) {
    return find(s, {2, 4, 1, 1});
}
engine::Node* getMapLabel(const engine::Node* s) {
    return find(s, {2, 4, 1, 2});
}
}  // namespace Animation

}  // namespace Fenwaro::Scenes::Quest::LayoutInfo
