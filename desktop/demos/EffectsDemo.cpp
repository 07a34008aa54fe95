// Each element's attack on one enemy and on all enemies, with damage numbers and the party's HP:
// tap, space or return for the next, back for the one before.

#include <string>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "desktop/demos/EffectsStage.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "game/scenes/quest/widgets/PlayerHPGauge.h"

namespace demos {

namespace {
constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
const char* const kElements[] = {"fire", "water", "earth", "light", "darkness"};
}  // namespace

engine::Scene* makeEffectsDemo() {
    const EffectsStage stage = makeEffectsStage();
    auto* title = engine::Label::createWithTTF("tap for the first attack", kFont, 36);
    title->setPosition(360, 1180);
    stage.scene->addChild(title, 10);
    auto* hint = engine::Label::createWithTTF("tap / space: next attack    back: previous", kFont, 24);
    hint->setPosition(360, 60);
    stage.scene->addChild(hint, 10);
    addStepControls(stage.scene, [stage, title, index = -1](int delta) mutable {
        index = (index + delta + 10) % 10;
        const int element = index / 2;
        const bool all = index % 2 == 1;
        title->setString(std::string(kElements[element]) + (all ? ": all enemies" : ": one enemy"));
        playAttack(stage, element, element, all ? -1 : element % 3, 120 + 37 * index);
        // The party takes a hit on single attacks and heals on attacks on all, to show the gauge.
        const int hp = stage.hp->getHP();
        stage.hp->setHPWithAnimation(all ? hp + 300 : hp - 180);
        if (all) {
            stage.hp->setRecoveryValueWithAnimation(0.3f, 300);
            stage.hp->runRecoveryEffect(0.5f);
            stage.hp->hideRecoveryValueWithAnimation(0.5f);
        } else {
            stage.hp->runDamageEffect();
        }
    });
    return stage.scene;
}

}  // namespace demos
