// The one-field forms (name, introduction, serial code) and the device-change pages.
#include <cstdio>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/server/UserDataManager.h"
#include "game/data/sound_names/SoundNames.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/ContentsAreaManagerInterface.h"
#include "game/scenes/menu/other/HomeOtherChangeIntroduceContents.h"
#include "game/scenes/menu/other/HomeOtherChangeNameContents.h"
#include "game/scenes/menu/other/HomeOtherCouponContents.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateCodeContents.h"
#include "game/scenes/menu/other/HomeOtherDataMigrateTopContents.h"
#include "game/scenes/menu/other/HomeOtherTopContents.h"
#include "game/scenes/menu/other/OtherPanel.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/SoundManager.h"
#include "keltra/services/StringUtils.h"
#include "keltra/services/ValueHelper.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

namespace SE = ResourcesPath::SE;

namespace {

const Data::Server::UserDataManager& user() {
    return *Data::Server::UserDataManager::getInstance();
}

// The format must hold exactly one %d, which receives the box's limit, so hint and box agree:
// "最大%d文字" becomes "最大13文字". The buffer counts bytes, not characters, and a longer result is cut
// off.
std::string hintWithLimit(const char* format) {
    char text[160];
    std::snprintf(text, sizeof text, format, HomeOtherFormContents::kMaxLength);
    return text;
}

}  // namespace

// --- the shared form ---

engine::EditBox* HomeOtherFormContents::createEditBox(engine::Node* placeholder,
                                                      engine::EditBoxDelegate* delegate) {
    // A transparent image serves as the box's background, so the plate beneath stays visible.
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName("transparent1x1.png");
    engine::EditBox* box = engine::EditBox::create(placeholder->getContentSize(), background);
    if (!box) return nullptr;
    // Position and anchor are copied from the placeholder, so they fit only if the box is added to
    // the placeholder's own parent, as initForm does with the plate.
    box->setPosition(placeholder->getPosition());
    box->setAnchorPoint(placeholder->getAnchorPoint());
    box->setFontColor(engine::Color3B{0, 0, 0});
    box->setReturnType(engine::EditBox::KeyboardReturnType::Done);
    box->setMaxLength(kMaxLength);
    box->setDelegate(delegate);
    return box;
}

void HomeOtherFormContents::initForm(const Form& form, const std::string& text) {
    // Filled in by createRoot, which returns the root; the form's parts are then hung on the
    // panel.
    engine::Scale9Sprite* panel = nullptr;
    engine::Node* root = OtherPanel::createRoot(450, 640, &panel);
    if (form.header) OtherPanel::addHeader(panel, form.header, 390);
    OtherPanel::addText(panel, form.hint, 24, 315, 300, 560, 70)->setTag(kHintTag);
    auto* plate = engine::Sprite::createWithSpriteFrameName("pane_id_002.png");
    plate->setTag(kPlateTag);
    plate->setPosition(315, 210);
    panel->addChild(plate);
    engine::Node* placeholder = engine::Node::create();
    placeholder->setTag(kPlaceholderTag);
    const engine::Size plateSize = plate->getContentSize();
    // Leaves 10 units free at the left and right and 5 at the top and bottom: a plate of 400 x 60
    // would give a box of 380 x 50.
    placeholder->setContentSize({plateSize.width - 20, plateSize.height - 10});
    placeholder->setAnchorPoint({0.5f, 0.5f});
    placeholder->setPosition(plateSize.width / 2, plateSize.height / 2);
    plate->addChild(placeholder);
    // The callback holds a plain pointer to the page, so the button must not be pressed after the
    // page is gone.
    OtherPanel::addButton(panel, form.buttonText, kButtonTag, 315, 90, [this] { onTapButton(); });
    setLayoutNode(root);

    mEditBox = createEditBox(placeholder, this);
    // Without a box the form is still shown, but its button sends nothing, because each form's
    // startAPI stops on a null getEditBox.
    if (!mEditBox) return;
    plate->addChild(mEditBox);
    // The starting text is trimmed too, so a stored name or introduction obeys the same emoji rule
    // as typed text.
    mEditBox->setText(Keltra::trimEmoji(text));
}

