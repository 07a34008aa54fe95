/*
 * Runs the device-change screen as a small state machine over four stacked layers, with
 * mCurrentLayer as the state and mBusy as the lock. Typed text is turned into a user ID and a
 * code, sent for confirmation, and the account in the answer is shown; agreeing sends the same
 * pair again and then enters the data sync. mBusy is set by a layer change or an accepted request,
 * and the tap handlers return early while it is set. Code that wants to change layer after an
 * answer must therefore clear mBusy first, because replaceLayer refuses while it is set.
 */
#include "game/scenes/opening/DataMigrationScene.h"

#include <limits>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ControlButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/URL.h"
#include "game/api/ZelvakAPIRequester.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/opening/DataSyncScene.h"
#include "game/scenes/opening/HandOver.h"
#include "game/scenes/opening/MaintenanceDialog.h"
#include "game/scenes/opening/OpeningLayout.h"
#include "game/scenes/opening/OpeningStandIns.h"
#include "game/scenes/opening/OpeningWidgets.h"
#include "game/scenes/opening/TitleScene.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/StringUtils.h"
#include "keltra/services/ValueHelper.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/TransitionSupport.h"

namespace Fenwaro::Scenes::Opening {

namespace {

constexpr float kFade = 0.2f;
// The pause between a server answer and the screen's reaction to it. The reactions are scheduled
// on the scene rather than run inside the API callback.
constexpr float kAnswerDelay = 0.25f;
constexpr int kMaxInputLength = 13;
constexpr const char* kTransparent = "transparent1x1.png";

std::string askFor(const char* what) {
    return std::string(what) + "を入力して下さい。";
}

void onTap(engine::ControlButton* button, std::function<void()> action) {
    button->addHandler(engine::ControlEvent::TouchUpInside,
                       [action = std::move(action)](engine::Ref*, engine::ControlEvent) { action(); });
}

}  // namespace

void DataMigrationScene::registerHandOver() {
    HandOver::setFactory(HandOverTarget::DataMigration, [] { return DataMigrationScene::createScene(); });
}

// The limit is tested after each digit, so value is at most 2147483647 before the next
// multiplication and the long long cannot overflow, however long the text is. "2147483648" is
// rejected at its last digit, while "007" gives 7 because leading zeros add nothing.
std::optional<int> DataMigrationScene::parseUserId(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    // No account has the id 0.
    if (value == 0) return std::nullopt;
    return static_cast<int>(value);
}

// Requests are given this scene as their listener, so the endpoints have to forget it before it is
// gone; a late answer would otherwise be delivered to a destroyed object.
DataMigrationScene::~DataMigrationScene() {
    API::ZelvakAPIEndpoint::forgetCallerEverywhere(this);
}

bool DataMigrationScene::initSceneWithArgs() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas :
         {"texture/common.plist", "texture/invalid_anti_alias.plist", "texture/menu_scene.plist"})
        frames.addSpriteFramesWithFile(atlas);
    registerOpeningStandIns();

    mUI = DataMigrationSceneUI::build();
    mRootNode = mUI.root;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    mUI.root->setPosition(visible.width / 2, visible.height / 2);
    addChild(mUI.root);
    onTap(mUI.backButton, [this] { onTapBack(); });
    onTap(mUI.guideButton, [this] { onTapGotoGuideLayer(); });
    onTap(mUI.inputButton, [this] { onTapGotoInputCodeLayer(); });
    onTap(mUI.confirmButton, [this] { onTapInputConfirm(); });
    onTap(mUI.yesButton, [this] { onTapConfirmYes(); });
    onTap(mUI.noButton, [this] { onTapConfirmNo(); });

    // The native boxes are laid over the placeholders from the node tree, so build() has to run
    // first.
    mUserIdBox = createBox(mUI.userIdPlaceholder);
    mUserIdBox->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    mUserIdBox->setInputMode(engine::EditBox::InputMode::Numeric);
    mCodeBox = createBox(mUI.codePlaceholder);
    mCodeBox->setInputMode(engine::EditBox::InputMode::SingleLine);

    auto* webView = engine::WebView::create();
    webView->setContentSize(mUI.webViewPlaceholder->getContentSize());
    webView->setPosition(mUI.webViewPlaceholder->getPosition());
    // The guide starts loading while its view is still hidden, before the player opens that layer.
    webView->loadURL(API::URL::DataMigrationGuideURL());
    webView->setVisible(false);
    mUI.layers[Guide]->addChild(webView);
    mWebView = webView;

    // The visible layer has to agree with the initial value of mCurrentLayer, because replaceLayer
    // fades out whatever mCurrentLayer names.
    for (int layer = 0; layer < DataMigrationSceneUI::kLayerCount; ++layer)
        mUI.layers.at(static_cast<std::size_t>(layer))->setVisible(layer == Start);
    showAccountRows(0, "", 0, 0);
    setKeyboardEnabled(true);
    return true;
}

