#pragma once

#include <initializer_list>

namespace engine {
class Node;
}

// The battle layout's nodes by their tag paths from the battle scene, for the scene itself and for the
// scripted battles that point at its parts. Each returns null when the layout lacks the node.
namespace Fenwaro::Scenes::Quest::LayoutInfo {

// The node at the child-tag path below `root`; null for an empty path or a missing node.
engine::Node* find(const engine::Node* root, std::initializer_list<int> path);

namespace UI {
engine::Node* getLayer(const engine::Node* scene);
engine::Node* getHiddenNode(const engine::Node* scene);
}  // namespace UI

namespace Info {
engine::Node* getLayer(const engine::Node* scene);
engine::Node* getBattleTextNode(const engine::Node* scene);
engine::Node* getBGCoinPointNode(const engine::Node* scene);
engine::Node* getBGOfudaPointNode(const engine::Node* scene);
engine::Node* getBattleCountPointNode(const engine::Node* scene);
engine::Node* getHelpButton(const engine::Node* scene);
}  // namespace Info

namespace Puzzle {
engine::Node* getPanel(const engine::Node* scene);
engine::Node* getSizeNode(const engine::Node* scene);
}  // namespace Puzzle

namespace Party {
engine::Node* getArea(const engine::Node* scene);
}

namespace Enemy {
// The enemy area (the enemy layer takes its size and height).
engine::Node* getLayer(const engine::Node* scene);
}  // namespace Enemy

namespace HPGauge {
engine::Node* getArea(const engine::Node* scene);
engine::Node* getBarNode(const engine::Node* scene);
}  // namespace HPGauge

namespace SkillPanel {
engine::Node* getPanel(const engine::Node* scene);
engine::Node* getTextArea(const engine::Node* scene);
}  // namespace SkillPanel

namespace Background {
engine::Node* getArea(const engine::Node* scene);
engine::Node* getAnchorNode(const engine::Node* scene);
}  // namespace Background

namespace Animation {
engine::Node* getLayer(const engine::Node* scene);
engine::Node* getScrollImage(const engine::Node* scene);
engine::Node* getDungeonNamePoint(const engine::Node* scene);
engine::Node* getStageNamePoint(const engine::Node* scene);
engine::Node* getStageClearLayer(const engine::Node* scene);
engine::Node* getWinPicture(const engine::Node* scene);
engine::Node* getGameOverLayer(const engine::Node* scene);
engine::Node* getGameOverShade(const engine::Node* scene);
engine::Node* getLoseCharacter(const engine::Node* scene, int which);
engine::Node* getBattleChangeLayer(const engine::Node* scene);
engine::Node* getBattleLabel(const engine::Node* scene);
engine::Node* getMapLabel(const engine::Node* scene);
}  // namespace Animation

}  // namespace Fenwaro::Scenes::Quest::LayoutInfo
