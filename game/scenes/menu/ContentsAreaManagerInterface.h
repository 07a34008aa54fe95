#pragma once

#include "game/scenes/menu/ContentsChangeDirection.h"

namespace Fenwaro::Scenes::Menu {

class ContentsArea;

// What shows the menu's pages (the menu scene): pages ask it to change to another page and whether
// they may leave the menu scene now.
class ContentsAreaManagerInterface {
public:
    virtual ~ContentsAreaManagerInterface() = default;

    // Runs the page change to `next` (which the manager then owns); true.
    virtual bool requestChangeContents(ContentsArea* next, ContentsChangeDirection direction,
                                       bool playSE) = 0;
    // Whether a page may now replace or push over the menu scene.
    virtual bool onRequestedSceneTransition() = 0;
};

}  // namespace Fenwaro::Scenes::Menu
