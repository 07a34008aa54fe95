#pragma once

namespace Fenwaro::Scenes::Menu {

// What the party editor's selection overlay tells its owner: the slot was written (or emptied) on that
// page, or the player held a creature to see it.
class ZelvakEditSelectListener {
public:
    virtual void onZelvakEditSelectFinished(int) {}
    virtual void onZelvakEditSelectIconLongTapped(int) {}

protected:
    virtual ~ZelvakEditSelectListener() = default;
};

}  // namespace Fenwaro::Scenes::Menu
