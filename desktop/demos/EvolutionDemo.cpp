// The evolution scene over the local server's creatures: each tap (or space) plays the next evolution;
// when the reveal has been seen, the stand-in menu hands back here.

#include <iterator>
#include <string>

#include "desktop/demos/DemoControls.h"
#include "desktop/demos/Demos.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/evolution/EvolutionScene.h"
#include "game/scenes/evolution/ResultSceneStandIns.h"
#include "game/scenes/gacha/GachaStandIns.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/status/StatusStandIns.h"
#include "keltra/ui/BaseScene.h"
#include "keltra/ui/CreateFuncTemplate.h"
#include "keltra/ui/TransitionSupport.h"

namespace demos {

namespace {

using Fenwaro::Scenes::Evolution::EvolutionScene;

// One row serves two purposes: seedEvolvedCreatures() turns it into an owned creature, and the
// demo scene passes it to EvolutionScene. A new row therefore needs a userZelvakId of its own.
struct Evolution {
    int from;
    int userZelvakId;  // the evolved creature, owned already as the evolve answer leaves it
    int to;
    const char* caption;
};
constexpr Evolution kEvolutions[] = {
    {1, 8001, 2, "きゅー から きゅーまる へ (素材2体)"},
    {2, 8002, 3, "きゅーまる から ほむらきゅー へ (素材3体)"},
    {16, 8003, 17, "サラマン から サラマンドラ へ (同じ素材2体)"},
};
// Kept outside the scene because the menu factory builds a new EvolutionDemoScene after each
// evolution; a member would start again at the first row.
std::size_t gNext = 0;

class EvolutionDemoScene final : public Keltra::BaseScene,
                                 public Keltra::CreateFuncTemplate<EvolutionDemoScene> {
public:
    virtual bool initSceneWithArgs() {
        addChild(engine::LayerGradient::create({24, 18, 48, 255}, {60, 44, 104, 255}), -1);
        auto* caption = engine::Label::createWithTTF(
            std::string("タップで進化: ") + kEvolutions[gNext].caption, "fonts/mplus-1c-heavy.ttf", 30);
        if (!caption) return false;
        caption->setPosition({360, 640});
        addChild(caption);
        // The handler captures nothing and reads gNext when the step comes. Steps back are
        // ignored, so the table is walked forwards only.
        addStepControls(this, [](int step) {
            if (step < 0) return;
            const Evolution& e = kEvolutions[gNext];
            // The index moves on only when the scene change succeeded, so a failed one leaves the
            // same evolution for the next tap. After row 2 it wraps to row 0.
            if (Keltra::TransitionSupport::replaceScene<EvolutionScene>(e.from, e.userZelvakId))
                gNext = (gNext + 1) % std::size(kEvolutions);
        });
        return true;
    }
};

// Writes the creatures in the nesting of a server answer, data, user, user_zelvaks, so that they
// enter by the normal writer. The species is e.to, not e.from: id 8001 is stored as species 2
// before its evolution from 1 is shown.
void seedEvolvedCreatures() {
    engine::ValueVector owned;
    for (const Evolution& e : kEvolutions)
        owned.push_back(
            engine::ValueMap{{"user_zelvak_id", e.userZelvakId}, {"zelvak_id", e.to}, {"level", 1}});
    Fenwaro::Data::Server::DataWriter::updateUserZelvakData(
        engine::ValueMap{{"data", engine::ValueMap{{"user", engine::ValueMap{{"user_zelvaks", owned}}}}}});
}

}  // namespace

// The missing files are seeded before loadCreatureData() reads them, and the owned creatures are
// written before a tap can start an evolution that names their ids.
engine::Scene* makeEvolutionDemo() {
    seedMissingCreatureFiles();
    loadCreatureData();
    Fenwaro::Scenes::registerZelvakIconStandIns();
    Fenwaro::Scenes::Status::registerStatusStandIns();
    Fenwaro::Scenes::Evolution::registerResultSceneStandIns();
    Fenwaro::Scenes::Gacha::registerGachaStandIns();
    seedEvolvedCreatures();
    // The entrance number is dropped, since this screen looks the same however it is reached.
    Fenwaro::Scenes::Opening::HandOver::setMenuFactory([](int) { return EvolutionDemoScene::createScene(); });
    return EvolutionDemoScene::createScene();
}

}  // namespace demos
