/*
 * Plays a fixed round of draws in GachaScene, using creatures written into the player's owned data
 * beforehand instead of asking a server for results. A launcher screen names the next draw, and a
 * forward step replaces it with GachaScene. The menu factory builds the launcher again when the
 * draw hands over to the menu, passing an entrance number that tells where it came back from. The
 * position in the round is kept at file level, so it survives these rebuilt launchers.
 */
#include <string>
#include <vector>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/core/Transition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/common/ZelvakPictures.h"
#include "game/scenes/gacha/GachaScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"

namespace demos {

namespace {

using Fenwaro::Scenes::Gacha::GachaScene;

// Owned ids 3001.. of these species (rarities 5, 3, 1, 2, 4, 6, 2, 4, 2, 5; 36 and 37 new in the ten draw).
constexpr int kSpecies[] = {3, 16, 26, 1, 2, 36, 4, 5, 7, 37};
// An owned id is this plus the index in kSpecies, so 3006 is species 36 and 3010 is species 37.
// Reordering kSpecies changes what the draws below show and makes their captions wrong.
constexpr int kFirstOwnedId = 3001;

// The two lists use different numbers: results holds owned ids from 3001 up, discoveries holds
// species numbers such as 36.
struct Draw {
    bool friendGacha;
    std::vector<int> results;
    std::vector<int> discoveries;
    const char* caption;
};

// The table is built on the first call and lives until the program ends, so references into it
// stay valid while scenes are replaced.
const std::vector<Draw>& draws() {
    static const std::vector<Draw> kDraws = {
        {false, {3001}, {}, "レアガチャ 1回 (レア度5)"},
        {true, {3002}, {}, "友だちガチャ 1回 (レア度3)"},
        {false,
         {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010},
         {36, 37},
         "レアガチャ 10回 (新種2体)"},
        {true, {3003, 3004, 3007}, {}, "友だちガチャ 3回"},
    };
    return kDraws;
}

// Index into draws() of the draw named on the launcher and opened by the next step.
std::size_t gNext = 0;

// Where the draws start and where they come back to: each tap or space opens the next kind of draw.
class GachaDemoScene final : public Keltra::BaseScene, public Keltra::CreateFuncTemplate<GachaDemoScene> {
public:
    virtual bool initSceneWithArgs(int entrance) {
        addChild(engine::LayerGradient::create({24, 30, 52, 255}, {52, 64, 104, 255}), -1);
        mCaption = engine::Label::createWithTTF("", "fonts/mplus-1c-heavy.ttf", 32);
        if (!mCaption) return false;
        mCaption->setPosition({360, 640});
        addChild(mCaption.get());
        std::string back;
        // The first launcher gets -1 and shows no return line. Entrance 3 is named as the friend
        // gacha and other values from 0 up as the rare one.
        if (entrance >= 0)
            back = "戻り先: " + std::string(entrance == 3 ? "友だちガチャ" : "レアガチャ") + "\n";
        mCaption->setString(back + "タップで次: " + draws()[gNext].caption);
        addStepControls(this, [](int step) {
            if (step < 0) return;
            const Draw& draw = draws()[gNext];
            // The kind of draw is not among the arguments below, so it has to be set before
            // GachaScene is created.
            GachaScene::setIsFriendGacha(draw.friendGacha);
            if (Keltra::TransitionSupport::replaceScene<GachaScene, engine::TransitionFade>(
                    0.8f, draw.results, draw.discoveries))
                gNext = (gNext + 1) % draws().size();
        });
        return true;
    }

private:
    engine::RefPtr<engine::Label> mCaption;
};

// Gives the player one level 1 creature for each entry of kSpecies, in the nesting of a server
// answer. The ids named in draws() must all lie in the range made here, 3001 to 3010.
void seedDrawnCreatures() {
    using engine::ValueMap;
    using engine::ValueVector;
    ValueVector owned;
    for (int i = 0; i < static_cast<int>(std::size(kSpecies)); ++i)
        owned.push_back(
            ValueMap{{"user_zelvak_id", kFirstOwnedId + i}, {"zelvak_id", kSpecies[i]}, {"level", 1}});
    Fenwaro::Data::Server::DataWriter::updateUserZelvakData(
        ValueMap{{"data", ValueMap{{"user", ValueMap{{"user_zelvaks", owned}}}}}});
}

}  // namespace

// A failed load is only logged and the demo still opens. The order matters at the start, where
// missing creature files are seeded before the data is read.
engine::Scene* makeGachaDemo() {
    seedMissingCreatureFiles();
    auto* zelvaks = Fenwaro::Data::Local::ZelvakDataManager::getInstance();
    // Creature data already in memory is kept; loading is tried only when the count is 0.
    if (zelvaks->getZelvakCount() == 0 && !zelvaks->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no creature data");
    if (!Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no skill data");
    if (!Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no level data");
    if (!Fenwaro::Scenes::loadAllZelvakIconAtlas())
        engine::log(engine::LogLevel::Warning, "demo: an icon atlas did not load");
    Fenwaro::Scenes::registerZelvakIconStandIns();
    Fenwaro::Scenes::Status::registerStatusStandIns();
    seedDrawnCreatures();
    // The menu is not here yet: the draws come back to this screen.
    Fenwaro::Scenes::Opening::HandOver::setMenuFactory(
        [](int entrance) { return GachaDemoScene::createScene(entrance); });
    // -1 marks the first visit, so no return line is shown.
    return GachaDemoScene::createScene(-1);
}

}  // namespace demos
