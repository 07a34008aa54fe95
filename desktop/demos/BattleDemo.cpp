// `--demo battle`: a whole stage against the local server. It signs in (creating a player the first
// time), takes a helper, starts the first stage of the first dungeon and opens the battle; leaving the
// battle sends the quest result, prints it and ends the program, standing in for the menu.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "desktop/demos/StandInArt.h"
#include "devserver/resources/ResourceFixtures.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/LoginAPIListener.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/QuestDataManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/quest/QuestResume.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "keltra/services/FileUtils.h"

namespace demos {

namespace {

namespace API = Fenwaro::API;
namespace Data = Fenwaro::Data;

// The stage requested here and the one the helper list is asked for must agree, so both requests
// read these two constants. The dungeon number also picks the background stored in onEnter().
constexpr int kDungeon = 1;
constexpr int kStage = 101;
constexpr int kStarter = 4;
constexpr float kQuestFadeSeconds = 0.4f;

// Shorthand for the player's data as last received. It is read afresh at each use, so money and
// experience taken before and after the stage can differ.
Data::Server::UserDataManager& mirror() {
    return *Data::Server::UserDataManager::getInstance();
}

// The downloads data sync would fetch, written as the local server serves them.
void seedDownloads() {
    namespace Paths = Fenwaro::DLResourcesPath;
    // A file that is already in the store is left alone, because saveDataToFile() runs only when
    // isExistFileInWD() says no. A changed fixture therefore has no effect while an older copy of
    // the same name exists.
    const auto& store = *Keltra::FileUtils::getInstance();
    for (const auto& file :
         devserver::makeFixtureFiles(std::filesystem::path(FENWARO_SOURCE_DIR) / "devserver/data")) {
        // Fixtures of other types are skipped; the demo writes just the creature, data and dungeon
        // files.
        if (file.type != Paths::Zelvak && file.type != Paths::Data && file.type != Paths::Dungeon) continue;
        const std::string path = Paths::getRootPathWithType(file.type) + "/" + file.name;
        if (!store.isExistFileInWD(path) && !store.saveDataToFile(path, file.bytes.data(), file.bytes.size()))
            engine::log(engine::LogLevel::Warning, "battle demo: cannot write " + path);
    }
}

// The chain stops at the first manager that fails, so the later ones are not loaded by this call.
// It runs after seedDownloads(), which puts the local files in place.
bool loadMasterData() {
    return Data::Local::ZelvakDataManager::getInstance()->loadLocalData() &&
           Data::Local::SkillDataManager::getInstance()->loadLocalData() &&
           Data::Local::DungeonDataManager::getInstance()->loadLocalData() &&
           Data::Local::LevelDataManager::getInstance()->loadLocalData();
}

// What the player had before the stage, for the printed result.
struct Before {
    int money = 0;
    int exp = 0;
};
// Shared by the two scenes, which never meet: BattleDemoScene fills it just before the stage
// request, BattleResultScene subtracts it from the final values. With 500 money before and 620
// after, the result line shows +120.
Before gBefore;

// Stands in for the menu's quest result: sends the result, prints it, clears the interruption files
// and ends the program.
class BattleResultScene final : public engine::Scene, public API::ZelvakAPIRequestListener {
public:
    // The entrance is stored before the base init runs. The value comes from whoever calls the
    // menu factory and is only printed.
    static BattleResultScene* create(int entrance) {
        return engine::createWithInit<BattleResultScene>([entrance](BattleResultScene& s) {
            s.mEntrance = entrance;
            return s.engine::Scene::init();
        });
    }
    // Requests hold this scene as a plain listener pointer, so it is withdrawn before the object
    // goes away.
    ~BattleResultScene() override { API::forgetZelvakAPIRequestListener(this); }