// Position is copied unchanged, which works because the box joins the placeholder's own parent and
// so shares its coordinate system. Both fields get the same length limit of 13, which a full-size
// ID typed with separators, "2,147,483,647", just fits.
engine::EditBox* DataMigrationScene::createBox(engine::Node* placeholder) {
    auto* box = engine::EditBox::create(placeholder->getContentSize(),
                                        engine::Scale9Sprite::createWithSpriteFrameName(kTransparent));
    box->setPosition(placeholder->getPosition());
    box->setMaxLength(kMaxInputLength);
    box->setFontColor(engine::Color3B{0, 0, 0});
    box->setDelegate(this);
    placeholder->getParent()->addChild(box);
    return box;
}

// Returns false, changing nothing, when a change or request is running, when the layer is already
// shown, or when the index is outside 0 to 3. Otherwise both fades start together, and
// mCurrentLayer keeps the old value until the fade-in ends, so anything that reads it during the
// fade still sees the layer being left.
bool DataMigrationScene::replaceLayer(int layer) {
    if (mBusy || layer == mCurrentLayer || layer < 0 || layer >= DataMigrationSceneUI::kLayerCount)
        return false;
    mBusy = true;
    // The web view is hidden at once rather than at the end of the fade, for the same reason that
    // it is shown late.
    if (mCurrentLayer == Guide) mWebView->setVisible(false);
    engine::Node* from = mUI.layers.at(static_cast<std::size_t>(mCurrentLayer));
    engine::Node* to = mUI.layers.at(static_cast<std::size_t>(layer));
    Keltra::runFadeOutWithChildren(from, kFade, [from] { from->setVisible(false); });
    to->setVisible(true);
    Keltra::runFadeInWithChildren(to, kFade, [this, layer] {
        mBusy = false;
        mCurrentLayer = layer;
        // Shown only now: it draws over everything and would not fade with the layer.
        if (layer == Guide) mWebView->setVisible(true);
    });
    return true;
}

// Clears what the last confirmation stored but leaves the typed text in the boxes, so the player
// can correct it. The labels keep their old text until the next successful confirmation rewrites
// them.
void DataMigrationScene::resetConfirmData() {
    mCode.clear();
    mUserId = 0;
    mName.clear();
    mLevel = 0;
    mStones = 0;
}

void DataMigrationScene::onSuccessConfirmAPI() {
    // The rows are filled before the fade starts, so the layer never appears with the values of an
    // earlier account.
    showAccountRows(mUserId, mName, mLevel, mStones);
    replaceLayer(Confirmation);
}

void DataMigrationScene::showAccountRows(int userId, const std::string& name, int level, int stones) {
    // The ID is shown in groups of three, such as 1,234,567. A player may type it back in that
    // form, since onTapInputConfirm strips the commas.
    mUI.idValue->setString(Keltra::convertCommaSeparatedNumber(userId, 3));
    mUI.nameValue->setString(name);
    mUI.levelValue->setString(std::to_string(level));
    mUI.stonesValue->setString(std::to_string(stones) + "個");
}

void DataMigrationScene::onTapGotoGuideLayer() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    replaceLayer(Guide);
}

void DataMigrationScene::onTapGotoInputCodeLayer() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    replaceLayer(Input);
}

void DataMigrationScene::onTapInputConfirm() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    // Spaces, commas and dots are removed before parsing, so "1,234 567" is read as 1234567;
    // parseUserId itself would reject them.
    const std::optional<int> userId = parseUserId(Keltra::eraseCharsFromStr(mUserIdBox->getText(), " ,."));
    const std::string code = Keltra::eraseCharsFromStr(mCodeBox->getText(), " ");
    if (!userId) {
        showMessageDialog("", askFor("ユーザーID"), {});
        return;
    }
    if (Keltra::isSpaceOnly(code)) {
        showMessageDialog("", askFor("機種変コード"), {});
        return;
    }
    if (Keltra::PlatformUtils::getNetworkState() == Keltra::PlatformUtils::Disconnect) {
        playSE(ResourcesPath::SE::Select);
        showNetworkDisconnectDialog({});
        return;
    }
    // A false result means the request was not sent, so no answer will come. mBusy is still false
    // here and the player can try again once the dialog is closed.
    if (!API::DataMigrationConfirm::getInstance()->request(this, kTagConfirm, *userId, code)) {
        showAPIFailDialog(true, nullptr, {});
        return;
    }
    // The code is kept apart from the box, so the migration sends exactly what was confirmed.
    mCode = code;
    mBusy = true;
}

void DataMigrationScene::onTapConfirmYes() {
    if (mBusy) return;
    if (Keltra::PlatformUtils::getNetworkState() == Keltra::PlatformUtils::Disconnect) {
        playSE(ResourcesPath::SE::Select);
        showNetworkDisconnectDialog({});
        return;
    }
    // The ID comes from the server's confirmation answer and not from the text box, so the account
    // moved is the one shown on the layer.
    if (!API::DataMigrationMigrate::getInstance()->request(this, kTagMigrate, mUserId, mCode)) {
        showAPIFailDialog(true, nullptr, {});
        return;
    }
    mBusy = true;
}

