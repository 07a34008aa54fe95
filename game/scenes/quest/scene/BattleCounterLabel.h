#pragma once

#include <string>

#include "game/scenes/common/NumericLabel.h"

namespace Fenwaro::Scenes::Quest {

// The info bar's battle counter, "03/05": the current battle counts like any numeric label, the count
// of battles is fixed text. Both are written as digits, so no text is ever used as a format.
class BattleCounterLabel : public NumericLabel {
public:
    static BattleCounterLabel* create(const std::string& fontFile);

    void setBattleCount(int count);
    int getBattleCount() const { return mCount; }
    const std::string& getText() const { return mText; }
    void setValueToLabel(float value) override;

    BattleCounterLabel() = default;

private:
    int mCount = 1;
    std::string mText;
};

}  // namespace Fenwaro::Scenes::Quest
