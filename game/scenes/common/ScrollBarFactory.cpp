/*
 * Builds a list's scroll bar from two nine-slice sprites, then sets its place, touch margins and
 * scroll sound; the overload without a height passes the default one.
 */
#include "game/scenes/common/ScrollBarFactory.h"

#include "engine/scene/Scale9Sprite.h"
#include "game/data/sound_names/SoundNames.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes {

namespace {
// The stretchable middle is 11 across, the width of the bar, and 6 high from 5, so a taller bar
// stretches only that band.
const engine::Rect kCapInsets({0, 5}, {11, 6});
constexpr float kWidth = 11;
constexpr float kTouchMargin = 40;
}  // namespace

Keltra::ScrollBar* createScrollBar(float height, engine::ScrollView* view) {
    engine::Scale9Sprite* track =
        engine::Scale9Sprite::createWithSpriteFrameName("pane_common_005.png", kCapInsets);
    engine::Scale9Sprite* knob =
        engine::Scale9Sprite::createWithSpriteFrameName("pane_common_006.png", kCapInsets);
    Keltra::ScrollBar* bar = Keltra::ScrollBar::createWithScale9Sprite(track, {kWidth, height}, knob, view);
    if (!bar) return nullptr;
    // Anchored at its top, the bar grows downwards: at the default height of 485 its lower end is
    // at 838 - 485 = 353.
    bar->setAnchorPoint({0.5f, 1});
    bar->setPosition(697, 838);
    bar->mTouchMarginTop = 0;
    // Margins are added at the sides only: 40 + 11 + 40 = 91 points across.
    bar->mTouchMarginRight = kTouchMargin;
    bar->mTouchMarginBottom = 0;
    bar->mTouchMarginLeft = kTouchMargin;
    bar->mScrollSE = ResourcesPath::SE::Scroll;
    return bar;
}

Keltra::ScrollBar* createScrollBar(engine::ScrollView* view) {
    return createScrollBar(kDefaultScrollBarHeight, view);
}

}  // namespace Fenwaro::Scenes
