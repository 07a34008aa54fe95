/*
 * Runs a developer test for a tapped table row and reports mostly to the log, in some cases with a
 * dialog. The row's index is the entry number that runEntry switches on. Downloads, requests and
 * resource updates answer later through listener callbacks, where a tag tells the downloads and
 * requests apart. Some state lives between start and answer: the account noted before a user
 * creation, and the running flag and failure count of a resource update. The destructor uses that
 * flag and withdraws the page as a listener.
 */
#include "game/scenes/menu/debug/M2TestContents.h"

#include <msgpack.hpp>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableViewCell.h"
#include "game/api/AccountEndpoints.h"
#include "game/api/QuestEndpoints.h"
#include "game/api/ZelvakAPIResponse.h"
#include "game/data/preferences/PreferenceManager.h"
#include "game/data/resources/ZelvakResourceManager.h"
#include "game/data/server/UserDataManager.h"
#include "game/scenes/common/DialogHelper.h"
#include "game/scenes/menu/debug/M2TestSettings.h"
#include "game/scenes/menu/widgets/TouchClearTableView.h"
#include "keltra/services/APIManager.h"
#include "keltra/services/Downloader.h"
#include "keltra/services/FileUtils.h"
#include "keltra/services/MsgpackHelper.h"
#include "keltra/services/PlatformUtils.h"
#include "keltra/services/RandomUtils.h"
#include "keltra/ui/NodeUtils.h"
#include "keltra/ui/ScrollBar.h"

namespace Fenwaro::Scenes::Menu {

namespace {

using Data::Local::PreferenceManager;
using Data::Resources::ZelvakResourceManager;

constexpr const char* kResourceDialogTitle = "リソース更新テスト";
constexpr const char* kQuestStageErrorTitle = "QuestStage API ERROR";
constexpr float kCreatedDialogDelay = 0.1f;

void note(const std::string& text) {
    engine::log(engine::LogLevel::Info, "M2Test: " + text);
}

void warn(const std::string& text) {
    engine::log(engine::LogLevel::Warning, "M2Test: " + text);
}

// A null response is written as HTTP 0, so the failure callbacks can pass on what they received
// without testing it.
std::string statusOf(const engine::HttpResponse* response) {
    return "HTTP " + std::to_string(response ? response->getStatusCode() : 0);
}

// The server's own verdict on a call: its header status and message.
std::string verdictOf(const engine::HttpResponse* response) {
    std::string text =
        statusOf(response) + ", status " + std::to_string(API::getZelvakAPIStatusCodeFromResponse(response));
    const std::string message = API::getErrorMessageFromResponse(response);
    // The message is added only when there is one, so a call without one ends after the status
    // number.
    if (!message.empty()) text += ", message \"" + message + "\"";
    return text;
}

}  // namespace

// The order matters: a row's position is compared with the enum values in runEntry, so moving a
// label without moving its enum value would make the row start a different test.
const std::array<const char*, M2TestContents::EntryCount> M2TestContents::kEntries = {
    "Download Test",      "Download And Save Test", "API Manager Test: Get", "API Manager Test: POST",
    "Converter Test",     "UserStatus Test",        "Application Info Test", "Generate UUID Test",
    "UserCreate Test",    "UserLogin Test",         "DL Crypt Image Test",   "ResourceManager Test1",
    "lambda dialog Test", "YesNo Dialog Test",      "FileUtils Test",        "QuestStageAPI Test",
};

// Packs one map with an integer, a float, a double, both booleans, a string and a nested vector,
// then decodes the bytes again. Nothing is compared here; the caller gets the decoded value to
// inspect. The float nearest to 123.45 is about 123.449997, so that entry need not read back digit
// for digit.
engine::Value M2TestContents::converterRoundTrip() {
    const engine::Value map(engine::ValueMap{
        {"int", 100},
        {"float", 123.45f},
        {"double", 678.9},
        {"true", true},
        {"false", false},
        {"string", "hello"},
        {"vector", engine::ValueVector{1, 2, 3}},
    });
    msgpack::sbuffer buffer;
    Keltra::MsgpackHelper::convertValueToMsgpackSBuffer(map, buffer);
    return Keltra::MsgpackHelper::decode(buffer.data(), buffer.size());
}

M2TestContents::~M2TestContents() {
    // Answers still on their way must not reach a page that is gone.
    Keltra::Downloader::getInstance()->removeListener(this);
    // Null unless the GET test has run, as the manager is made on first use.
    if (mAPIManager) mAPIManager->removeListener(this);
    // Limited to an update this page started and has not seen end, so that closing the page at
    // other times leaves the shared resource manager alone.
    if (mResourceUpdateRunning) ZelvakResourceManager::getInstance()->reset();
}

void M2TestContents::initContents() {
    TouchClearTableView* table =
        createTableView(std::vector<std::string>(kEntries.begin(), kEntries.end()), CellColor::Color0);
    addChild(table);
    addChild(createScrollBar(table));
}

void M2TestContents::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    // The index becomes the entry number unchanged; a null cell is ignored.
    if (cell) runEntry(static_cast<int>(cell->getIdx()));
}

