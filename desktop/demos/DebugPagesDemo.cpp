// The developer test pages, only in builds with FENWARO_DEBUG_PAGES: no page of the game opens them.
#include <string>

#include "desktop/demos/Demos.h"
#include "devserver/resources/DebugTestFiles.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/api/URL.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/debug/M2DataTestContents.h"
#include "game/scenes/menu/debug/M2TestContents.h"
#include "game/scenes/menu/debug/M2TestSettings.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"

namespace demos {

namespace {

namespace Menu = Fenwaro::Scenes::Menu;

// Hosts one test page at a time, as the menu would, and changes pages at once; space or return
// switches between the two. The test files and keys are the local server's (FENWARO_RESOURCE_URL).
class DebugPagesDemoScene final : public engine::Scene, public Menu::ContentsAreaManagerInterface {
public:
    bool init() override {
        if (!Scene::init()) return false;
        Menu::registerMenuWidgetStandIns();
        Fenwaro::Scenes::registerZelvakIconStandIns();  // the scroll bar's frames
        addChild(engine::LayerColor::create({40, 46, 80, 255}));
        mHost = engine::Layer::create();
        addChild(mHost.get());

        Menu::M2TestSettings settings = Menu::M2TestSettings::fromResourceServer();
        settings.saveKey = devserver::debugtest::kSaveKey;
        settings.cryptKey = devserver::debugtest::kCryptKey;
        Menu::M2TestSettings::setCurrent(settings);

        auto* caption = engine::Label::createWithTTF(
            "スペースで切替\n" + Fenwaro::API::URL::ResourceServerDomain(), "fonts/mplus-1c-heavy.ttf", 24);
        if (caption) {
            caption->setPosition(360, 1200);
            addChild(caption, 5);
        }
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            if (key != engine::KeyCode::Space && key != engine::KeyCode::Enter) return;
            mShowingData = !mShowingData;
            Menu::ContentsArea* next =
                mShowingData ? static_cast<Menu::ContentsArea*>(Menu::M2DataTestContents::create())
                             : Menu::M2TestContents::create();
            requestChangeContents(next, Menu::ContentsChangeDirection::Forward, true);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                      this);
        requestChangeContents(Menu::M2TestContents::create(), Menu::ContentsChangeDirection::Forward, false);
        return true;
    }
    ~DebugPagesDemoScene() override {
        if (mCurrent) mCurrent->setManager(nullptr);
    }

    bool requestChangeContents(Menu::ContentsArea* next, Menu::ContentsChangeDirection, bool) override {
        if (!next) return false;
        if (mCurrent) {
            mCurrent->destructContents();
            mCurrent->setManager(nullptr);
            mCurrent->removeFromParent();
        }
        next->setPosition({engine::Director::getInstance()->getWinSize().width / 2, 0});
        next->setManager(this);
        mHost->addChild(next);
        mCurrent = next;
        next->onFinishEnterAnimation();
        return true;
    }
    bool onRequestedSceneTransition() override { return false; }

    Menu::ContentsArea* current() const { return mCurrent.get(); }

private:
    engine::RefPtr<engine::Layer> mHost;
    engine::RefPtr<Menu::ContentsArea> mCurrent;
    bool mShowingData = false;
};

}  // namespace

engine::Scene* makeDebugPagesDemo() {
    return engine::createWithInit<DebugPagesDemoScene>();
}

}  // namespace demos
