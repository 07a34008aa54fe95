/*
 * Puts a counting label's value on screen: the number is formatted as plain text, converted to
 * glyph codes for the label's type, and only then given to the bitmap label. The type therefore
 * has to be set before any value is shown.
 */
#include "game/scenes/quest/widgets/QuestNumericLabel.h"

#include <cstdio>

#include "engine/scene/LabelBMFont.h"

namespace Fenwaro::Scenes::Quest {

QuestNumericLabel* QuestNumericLabel::createWithFontType(QuestFontConverter::Type type, int value) {
    return engine::createWithInit<QuestNumericLabel>(
        [&](QuestNumericLabel& l) { return l.initWithFontType(type, value); });
}

bool QuestNumericLabel::initWithFontType(QuestFontConverter::Type type, int value) {
    // The type must be known before the base shows the first value.
    mType = type;
    if (!initWithBMFontName(kFontFile, static_cast<float>(value))) return false;
    setFormat("%d");
    getLabel()->setColor(engine::Color3B::white());
    // Shows the value again, now through the "%d" format set above.
    setValue(static_cast<float>(value));
    return true;
}

void QuestNumericLabel::setColorWithElement(int element) {
    static constexpr engine::Color3B kColors[] = {
        {255, 183, 183}, {177, 225, 253}, {200, 240, 177}, {250, 245, 163}, {252, 195, 255},
    };
    // Also keeps the index inside the five colours.
    if (element < 0 || element > 4) return;
    getLabel()->setColor(kColors[element]);
}

void QuestNumericLabel::setValueToLabel(float value) {
    // The formats are the widgets' own (numbers only), never outside text.
    char text[128];
    if (isFloatMode()) {
        std::snprintf(text, sizeof text, getFormat().c_str(), static_cast<double>(value));
    } else {
        // The cast matches "%d" and drops the fraction: 12.9 shows as 12.
        std::snprintf(text, sizeof text, getFormat().c_str(), static_cast<int>(value));
    }
    getLabel()->setString(QuestFontConverter::convert(text, mType));
}

}  // namespace Fenwaro::Scenes::Quest