void M2TestContents::runEntry(int entry) {
    switch (entry) {
        case DownloadTest:
        case DownloadAndSaveTest:
            // Both download rows share one method. The tag chooses the variant now and identifies
            // the answer in onDownloadSucceeded later.
            downloadTest(entry == DownloadTest ? kTagDownload : kTagDownloadAndSave);
            break;
        case APIManagerGet:
            apiManagerGet();
            break;
        case ConverterTest:
            note("converter round trip: " + converterRoundTrip().getDescription());
            break;
        case UserStatusTest:
            // A false return means that no answer will follow, so the log line is the only trace
            // of the attempt.
            if (!API::UserStatus::getInstance()->request(this, kTagUserStatus)) warn("UserStatus not sent");
            break;
        case GenerateUUIDTest:
            // Only whether one came: a UUID is a credential and never logged.
            note(Keltra::PlatformUtils::generateUUID().empty() ? "no UUID from the platform"
                                                               : "UUID generated");
            break;
        case UserCreateTest:
            userCreateTest();
            break;
        case UserLoginTest:
            if (!API::UserLogin::getInstance()->request(this, kTagUserLogin)) warn("UserLogin not sent");
            break;
        case DLCryptImageTest:
            cryptImageTest();
            break;
        case ResourceManagerTest:
            resourceManagerTest();
            break;
        case LambdaDialogTest:
            showMessageDialog("lambda test", "lambda lambda lambda", nullptr);
            break;
        case YesNoDialogTest:
            yesNoDialogTest();
            break;
        case FileUtilsTest:
            fileUtilsTest();
            break;
        case QuestStageTest:
            questStageTest();
            break;
        default:  // the POST and application-info entries do nothing
            break;
    }
}

// --- downloads ---

void M2TestContents::downloadTest(int tag) {
    const M2TestSettings& settings = M2TestSettings::current();
    Keltra::Downloader* downloader = Keltra::Downloader::getInstance();
    bool started = false;
    // The plain download comes first because it needs no key. The saving variant stops before any
    // traffic when the key is empty.
    if (tag == kTagDownload) {
        started = downloader->download(this, tag, settings.pictureUrl, "");
    } else if (settings.saveKey.empty()) {
        warn("no test key to save the picture with");
        return;
    } else {
        started =
            downloader->downloadAndSave(this, tag, settings.pictureUrl, "", kSavedPicture, settings.saveKey);
    }
    if (!started) warn("download " + std::to_string(tag) + " not started");
}

