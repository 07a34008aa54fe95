// The device change by hand against the local server of scripts/run.sh: the demo first plays the old
// device (it logs in as the server's seeded player 2 and has a device-change code issued), forgets that
// account as a new device would, shows the ID and the code to type, and a tap opens the device-change
// screen. The settings file's account is replaced by the moved one.

#include <string>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/core/Director.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/LoginAPIListener.h"
#include "game/api/URL.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/opening/DataMigrationScene.h"

namespace demos {

namespace {

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
// The local server's seeded player 2 (devserver/data/players.sql).
constexpr int kOldUserId = 2;
constexpr const char* kOldUuid = "00000000-0000-4000-8000-000000000002";
constexpr const char* kCodeMark = "機種変更コード：";
enum Tag { Issue = 1, Status = 2 };

using namespace Fenwaro;

class MigrationDemoScene : public engine::Scene,
                           public API::ZelvakAPIRequestListener,
                           public API::LoginAPIListener {
public:
    static MigrationDemoScene* create() { return engine::createWithInit<MigrationDemoScene>(); }

    bool init() override {
        if (!Scene::init()) return false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        addChild(engine::LayerColor::create({255, 255, 255, 255}));
        mStatus = engine::Label::createWithTTF("", kFont, 30, {640, 0}, engine::TextHAlign::Center);
        mStatus->setColor({40, 40, 40});
        mStatus->setPosition(win.width / 2, win.height * 0.6f);
        addChild(mStatus);
        addStepControls(this, [this](int) {
            if (!mCode.empty())
                engine::Director::getInstance()->replaceScene(
                    Scenes::Opening::DataMigrationScene::createScene());
        });
        return true;
    }

    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        auto* prefs = Data::Local::PreferenceManager::getInstance();
        (void)prefs->saveUserID(kOldUserId);
        (void)prefs->saveUserUUID(kOldUuid);
        mStatus->setString("以前の端末として機種変更コードを発行中…\n" + API::URL::APIServerDomain());
        if (!API::UserLogin::getInstance()->request(this, 0)) fail("ログインを送れませんでした。");
    }

    void onExit() override {
        API::forgetZelvakAPIRequestListener(this);
        Scene::onExit();
    }

    void onLoginSucceeded(int, engine::HttpResponse*) override {
        if (!API::DataMigrationIssue::getInstance()->request(this, Issue)) fail("発行を送れませんでした。");
    }
    void onLoginFailed(int, engine::HttpResponse* response) override { fail(reason(response)); }

    void onAPIRequestSucceeded(int tag, engine::HttpResponse*) override {
        if (tag == Issue) {
            if (!API::UserStatus::getInstance()->request(this, Status))
                fail("メールを取得できませんでした。");
            return;
        }
        // The code comes as an operator mail; the newest one counts.
        for (const auto& mail : Data::Server::UserDataManager::getInstance()->getOperatorMailInfoList()) {
            const std::string& text = mail->getContents();
            if (const auto at = text.find(kCodeMark); at != std::string::npos)
                mCode = text.substr(at + std::string(kCodeMark).size(), 10);
        }
        if (mCode.empty()) {
            fail("機種変更コードが届きませんでした。");
            return;
        }
        // From here on this is the new device: no account of its own.
        auto* prefs = Data::Local::PreferenceManager::getInstance();
        (void)prefs->saveUserID(-1);
        (void)prefs->saveUserUUID("");
        (void)prefs->saveSessionID("");
        (void)prefs->saveTutorialProgressFlag(0);
        mStatus->setString("新しい端末で入力してください\n\nユーザーID: " + std::to_string(kOldUserId) +
                           "\n機種変更コード: " + mCode + "\n\nタップで機種変更画面へ");
    }
    void onAPIRequestFailed(int, engine::HttpResponse* response) override { fail(reason(response)); }
    void onAPIRequestAuthFailed(int, engine::HttpResponse* response) override { fail(reason(response)); }

private:
    static std::string reason(const engine::HttpResponse* response) {
        const std::string message = API::getErrorMessageFromResponse(response);
        if (!message.empty()) return message;
        return "HTTP " + std::to_string(response ? response->getStatusCode() : 0);
    }

    void fail(const std::string& why) {
        mStatus->setString("ローカルサーバーで試してください (scripts/run.sh --demo migration)\n\n" + why);
    }

    engine::Label* mStatus = nullptr;
    std::string mCode;
};

}  // namespace

engine::Scene* makeMigrationDemo() {
    registerDialogStandIns();
    return MigrationDemoScene::create();
}

}  // namespace demos
