#include <string>

#include "desktop/demos/Demos.h"
#include "devserver/game/GameMasterData.h"
#include "engine/base/Clock.h"
#include "engine/base/Value.h"
#include "game/data/server/DataWriter.h"
#include "game/scenes/menu/scene/MenuScene.h"

namespace demos {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

ValueMap under(const char* key, Value value) {
    ValueMap map;
    map[key] = std::move(value);
    return map;
}

// A mid-game player as a user status would leave the mirror: figures, stamina recovering, a notice, a
// login bonus, an unread mail and a help text, so the opening runs its whole dialog chain.
void seedPlayer() {
    using Fenwaro::Data::Server::DataWriter;
    const std::int64_t now = engine::clock().epochSeconds();
    ValueMap user;
    user["name"] = "デモプレイヤー";
    user["level"] = 12;
    user["exp"] = 2500;
    user["max_stamina"] = 30;
    user["money"] = 48000;
    user["zelvak_stones"] = 23;
    user["attribute_id"] = 0;
    DataWriter::updateUserData(under("data", under("user", user)));
    ValueMap common;
    common["stamina"] = 21;
    common["stamina_recover_time"] = devserver::formatW3CTime(now + 9 * 300 - 40);
    DataWriter::updateCommonUserData(under("common_user_data", common));

    ValueMap notice;
    notice["id"] = 1;
    notice["message"] = "期間限定ダンジョン開催中！";
    notice["delivery_start_date"] = devserver::formatW3CTime(now - 3600);
    ValueMap data;
    data["notifications"] = ValueVector{notice};
    data["login_bonus"] = under("message", "ログインボーナス：ゼルバク石1個をプレゼント！");
    data["help_status"] = under("message", "友だちのお助けで友だちポイントを10獲得しました。");
    DataWriter::updateNotificationData(under("data", data));
    ValueMap mail;
    mail["id"] = 1;
    mail["status"] = 0;
    DataWriter::updateUserMailData(under("data", under("mails", under("user_mails", ValueVector{mail}))));
}

}  // namespace

engine::Scene* makeMenuDemo() {
    seedPlayer();
    return Fenwaro::Scenes::Menu::MenuScene::createScene(Fenwaro::Scenes::Menu::MenuScene::Home);
}

}  // namespace demos
