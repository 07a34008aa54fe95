// The quest road's pages on a small stand-in menu, played against an in-process local server as
// player 2: dungeon list, stages, helpers, party, and the start handed over to the battle. The back key
// goes back a page.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "desktop/demos/Demos.h"
#include "devserver/DevServer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/api/AccountEndpoints.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/scenes/menu/ContentsArea.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/quest/QuestTopContents.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/services/FileUtils.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace demos {

namespace {

using namespace Fenwaro::Scenes::Menu;

// Held at file scope so that the server outlives the scene and is reused when the demo is opened
// again.
std::unique_ptr<devserver::DevServer> gServer;

// Pages one at a time on a plain screen, as the menu will host them; taps blocked by a cover.
class QuestPagesDemoScene final : public Keltra::BaseScene,
                                  public Keltra::CreateFuncTemplate<QuestPagesDemoScene>,
                                  public ContentsAreaManagerInterface,
                                  public MenuFrameInterface,
                                  public Fenwaro::API::ZelvakAPIRequestListener,
                                  public Fenwaro::API::LoginAPIListener {
public:
    // Pages go into mHost at the default depth, the caption sits above them at 5, and whatever a
    // page puts in front goes into mFront at 10.
    virtual bool initSceneWithArgs() {
        addChild(engine::LayerGradient::create({24, 30, 52, 255}, {52, 64, 104, 255}), -1);
        mHost = engine::Layer::create();
        addChild(mHost.get());
        mFront = engine::Layer::create();
        addChild(mFront.get(), 10);
        mCaption = engine::Label::createWithTTF("ログイン中…", "fonts/mplus-1c-heavy.ttf", 28);
        mCaption->setPosition({360, 1200});
        addChild(mCaption.get(), 5);
        setKeyboardEnabled(true);
        return true;
    }
    void onEnterTransitionDidFinish() override {
        BaseScene::onEnterTransitionDidFinish();
        // Entering the scene again must not log in a second time and put a new top page over the
        // current one.
        if (mStarted) return;
        mStarted = true;
        // First link of a chain: login, then the user status in onLoginSucceeded, then the top
        // page in onAPIRequestSucceeded. A request that cannot be sent ends the chain with a
        // caption.
        if (!Fenwaro::API::UserLogin::getInstance()->request(this, 0))
            mCaption->setString("ログインできません");
    }
    void onKeyReleased(engine::KeyCode, engine::Event*) override {
        // Ignored until the first page is up and while a page holds the tap block, so that back
        // cannot interrupt what the page is doing. A page without a predecessor returns null and
        // stays.
        if (mBlocked || !mCurrent) return;
        if (ContentsArea* back = mCurrent->getBackContents())
            requestChangeContents(back, ContentsChangeDirection::Back, true);
    }

    void onLoginSucceeded(int, engine::HttpResponse*) override {
        if (!Fenwaro::API::UserStatus::getInstance()->request(this, 1))
            mCaption->setString("状態を読めません");
    }
    void onLoginFailed(int, engine::HttpResponse*) override { mCaption->setString("ログイン失敗"); }
    void onAPIRequestSucceeded(int, engine::HttpResponse*) override {
        mCaption->setString("戻るキーで前のページ");
        requestChangeContents(QuestTopContents::create(), ContentsChangeDirection::Forward, false);
    }
    void onAPIRequestFailed(int, engine::HttpResponse*) override { mCaption->setString("状態を読めません"); }
    void onAPIRequestAuthFailed(int, engine::HttpResponse*) override { mCaption->setString("認証エラー"); }

    // Swaps the pages within this one call: the new one is added and animated in, the old one is
    // taken apart, and the finish callback follows directly without waiting for the 0.4 seconds. A
    // null page is refused and leaves the current one in place.
    bool requestChangeContents(ContentsArea* next, ContentsChangeDirection direction, bool) override {
        if (!next) return false;
        // Holds a reference for the whole call, so next cannot be freed while the old page it may
        // have come from is being taken apart.
        engine::RefPtr<ContentsArea> keep(next);
        next->setPosition({360, 0});
        // Set before the page is added and animated, so that it can already reach its manager from
        // those steps.
        next->setManager(this);
        mHost->addChild(next);
        next->runEnterAnimation(direction, 0.4f);
        if (mCurrent) {
            mCurrent->runExitAnimation(direction, 0.4f);
            // Has to come before the removal: mCurrent is a raw pointer, and removeFromParent may
            // drop the last reference to the page.
            mCurrent->destructContents();
            mCurrent->removeFromParent();
        }
        mCurrent = next;
        // A block put up by the old page would otherwise stay on with nobody left to lift it. It
        // is cleared before the callback below, so a block the new page sets there remains.
        mBlocked = false;
        next->onFinishEnterAnimation();
        return true;
    }
    bool onRequestedSceneTransition() override { return true; }
    // In this scene the block is a flag that onKeyReleased checks before it goes back a page.
    void tapBlockOn() override { mBlocked = true; }
    void tapBlockOff() override { mBlocked = false; }
    void addChildToFront(engine::Node* node) override { mFront->addChild(node); }
    // The pages report tab and header changes through this interface; there is no tab bar or
    // header on this screen to update, so these calls do nothing.
    void setTabItemSelected(MenuTabItem::ItemType, bool) override {}
    void reloadUserData() override {}
    void reloadUserDataForQuestResult() override {}
    void reloadUserLevel(int) override {}
    void reloadUserEXPGauge(float) override {}
    void reloadUserZelvakStone(int) override {}
    void reloadUserStamina(int) override {}

    void onExit() override {
        // Cuts the page's link to this scene before the scene shuts down, so that it cannot ask a
        // leaving scene for another page. Clearing mCurrent also makes the back key do nothing.
        if (mCurrent) mCurrent->setManager(nullptr);
        mCurrent = nullptr;
        BaseScene::onExit();
    }

private:
    engine::RefPtr<engine::Layer> mHost;
    engine::RefPtr<engine::Layer> mFront;
    engine::RefPtr<engine::Label> mCaption;
    // Not owned: the page lives as a child of mHost, so this must be changed or cleared whenever
    // the page is removed.
    ContentsArea* mCurrent = nullptr;
    bool mBlocked = false;
    bool mStarted = false;
};

// Turns the server's plain JSON into the encrypted file the dungeon manager loads, using the key
// for data files. If the source cannot be read the text is empty, and the result then rests on the
// save and the load.
void writeDungeonList() {
    std::ifstream in(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data/master/dungeon_list.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string path = "res/dat/dungeon_list.dat";
    // The load is tried only after a successful save. Failure of either just logs a warning, and
    // the demo goes on without dungeon data.
    if (!Keltra::FileUtils::getInstance()->saveStringToFileWithBlowfish(
            path, Fenwaro::DLResourcesPath::getDataFileBFKey(), text.str()) ||
        !Fenwaro::Data::Local::DungeonDataManager::getInstance()->loadDungeonList(path))
        engine::log(engine::LogLevel::Warning, "demo: no dungeon data");
}

}  // namespace

engine::Scene* makeQuestPagesDemo() {
    if (!gServer) {
        // On failure gServer stays null, so opening the demo again makes another attempt. Unlike
        // the data loads further down, a missing server ends the demo here.
        gServer = startLocalServer();
        if (!gServer) return nullptr;
    }
    prepareCreatureIcons();
    writeDungeonList();
    if (!Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no skill data");
    if (!Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no level data");
    registerMenuWidgetStandIns();
    Fenwaro::Scenes::Status::registerStatusStandIns();
    auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
    // The identity is stored before the scene is created, because the scene sends its login as
    // soon as it has been entered.
    prefs->saveUserID(2);
    prefs->saveUserUUID("00000000-0000-4000-8000-000000000002");
    return QuestPagesDemoScene::createScene();
}

}  // namespace demos
