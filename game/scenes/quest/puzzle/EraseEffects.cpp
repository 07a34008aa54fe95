/*
 * Adds short-lived nodes for an erased run: a ring on a bead and the combo number with its
 * caption. Each node starts transparent, waits out its delay, plays one sequence and removes
 * itself, so the caller keeps nothing. The bead is only read during the call, so a ring stays
 * where the bead was at that moment.
 */
#include "game/scenes/quest/puzzle/EraseEffects.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "game/scenes/quest/puzzle/Drop.h"

namespace Fenwaro::Scenes::Quest {

namespace {

constexpr float kRingFadeSeconds = 0.2f;
constexpr float kRingEndScale = 1.5f;

// The bitmap font of the combo numbers.
const char* const kComboFont = "fonts/zelvak_font_white_64.fnt";
// The size its TrueType stand-in takes while the font file is not packaged.
constexpr float kComboFontSize = 64;
// After the run starts: when the numbers show, how long they stay, how long they fade.
constexpr float kComboShowDelay = 0.2f;
constexpr float kComboHoldSeconds = 0.2f;
constexpr float kComboFadeSeconds = 0.6f;

}  // namespace

// The position is copied unconverted, so parent must use the same coordinates as the bead's
// parent. With delay 0.5 the ring is full at 0.7 and has grown to 1.5 and faded out at 0.9.
void EraseEffects::addEraseFlash(engine::Node* parent, int localZ, const Drop& drop, float delay) {
    engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName(Drop::kRingFrame);
    ring->setColor(drop.getCircleColor());
    ring->setOpacity(0);
    ring->setPosition(drop.getPosition());
    ring->setGlobalZOrder(drop.getTopGlobalZOrder());
    parent->addChild(ring, localZ);
    ring->runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::FadeTo::create(kRingFadeSeconds, 255),
        engine::Spawn::create({engine::FadeTo::create(kRingFadeSeconds, 0),
                               engine::ScaleTo::create(kRingFadeSeconds, kRingEndScale)}),
        engine::RemoveSelf::create(),
    }));
}

void EraseEffects::addComboLabels(engine::Node* parent, int localZ, float globalZ, int combo, Element element,
                                  const engine::Vec2& at, float delay) {
    struct Line {
        std::string text;
        float dy;
        float scale;
    };
    // The number stands 20 above the given point and the smaller caption 20 below it.
    const Line lines[] = {{std::to_string(combo), 20, 0.7f}, {"コンボ", -20, 0.5f}};
    for (const Line& line : lines) {
        engine::LabelBMFont* label = engine::LabelBMFont::create(line.text, kComboFont);
        if (!label) continue;
        label->setFallbackFontSize(kComboFontSize);
        label->setColor(Drop::comboColor(element));
        label->setOpacity(0);
        label->setScale(line.scale);
        label->setPosition(at + engine::Vec2(0, line.dy));
        label->setGlobalZOrder(globalZ);
        parent->addChild(label, localZ);
        // With delay 0.5 both lines appear at 0.7, hold until 0.9 and are gone at 1.5. The fade of
        // length 0 makes them appear in one step.
        label->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay + kComboShowDelay),
            engine::FadeTo::create(0, 255),
            engine::DelayTime::create(kComboHoldSeconds),
            engine::FadeTo::create(kComboFadeSeconds, 0),
            engine::RemoveSelf::create(),
        }));
    }
}

}  // namespace Fenwaro::Scenes::Quest