void M2TestContents::cryptImageTest() {
    const M2TestSettings& settings = M2TestSettings::current();
    // Checked before downloading, although the key is first used in showCryptPicture, after the
    // picture has been fetched and stored.
    if (settings.cryptKey.empty()) {
        warn("no test key for the encrypted picture");
        return;
    }
    if (!Keltra::Downloader::getInstance()->download(this, kTagCryptImage, settings.cryptPictureUrl, ""))
        warn("download " + std::to_string(kTagCryptImage) + " not started");
}

void M2TestContents::onDownloadSucceeded(int tag, engine::HttpResponse* response) {
    note("download " + std::to_string(tag) + " succeeded (" + statusOf(response) + ")");
    switch (tag) {
        case kTagDownload:
            addDownloadedSprite(response->getBody());
            break;
        case kTagDownloadAndSave:
            // Nothing is left to do but report: a failure to store the picture arrives through
            // onDownloadDataSaveFailed instead.
            note(std::string("saved ") + kSavedPicture);
            break;
        case kTagCryptImage:
            showCryptPicture(response->getBody());
            break;
        default:
            break;
    }
}

void M2TestContents::onDownloadFailed(int tag, engine::HttpResponse* response) {
    warn("download " + std::to_string(tag) + " failed (" + statusOf(response) + ")");
}

void M2TestContents::onDownloadDataSaveFailed(int tag, engine::HttpResponse* response) {
    warn("download " + std::to_string(tag) + " could not be saved (" + statusOf(response) + ")");
}

void M2TestContents::addDownloadedSprite(const std::string& body) {
    const std::string key = M2TestSettings::current().pictureUrl;
    // The picture's address is the cache key. A body that is not a picture gives no texture and
    // ends the test with a warning.
    engine::Texture* texture = engine::TextureCache::getInstance().addImage(key, body.data(), body.size());
    if (!texture) {
        warn("the downloaded picture does not decode");
        return;
    }
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Rolls from 0 to 1 keep the centre between 10% and 90% of the window's width and between 20%
    // and 60% of its height. A roll of 0.5 gives 0.1 + 0.8 * 0.5, half the width, and 0.2 + 0.4 *
    // 0.5, or 40% of the height.
    const engine::Vec2 at(win.width * static_cast<float>(0.1 + 0.8 * Keltra::getRand()),
                          win.height * static_cast<float>(0.2 + 0.4 * Keltra::getRand()));
    // The spot was chosen in window coordinates, while a child's position counts from the page's
    // own origin.
    sprite->setPosition(convertToNodeSpace(at));
    // The bounds 0 and 255 fit an 8-bit channel, so the casts lose nothing.
    sprite->setColor({static_cast<std::uint8_t>(Keltra::getRandInt(0, 255)),
                      static_cast<std::uint8_t>(Keltra::getRandInt(0, 255)),
                      static_cast<std::uint8_t>(Keltra::getRandInt(0, 255))});
    // Earlier pictures stay: each run adds one more sprite under the same tag, whereas
    // showCryptPicture replaces its own.
    sprite->setTag(kDownloadedSpriteTag);
    addChild(sprite, 10);
}

void M2TestContents::showCryptPicture(const std::string& body) {
    Keltra::FileUtils* files = Keltra::FileUtils::getInstance();
    // The bytes are stored still encrypted. The load below decrypts them from that file, and the
    // texture is then taken from the cache under the file's name, so the three calls must use the
    // same name and keep this order.
    if (!files->saveDataToFile(kCryptPicture, body.data(), body.size())) {
        warn(std::string("could not save ") + kCryptPicture);
        return;
    }
    if (!files->loadEncryptedTextureFromWD(kCryptPicture, M2TestSettings::current().cryptKey)) {
        warn(std::string(kCryptPicture) + " does not decrypt to a picture");
        return;
    }
    engine::Texture* texture = engine::TextureCache::getInstance().getTextureForKey(kCryptPicture);
    if (!texture) return;
    // Removed only after the steps that can give up, so a failed run leaves the earlier picture on
    // screen.
    if (engine::Node* old = getChildByTag(kCryptSpriteTag)) old->removeFromParent();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    sprite->setPosition(convertToNodeSpace({win.width / 2, win.height / 2}));
    sprite->setTag(kCryptSpriteTag);
    addChild(sprite, 10);
    note(std::string("showing ") + kCryptPicture);
}

