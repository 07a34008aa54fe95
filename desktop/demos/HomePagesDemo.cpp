#include <ctime>
#include <functional>
#include <string>

#include "desktop/demos/Demos.h"
#include "engine/actions/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/data/master/ZelvakDataManager.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/common/IconStandIns.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/MenuFrameInterface.h"
#include "game/scenes/menu/PlaceholderContents.h"
#include "game/scenes/menu/friend/FriendMailContents.h"
#include "game/scenes/menu/friend/FriendStandIns.h"
#include "game/scenes/menu/friend/FriendTopContents.h"
#include "game/scenes/menu/home/HomeTopContents.h"
#include "game/scenes/menu/widgets/MenuStandIns.h"
#include "keltra/ui/Dialog.h"

namespace demos {

namespace {

namespace Menu = Fenwaro::Scenes::Menu;
using engine::ValueMap;
using engine::ValueVector;
const char* const kFont = "fonts/mplus-1c-heavy.ttf";

// A player's mirror as a login would leave it: two friends, a helper candidate, two friend requests and
// three operator mails of each state.
void seedPlayer() {
    using Fenwaro::Data::Server::DataWriter;
    // Holds the plain fields only; the friends are added to a copy further down.
    const ValueMap user{{"id", 2}, {"name", "ナカバ"}, {"max_friends", 30}, {"max_zelvak_box", 60}};
    auto player = [](int id, int lv, const char* name, const char* intro, int zelvak, bool isFriend) {
        // The derived fields keep players apart without more arguments: player 3 gets attribute 3
        // and owned creature id 9003, player 5 gets attribute 0 and 9005.
        return ValueMap{
            {"id", id},
            {"lv", lv},
            {"name", name},
            {"introduce", intro},
            {"is_friend", isFriend},
            {"attribute_id", id % 5},
            {"zelvak", ValueMap{{"user_zelvak_id", 9000 + id}, {"zelvak_id", zelvak}, {"level", lv}}}};
    };
    // The third entry has is_friend false: it is the helper candidate, in the same list as the two
    // friends.
    const ValueVector friends{player(3, 30, "トモ", "フレンド募集中", 17, true),
                              player(5, 18, "ミナト", "毎朝プレイしています", 8, true),
                              player(4, 45, "ヘルパー", "いつでも助っ人", 36, false)};
    // A request carries its sender as a nested user, whose id is separate from the mail's own:
    // mail 1 comes from user 6.
    auto request = [](int id, int from, const char* name, int lv, int zelvak) {
        return ValueMap{{"id", id},
                        {"contents", "フレンド申請"},
                        {"status", 0},
                        {"send_user", ValueMap{{"id", from},
                                               {"name", name},
                                               {"lv", lv},
                                               {"attribute_id", from % 5},
                                               {"zelvak", ValueMap{{"zelvak_id", zelvak}}}}}};
    };
    // Dates are counted back from the engine's clock, so the mails have the same ages on each run:
    // 30 seconds, two hours and three days.
    const std::int64_t now = engine::clock().epochSeconds();
    auto operatorMail = [now](int id, int zelvak, std::int64_t age, const char* text, int status) {
        // The server's form: a UTC date-time.
        const std::time_t sent = static_cast<std::time_t>(now - age);
        // gmtime_r fills this local struct and gives UTC; local time would shift the date by the
        // zone's offset. The text takes 19 characters and a terminator, which fits in the 32
        // bytes.
        std::tm utc{};
        gmtime_r(&sent, &utc);
        char date[32];
        std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &utc);
        return ValueMap{{"id", id},
                        {"zelvak_id", zelvak},
                        {"send_date", std::string(date)},
                        {"contents", text},
                        {"status", status}};
    };
    // Mails 1 and 3 have -1 as their creature, mail 2 has species 27. The first two have status 0
    // and the last has 1, so both states appear in the list.
    const ValueMap mails{
        {"user_mails", ValueVector{request(1, 6, "ソラ", 22, 11), request(2, 7, "カイ", 9, 25)}},
        {"operator_mails", ValueVector{operatorMail(1, -1, 30, "ログインボーナスです。", 0),
                                       operatorMail(2, 27, 7200, "イベント報酬のゼルバクです。", 0),
                                       operatorMail(3, -1, 86400 * 3, "メンテナンスのお詫びです。", 1)}}};
    ValueMap withFriends = user;
    withFriends["user_friends"] = friends;
    // One answer holds the user and the mails, and the four writers below are given the same
    // value.
    const ValueMap status{{"data", ValueMap{{"user", withFriends}, {"mails", mails}}}};
    DataWriter::updateUserData(status);
    DataWriter::updateUserFriendData(status);
    DataWriter::updateUserMailData(status);
    DataWriter::updateOperatorMailData(status);
}

// The menu's pages on a bare frame: the page's title above it, a back button, and page changes at once
// with the pages' own slides.
class HomePagesDemoScene final : public engine::Scene,
                                 public Menu::ContentsAreaManagerInterface,
                                 public Menu::MenuFrameInterface {
public:
    // `then`, when set, is opened once the scene runs (a page that places parts on the running scene).
    bool initWithPage(const std::function<Menu::ContentsArea*()>& first,
                      std::function<Menu::ContentsArea*()> then) {
        if (!Scene::init()) return false;
        addChild(engine::LayerColor::create({36, 42, 70, 255}), -1);
        // Pages go into this layer at depth 0, below the title, info text and back button at 5.
        // The front layer at 20 lies over them all and takes what pages pass to addChildToFront().
        mHost = engine::Layer::create();
        addChild(mHost.get());
        mTitle = engine::Label::createWithTTF("", kFont, 36);
        mTitle->setPosition(400, 1230);
        addChild(mTitle.get(), 5);
        mInfo = engine::Label::createWithTTF("", kFont, 20);
        mInfo->setPosition(360, 1170);
        mInfo->setDimensions(660, 0);
        addChild(mInfo.get(), 5);
        engine::ControlButton* back = Keltra::Dialog::createButton("btn_008_normal.png", kFont, "戻る", 26);
        back->setPosition(80, 1230);
        back->addHandler(engine::ControlEvent::TouchUpInside, [this](engine::Ref*, engine::ControlEvent) {
            // The previous page is asked for at the moment of the tap, from the page then current.
            // A page that returns none leaves the button without effect.
            if (mCurrent)
                if (Menu::ContentsArea* previous = mCurrent->getBackContents())
                    requestChangeContents(previous, Menu::ContentsChangeDirection::Back, true);
        });
        addChild(back, 5);
        mFront = engine::Layer::create();
        addChild(mFront.get(), 20);
        // The first page is placed directly, with no slide and no page to replace. `first` must
        // return a page, as the result is used at once.
        Menu::ContentsArea* page = first();
        page->setPosition({engine::Director::getInstance()->getWinSize().width / 2, 0});
        page->setManager(this);
        mHost->addChild(page);
        mCurrent = page;
        describe(page);
        // The change waits 0.1 seconds because init runs before the scene does. The action holds
        // its own copy of `then`, so it does not depend on the parameter after this method has
        // returned.
        if (then)
            runAction(engine::Sequence::create(
                {engine::DelayTime::create(0.1f), engine::CallFunc::create([this, then] {
                     requestChangeContents(then(), Menu::ContentsChangeDirection::Forward, true);
                 })}));
        return true;
    }

    bool requestChangeContents(Menu::ContentsArea* next, Menu::ContentsChangeDirection direction,
                               bool) override {
        // A null page counts as handled: the current page stays and the caller gets true.
        if (!next) return true;
        // Holds a reference of its own to the new page until this method returns.
        engine::RefPtr<Menu::ContentsArea> keep(next);
        next->setPosition({engine::Director::getInstance()->getWinSize().width / 2, 0});
        // The manager is set before the page is added and animated, so the page can already reach
        // this scene during those calls.
        next->setManager(this);
        mHost->addChild(next);
        next->runEnterAnimation(direction, kSlideSeconds);
        // The old page leaves in stages: it starts its exit slide, is told to destruct its
        // contents and loses its manager, but stays a child of mHost for 0.4 seconds so that the
        // slide can be seen. RemoveSelf then takes it out.
        if (mCurrent) {
            engine::RefPtr<Menu::ContentsArea> old(mCurrent);
            old->runExitAnimation(direction, kSlideSeconds);
            old->destructContents();
            old->setManager(nullptr);
            old->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kSlideSeconds), engine::RemoveSelf::create()}));
        }
        // Set after the old page has been dealt with, since the block above still needs mCurrent
        // to mean the page that is leaving.
        mCurrent = next;
        describe(next);
        // The new page is told that its entrance is over after the same 0.4 seconds as the slide.
        // Changing kSlideSeconds moves the slides, the removal and this call together.
        next->runAction(
            engine::Sequence::create({engine::DelayTime::create(kSlideSeconds),
                                      engine::CallFunc::create([next] { next->onFinishEnterAnimation(); })}));
        return true;
    }
    // Agrees to the request without starting any transition itself.
    bool onRequestedSceneTransition() override { return true; }
    void tapBlockOn() override {}
    void tapBlockOff() override {}
    void addChildToFront(engine::Node* node) override { mFront->addChild(node); }
    // There is no tab bar here, so the selection is only written to the log as the item's number.
    void setTabItemSelected(Menu::MenuTabItem::ItemType item, bool) override {
        engine::log(engine::LogLevel::Info,
                    "demo: tab item " + std::to_string(static_cast<int>(item)) + " selected");
    }
    // These must exist for the interface, but this bare frame shows no level, stones or stamina
    // that would need refreshing.
    void reloadUserData() override {}
    void reloadUserDataForQuestResult() override {}
    void reloadUserLevel(int) override {}
    void reloadUserEXPGauge(float) override {}
    void reloadUserZelvakStone(int) override {}
    void reloadUserStamina(int) override {}

