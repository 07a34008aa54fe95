// The creature tab's pages on a small stand-in menu frame, over a seeded player (no server: sends show
// their failure). Space or return opens the next page, back goes where the page's back leads.
#include <string>
#include <vector>

#include "desktop/demos/Demos.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/level/LevelDataManager.h"
#include "game/data/master/SkillDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakBoxContents.h"
#include "game/scenes/menu/zelvak/ZelvakEditContents.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionContents.h"
#include "game/scenes/menu/zelvak/ZelvakEvolutionSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakLibraryContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceBaseSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceContents.h"
#include "game/scenes/menu/zelvak/ZelvakReinforceMaterialSelectContents.h"
#include "game/scenes/menu/zelvak/ZelvakSellContents.h"
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"
#include "game/scenes/menu/zelvak/ZelvakTopContents.h"

namespace demos {

namespace {

using namespace Fenwaro::Scenes::Menu;

// Maps a running count to a page, starting over after ten: 9 gives the library through the default
// case, 10 the top page again. The caller gets a bare pointer and has to hold the page itself, as
// requestChangeContents does.
ContentsArea* makePage(std::size_t index) {
    switch (index % 10) {
        case 0:
            return ZelvakTopContents::create();
        case 1:
            return ZelvakEditContents::create();
        case 2:
            return ZelvakReinforceBaseSelectContents::create();
        case 3:
            // These ids belong to creatures made in seedPlayer: 2001 is the base, 2004 and 2005
            // are the materials. Change them in both places.
            return ZelvakReinforceContents::create(2001, std::vector<int>{2004, 2005}, 600, 540);
        case 4:
            return ZelvakReinforceMaterialSelectContents::create(2001, std::vector<int>{2004, 2005});
        case 5:
            return ZelvakEvolutionSelectContents::create();
        case 6:
            // Creature 2003 is seeded with species 1 at level 20.
            return ZelvakEvolutionContents::create(2003);
        case 7:
            return ZelvakBoxContents::create();
        case 8:
            return ZelvakSellContents::create();
        default:
            return ZelvakLibraryContents::create();
    }
}

// The menu frame's part the pages use: one page at a time with its title, page changes with their
// slides, and a tap block that lets nothing through.
class ZelvakPagesDemoScene final : public engine::Scene,
                                   public ContentsAreaManagerInterface,
                                   public MenuFrameInterface {
public:
    // Title and front layer must exist before the first page is requested at the end, because the
    // page change writes the title and a page may add nodes to the front. The z orders stack the
    // gradient at -1, pages at 1, the title at 5 and the front layer at 10.
    bool init() override {
        if (!Scene::init()) return false;
        addChild(engine::LayerGradient::create({24, 30, 52, 255}, {52, 64, 104, 255}), -1);
        mTitle = engine::Label::createWithTTF("", "fonts/mplus-1c-heavy.ttf", 34);
        mTitle->setPosition({360, 1220});
        addChild(mTitle.get(), 5);
        mFront = engine::Layer::create();
        addChild(mFront.get(), 10);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
            // While a page holds the block, all keys are dropped, not kept for later.
            if (mBlocked) return;
            // The page decides where Back leads by handing over the next page; a null answer means
            // there is nowhere to go and the current page stays.
            if (key == engine::KeyCode::Back && mPage)
                if (ContentsArea* back = mPage->getBackContents())
                    requestChangeContents(back, ContentsChangeDirection::Back, true);
            // The count goes up before use, since page 0 is already open from init. Back leaves
            // the count alone, so Space after Back goes on from the last page opened by key: after
            // page 4 and a Back, it opens page 5.
            if (key == engine::KeyCode::Space || key == engine::KeyCode::Enter)
                requestChangeContents(makePage(++mIndex), ContentsChangeDirection::Forward, true);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                      this);
        // The first page enters with no old page to remove, as mPage is still null.
        requestChangeContents(makePage(0), ContentsChangeDirection::Forward, false);
        return true;
    }

    // Swaps the shown page for next and takes the old one down within the same call. A null next
    // changes nothing and still counts as success. The last argument plays no part here.
    bool requestChangeContents(ContentsArea* next, ContentsChangeDirection direction, bool) override {
        if (!next) return true;
        // Holds the new page until mPage takes over, whatever the old page's teardown does in
        // between.
        engine::RefPtr<ContentsArea> keep(next);
        next->setPosition({360, 0});
        // The manager is set before the page joins the scene, so the page can reach the frame from
        // its first moment on stage.
        next->setManager(this);
        addChild(next, 1);
        next->runEnterAnimation(direction, 0.4f);
        if (mPage) {
            mPage->runExitAnimation(direction, 0.4f);
            // The order matters: the old page cleans up while its manager is still set, then loses
            // the manager, then leaves the scene. mPage keeps it alive through all of these calls.
            mPage->destructContents();
            mPage->setManager(nullptr);
            mPage->removeFromParent();
        }
        mPage = next;
        mTitle->setString(next->getTitle());
        // Called at once, without waiting out the 0.4 seconds. It comes after mPage and the title
        // are updated, so a page that asks for another change from here finds the frame in a
        // finished state.
        next->onFinishEnterAnimation();
        return true;
    }
    // Agrees to a scene change without starting one.
    bool onRequestedSceneTransition() override { return true; }

