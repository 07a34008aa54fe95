// One game call after another through the requester: while a call is out the host's busy indicator
// shows; its outcome comes up in the game's dialogs (the failure dialog with the server's message), and
// OK sends the next. Against the local server of scripts/run.sh, which has no endpoints yet, a device
// without a stored session gets the authentication failure; with no server, the fixed failure text.

#include <string>

#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/api/RequestEnvelope.h"
#include "game/api/URL.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/common/Platform.h"
#include "keltra/services/PlatformUtils.h"

namespace demos {

namespace {

constexpr const char* kFont = "fonts/mplus-1c-heavy.ttf";
constexpr const char* kPath = "user/status";

using namespace Fenwaro;

// The demo's scene, listening to the requester as an endpoint would.
class RequesterDemoScene : public engine::Scene, public API::ZelvakAPIRequestListener {
public:
    static RequesterDemoScene* create() { return engine::createWithInit<RequesterDemoScene>(); }

    bool init() override {
        if (!Scene::init()) return false;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        addChild(engine::LayerColor::create({255, 255, 255, 255}));
        mStatus = engine::Label::createWithTTF("", kFont, 28, {640, 0}, engine::TextHAlign::Center);
        mStatus->setColor({40, 40, 40});
        mStatus->setPosition(win.width / 2, win.height * 0.85f);
        addChild(mStatus);
        return true;
    }

    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        send();
    }

    void onExit() override {
        API::forgetZelvakAPIRequestListener(this);
        Platform::hideIndicator();
        Scene::onExit();
    }

    void onAPIRequestSucceeded(int, engine::HttpResponse* response) override {
        finish("成功: HTTP " + std::to_string(response->getStatusCode()));
        Scenes::showMessageDialog("成功", "サーバーから応答がありました。", [this] { send(); });
    }
    void onAPIRequestFailed(int, engine::HttpResponse* response) override {
        finish("失敗: HTTP " + std::to_string(response->getStatusCode()));
        Scenes::showAPIFailDialog(true, response, [this] { send(); });
    }
    void onAPIRequestAuthFailed(int, engine::HttpResponse* response) override {
        finish("認証エラー: HTTP " + std::to_string(response->getStatusCode()));
        std::string message = API::getErrorMessageFromResponse(response);
        Scenes::showMessageDialog("認証エラー", message.empty() ? "ログインし直してください。" : message,
                                  [this] { send(); });
    }

private:
    void send() {
        if (Keltra::PlatformUtils::getNetworkState() == Keltra::PlatformUtils::Disconnect) {
            Scenes::showNetworkDisconnectDialog([this] { send(); });
            return;
        }
        if (!API::requestZelvakAPI(this, ++mTag, kPath)) {
            Scenes::showAPIFailDialog(true, nullptr, [this] { send(); });
            return;
        }
        Platform::showIndicator();
        mStatus->setString(API::URL::APIServerDomain() + kPath + "\n" + API::deviceDescription() +
                           "\n送信中…");
    }

    void finish(const std::string& outcome) {
        Platform::hideIndicator();
        mStatus->setString(API::URL::APIServerDomain() + kPath + "\n" + outcome);
        engine::log(engine::LogLevel::Info, "demo: " + outcome);
    }

    engine::Label* mStatus = nullptr;
    int mTag = 0;
};

}  // namespace

engine::Scene* makeRequesterDemo() {
    registerDialogStandIns();
    return RequesterDemoScene::create();
}

}  // namespace demos
