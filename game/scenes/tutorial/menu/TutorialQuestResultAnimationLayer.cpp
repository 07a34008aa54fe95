/*
 * Plays the normal result show but holds its first-clear step behind a message while the stored
 * progress is 0 to 2; closing the message lets the base step run.
 */
#include "game/scenes/tutorial/menu/TutorialQuestResultAnimationLayer.h"

#include "engine/base/Ref.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/tutorial/TutorialProgress.h"

namespace Fenwaro::Scenes::Tutorial {

QuestResultAnimationLayer* QuestResultAnimationLayer::create(
    Menu::QuestResultAnimationLayerListener* listener, bool cleared) {
    return engine::createWithInit<QuestResultAnimationLayer>(
        [&](QuestResultAnimationLayer& layer) { return layer.initWithListener(listener, cleared); });
}

void QuestResultAnimationLayer::runActionDungeonFirstClear() {
    const int progress = storedProgress();
    if (progress < 0 || progress > 2) {
        Menu::QuestResultAnimationLayer::runActionDungeonFirstClear();
        return;
    }
    // The counted reference keeps the layer alive while the dialog is open, since the page may be
    // removed before the callback runs.
    engine::RefPtr<QuestResultAnimationLayer> self(this);
    showMessageDialog("", kLevelUpMessage, [self] {
        // A show whose page has gone tells no one.
        if (self->isRunning()) self->Menu::QuestResultAnimationLayer::runActionDungeonFirstClear();
    });
}

}  // namespace Fenwaro::Scenes::Tutorial