    // A flag, not a count: one tapBlockOff undoes any number of tapBlockOn calls.
    void tapBlockOn() override { mBlocked = true; }
    void tapBlockOff() override { mBlocked = false; }
    // The front layer belongs to the frame, so nodes put there are not removed by a page change.
    void addChildToFront(engine::Node* node) override { mFront->addChild(node); }
    // This frame has no tabs or player gauges, so the interface's update calls have nothing to
    // refresh.
    void setTabItemSelected(MenuTabItem::ItemType, bool) override {}
    void reloadUserData() override {}
    void reloadUserDataForQuestResult() override {}
    void reloadUserLevel(int) override {}
    void reloadUserEXPGauge(float) override {}
    void reloadUserZelvakStone(int) override {}
    void reloadUserStamina(int) override {}

private:
    engine::RefPtr<engine::Label> mTitle;
    engine::RefPtr<engine::Layer> mFront;
    engine::RefPtr<ContentsArea> mPage;
    // Count of the last page opened by key; makePage reduces it to one of the ten.
    std::size_t mIndex = 0;
    bool mBlocked = false;
};

// A player of level 12 with a dozen creatures, two parties and a few species met.
void seedPlayer() {
    using engine::ValueMap;
    using engine::ValueVector;
    ValueVector owned;
    // Each row is creature id, species, level. The pages in makePage and the parties below refer
    // to these ids, so removing a row means checking both.
    const int creatures[][3] = {{2001, 2, 18},  {2002, 5, 14},  {2003, 1, 20}, {2004, 26, 3},
                                {2005, 28, 2},  {2006, 27, 1},  {2007, 8, 8},  {2008, 26, 1},
                                {2009, 11, 30}, {2010, 14, 12}, {2011, 30, 1}, {2012, 4, 20}};
    for (const auto& [id, species, level] : creatures)
        owned.push_back(ValueMap{{"user_zelvak_id", id}, {"zelvak_id", species}, {"level", level}});
    // Boss and member are creature ids from the table above, not species. Creature 2002 sits in
    // both parties, as member of the first and boss of the second.
    ValueVector parties{ValueMap{{"party_id", 1}, {"boss_zelvak_id", 2001}, {"member_zelvak_id_1", 2002}},
                        ValueMap{{"party_id", 2}, {"boss_zelvak_id", 2002}, {"member_zelvak_id_1", 2007}}};
    ValueVector discoveries;
    // These are the species of the owned creatures: eleven for twelve creatures, because 2004 and
    // 2008 share species 26. A new species in the table needs an entry here as well.
    for (const int species : {2, 5, 1, 26, 28, 27, 8, 11, 14, 30, 4})
        discoveries.push_back(ValueMap{{"zelvak_id", species}, {"status", 2}});
    // Species 29 is owned by nobody in the table and gets a different status from the owned ones.
    discoveries.push_back(ValueMap{{"zelvak_id", 29}, {"status", 1}});
    // One reply holds everything under data and user; the four writer calls below are all given
    // this same map.
    const ValueMap response{{"data", ValueMap{{"user", ValueMap{{"level", 12},
                                                                {"cost", 32},
                                                                {"money", 48000},
                                                                {"party_id", 1},
                                                                {"max_zelvak_box", 40},
                                                                {"attribute_id", 0},
                                                                {"user_zelvaks", owned},
                                                                {"zelvak_parties", parties},
                                                                {"zelvak_discoveries", discoveries}}}}}};
    using Fenwaro::Data::Server::DataWriter;
    DataWriter::updateUserData(response);
    DataWriter::updateUserZelvakData(response);
    DataWriter::updateUserPartyData(response);
    DataWriter::updateZelvakDiscoverData(response);
}

}  // namespace

// Everything is loaded, registered and seeded before the scene is made, because its init already
// builds the first page. Missing skill or level data gives a warning and the demo still opens.
engine::Scene* makeZelvakPagesDemo() {
    prepareCreatureIcons();
    if (!Fenwaro::Data::Local::SkillDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no skill data");
    if (!Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no level data");
    Fenwaro::Scenes::Menu::registerMenuWidgetStandIns();
    Fenwaro::Scenes::Menu::registerZelvakPageStandIns();
    seedPlayer();
    return engine::createWithInit<ZelvakPagesDemoScene>();
}

}  // namespace demos