private:
    static constexpr float kSlideSeconds = 0.4f;

    // Reads the texts once per page change; a page that alters its title later does not alter the
    // label.
    void describe(Menu::ContentsArea* page) {
        mTitle->setString(page->getTitle());
        mInfo->setString(page->getInfoText());
    }

    engine::RefPtr<engine::Layer> mHost;
    engine::RefPtr<engine::Layer> mFront;
    engine::RefPtr<engine::Label> mTitle;
    engine::RefPtr<engine::Label> mInfo;
    // Not an owning pointer: the page is kept alive as a child of mHost, and
    // requestChangeContents() sets the next one in the same call that schedules the old one's
    // removal.
    Menu::ContentsArea* mCurrent = nullptr;
};

// Common start of the three demos. `first` makes the page shown at once; `then` is optional and,
// when empty, no later page change is scheduled.
engine::Scene* makeDemo(const std::function<Menu::ContentsArea*()>& first,
                        std::function<Menu::ContentsArea*()> then = {}) {
    // Comes before the load below, which needs the files it seeds. Failing to load is logged and
    // the demo goes on.
    seedMissingCreatureFiles();
    auto* zelvaks = Fenwaro::Data::Local::ZelvakDataManager::getInstance();
    if (zelvaks->getZelvakCount() == 0 && !zelvaks->loadLocalData())
        engine::log(engine::LogLevel::Warning, "demo: no creature data");
    Menu::registerMenuWidgetStandIns();
    Menu::registerFriendStandIns();
    Fenwaro::Scenes::registerZelvakIconStandIns();
    registerDialogStandIns();
    seedPlayer();
    // What the menu scene's page registration does: the two tabs reach each other's pages.
    Menu::contentsMakerOf<Menu::FriendMailContents, int>() = [](int view) {
        return Menu::FriendMailContents::create(view);
    };
    // Pages are made through this registered function, so it is set before the scene and its first
    // page are created.
    Menu::contentsMakerOf<Menu::HomeTopContents>() = [] { return Menu::HomeTopContents::create(); };
    return engine::createWithInit<HomePagesDemoScene>(
        [&](HomePagesDemoScene& scene) { return scene.initWithPage(first, then); });
}

}  // namespace

// Server calls (delete, search, request, receive, approve) go to the configured game server, the local
// server when it runs.
engine::Scene* makeHomeDemo() {
    return makeDemo([] { return Menu::HomeTopContents::create(); });
}
engine::Scene* makeFriendsDemo() {
    return makeDemo([] { return Menu::FriendTopContents::create(); });
}
engine::Scene* makeMailDemo() {
    // The mail page is reached by a change from the friends page, not shown first, so it is built
    // when the scene is running. It opens on the operator mails.
    return makeDemo([] { return Menu::FriendTopContents::create(); },
                    [] { return Menu::FriendMailContents::create(Menu::FriendMailContents::OperatorMail); });
}

}  // namespace demos
