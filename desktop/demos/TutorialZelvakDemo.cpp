// The tutorial's creature pages in the tutorial menu, played against an in-process local server as the
// fresh player 1 with the creatures the first two battles give: the party edit (`tutorial-party`, progress
// 2) or the reinforcement and its result (`tutorial-reinforce`, progress 5); and the stone gacha after the
// third battle (`tutorial-gacha`, progress 8), its draw and the way into the normal menu.
#include <memory>

#include <SQLiteCpp/Database.h>

#include "desktop/demos/Demos.h"
#include "devserver/DevServer.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/api/AccountEndpoints.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/scenes/evolution/ResultSceneStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"
#include "game/scenes/tutorial/menu/TutorialMenuScene.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"

namespace demos {

namespace {

std::unique_ptr<devserver::DevServer> gServer;

// Signs player 1 in and loads the status, then hands over to the tutorial menu at the progress.
class TutorialZelvakDemoScene final : public Keltra::BaseScene,
                                      public Keltra::CreateFuncTemplate<TutorialZelvakDemoScene>,
                                      public Fenwaro::API::ZelvakAPIRequestListener,
                                      public Fenwaro::API::LoginAPIListener {
public:
    virtual bool initSceneWithArgs(int progress) {
        mProgress = progress;
        addChild(engine::LayerGradient::create({24, 30, 52, 255}, {52, 64, 104, 255}), -1);
        mCaption = engine::Label::createWithTTF("ログイン中…", "fonts/mplus-1c-heavy.ttf", 28);
        mCaption->setPosition({360, 640});
        addChild(mCaption.get());
        return true;
    }
    void onEnterTransitionDidFinish() override {
        BaseScene::onEnterTransitionDidFinish();
        if (mStarted) return;
        mStarted = true;
        if (!Fenwaro::API::UserLogin::getInstance()->request(this, 0))
            mCaption->setString("ログインできません");
    }
    void onLoginSucceeded(int, engine::HttpResponse*) override {
        if (!Fenwaro::API::UserStatus::getInstance()->request(this, 1))
            mCaption->setString("状態を読めません");
    }
    void onLoginFailed(int, engine::HttpResponse*) override { mCaption->setString("ログイン失敗"); }
    void onAPIRequestSucceeded(int, engine::HttpResponse*) override {
        Fenwaro::Data::Local::PreferenceManager::getInstance()->saveTutorialProgressFlag(mProgress);
        if (!Keltra::TransitionSupport::replaceScene<Fenwaro::Scenes::Tutorial::MenuScene>())
            mCaption->setString("メニューを開けません");
    }
    void onAPIRequestFailed(int, engine::HttpResponse*) override { mCaption->setString("状態を読めません"); }
    void onAPIRequestAuthFailed(int, engine::HttpResponse*) override { mCaption->setString("認証エラー"); }

private:
    engine::RefPtr<engine::Label> mCaption;
    int mProgress = 2;
    bool mStarted = false;
};

engine::Scene* makeTutorialZelvakDemo(int progress) {
    if (!gServer) {
        gServer = startLocalServer();
        if (!gServer) return nullptr;
        // What the first battle (12, cheap enough for the party) and the second (13, a fire stone) give.
        gServer->game().database().transact([](SQLite::Database& db) {
            db.exec(
                "INSERT OR IGNORE INTO user_zelvaks (id, user_id, zelvak_id, exp, level, hp_bonus, "
                "attack_bonus, recovery_bonus, skill_lv, assist_skill_lv) VALUES (12, 1, 4, 0, 1, 0, 0, 0, "
                "1, "
                "1), (13, 1, 26, 0, 1, 0, 0, 0, 1, 1)");
        });
    }
    prepareCreatureIcons();
    if (!Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no skill data");
    if (!Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no level data");
    Fenwaro::Scenes::Menu::registerZelvakPageStandIns();
    Fenwaro::Scenes::Evolution::registerResultSceneStandIns();
    auto* prefs = Fenwaro::Data::Local::PreferenceManager::getInstance();
    prefs->saveUserID(1);
    prefs->saveUserUUID("00000000-0000-4000-8000-000000000001");
    return TutorialZelvakDemoScene::createScene(progress);
}

}  // namespace

engine::Scene* makeTutorialPartyDemo() {
    return makeTutorialZelvakDemo(2);
}

engine::Scene* makeTutorialReinforceDemo() {
    return makeTutorialZelvakDemo(5);
}

engine::Scene* makeTutorialGachaDemo() {
    return makeTutorialZelvakDemo(8);
}

}  // namespace demos
