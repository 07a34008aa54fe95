// The developer test pages, only in builds with FENWARO_DEBUG_PAGES: no page of the game opens them, so
// this demo opens the menu and changes it to them.
#include "desktop/demos/Demos.h"
#include "devserver/resources/DebugTestFiles.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "game/scenes/menu/debug/M2TestContents.h"
#include "game/scenes/menu/debug/M2TestSettings.h"
#include "game/scenes/menu/scene/MenuScene.h"

namespace demos {

namespace {
namespace Menu = Fenwaro::Scenes::Menu;
// Once the menu's frame has slid in.
constexpr float kOpenDelay = 1.0f;
}  // namespace

engine::Scene* makeDebugPagesDemo() {
    // The local server's test files and keys (FENWARO_RESOURCE_URL).
    Menu::M2TestSettings settings = Menu::M2TestSettings::fromResourceServer();
    settings.saveKey = devserver::debugtest::kSaveKey;
    settings.cryptKey = devserver::debugtest::kCryptKey;
    Menu::M2TestSettings::setCurrent(settings);

    engine::Scene* scene = Menu::MenuScene::createScene(Menu::MenuScene::Home);
    if (!scene) return nullptr;
    Menu::MenuScene* menu = nullptr;
    for (engine::Node* child : scene->getChildren())
        if (!menu) menu = dynamic_cast<Menu::MenuScene*>(child);
    if (!menu) return scene;
    menu->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kOpenDelay), engine::CallFunc::create([menu] {
             menu->requestChangeContents(Menu::M2TestContents::create(),
                                         Menu::ContentsChangeDirection::Forward, true);
         })}));
    return scene;
}

}  // namespace demos