void HomeOtherFormContents::onTapButton() {
    Keltra::SoundManager::getInstance()->playSE(SE::Select);
    startAPI();
}

void HomeOtherFormContents::editBoxTextWillChange(engine::EditBox*, const std::string&,
                                                  std::string& textToUse) {
    // textToUse is both input and result: what is left in it is what the box takes over.
    textToUse = Keltra::trimEmoji(textToUse);
}

void HomeOtherFormContents::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    // Trims once more after the change and writes the result back, so either callback is enough to
    // keep emoji out.
    if (box) box->setText(Keltra::trimEmoji(text));
}

// --- name ---

void HomeOtherChangeNameContents::initContents() {
    initForm({"名前変更", hintWithLimit("名前を入力してください。(最大%d文字)"), "OK"}, user().getName());
}

void HomeOtherChangeNameContents::startAPI() {
    // The network is tested first, so a player who is offline does not get a complaint about the
    // text.
    if (!requireNetwork() || !getEditBox()) return;
    const std::string name = getEditBox()->getText();
    if (name.empty() || Keltra::isSpaceOnly(name)) {
        showMessageDialog("", "名前を入力してください。", nullptr);
        return;
    }
    // The comparison is exact. With "abc" stored, typing "abc" ends in the dialog without a
    // request, while "abc" plus a trailing blank counts as a new name and is sent.
    if (name == user().getName()) {
        showMessageDialog("", "同じ名前です。", nullptr);
        return;
    }
    // The profile request carries name and introduction together, so the stored introduction goes
    // along unchanged; leaving it out would put it at risk of being overwritten.
    requestStarted(API::UserProfile::getInstance()->request(this, 0, name, user().getIntroduce()));
}

void HomeOtherChangeNameContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // Shows the name held in the user data instead of the typed one, which relies on that data
    // being up to date by the time this is called.
    if (getEditBox()) getEditBox()->setText(user().getName());
    finishRequest([] { showMessageDialog("", "名前を変更しました。", nullptr); });
}

// --- introduction ---

void HomeOtherChangeIntroduceContents::initContents() {
    initForm({"自己紹介文変更", hintWithLimit("自己紹介文を入力してください。(最大%d文字)"), "OK"},
             user().getIntroduce());
}

void HomeOtherChangeIntroduceContents::startAPI() {
    if (!requireNetwork() || !getEditBox()) return;
    const std::string introduce = getEditBox()->getText();
    // Blanks alone are refused just like an empty field, so the profile cannot be given an
    // introduction that looks empty.
    if (introduce.empty() || Keltra::isSpaceOnly(introduce)) {
        showMessageDialog("", "自己紹介文を入力してください。", nullptr);
        return;
    }
    if (introduce == user().getIntroduce()) {
        showMessageDialog("", "同じ自己紹介文です。", nullptr);
        return;
    }
    // The reverse of the name form: the stored name is sent along with the new introduction.
    requestStarted(API::UserProfile::getInstance()->request(this, 0, user().getName(), introduce));
}

void HomeOtherChangeIntroduceContents::onAPIRequestSucceeded(int, engine::HttpResponse*) {
    // The box is left alone here, so it goes on showing the text as typed.
    finishRequest([] { showMessageDialog("", "自己紹介文を変更しました。", nullptr); });
}

// --- serial code ---

void HomeOtherCouponContents::initContents() {
    // The null header makes initForm skip the header. The hint names no limit, yet the box still
    // takes at most 13 characters.
    initForm({nullptr, "事前予約のシリアルコード\nを入力してください", "送信"}, "");
}

void HomeOtherCouponContents::startAPI() {
    if (!requireNetwork() || !getEditBox()) return;
    // Only an empty field is refused: blanks are the server's to judge.
    const std::string code = getEditBox()->getText();
    if (code.empty()) {
        showMessageDialog("", "シリアルコードを入力してください。", nullptr);
        return;
    }
    requestStarted(API::CouponConsume::getInstance()->request(this, 0, code));
}

