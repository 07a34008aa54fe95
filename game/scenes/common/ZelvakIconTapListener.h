#pragma once

namespace Fenwaro::Scenes {

class ZelvakIcon;

// What the owner of creature icons hears from them: taps and long taps told apart by the icon, and the
// raw start and end of a touch (for pressed looks). Carries no ownership; the owner outlives its icons'
// touches.
class ZelvakIconTapListener {
public:
    virtual void onIconTapped(ZelvakIcon* icon) = 0;
    virtual void onIconLongTapped(ZelvakIcon* icon) = 0;
    virtual void onIconTouchBegan(ZelvakIcon*) {}
    virtual void onIconTouchEnded(ZelvakIcon*) {}

protected:
    ~ZelvakIconTapListener() = default;
};

}  // namespace Fenwaro::Scenes