// --- requests ---

void M2TestContents::apiManagerGet() {
    // Made on the first GET and reused afterwards, so the destructor has a single manager to
    // withdraw from.
    if (!mAPIManager) mAPIManager = engine::autoreleased(new Keltra::APIManager());
    if (!mAPIManager->requestGET(this, kTagAPIManagerGet, M2TestSettings::current().documentUrl, {}))
        warn("GET not sent");
}

void M2TestContents::userCreateTest() {
    auto* prefs = PreferenceManager::getInstance();
    // Read before the request goes out, while the preferences still hold the account in use.
    std::pair<int, std::string> before{prefs->getUserID(), prefs->getUserUUID()};
    if (!API::UserCreate::getInstance()->request(this, kTagUserCreate, "テストユーザー",
                                                 "テスト用のユーザーです。", 1)) {
        warn("UserCreate not sent");
        return;
    }
    // Kept only once the request was accepted: a refused second attempt must not overwrite the
    // copy that a creation still under way will need.
    mAccountBeforeCreate = std::move(before);
}

// Writes the noted id and UUID back, so the device returns to the account it had before the test.
// The copy is then dropped, which makes a further call do nothing until another creation is sent.
void M2TestContents::restoreAccount() {
    if (!mAccountBeforeCreate) return;
    auto* prefs = PreferenceManager::getInstance();
    prefs->saveUserID(mAccountBeforeCreate->first);
    prefs->saveUserUUID(mAccountBeforeCreate->second);
    mAccountBeforeCreate.reset();
}

void M2TestContents::questStageTest() {
    // Takes the first entry that is a confirmed friend. The list can hold null entries and people
    // who are not friends, so both are skipped; with nobody left, a dialog appears and no request
    // is sent.
    const auto& friends = Data::Server::UserDataManager::getInstance()->getUserFriendInfoList();
    const Data::UserFriendInfo* helper = nullptr;
    for (const auto& info : friends) {
        if (info && info->isFriend()) {
            helper = info.get();
            break;
        }
    }
    if (!helper) {
        showMessageDialog(kQuestStageErrorTitle, "あなたには友達がいません…。", nullptr);
        return;
    }
    if (!API::QuestStage::getInstance()->request(this, kTagQuestStage, 1, 1, 1, helper->getUserId()))
        warn("QuestStage not sent");
}

void M2TestContents::onAPIRequestSucceeded(int tag, engine::HttpResponse* response) {
    // The verdict is logged for every tag. The status, login and quest stage tests need no more
    // than this line, so they have no case below.
    note("request " + std::to_string(tag) + " succeeded: " + verdictOf(response));
    switch (tag) {
        case kTagAPIManagerGet:
            note("document: " + Keltra::APIManager::getValueFromMsgpackResponse(response).getDescription());
            break;
        case kTagUserCreate: {
            restoreAccount();
            // The callback captures nothing from the page, so the dialog can still open if the
            // page has gone during the delay.
            Keltra::delayExecution(kCreatedDialogDelay,
                                   [] { showMessageDialog("ユーザー作成", "ユーザー作成完了！", nullptr); });
            break;
        }
        default:
            break;
    }
}

void M2TestContents::onAPIRequestFailed(int tag, engine::HttpResponse* response) {
    // A failed creation must give up its copy too, or it would linger until a later creation
    // ended.
    if (tag == kTagUserCreate) restoreAccount();
    warn("request " + std::to_string(tag) + " failed: " + verdictOf(response));
}

// --- resources ---

