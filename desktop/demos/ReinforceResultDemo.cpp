// The reinforce result scene over the local server's creatures: each tap (or space) plays the next
// reinforcement (within a level, several level-ups with a great success, up to the maximum level); a tap
// on the grown stat panel hands back here through the stand-in menu.

#include <iterator>
#include <string>
#include <vector>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/evolution/ResultSceneStandIns.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/reinforce/ReinforceScene.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"

namespace demos {

namespace {

using Fenwaro::Scenes::Reinforce::ReinforceScene;

// The two halves of a row take different ways: expBefore and skillBefore go to the result scene as
// arguments, while levelAfter, expAfter and skillAfter are stored as the creature's current data
// by seedReinforcedCreatures.
struct Reinforcement {
    int userZelvakId;
    int zelvakId;
    int expBefore, expAfter, levelAfter, skillBefore, skillAfter;
    bool great;
    std::vector<int> materials;
    const char* caption;
};
// Each row needs its own userZelvakId, since the rows are stored together and would otherwise
// overwrite one another. Captions must agree with the numbers: the second ends at level 6 after
// four level-ups, so its 16 experience points have to lie in level 2.
const Reinforcement kReinforcements[] = {
    {8101, 1, 337, 400, 5, 1, 1, false, {26}, "レベルはそのまま (素材1体)"},
    {8102, 4, 16, 900, 6, 1, 2, true, {26, 27, 28, 29, 30}, "大成功で4レベルアップ (素材5体)"},
    {8103, 1, 14558, 17051, 20, 3, 3, false, {26, 27, 28}, "最大レベルへ (素材3体)"},
};
// Kept outside the scene because a new demo scene is built after every reinforcement; a member
// would start again at the first row.
std::size_t gNext = 0;

class ReinforceDemoScene final : public Keltra::BaseScene,
                                 public Keltra::CreateFuncTemplate<ReinforceDemoScene> {
public:
    virtual bool initSceneWithArgs() {
        addChild(engine::LayerGradient::create({16, 26, 48, 255}, {40, 64, 110, 255}), -1);
        auto* caption = engine::Label::createWithTTF(
            std::string("タップで強化: ") + kReinforcements[gNext].caption, "fonts/mplus-1c-heavy.ttf", 30);
        if (!caption) return false;
        caption->setPosition({360, 640});
        addChild(caption);
        addStepControls(this, [](int step) {
            // The controls also report steps back; there is no way back through the
            // reinforcements, so these are ignored.
            if (step < 0) return;
            const Reinforcement& r = kReinforcements[gNext];
            // The index moves on only when the change of scene was accepted, so a refused tap can
            // be repeated with the same row. After the third row, (2 + 1) % 3 returns to 0.
            if (Keltra::TransitionSupport::replaceScene<ReinforceScene>(r.userZelvakId, r.materials, r.great,
                                                                        r.expBefore, r.skillBefore))
                gNext = (gNext + 1) % std::size(kReinforcements);
        });
        return true;
    }
};

// The bases as the reinforce answer leaves them.
void seedReinforcedCreatures() {
    // Builds the nesting of a server answer, data, user, user_zelvaks, so that the normal
    // DataWriter path stores the creatures.
    engine::ValueVector owned;
    for (const Reinforcement& r : kReinforcements)
        owned.push_back(engine::ValueMap{{"user_zelvak_id", r.userZelvakId},
                                         {"zelvak_id", r.zelvakId},
                                         {"level", r.levelAfter},
                                         {"exp", r.expAfter},
                                         {"skill_lv", r.skillAfter}});
    Fenwaro::Data::Server::DataWriter::updateUserZelvakData(
        engine::ValueMap{{"data", engine::ValueMap{{"user", engine::ValueMap{{"user_zelvaks", owned}}}}}});
}

}  // namespace

engine::Scene* makeReinforceResultDemo() {
    seedMissingCreatureFiles();
    loadCreatureData();
    Fenwaro::Scenes::registerZelvakIconStandIns();
    Fenwaro::Scenes::Evolution::registerResultSceneStandIns();
    // Once is enough for repeated rounds: the stored values are the final ones, and the starting
    // values come from the table on each tap.
    seedReinforcedCreatures();
    // Sends the result scene's return to the menu to a fresh demo scene, whose caption then names
    // the row gNext has reached. The factory's argument is not needed here.
    Fenwaro::Scenes::Opening::HandOver::setMenuFactory([](int) { return ReinforceDemoScene::createScene(); });
    return ReinforceDemoScene::createScene();
}

}  // namespace demos
