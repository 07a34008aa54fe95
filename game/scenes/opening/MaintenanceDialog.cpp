/*
 * Asks a two-way question whose second answer leads back to the same question after a delay, so it
 * repeats until the player chooses to go back. The callbacks hold copies of their arguments
 * because they run after the function has returned.
 */
#include "game/scenes/opening/MaintenanceDialog.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "game/api/URL.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "keltra/services/PlatformUtils.h"

namespace Fenwaro::Scenes::Opening {

void showMaintenanceDialog(engine::Node* owner, float askAgainSeconds, std::function<void()> back) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    showYesNoDialog(
        {win.width / 2, win.height / 2}, "メンテナンス",
        "只今、メンテナンス中です。メンテナンス情報を確認するか、タイトルに戻ります。", "戻る", "確認する",
        [back] {
            playSE(ResourcesPath::SE::Select);
            back();
        },
        [owner, askAgainSeconds, back] {
            Keltra::PlatformUtils::openURL(API::URL::MaintenanceURL());
            // Passes on the same owner, delay and callback each round; owner must still exist when
            // the button is tapped.
            owner->scheduleOnce([owner, askAgainSeconds,
                                 back](float) { showMaintenanceDialog(owner, askAgainSeconds, back); },
                                askAgainSeconds, "maintenance");
        },
        true, true);
}

}  // namespace Fenwaro::Scenes::Opening