void M2TestContents::resourceManagerTest() {
    // The first of two steps: the list is updated here, and its completion callback starts the
    // files. A refused start returns before touching the flag and the count.
    if (!ZelvakResourceManager::getInstance()->updateResourceList(this)) {
        warn("resource list update not started");
        return;
    }
    mResourceUpdateRunning = true;
    mResourceFilesFailed = 0;
}

void M2TestContents::onResourceListUpdateCompleted() {
    // The flag stays set from the list step into the file step; only a refused start clears it
    // here.
    if (!ZelvakResourceManager::getInstance()->updateResourceFiles(this)) {
        mResourceUpdateRunning = false;
        warn("resource file update not started");
    }
}

void M2TestContents::onResourceListUpdateFailed() {
    // Cleared because the destructor reads it: left set, closing the page would reset a manager
    // whose update is already over.
    mResourceUpdateRunning = false;
    showResourceDialog("onResourceListUpdateFailed\nリソースリストの更新に失敗しました。");
}

void M2TestContents::onStartResourceDownload(int count) {
    note(std::to_string(count) + " resource files to fetch");
}

void M2TestContents::onResourceDownloaded(int done, int total, bool succeeded) {
    // Counted here because the finishing callback brings no result of its own.
    if (!succeeded) ++mResourceFilesFailed;
    note("resource file " + std::to_string(done) + "/" + std::to_string(total) +
         (succeeded ? " stored" : " failed"));
}

void M2TestContents::onFinishResourceDownload() {
    // The end of the run, whatever became of the single files. With 2 failures among 12 files, the
    // log says that 2 failed and no dialog appears; with none, the success dialog is shown.
    mResourceUpdateRunning = false;
    // Complete only when every file came; the failures are in the log.
    if (mResourceFilesFailed > 0) {
        warn(std::to_string(mResourceFilesFailed) + " resource files failed");
        return;
    }
    showResourceDialog("onAllResourceUpdated\nリソースの更新が完了しました！");
}

// Leads to the same dialog as a finish without failed files, so the two endings look alike on
// screen.
void M2TestContents::onAllResourceUpdated() {
    mResourceUpdateRunning = false;
    showResourceDialog("onAllResourceUpdated\nリソースの更新が完了しました！");
}

// Ends the update without a dialog or a log line of its own.
void M2TestContents::onResourceUpdateFailed() {
    mResourceUpdateRunning = false;
}

void M2TestContents::showResourceDialog(const char* message) {
    showMessageDialog(kResourceDialogTitle, message, nullptr);
}

// --- dialogs and files ---

void M2TestContents::yesNoDialogTest() {
    // Neither answer captures the page, so both still work after it has been closed.
    showYesNoDialog(
        "", "質問", [] { showMessageDialog("", "いいですね", nullptr); },
        [] { showMessageDialog("", "あ、そうですか", nullptr); });
}

void M2TestContents::fileUtilsTest() {
    Keltra::FileUtils* files = Keltra::FileUtils::getInstance();
    const std::string dir = kFileTestDirectory;
    // An existing directory is reused, so the test can be run again; creation is tried only when
    // it is absent.
    if (!files->isExistFileInWD(dir) && !files->makeDirectory(dir)) {
        warn("could not create " + dir);
        return;
    }
    // If the first file cannot be written, the second is not tried.
    if (!files->saveStringToFile(dir + "/file1.txt", "Hello") ||
        !files->saveStringToFile(dir + "/file2.txt", "world")) {
        warn("could not write the test files");
        return;
    }
    std::string listing;
    // The separator goes in front of each name except the first, as in "file1.txt, file2.txt", so
    // none trails at the end. Anything else the directory already held can show up as well.
    for (const std::string& name : files->getFileListInDirectory(dir, true))
        listing += (listing.empty() ? "" : ", ") + name;
    note(dir + " holds: " + listing);
}

}  // namespace Fenwaro::Scenes::Menu
