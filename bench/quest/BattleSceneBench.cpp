// The battle scene against the local server in this process: its busiest frame (six attack balls and
// their all-enemy effects, orbs, damage numbers, coin and talisman drops, the board refilling) against
// the 16.7 ms frame, and the peak memory of a whole stage played with drags.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/FrameCost.h"
#include "devserver/DevServer.h"
#include "devserver/resources/ResourceFixtures.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/Files.h"
#include "engine/storage/SettingsStore.h"
#include "engine/testing/TestApp.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/LoginAPIListener.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/SocialEndpoints.h"
#include "game/data/dungeon/DungeonDataManager.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/quest/QuestProgressDataManager.h"
#include "game/data/resources/DLResourcesPath.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/quest/puzzle/PuzzleLayer.h"
#include "game/scenes/quest/scene/QuestScene.h"
#include "game/scenes/quest/status/QuestAllyZelvakStatus.h"
#include "game/scenes/quest/status/QuestEnemyZelvakStatus.h"
#include "game/scenes/quest/world/World.h"
#include "keltra/services/FileUtils.h"

namespace {

namespace Q = Fenwaro::Scenes::Quest;
namespace Data = Fenwaro::Data;
using Data::Local::QuestProgressDataManager;

// Counts answers; the one listener of every request here.
struct Answers : Fenwaro::API::ZelvakAPIRequestListener, Fenwaro::API::LoginAPIListener {
    // Failures count as well, so a wait for the next answer ends whichever way the request went.
    int done = 0;
    // Never reset: after one failure each later answered() call returns false too.
    bool failed = false;
    void onAPIRequestSucceeded(int, engine::HttpResponse*) override { ++done; }
    void onAPIRequestFailed(int, engine::HttpResponse*) override { failed = true, ++done; }
    void onAPIRequestAuthFailed(int, engine::HttpResponse*) override { failed = true, ++done; }
    void onLoginSucceeded(int, engine::HttpResponse*) override { ++done; }
    void onLoginFailed(int, engine::HttpResponse*) override { failed = true, ++done; }
};

// The seeded mid-game player on the local server with the first stage started and its battle open.
class Battle {
public:
    // Only a reference is kept, so the app has to outlive the battle; the benchmarks declare it
    // first for that reason.
    explicit Battle(engine::testing::TestApp& app) : mApp(app) {}
    // The order matters. The scene reference goes first, then the client that may still hold
    // requests, then the server it talks to, and the directory last. It also copes with an open()
    // that stopped early, when there may be no server yet.
    ~Battle() {
        mScene = nullptr;
        engine::HttpClient::destroyInstance();
        if (mServer) mServer->stop();
        std::error_code ignored;
        std::filesystem::remove_all(mDir, ignored);
    }

