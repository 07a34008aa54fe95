#pragma once

#include <map>
#include <string>

#include "engine/scene/Label.h"
#include "game/data/level/LevelDataManager.h"
#include "game/scenes/common/UserZelvakIcon.h"
#include "game/scenes/menu/zelvak/ZelvakResultScenes.h"
#include "game/scenes/menu/zelvak/ZelvakStandIns.h"
#include "tests/game/menu/MenuPageTest.h"

namespace zelvaktest {

// Creature pages against player 2 with the level tables loaded.
class ZelvakPageTest : public menutest::MenuPageTest {
protected:
    void SetUp() override {
        MenuPageTest::SetUp();
        writeMaster("player_level_list");
        writeMaster("zelvak_level_list");
        ASSERT_TRUE(Fenwaro::Data::Local::LevelDataManager::getInstance()->loadLocalData());
        Fenwaro::Scenes::Menu::registerZelvakPageStandIns();
        loginAs(2);
    }
    // With an empty sql it only refreshes the mirror. SetUp does not do that, so a test calls this
    // before it relies on mirror().
    void playerWith(const std::string& sql) {
        if (!sql.empty()) onServer(sql);
        loadStatus();
    }
    // The number on an icon's choice badge, or 0.
    static int badgeOf(Fenwaro::Scenes::ZelvakIcon* icon) {
        engine::Node* cover =
            icon ? icon->getChildByTag(Fenwaro::Scenes::UserZelvakIcon::kBadgeTag) : nullptr;
        // The label is the first child of the cover's first child, so both levels are checked
        // before they are indexed.
        if (!cover || cover->getChildren().empty() || cover->getChildren()[0]->getChildren().empty())
            return 0;
        auto* label = dynamic_cast<engine::Label*>(cover->getChildren()[0]->getChildren()[0]);
        return label ? std::stoi(label->getString()) : 0;
    }
    // An answer of status 200 whose data maps `great_success` to `value`.
    template <class V>
    std::string answerWithGreatSuccess(V value) {
        // V decides the packed type: true and 1 are different values in msgpack, and a test
        // depends on that difference.
        return answerBody(msgpack::object(std::map<std::string, V>{{"great_success", value}}, mZone));
    }
    std::string answerWithoutGreatSuccess() {
        return answerBody(msgpack::object(std::map<std::string, int>{}, mZone));
    }
};

}  // namespace zelvaktest