void DataMigrationScene::onTapConfirmNo() {
    // This check must come before the reset: onTapBack would also refuse while busy, but by then
    // the ID and code would already be cleared.
    if (mBusy) return;
    resetConfirmData();
    onTapBack();
}

void DataMigrationScene::onTapBack() {
    if (mBusy) return;
    playSE(ResourcesPath::SE::Select);
    // Guide and input lead back to the start layer and confirmation leads to input; from the start
    // layer the screen is left for the title.
    switch (mCurrentLayer) {
        case Guide:
        case Input:
            replaceLayer(Start);
            return;
        case Confirmation:
            replaceLayer(Input);
            return;
        default:
            backToTitle();
            return;
    }
}

void DataMigrationScene::onKeyReleased(engine::KeyCode key, engine::Event*) {
    // An open dialog owns the press: acting here too would change the screen under it.
    if (key != engine::KeyCode::Back || Layout::hasOpenDialog(this)) return;
    onTapBack();
}

void DataMigrationScene::editBoxTextWillChange(engine::EditBox*, const std::string& incoming,
                                               std::string& textToUse) {
    // Emoji are taken out before the text enters the box. editBoxTextChanged filters once more,
    // and writes to the box only if something was still removed.
    textToUse = Keltra::trimEmoji(incoming);
}

void DataMigrationScene::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    const std::string cleaned = Keltra::trimEmoji(text);
    if (cleaned != text) box->setText(cleaned);
}

void DataMigrationScene::editBoxReturn(engine::EditBox*) {}

void DataMigrationScene::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    // The migration answer's body is not read: the data sync scene logs in and requests the user
    // status itself.
    if (tag == kTagMigrate) {
        scheduleOnce(
            [this](float) {
                mBusy = false;
                (void)Keltra::TransitionSupport::replaceScene<DataSyncScene, engine::TransitionCrossFade>(
                    kFade);
            },
            kAnswerDelay, "migrated");
        return;
    }
    using Keltra::ValueHelper;
    // The body stays in a local because user may refer into it and is read until the end of the
    // method.
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    const engine::ValueMap& user = ValueHelper::peekMap(ValueHelper::peekMap(body, "data"), "user");
    const int userId = ValueHelper::getInt(user, "id", -1);
    // Without the account's id "はい" would have nothing to move.
    if (userId == -1) {
        const std::string message = API::getErrorMessage(body);
        showConfirmFailure(message.empty() ? kAPIFailMessage : message);
        return;
    }
    mUserId = userId;
    mName = ValueHelper::getString(user, "name", "");
    mLevel = ValueHelper::getInt(user, "level", -1);
    mStones = ValueHelper::getInt(user, "zelvak_stones", -1);
    scheduleOnce(
        [this](float) {
            // The lock has held through the delay; it is released just before the layer change
            // that needs it open.
            mBusy = false;
            onSuccessConfirmAPI();
        },
        kAnswerDelay, "confirmed");
}

void DataMigrationScene::showConfirmFailure(const std::string& message) {
    scheduleOnce(
        [this, message](float) {
            mBusy = false;
            showMessageDialog("", message, {});
        },
        kAnswerDelay, "confirmFailed");
}

// Maintenance leaves mBusy set, so the screen stays locked until its dialog leads to the title. A
// failed confirmation unlocks after the delay, and a failed migration unlocks when the player
// closes the dialog, with the account data still in place for another try.
void DataMigrationScene::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    if (API::isMaintenance(response)) {
        showMaintenance();
        return;
    }
    if (tag == kTagConfirm) {
        showConfirmFailure(API::getErrorMessageFromResponse(response));
        return;
    }
    showAPIFailDialog(true, response, [this] {
        playSE(ResourcesPath::SE::Select);
        mBusy = false;
    });
}

// A failed authentication ends the screen for either request: closing the dialog returns to the
// title instead of offering another attempt.
void DataMigrationScene::onAPIRequestAuthFailed(int, engine::HttpResponse* response) {
    mBusy = false;
    if (API::isMaintenance(response)) {
        showMaintenance();
        return;
    }
    showAPIFailDialog(true, response, [this] {
        playSE(ResourcesPath::SE::Select);
        backToTitle();
    });
}

void DataMigrationScene::showMaintenance() {
    // The dialog is opened from a scheduled call on the scene, and its closing action leads to the
    // title.
    scheduleOnce([this](float) { showMaintenanceDialog(this, kAnswerDelay, [this] { backToTitle(); }); },
                 kAnswerDelay, "maintenance");
}

void DataMigrationScene::backToTitle() {
    (void)Keltra::TransitionSupport::replaceScene<TitleScene, engine::TransitionCrossFade>(kFade);
}

}  // namespace Fenwaro::Scenes::Opening