    // Goes from local files through the server and the account requests to the running scene, each
    // part needing the one before. It returns false at the first failure and leaves the clean-up
    // to the destructor.
    bool open() {
        namespace Paths = Fenwaro::DLResourcesPath;
        const std::filesystem::path source = FENWARO_SOURCE_DIR;
        mDir = std::filesystem::temp_directory_path() / ("fw-battle-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
        // The paths are set before anything is stored, so the bench writes to its own directory.
        engine::Files::getInstance().setWritablePath(mDir.string());
        engine::Files::getInstance().setResourceRoots({(source / "res").string() + "/"});
        engine::SettingsStore::getInstance().setFilePath((mDir / "settings.json").string());
        engine::SpriteFrameCache::getInstance().loadPlaceholderSizes(
            (source / "res/placeholder_sizes.txt").string());
        const auto& store = *Keltra::FileUtils::getInstance();
        // Only creature, data and dungeon files are written; the managers below load from local
        // storage, so this has to come first.
        for (const auto& file : devserver::makeFixtureFiles(source / "devserver/data"))
            if (file.type == Paths::Zelvak || file.type == Paths::Data || file.type == Paths::Dungeon)
                store.saveDataToFile(Paths::getRootPathWithType(file.type) + "/" + file.name,
                                     file.bytes.data(), file.bytes.size());
        if (!Data::Local::ZelvakDataManager::getInstance()->loadLocalData() ||
            !Data::Local::SkillDataManager::getInstance()->loadLocalData() ||
            !Data::Local::DungeonDataManager::getInstance()->loadLocalData() ||
            !Data::Local::LevelDataManager::getInstance()->loadLocalData())
            return false;

        devserver::DevServer::Options options;
        options.dataDir = source / "devserver/data";
        mServer = std::make_unique<devserver::DevServer>(options);
        if (!mServer->start()) return false;
        ::setenv("FENWARO_API_URL", (mServer->baseUrl() + "/v1/").c_str(), 1);
        // The account has to be stored before the login request is sent.
        auto* prefs = Data::Local::PreferenceManager::getInstance();
        if (!prefs->saveUserID(2) || !prefs->saveUserUUID("00000000-0000-4000-8000-000000000002"))
            return false;

        auto& mirror = *Data::Server::UserDataManager::getInstance();
        // The chain stops at the first failure, and each request waits for its answer before the
        // next is sent. The friend list is checked last, because its first entry becomes the
        // helper.
        if (!answered([&] { return Fenwaro::API::UserLogin::getInstance()->request(&mAnswers, 1); }) ||
            !answered([&] { return Fenwaro::API::UserStatus::getInstance()->request(&mAnswers, 2); }) ||
            !answered([&] {
                return Fenwaro::API::FriendsAvailable::getInstance()->request(&mAnswers, 3, 1, 101);
            }) ||
            mirror.getUserFriendInfoList().empty())
            return false;
        // Index 0 exists here, as an empty list has already returned false.
        const int helper = mirror.getUserFriendInfoList()[0]->getUserId();
        if (!answered([&] {
                return Fenwaro::API::QuestStage::getInstance()->request(&mAnswers, 4, 1, 101,
                                                                        mirror.getPartyId(), helper);
            }))
            return false;

        engine::Scene* scene = Q::QuestScene::createScene(false);
        if (!scene) return false;
        engine::Director::getInstance()->runWithScene(scene);
        mApp.step();
        // createScene gives a plain engine scene, so the battle itself is searched for among its
        // children.
        for (engine::Node* child : scene->getChildren())
            if (auto* battle = dynamic_cast<Q::QuestScene*>(child)) mScene = battle;
        // The null check has to come first, since untilPlayerMove() reaches the world through
        // mScene.
        return mScene && untilPlayerMove();
    }

    // Usable only after open() has returned true; before that mScene is null.
    Q::QuestScene& scene() { return *mScene; }
    Q::World& world() { return *mScene->getWorld(); }

    // The limit is counted in game frames of kFrame, not in real time, so a slow machine gets as
    // many frames as a fast one. The check comes before the step, so no frame is run when the
    // player may already move.
    bool untilPlayerMove(double seconds = 30) {
        for (double t = 0; t < seconds; t += engine::testing::TestApp::kFrame) {
            if (world().isAllowUserAction()) return true;
            mApp.step();
        }
        return false;
    }
    // Five beads of the leader's element along the bottom row, dragged: an all-enemy attack.
    void dragFive() {
        auto& progress = *QuestProgressDataManager::getInstance();
        const auto* leader = progress.getAllyZelvakInfo(QuestProgressDataManager::kLeaderSlot);
        // Falls back to element 0 when there is no leader or no record for it.
        const Q::Element l = leader && leader->getRecord() ? leader->getRecord()->getElement() : 0;
        Q::ElementGrid grid;
        // The first five cells of row 0 get the leader's element l. The others alternate between
        // the next two elements like a chessboard, so side-by-side neighbours differ and none is
        // l. With l = 4 they are 0 and 1.
        for (int y = 0; y < Q::kBoardRows; ++y)
            for (int x = 0; x < Q::kBoardColumns; ++x)
                grid[static_cast<std::size_t>(Q::cellIndex(x, y))] =
                    y == 0 && x < 5 ? l : static_cast<Q::Element>((l + 1 + (x + y) % 2) % 5);
        Q::PuzzleLayer* board = mScene->getPuzzleLayer();
        // The board is stopped while its beads are replaced and started again before the drag.
        board->stopPuzzle();
        board->resetDrops(grid);
        board->startPuzzle();
        std::vector<engine::Vec2> path;
        // The drag takes world coordinates, while the board gives positions in its own space, so
        // each cell centre is converted.
        for (int x = 0; x < 5; ++x)
            path.push_back(board->convertToWorldSpace(board->convertPointToPosition(x, 0)));
        mApp.drag(path, 0.4);
    }

private:
    template <class Send>
    bool answered(Send send) {
        // Read before sending, so an answer that arrives during the send itself is still noticed.
        const int before = mAnswers.done;
        if (!send()) return false;
        return mApp.runUntil([&] { return mAnswers.done > before; }) && !mAnswers.failed;
    }

    engine::testing::TestApp& mApp;
    std::filesystem::path mDir;
    std::unique_ptr<devserver::DevServer> mServer;
    // Requests are given a pointer to this member; the destructor destroys the HTTP client in its
    // body, before the members go.
    Answers mAnswers;
    // A counted reference, so the pointer stays good even if the director drops the scene first.
    engine::RefPtr<Q::QuestScene> mScene;
};

// The highest value since the process started, which never goes down. Benchmarks that ran earlier
// in the same process are included, so filter for the memory benchmark alone to get its own
// figure. A reading of 204800 KB gives 200.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_BattleBusiestFrame(benchmark::State& state) {
    engine::testing::TestApp app;
    Battle battle(app);
    if (!battle.open()) {
        state.SkipWithError("the battle could not be opened");
        return;
    }
    // 1 << 30 is 1,073,741,824, far above the damage shown below and still within an int.
    for (auto* enemy : QuestProgressDataManager::getInstance()->getEnemyZelvakInfoList())
        enemy->setCurrentHP(1 << 30);
    // The effects are started directly on the view, so each burst is the same and does not depend
    // on how a turn goes.
    Q::BattleView& view = battle.scene();
    // The animations need something to call when they end; an empty function keeps any battle step
    // from following.
    const auto noop = [] {};
    int frame = 0;
    for (auto _ : state) {
        // A burst every 1.5 s; its effects overlap the next one's start.
        if (frame++ % 90 == 0) {
            // Slot 5 takes element 0 again, as 5 % 5 is 0. The start delays grow by 0.05 s a slot,
            // up to 0.25 s, so the balls fly one after another but overlap.
            for (int slot = 0; slot < 6; ++slot) {
                view.runAllyAttackAnimation(slot, -1, slot % 5, noop, 0.05f * static_cast<float>(slot));
                view.runDropPower(0.25f, battle.scene().getPuzzleLayer()->getDrop(slot, 1), slot, slot % 5,
                                  noop);
            }
            for (int enemy = 0; enemy < 3; ++enemy)
                view.runEnemyDamageAnimation(enemy, 123456, 1 << 30);
            view.runAcquireDropMoneyAnimation(0, noop);
            view.runAcquireDropOfudaAnimation(2, 4, noop);
            view.setRecoveryValueWithAnimation(1234);
        }
        // Starting a burst is timed together with the frame that first shows it.
        app.step();
    }
    benchsupport::reportFrameCost(state);
}
BENCHMARK(BM_BattleBusiestFrame)->Unit(benchmark::kMicrosecond);

// The stage played through with one drag a wave, and the process's peak memory reported.
void BM_WholeBattlePeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        engine::testing::TestApp app;
        Battle battle(app);
        if (!battle.open()) {
            state.SkipWithError("the battle could not be opened");
            return;
        }
        auto& progress = *QuestProgressDataManager::getInstance();
        // Stops early when the battle leaves the Battle state, whether won or lost.
        for (int wave = 0; wave < 3 && battle.world().getSequence() == Q::World::Battle; ++wave) {
            // With 1 HP left a single point of damage is enough, so one drag can end the wave.
            // Each wave brings its own enemies, so this is done again every time.
            for (auto* enemy : progress.getEnemyZelvakInfoList())
                enemy->setCurrentHP(1);
            battle.dragFive();
            // Waits at most 1200 frames, which is 20 s at 60 frames a second, for the wave number
            // to change or the battle to end.
            for (int f = 0; f < 60 * 20 && progress.mCurBattle == wave &&
                            battle.world().getSequence() == Q::World::Battle;
                 ++f)
                app.step();
            // The last wave has no further player move to wait for.
            if (wave < 2 && !battle.untilPlayerMove()) break;
        }
        app.advance(6);
        // The peak stands for a whole stage only when this reads 1.
        state.counters["cleared"] = battle.world().getSequence() == Q::World::StageClear ? 1 : 0;
    }
    // The battle is already destroyed here, but the peak keeps its highest value.
    state.counters["peak_MB"] = peakMegabytes();
}
// One pass is enough: the result is the memory peak, and the time includes the whole set-up.
BENCHMARK(BM_WholeBattlePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
