#pragma once

#include "game/scenes/menu/quest/QuestResultAnimationLayer.h"

namespace Fenwaro::Scenes::Menu {
class QuestResultAnimationLayerListener;
}

namespace Fenwaro::Scenes::Tutorial {

// The tutorial's quest result show: the normal one, with a word on levels before the first-clear step
// until the party has been edited.
class QuestResultAnimationLayer : public Menu::QuestResultAnimationLayer {
public:
    static constexpr const char* kLevelUpMessage =
        "経験値がたまるとレベルアップできるよ！レベルアップするとコストと体力が増えるときがあるよ！";

    static QuestResultAnimationLayer* create(Menu::QuestResultAnimationLayerListener* listener, bool cleared);

    void runActionDungeonFirstClear() override;
};

}  // namespace Fenwaro::Scenes::Tutorial