    // The request is sent once the scene is entered, when the label is already there to show that
    // something is pending.
    void onEnter() override {
        engine::Scene::onEnter();
        auto* label = engine::Label::createWithTTF("結果を送信中…", "fonts/mplus-1c-heavy.ttf", 32);
        label->setPosition(360, 640);
        addChild(label);
        const auto& quest = *Data::Server::QuestDataManager::getInstance();
        // Any progress flag other than Won counts as a loss. The verdict is kept in a member
        // because it is needed twice: in the request now and in the printed line when the answer
        // arrives.
        mVictory = Data::Local::QuestProgressDataManager::getInstance()->mProgressFlag ==
                   Data::Local::QuestProgressDataManager::Won;
        if (!API::QuestResult::getInstance()->request(this, 1, quest.getStageChallengeId(), mVictory,
                                                      quest.getEncountZelvakIDs()))
            finish("the quest result could not be sent");
    }

    // The player's data is read only here, after the server has answered, so the differences
    // include the reward. The interruption files are removed on this path alone; a failed request
    // leaves them in place.
    void onAPIRequestSucceeded(int, engine::HttpResponse*) override {
        std::printf("battle result: %s, entrance %d, money %+d, experience %+d\n",
                    mVictory ? "cleared" : "lost", mEntrance, mirror().getMoney() - gBefore.money,
                    mirror().getExp() - gBefore.exp);
        // The result is in: the suspended battle is no longer needed.
        if (!Data::Local::removeAllInterruptionData())
            engine::log(engine::LogLevel::Warning, "battle demo: an interruption file stayed");
        finish({});
    }
    // The response may be null, in which case the code is printed as 0.
    void onAPIRequestFailed(int, engine::HttpResponse* response) override {
        finish("the quest result failed (HTTP " + std::to_string(response ? response->getStatusCode() : 0L) +
               ")");
    }
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override {
        onAPIRequestFailed(tag, response);
    }

    BattleResultScene() = default;

private:
    // Every outcome of the result request ends here. The flush comes before end() so that the
    // printed lines are out even when stdout is a buffered pipe.
    void finish(const std::string& problem) {
        if (!problem.empty()) std::printf("battle result: %s\n", problem.c_str());
        std::fflush(stdout);
        engine::Director::getInstance()->end();
    }

