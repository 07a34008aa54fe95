// The three offers of the shop and their pages.
#include <cstdio>
#include <string>

#include "game/api/ShopEndpoints.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/menu/shop/ShopExpandBoxContents.h"
#include "game/scenes/menu/shop/ShopExpandFriendContents.h"
#include "game/scenes/menu/shop/ShopRecoverStaminaContents.h"

namespace Fenwaro::Scenes::Menu {

namespace {

// An offer stays open only while the capacity is strictly below its limit: a box of 95 slots still
// passes, one of 100 gets the limit message. The state lines print the same constants as the
// maximum.
constexpr int kMaxBoxCapacity = 100;
constexpr int kMaxFriendCapacity = 50;

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

// The format must take exactly two ints, the current value first and the limit second. Text beyond
// 95 bytes would be cut; 50 and 100 give "現在 50 枠（最大 100 枠）", which fits easily.
std::string formatCapacity(const char* format, int value, int limit) {
    char text[96];
    std::snprintf(text, sizeof text, format, value, limit);
    return text;
}

// The stored stamina decides, not the clock's: the server knows whether it has recovered.
const ShopOffer kRecoverStamina{
    "体力回復",
    "ゼルバク石を1個消費して、\n体力を全回復します",
    "回復する",
    "既に体力は最大です。",
    "体力が全回復しました。",
    [] { return user().getStamina() < user().getMaxStamina(); },
    [](API::ZelvakAPIRequestListener* listener, int tag) {
        return API::StoneStamina::getInstance()->request(listener, tag);
    },
    nullptr,
};

// The fields are filled by position, in the order ShopOffer declares them. The lambdas capture
// nothing, which lets them convert to its plain function pointers, and they read the user data
// anew on each call.
const ShopOffer kExpandBox{
    "ゼルバクボックス拡張",
    "ゼルバク石を1個消費して、\nゼルバクボックスを5枠拡張できます",
    "拡張する",
    "ゼルバクボックスが既に最大です。",
    "ゼルバクボックスが増えました。",
    [] { return user().getMaxZelvakBox() < kMaxBoxCapacity; },
    [](API::ZelvakAPIRequestListener* listener, int tag) {
        return API::StoneZelvakBox::getInstance()->request(listener, tag);
    },
    [] { return formatCapacity("現在 %d 枠（最大 %d 枠）", user().getMaxZelvakBox(), kMaxBoxCapacity); },
};

const ShopOffer kExpandFriend{
    "友だち最大数拡張",
    "ゼルバク石を1個消費して、\n友だち最大数を5枠拡張できます",
    "拡張する",
    "友だち最大数が既に最大です",
    "友だち最大数が増えました",
    [] { return user().getMaxFriends() < kMaxFriendCapacity; },
    [](API::ZelvakAPIRequestListener* listener, int tag) {
        return API::StoneFriends::getInstance()->request(listener, tag);
    },
    [] { return formatCapacity("現在 %d 人（最大 %d 人）", user().getMaxFriends(), kMaxFriendCapacity); },
};

}  // namespace

// The three pages differ only in the offer they pass on; everything after this call is shared.
void ShopRecoverStaminaContents::initContents() {
    initOffer(kRecoverStamina);
}
void ShopExpandBoxContents::initContents() {
    initOffer(kExpandBox);
}
void ShopExpandFriendContents::initContents() {
    initOffer(kExpandFriend);
}

}  // namespace Fenwaro::Scenes::Menu
