/*
 * Formats the counter text from two numbers: the base label's running value and a total kept here.
 * A change to either one rebuilds the whole string.
 */
#include "game/scenes/quest/scene/BattleCounterLabel.h"

#include <cstdio>

#include "engine/scene/LabelBMFont.h"

namespace Fenwaro::Scenes::Quest {

namespace {
std::string twoDigits(int value) {
    // Two digits are a minimum, not a limit: 3 gives "03" and 123 gives "123".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}
}  // namespace

BattleCounterLabel* BattleCounterLabel::create(const std::string& fontFile) {
    return engine::createWithInit<BattleCounterLabel>(
        [&](BattleCounterLabel& label) { return label.initWithBMFontName(fontFile, 1); });
}

void BattleCounterLabel::setBattleCount(int count) {
    mCount = count;
    setValueToLabel(getValue());
}

void BattleCounterLabel::setValueToLabel(float value) {
    // The cast drops the fraction, so 2.9 still shows as "02" while the value is counting up.
    mText = twoDigits(static_cast<int>(value)) + "/" + twoDigits(mCount);
    if (engine::LabelBMFont* label = getLabel()) label->setString(mText);
}

}  // namespace Fenwaro::Scenes::Quest
