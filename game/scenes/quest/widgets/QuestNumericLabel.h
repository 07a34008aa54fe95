#pragma once

#include "game/scenes/common/NumericLabel.h"
#include "game/scenes/quest/widgets/QuestFontConverter.h"

namespace Fenwaro::Scenes::Quest {

// The battle's number label: a counting NumericLabel in the quest bitmap font, whose text goes through
// QuestFontConverter, white unless tinted by an element. Used by the party slots, the HP gauges and
// the damage numbers.
class QuestNumericLabel : public NumericLabel {
public:
    static constexpr const char* kFontFile = "fonts/quest_font.fnt";

    static QuestNumericLabel* create(int value) {
        return createWithFontType(QuestFontConverter::Type0, value);
    }
    static QuestNumericLabel* createWithFontType(QuestFontConverter::Type type, int value);
    bool initWithFontType(QuestFontConverter::Type type, int value);

    // Element 0-4 colours the text; any other code leaves it as it is.
    void setColorWithElement(int element);
    void setValueToLabel(float value) override;

    QuestFontConverter::Type getFontType() const { return mType; }

    QuestNumericLabel() = default;

private:
    QuestFontConverter::Type mType = QuestFontConverter::Type0;
};

}  // namespace Fenwaro::Scenes::Quest
