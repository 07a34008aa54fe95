// `--demo tutorial-battle`: one of the three scripted tutorial battles against the local server. Tap
// 1, 2 or 3 to pick it; the sign-in and stage start are the battle demo's. Leaving the battle ends the
// program, standing in for the tutorial menu.
#include <cstdio>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/scenes/tutorial/Quest1Scene.h"
#include "game/scenes/tutorial/Quest2Scene.h"
#include "game/scenes/tutorial/Quest3Scene.h"

namespace demos {

namespace {

namespace Tutorial = Fenwaro::Scenes::Tutorial;

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
const BattleOpener kBattles[3] = {Tutorial::Quest1Scene::createScene, Tutorial::Quest2Scene::createScene,
                                  Tutorial::Quest3Scene::createScene};

// The tutorial menu's stand-in: says which battle ended and quits.
engine::Scene* endOfBattle() {
    std::printf("tutorial battle: finished\n");
    std::fflush(stdout);
    engine::Director::getInstance()->end();
    return engine::Scene::create();
}

// Three buttons, one per tutorial battle.
class TutorialBattlePicker final : public engine::Scene {
public:
    bool init() override {
        if (!engine::Scene::init()) return false;
        addChild(engine::LayerColor::create({20, 18, 30, 255}));
        auto* title = engine::Label::createWithTTF("チュートリアルバトルを選択", kFont, 36);
        title->setPosition(360, 900);
        addChild(title);
        for (int i = 0; i < 3; ++i) {
            auto* button = engine::ControlButton::create(std::to_string(i + 1), kFont, 60);
            if (!button) return false;
            button->setPosition(180 + 180 * i, 640);
            button->addHandler(engine::ControlEvent::TouchUpInside, [i](engine::Ref*, engine::ControlEvent) {
                Tutorial::TutorialQuestScene::setMenuSceneFactory(endOfBattle);
                engine::Director::getInstance()->replaceScene(makeBattleDemo(kBattles[i]));
            });
            addChild(button);
        }
        return true;
    }
};

}  // namespace

engine::Scene* makeTutorialBattleDemo() {
    return engine::createWithInit<TutorialBattlePicker>();
}

}  // namespace demos
