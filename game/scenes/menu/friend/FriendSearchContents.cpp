/*
 * Runs the friend search page, from the typed id to the request sent to the player found. The
 * typed text passes through parseUserId into a search request; its answer fills the dialog and
 * mFoundUserId, and a yes tap sends that stored id in a second request. Both answers arrive in the
 * same callbacks and are told apart by tag. Taps blocked by a request stay blocked until a
 * callback or its delayed step releases them. initContents has to run before the tap handlers,
 * which use the edit box and the dialog without a null check.
 */
#include "game/scenes/menu/friend/FriendSearchContents.h"

#include <charconv>

#include "engine/scene/ControlButton.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/api/SocialEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/menu/friend/FriendPageFlow.h"
#include "game/scenes/menu/friend/FriendRequestDialogLayer.h"
#include "game/scenes/menu/friend/FriendSearchContentsUI.h"
#include "game/scenes/menu/widgets/TableContentsBase.h"
#include "keltra/services/SoundManager.h"
#include "keltra/ui/NodeDialog.h"

namespace Fenwaro::Scenes::Menu {

namespace {

namespace UI = FriendSearchContentsUI;

// These tags go out with the requests and come back to onAPIRequestSucceeded, which picks its
// branch by them.
constexpr int kSearchTag = 0;
constexpr int kRequestTag = 1;
constexpr const char* kOwnIdMessage = "自分のユーザIDです。";
constexpr const char* kNoIdMessage = "ユーザーIDを入力して下さい。";
constexpr const char* kFriendsFullMessage = "友だち数が既に最大です。";
constexpr const char* kRequestedMessage = "友だちの申請を完了しました。";

// `data.user_friends.id` of a search answer, 0 when missing.
int foundUserId(const engine::ValueMap& body) {
    // The type is checked at each level before the value is read, so a body whose `data` or
    // `user_friends` is not a map, or whose id is not a number, gives 0 instead of a wrong
    // conversion.
    const auto data = body.find("data");
    if (data == body.end() || data->second.getType() != engine::Value::Type::Map) return 0;
    const auto found = data->second.asValueMap().find("user_friends");
    if (found == data->second.asValueMap().end() || found->second.getType() != engine::Value::Type::Map)
        return 0;
    const auto id = found->second.asValueMap().find("id");
    return id != found->second.asValueMap().end() && id->second.isNumber() ? id->second.asInt() : 0;
}

void playSelect() {
    Keltra::SoundManager::getInstance()->playSE(ResourcesPath::SE::Select);
}

}  // namespace

std::optional<int> FriendSearchContents::parseUserId(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // from_chars would accept a leading minus, so the digits are checked first. Full-width digits
    // are refused here too, because their UTF-8 bytes lie outside '0' to '9'.
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too big for int comes back as an error: with a 32-bit int, "2147483648" gives
    // nothing. "007" gives 7, and "0" is turned down by the last test.
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

void FriendSearchContents::initContents() {
    mLayout = UI::createLayoutNode(Data::Server::UserDataManager::getInstance()->getUserId(),
                                   [this] { onTapSearch(); });
    addChild(mLayout.get());

    // The input area only marks a place: the edit box takes its size and position and joins the
    // same parent, the search plate, so both use the same coordinates.
    engine::Node* searchPlate = getLayoutLayer()->getChildByTag(UI::kSearchPlateTag);
    engine::Node* input = searchPlate->getChildByTag(UI::kInputAreaTag);
    mEditBox = engine::EditBox::create(input->getContentSize(),
                                       engine::Scale9Sprite::createWithSpriteFrameName("transparent1x1.png"));
    mEditBox->setPosition(input->getPosition());
    mEditBox->setMaxLength(kMaxIdLength);
    mEditBox->setPlaceHolder("友だちのID");
    mEditBox->setFont(FriendPageFlow::kFont, 30);
    mEditBox->setFontColor(engine::Color3B{0, 0, 0});
    mEditBox->setInputMode(engine::EditBox::InputMode::Numeric);
    mEditBox->setReturnType(engine::EditBox::KeyboardReturnType::Search);
    mEditBox->setDelegate(this);
    searchPlate->addChild(mEditBox.get(), 1, 0);

    // One panel serves all searches: it is kept in mDialogLayer besides being wrapped in mDialog,
    // so a later answer refills it instead of building a new one.
    mDialogLayer = FriendRequestDialogLayer::create(false);
    FriendPageFlow::onTap(mDialogLayer->getYesButton(), [this] { onTapYes(); });
    FriendPageFlow::onTap(mDialogLayer->getNoButton(), [this] { onTapNo(); });
    mDialog = Keltra::NodeDialog::createWithNode(mDialogLayer.get());
    mDialog->setPosition(360, 640);
    // Hidden until a search succeeds. runExitAnimation relies on this flag to leave out a dialog
    // that was not shown.
    mDialog->setVisible(false);
    addChild(mDialog.get(), 10);
}

// Null until initContents has built the layout. The animations test for that, while
// setSearchEnabled does not and so must come later.
engine::Node* FriendSearchContents::getLayoutLayer() const {
    return mLayout ? mLayout->getChildByTag(UI::kLayerTag) : nullptr;
}

// Turned off while the dialog is up, because the dialog layer is created not to swallow touches
// and the field and button beneath could still react.
void FriendSearchContents::setSearchEnabled(bool enabled) {
    mEditBox->setEnabled(enabled);
    if (auto* button = dynamic_cast<engine::ControlButton*>(
            getLayoutLayer()->getChildByTag(UI::kSearchPlateTag)->getChildByTag(UI::kSearchButtonTag)))
        button->setEnabled(enabled);
}

void FriendSearchContents::onTapSearch() {
    playSelect();
    startAPIFriendSearch();
}

// The checks run before the request is made, so each early return leaves no request pending and no
// taps blocked. The player's own id is refused here without asking the server.
void FriendSearchContents::startAPIFriendSearch() {
    if (FriendPageFlow::networkLost()) return;
    const std::optional<int> id = parseUserId(mEditBox->getText());
    if (!id) {
        FriendPageFlow::showMessage(kNoIdMessage);
        return;
    }
    if (*id == Data::Server::UserDataManager::getInstance()->getUserId()) {
        FriendPageFlow::showMessage(kOwnIdMessage);
        return;
    }
    FriendPageFlow::requestStarted(this, API::FriendsSearch::getInstance()->request(this, kSearchTag, *id));
}

// The search controls come back before the request is tried, since startAPIFriendRequest may
// return early on a lost network or a full friend list, and the page must stay usable then.
void FriendSearchContents::onTapYes() {
    playSelect();
    mDialog->hide(kDialogSeconds);
    setSearchEnabled(true);
    startAPIFriendRequest();
}

void FriendSearchContents::onTapNo() {
    playSelect();
    mDialog->hide(kDialogSeconds);
    setSearchEnabled(true);
}

void FriendSearchContents::startAPIFriendRequest() {
    if (FriendPageFlow::networkLost()) return;
    const auto* mirror = Data::Server::UserDataManager::getInstance();
    int friends = 0;
    // The list can also hold players who are not friends, so its size is not the count. isFriend
    // adds 1 or 0: 60 entries with 50 friends count as 50, which a maximum of 50 refuses.
    for (const auto& entry : mirror->getUserFriendInfoList())
        friends += entry->isFriend();
    if (friends >= mirror->getMaxFriends()) {
        FriendPageFlow::showMessage(kFriendsFullMessage);
        return;
    }
    FriendPageFlow::requestStarted(
        this, API::FriendsRequest::getInstance()->request(this, kRequestTag, mFoundUserId));
}

void FriendSearchContents::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    if (tag == kSearchTag) {
        // The panel and mFoundUserId are filled from the same body, so the id sent on a yes tap
        // belongs to the answer on display.
        const engine::ValueMap body = API::convertResponseToValueMap(response);
        mDialogLayer->setUserFriendInfo(body);
        mFoundUserId = foundUserId(body);
        // Taps stay blocked through this delay, so the player cannot start another search before
        // the dialog appears. setVisible comes before show because initContents left the dialog
        // hidden.
        FriendPageFlow::runLater(this, FriendPageFlow::kMessageDelaySeconds, [this] {
            FriendPageFlow::blockTaps(this, false);
            mDialog->setVisible(true);
            mDialog->show(kDialogSeconds);
            setSearchEnabled(false);
        });
    } else if (tag == kRequestTag) {
        FriendPageFlow::runLater(this, FriendPageFlow::kMessageDelaySeconds, [this] {
            FriendPageFlow::blockTaps(this, false);
            FriendPageFlow::showMessage(kRequestedMessage);
        });
    }
}

// The tag is ignored: a failed search and a failed friend request are handled alike.
void FriendSearchContents::onAPIRequestFailed(int, engine::HttpResponse* response) {
    FriendPageFlow::requestFailed(this, response);
}

void FriendSearchContents::runEnterAnimation(ContentsChangeDirection direction, float duration) {
    if (engine::Node* layer = getLayoutLayer())
        runStairsAnimation({layer}, direction, duration, TableContentsBase::kStairsStep, true);
}

// The dialog is a child of this page and not of the layout layer, so it has to be listed
// separately to leave along with the layer. Without a layer the list may be empty.
void FriendSearchContents::runExitAnimation(ContentsChangeDirection direction, float duration) {
    std::vector<engine::Node*> nodes;
    if (engine::Node* layer = getLayoutLayer()) nodes.push_back(layer);
    if (mDialog && mDialog->isVisible()) nodes.push_back(mDialog.get());
    runStairsAnimation(nodes, direction, duration, TableContentsBase::kStairsStep, false);
}

void FriendSearchContents::onAPIRequestAuthFailed(int tag, engine::HttpResponse* response) {
    // The re-login dialog needs the taps the request blocked.
    FriendPageFlow::blockTaps(this, false);
    ContentsArea::onAPIRequestAuthFailed(tag, response);
}

}  // namespace Fenwaro::Scenes::Menu
