/*
 * Fills the game's data managers with what the status screens show, then makes a backdrop scene
 * from which those screens are pushed one after another. A table of id, type and caption drives
 * the sequence: the caption names the entry that comes next, and a step pushes it and moves on,
 * wrapping at the end. Seeding happens before the scene is made, so the data is in place by the
 * first step.
 */
#include <string>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/status/StatusScene.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"

namespace demos {

namespace {

namespace Status = Fenwaro::Scenes::Status;

// Ties the seeded friend to the last table entry; both must use the same id.
constexpr int kFriendUserId = 501;

// The scene the status screens open over: each tap or space pushes the next kind of status screen.
class StatusDemoScene final : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<StatusDemoScene> {
public:
    virtual bool initSceneWithArgs() {
        addChild(engine::LayerGradient::create({24, 30, 52, 255}, {52, 64, 104, 255}), -1);
        mCaption = engine::Label::createWithTTF("", "fonts/mplus-1c-heavy.ttf", 32);
        if (!mCaption) return false;
        mCaption->setPosition({360, 640});
        addChild(mCaption.get());
        showNext();
        addStepControls(this, [this](int step) {
            // The push comes before the index moves, so a push that fails leaves the same entry up
            // for the next try. Backward steps do nothing.
            if (step < 0 || !Status::StatusScene::pushStatusScene(kShows[mNext].id, kShows[mNext].type, 2))
                return;
            // With four entries, index 3 is followed by 0.
            mNext = (mNext + 1) % std::size(kShows);
            showNext();
        });
        return true;
    }

private:
    struct Show {
        // What the id refers to depends on type: both master entries use 3, while the friend entry
        // takes a user id.
        int id;
        int type;
        const char* caption;
    };
    static constexpr Show kShows[] = {
        {3, Status::MasterMax, "種の最大"},
        {3, Status::MasterLevelOne, "種のレベル1 (スキルレベル2)"},
        {1002, Status::UserZelvak, "所持しているゼルバク"},
        {kFriendUserId, Status::FriendLeader, "フレンドのリーダー"},
    };

    void showNext() { mCaption->setString(std::string("タップで次: ") + kShows[mNext].caption); }

    engine::RefPtr<engine::Label> mCaption;
    // The entry to push next, not the one last shown.
    std::size_t mNext = 0;
};

void seedFriend() {
    using engine::ValueMap;
    using engine::ValueVector;
    const ValueMap leader{
        {"user_zelvak_id", 9001}, {"zelvak_id", 14}, {"level", 30}, {"exp", 0}, {"skill_lv", 3}};
    const ValueMap user{
        {"id", kFriendUserId}, {"lv", 40}, {"name", "フレンド"}, {"is_friend", true}, {"zelvak", leader}};
    // The friend goes in nested as data, user, user_friends, with the leader inside the friend's
    // own record.
    Fenwaro::Data::Server::DataWriter::updateUserFriendData(
        ValueMap{{"data", ValueMap{{"user", ValueMap{{"user_friends", ValueVector{user}}}}}}});
}

}  // namespace

engine::Scene* makeStatusDemo() {
    seedMissingCreatureFiles();
    auto* zelvaks = Fenwaro::Data::Local::ZelvakDataManager::getInstance();
    // Creatures already in memory are kept; the load runs only at a count of zero. A failed load
    // is logged and the demo goes on without the data.
    if (zelvaks->getZelvakCount() == 0 && !zelvaks->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no creature data");
    if (!Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no skill data");
    if (!Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no level data");
    Fenwaro::Scenes::registerZelvakIconStandIns();
    Status::registerStatusStandIns();
    seedOwnedCreatures();
    seedFriend();
    return StatusDemoScene::createScene();
}

}  // namespace demos