void HomeOtherCouponContents::onAPIRequestSucceeded(int, engine::HttpResponse* response) {
    // The dialog's text is the server's own: a body of {"data": {"message": "OK"}} shows "OK". The
    // last argument of getString stands in when there is no message.
    const engine::ValueMap body = API::convertResponseToValueMap(response);
    const std::string message =
        Keltra::ValueHelper::getString(Keltra::ValueHelper::peekMap(body, "data"), "message", "");
    // The message is captured by value, so the callback stays valid even if it runs after this
    // function has returned.
    finishRequest([message] { showMessageDialog("", message, nullptr); });
}

// --- device change ---

void HomeOtherDataMigrateTopContents::initContents() {
    // The touch handler knows these rows as 0 and 1, so a row inserted between them would need its
    // numbers changed as well.
    TouchClearTableView* table = createTableView(
        {HomeOtherTopContents::webPageTitle(kGuideWebType), "機種変更コード発行"}, CellColor::Color1);
    addChild(table);
    addChild(createScrollBar(table));
}

ContentsArea* HomeOtherDataMigrateTopContents::getBackContents() {
    return HomeOtherTopContents::create();
}

void HomeOtherDataMigrateTopContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    if (!cell) return;
    if (cell->getIdx() == 0) {
        HomeOtherTopContents::requestChangeWebContents(this, kGuideWebType);
    } else if (cell->getIdx() == 1) {
        // The page opens without a network test; the connection is required only once its button
        // starts the request.
        if (ContentsAreaManagerInterface* manager = getManager())
            manager->requestChangeContents(HomeOtherDataMigrateCodeContents::create(),
                                           ContentsChangeDirection::Forward, true);
    }
}

void HomeOtherDataMigrateCodeContents::initContents() {
    // Uses the same panel size as the one-field forms but has no box, so the page derives from
    // OtherLayoutContents directly and brings its own button handler and failure handling.
    engine::Scale9Sprite* panel = nullptr;
    engine::Node* root = OtherPanel::createRoot(450, 640, &panel);
    OtherPanel::addHeader(panel, "機種変更コード発行", 390);
    OtherPanel::addText(panel, "「機種変更コード」を発行します。", 26, 315, 320);
    OtherPanel::addText(panel,
                        "※ 機種変更コードを第三者に教えたり、公開したり\n　 しないでください\n※ "
                        "コードの有効期限は一週間です",
                        20, 315, 210, 560, 110);
    OtherPanel::addButton(panel, "発行する", kButtonTag, 315, 80, [this] { onTapButton(); });
    setLayoutNode(root);
}

void HomeOtherDataMigrateCodeContents::onTapButton() {
    Keltra::SoundManager::getInstance()->playSE(SE::Select);
    startAPI();
}

void HomeOtherDataMigrateCodeContents::startAPI() {
    if (!requireNetwork()) return;
    // The tag comes back with the reply, and both reply handlers compare it before they act.
    requestStarted(API::DataMigrationIssue::getInstance()->request(this, kIssueTag));
}

void HomeOtherDataMigrateCodeContents::onAPIRequestSucceeded(int tag, engine::HttpResponse*) {
    // A reply under another tag is ignored entirely, so it neither ends the request nor shows the
    // dialog.
    if (tag != kIssueTag) return;
    // The code itself arrives by mail; it is never shown or kept here.
    finishRequest([] {
        // The window size is read when the callback runs, and half of it centres the dialog: 720 x
        // 1280 gives (360, 640).
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        showMessageDialog({win.width / 2, win.height / 2}, "機種変更コード発行",
                          "\n "
                          "「機種変更コード」の発行が完了しました。\nゲームを一度閉じてから運営メールをご確認"
                          "ください。\n\n",
                          nullptr);
    });
}

void HomeOtherDataMigrateCodeContents::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    // Tests the tag as the success handler does, unlike the one-field forms, whose shared handler
    // takes every failure.
    if (tag == kIssueTag) failRequest(response);
}

}  // namespace Fenwaro::Scenes::Menu