    int mEntrance = 0;
    bool mVictory = false;
};

// Signs in and starts the stage, one request at a time, then opens the battle.
class BattleDemoScene final : public engine::Scene,
                              public API::ZelvakAPIRequestListener,
                              public API::LoginAPIListener {
public:
    // The tag travels with the request and comes back in the callback, which uses it to choose the
    // next step. Login is absent from the switch below because its answer arrives through the
    // login callbacks.
    enum Tag : int { Create = 1, Status = 2, Helpers = 3, Stage = 4, Login = 5 };

    explicit BattleDemoScene(BattleOpener open) : mOpen(open) {}

    // Only the background and the status label are built here. The requests wait for onEnter(),
    // and show() relies on mStatus having been set.
    bool init() override {
        if (!engine::Scene::init()) return false;
        addChild(engine::LayerColor::create({20, 18, 30, 255}));
        mStatus = engine::Label::createWithTTF("", "fonts/mplus-1c-heavy.ttf", 30, {640, 0},
                                               engine::TextHAlign::Center);
        mStatus->setPosition(360, 640);
        addChild(mStatus);
        return true;
    }
    ~BattleDemoScene() override { API::forgetZelvakAPIRequestListener(this); }

    void onEnter() override {
        engine::Scene::onEnter();
        // The stage background's own size, before the served picture of another shape.
        storeStandInDungeonBackground(kDungeon);
        seedDownloads();
        registerDialogStandIns();
        if (!loadMasterData()) return fail("the master data did not load");
        Fenwaro::Scenes::Opening::HandOver::setMenuFactory(
            [](int entrance) -> engine::Scene* { return BattleResultScene::create(entrance); });
        if (Data::Local::PreferenceManager::getInstance()->getUserUUID().empty())
            createPlayer();
        else
            login();
    }

    void onLoginSucceeded(int, engine::HttpResponse*) override { send(Status); }
    // mCreated limits this to one new player. A stored player that the server refuses leads to
    // createPlayer(), then a second login; if that fails too, mCreated is true and the demo stops.
    void onLoginFailed(int, engine::HttpResponse*) override {
        // The server's players were reset: start over with a new one.
        if (mCreated) return fail("cannot log in");
        createPlayer();
    }

    // Each answer starts the next request: Create leads to a login, whose success sends Status,
    // then Helpers, then Stage, and at last the battle opens.
    void onAPIRequestSucceeded(int tag, engine::HttpResponse*) override {
        switch (tag) {
            case Create:
                mCreated = true;
                login();
                return;
            case Status:
                send(Helpers);
                return;
            case Helpers:
                // send(Stage) takes element 0 of this list without looking, so an empty list has
                // to be caught here.
                if (mirror().getUserFriendInfoList().empty()) return fail("no helper is offered");
                send(Stage);
                return;
            case Stage:
                openBattle();
                return;
            default:
                return;
        }
    }
    void onAPIRequestFailed(int tag, engine::HttpResponse* response) override {
        fail("request " + std::to_string(tag) + " failed (HTTP " +
             std::to_string(response ? response->getStatusCode() : 0L) + "); is the local server running?");
    }
    void onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) override {
        // A refused Status request means that the stored player is not accepted, so a new one is
        // made. For the other tags a refusal is a plain failure.
        if (tag == Status) return createPlayer();
        onAPIRequestFailed(tag, response);
    }

private:
    // The return value only tells whether the request went out. The server's answer comes later,
    // under the Create tag.
    void createPlayer() {
        show("プレイヤーを作成中…");
        if (!API::UserCreate::getInstance()->request(this, Create, "たびびと", "バトルの試験", kStarter))
            fail("cannot create a player");
    }
    void login() {
        show("ログイン中…");
        if (!API::UserLogin::getInstance()->request(this, Login)) fail("cannot log in");
    }
    void send(Tag tag) {
        // Stays false for a tag without a case, so such a call is reported as not sent.
        bool sent = false;
        switch (tag) {
            case Status:
                show("データを取得中…");
                sent = API::UserStatus::getInstance()->request(this, Status);
                break;
            case Helpers:
                sent = API::FriendsAvailable::getInstance()->request(this, Helpers, kDungeon, kStage);
                break;
            case Stage: {
                show("クエストを開始中…");
                const int helper = mirror().getUserFriendInfoList()[0]->getUserId();
                // Taken before the request goes out, so that whatever the stage itself changes
                // also shows in the printed difference.
                gBefore = {mirror().getMoney(), mirror().getExp()};
                sent = API::QuestStage::getInstance()->request(this, Stage, kDungeon, kStage,
                                                               mirror().getPartyId(), helper);
                break;
            }
            default:
                break;
        }
        if (!sent) fail("request " + std::to_string(tag) + " could not be sent");
    }
    void openBattle() {
        // An opener given to makeBattleDemo() replaces the normal quest scene. Either may return
        // null, which is reported instead of starting the fade.
        engine::Scene* battle = mOpen ? mOpen() : Fenwaro::Scenes::Quest::QuestScene::createScene(false);
        if (!battle) return fail("the battle could not be set up");
        engine::Director::getInstance()->replaceScene(
            engine::TransitionFade::create(kQuestFadeSeconds, battle));
    }
    void show(const std::string& text) { mStatus->setString(text); }
    // The screen gets one general message while the detail goes to the log and stdout. Unlike the
    // result scene's finish(), this leaves the program running with the message on screen.
    void fail(const std::string& problem) {
        show("バトルを開始できません");
        engine::log(engine::LogLevel::Error, "battle demo: " + problem);
        std::printf("battle demo: %s\n", problem.c_str());
    }

    BattleOpener mOpen = nullptr;
    // Not owned through this pointer: the label lives as a child of the scene.
    engine::Label* mStatus = nullptr;
    bool mCreated = false;
};

}  // namespace

engine::Scene* makeBattleDemo() {
    return makeBattleDemo(nullptr);
}

// The opener goes to the constructor, so it is in place before init() and long before openBattle()
// reads it.
engine::Scene* makeBattleDemo(BattleOpener open) {
    return engine::createWithInit<BattleDemoScene>(open);
}

}  // namespace demos
